#pragma once
// A developer screen that plays one story scene on a stand-in backdrop, in
// the office layout (debug/StoryDemo) or the full-screen layout
// (debug/StoryDemoFull), so the dialogue HUD can be seen and tried without
// the office. It plays a small built-in story unless QM_STORY_DEMO_TABLE
// names a story file; QM_STORY_DEMO_SCENE picks the first scene and
// QM_STORY_DEMO_LAYOUT ("office" or "full") the layout of debug/StoryDemo.
// Outcomes that name a scene of the table start it; an outcome with the
// cutscene prefix "%%_" plays the rest of the key in the full-screen layout,
// as the office hands its cutscenes on; any other outcome is shown on the
// screen and the demo rests. The built-in story goes from a client's scene
// in the office to a full-screen scene that way.
#include <memory>
#include <string>

#include "platform/controls/Control.h"

namespace qm {

class Label;
class StoryPlayer;
class StoryTable;

class StoryDemo : public Control {
public:
    enum class Layout { Office, FullScreen };

    explicit StoryDemo(Layout layout);
    // The layout QM_STORY_DEMO_LAYOUT asks for, office when unset.
    static Layout layout_from_environment();
    // The built-in story of the demo.
    static const char* builtin_story();

    StoryPlayer* STORY = nullptr;
    Label* ENDED = nullptr;

    // Starts the first scene again.
    void restart();
    void set_layout(Layout layout);
    Layout layout() const { return layout_; }

protected:
    void _ready() override;

private:
    Control* build_office_backdrop();
    Control* build_street_backdrop();
    void _on_StoryPlayer_story_done(const std::string& outcome);

    Layout layout_;
    Control* OFFICE = nullptr;
    Control* STREET = nullptr;
    std::string first_scene_;
    std::shared_ptr<const StoryTable> table_;
};

}  // namespace qm
