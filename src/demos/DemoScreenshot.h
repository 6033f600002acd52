#pragma once
// The capture backdrop: while it is on screen the canvas behind everything
// is transparent, so a capture of the screen keeps its alpha (for the
// makers' store images of a figure or a panel on its own).
#include <string>

#include "platform/draw/CanvasItem.h"

namespace qm {

class DemoScreenshot : public CanvasItem {
public:
    static constexpr const char* SCENE_ID = "demos/DemoScreenshot";
    explicit DemoScreenshot(std::string name = "DemoScreenshot") : CanvasItem(std::move(name)) {}

protected:
    void _enter_tree() override;
    void _exit_tree() override;
};

}  // namespace qm
