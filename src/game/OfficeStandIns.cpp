#include "game/OfficeStandIns.h"

#include <cstdlib>

#include "game/Globals.h"
#include "platform/controls/BoxContainer.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/GridContainer.h"
#include "platform/controls/HSlider.h"
#include "platform/controls/Label.h"
#include "platform/controls/RichTextLabel.h"
#include "platform/draw/AnimatedSprite.h"
#include "platform/scene/SceneTree.h"
#include "platform/scene/Tween.h"

namespace qm {


GameCalendar::GameCalendar() : Control("GameCalendar") { hide(); }

void GameCalendar::start_date(int, int, int) {}

void GameCalendar::show_calendar(bool on) {
    showing = on;
    set_visible(on);
}

SceneManager::SceneManager() : Control("CutsceneManager") { set_mouse_filter(MouseFilter::Ignore); }

void SceneManager::start_cutscene(const std::string& key) {
    std::string k = key;
    // The search restarts from the front after each erase, so a marker formed by a removal goes
    // too: "%%%%__" becomes "%%_", then an empty string.
    for (std::size_t at = k.find("%%_"); at != std::string::npos; at = k.find("%%_")) k.erase(at, 3);
    story_update.emit(true, k);
}

}  // namespace qm
