#include "app/FrontEndScreens.h"

#include <memory>

#include "game/Menu.h"
#include "intro/Disclaimer.h"
#include "intro/Intro.h"
#include "platform/app/ScriptRunner.h"
#include "platform/scene/SceneRegistry.h"
#include "services/Links.h"
#include "ui/SaveEntry.h"

namespace qm {

void register_front_end_screens() {
    SceneRegistry& registry = SceneRegistry::instance();
    registry.add(Intro::SCENE_ID, [] { return std::make_unique<Intro>(); });
    registry.add(Disclaimer::SCENE_ID, [] { return std::make_unique<Disclaimer>(); });
    registry.add(Menu::SCENE_ID, [] { return std::make_unique<Menu>(); });
    registry.add(SaveEntry::SCENE_ID, [] { return std::make_unique<SaveEntry>(); });

    // expect-link URL: the last link the game handed to the browser (a
    // headless run opens nothing, it only records the link).
    ScriptRunner::add_command("expect-link", [](ScriptRunner&, const std::vector<std::string>& args) -> std::string {
        if (args.size() != 1) return "usage: expect-link URL";
        const std::string& last = Links::last_opened();
        if (last == args[0]) return {};
        return "expected the link " + args[0] + " to have been opened, found " +
               (last.empty() ? std::string("no link opened yet") : last);
    });
}

}  // namespace qm
