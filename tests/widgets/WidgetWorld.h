#pragma once
// A scene tree for the office widgets: a widget is put under a stand-in
// for the office (a plain node named Game) and time moves only when a test
// steps it, in frames of 1/60 s. Pointer clicks go through the Gui so they
// are hit-tested as a player's would be.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/Control.h"
#include "platform/controls/Gui.h"
#include "platform/input/InputEvent.h"
#include "platform/scene/SceneTree.h"
#include "app/Services.h"
#include "support/TempDir.h"

namespace qm::testing {

class WidgetWorld {
public:
    // With services, Save, Globals and Sound stand beside the office on a
    // fresh user folder, as in the game.
    explicit WidgetWorld(bool services = false) {
        tree = std::make_unique<SceneTree>();
        if (services) {
            user_dir = std::make_unique<ScopedUserDir>();
            create_services(*tree);
        }
        gui = std::make_unique<Gui>(*tree);
        auto screen = std::make_unique<Node>("Game");
        office = screen.get();
        tree->change_scene_to(std::move(screen), "test/Game");
        tree->step(0);
    }
    ~WidgetWorld() {
        gui.reset();
        tree.reset();
        user_dir.reset();
    }

    template <class T>
    T* place(std::unique_ptr<T> widget, Node* under = nullptr) {
        T* raw = widget.get();
        (under ? under : office)->add_child(std::move(widget));
        return raw;
    }

    void step(double seconds = 0) {
        if (seconds <= 0) {
            tree->step(0);
            return;
        }
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) tree->step(1.0 / 60);
    }

    // Lays out every container above the control first, as drawing would,
    // so the pointer lands where the player sees the control.
    void click(Control* control) {
        std::vector<Control*> chain;
        for (Node* n = control; n; n = n->parent())
            if (auto* c = dynamic_cast<Control*>(n)) chain.push_back(c);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->update_layout();
        Vec2 at = Gui::center_of(control);
        InputEvent move = InputEvent::mouse_motion(at);
        tree->dispatch_input(move);
        InputEvent down = InputEvent::mouse_button(1, true, at);
        tree->dispatch_input(down);
        InputEvent up = InputEvent::mouse_button(1, false, at);
        tree->dispatch_input(up);
    }

    void hover(Vec2 at) {
        InputEvent move = InputEvent::mouse_motion(at);
        tree->dispatch_input(move);
    }

    std::unique_ptr<ScopedUserDir> user_dir;
    std::unique_ptr<SceneTree> tree;
    std::unique_ptr<Gui> gui;
    Node* office = nullptr;
};

}  // namespace qm::testing
