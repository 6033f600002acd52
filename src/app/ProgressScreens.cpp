/*
 * Hooks the achievement parts into three process-wide registries: scene factories, script commands
 * and the child factory of Globals. The pieces meet in Globals: the child factory fills its
 * pointers, and the script command later reads one of them to report progress.
 */
#include "app/ProgressScreens.h"

#include <memory>

#include "services/Achievements.h"
#include "game/AchievementsGallery.h"
#include "services/Globals.h"
#include "services/Notification.h"
#include "platform/draw/CanvasItem.h"
#include "platform/files/Resources.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/app/ScriptRunner.h"
#include "services/NotifUI.h"

namespace qm {

void register_progress_screens() {
    SceneRegistry& registry = SceneRegistry::instance();
    registry.add(AchievementsGallery::SCENE_ID, [] { return std::make_unique<AchievementsGallery>(); });
    registry.add(NotifUI::SCENE_ID, [] { return std::make_unique<NotifUI>(); });

    // achieve KEY: reaches an achievement key as a game event would.
    ScriptRunner::add_command("achieve", [](ScriptRunner&, const std::vector<std::string>& args) -> std::string {
        if (args.size() != 1) return "usage: achieve KEY";
        Globals* globals = Globals::get();
        if (!globals) return "there is no Globals service; the game was started without its services";
        // A Globals built before the child factory was installed ends up here, with the pointer
        // still null.
        if (!globals->ACHIEVEMENTS) return "Globals has no Achievements child; call install_progress_children() first";
        globals->update_progress(args[0]);
        return {};
    });
}

void install_progress_children() {
    // CL is dereferenced here, so it must exist before Globals runs this factory.
    Globals::set_child_factory([](Globals& globals) {
        globals.NOTIFY = globals.CL->add<Notification>();
        globals.ACHIEVEMENTS = globals.add<Achievements>();
    });
}

}  // namespace qm
