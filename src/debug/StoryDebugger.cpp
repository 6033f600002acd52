/*
 * Plays a queue of story scenes unattended. _ready loads the table, fills the queue, speeds up the
 * scene tree and starts the timer; from then on each tick either starts the next scene or presses
 * NEXT in the running one. The story manager's signals mark a scene as ended, which lets the
 * following tick take the next key. The flag scene_active decides between the two, so every way a
 * scene can end has to clear it.
 */
#include "debug/StoryDebugger.h"

#include "diagnostics/Debug.h"
#include "engine/ContentManager.h"
#include "engine/StoryManager.h"
#include "engine/StoryReader.h"
#include "story/StoryTable.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/Label.h"
#include "platform/draw/Renderer.h"
#include "platform/files/Resources.h"
#include "platform/scene/SceneTree.h"
#include "platform/draw/Theme.h"
#include "platform/scene/Timer.h"

namespace qm {

namespace {
constexpr double TICK_SECONDS = 1.0;
constexpr Color BACKDROP{0.035, 0.04, 0.07};
}  // namespace

StoryDebugger::StoryDebugger() : Control("StoryDebugger") {
    set_rect({0, 0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT});
    set_mouse_filter(MouseFilter::Ignore);

    auto* backdrop = add<ColorRect>("Backdrop", BACKDROP);
    backdrop->set_rect({0, 0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT});
    backdrop->set_mouse_filter(MouseFilter::Ignore);

    auto* title = add<Label>("Title", "STORY RUNNER");
    title->set_font(FontStyle::Bold);
    title->set_font_size(40);
    title->set_font_color(theme::accent);
    title->set_position({80, 60});

    STATUS = add<Label>("Status");
    STATUS->set_font_size(28);
    STATUS->set_font_color(theme::text_dim);
    STATUS->set_position({80, 120});

    STORYMANAGER = add<StoryManager>();
    TIMER = add<Timer>("Timer", TICK_SECONDS, false);

    TIMER->timeout.connect(this, [this] { _on_Timer_timeout(); });
    // Choices and finished content both count as the end of a scene, since nobody is there to
    // click.
    STORYMANAGER->choices_shown.connect(this, [this] { end_current_scene(); });
    STORYMANAGER->CONTENT->content_done.connect(this, [this] { end_current_scene(); });
}

void StoryDebugger::_ready() {
    std::filesystem::path dir = story_dir.empty() ? Resources::dir() / "story" : story_dir;
    std::string error;
    // On failure the method returns with the reason on screen, before the time scale is changed or
    // the timer started.
    auto table = StoryTable::load_week(dir, 1, &error);
    if (!table) {
        STATUS->set_text("The week-1 story cannot be read: " + error);
        dprint("Story runner: " + error);
        return;
    }
    STORYMANAGER->READER->story = table;
    // Every table has the one arc.
    test_class = StoryReader::ARC;
    for (const StoryEntry& entry : table->entries()) test_queue.push_back(StoryTable::scene_key_of(entry.key));
    queued_ = static_cast<int>(test_queue.size());

    if (SceneTree* t = tree()) {
        // The old scale is saved before it is overwritten, and the flag records that there is
        // something to restore.
        previous_time_scale_ = t->time_scale();
        scale_set_ = true;
        t->set_time_scale(test_speed);
    }
    TIMER->start(TICK_SECONDS);
    show_status();
}

void StoryDebugger::_exit_tree() {
    // Restores the scale only if _ready changed it. Clearing the flag keeps a second exit from
    // restoring it again.
    if (scale_set_ && tree()) tree()->set_time_scale(previous_time_scale_);
    scale_set_ = false;
}

void StoryDebugger::_on_Timer_timeout() {
    if (!scene_active) {
        // Once the queue is empty the timer goes on ticking without effect.
        if (test_queue.empty()) return;
        // Set before start_scene, because a scene may end during that call. Setting it afterwards
        // would undo what end_current_scene had cleared.
        scene_active = true;
        STORYMANAGER->curr_key = test_queue.front();
        test_queue.pop_front();
        STORYMANAGER->curr_class = test_class;
        STORYMANAGER->initialized = true;
        ++played_;
        show_status();
        STORYMANAGER->start_scene();
        // A key that starts nothing must not hold the queue up.
        if (!STORYMANAGER->scene_running()) scene_active = false;
        return;
    }
    STORYMANAGER->_on_NEXT_pressed();
}

void StoryDebugger::end_current_scene() {
    // Cleared before the status is rebuilt; otherwise the last scene could not show "(all
    // played)".
    scene_active = false;
    show_status();
}

void StoryDebugger::show_status() {
    std::string text = std::to_string(played_) + " / " + std::to_string(queued_) + " scenes";
    if (played_ > 0) text += "   " + STORYMANAGER->curr_key;
    // Requiring at least one played scene keeps an empty table from being reported as all played.
    if (test_queue.empty() && !scene_active && played_ > 0) text += "   (all played)";
    STATUS->set_text(text);
}

}  // namespace qm
