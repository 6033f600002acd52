/*
 * Presses each listed overlay button and checks that the tree ends up in the scene with the
 * matching id.
 */
#include <gtest/gtest.h>

#include "app/WidgetScreens.h"
#include "diagnostics/Debug.h"
#include "platform/controls/BaseButton.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/SceneTree.h"

namespace qm {
namespace {

// The developer overlay opens each widget's test screen.
TEST(DeveloperShortcuts, OverlayButtonsOpenTheWidgetScreens) {
    // Must come first, because the resolver below finds scenes only through the registry.
    register_widget_screens();
    const std::pair<const char*, const char*> screens[] = {
        {"Keypad", "debug/Keypad"},
        {"Smartphone", "chat/Smartphone"},
        {"OfficeWidgets", "debug/OfficeWidgets"},
        {"Calendar", "ui/Calendar"},
    };
    for (auto [button, scene_id] : screens) {
        // A new tree for each button, so a scene opened by the previous one cannot satisfy the
        // check.
        SceneTree tree;
        tree.set_scene_resolver([](const std::string& id, std::string* err) {
            return SceneRegistry::instance().instantiate(id, err);
        });
        auto* overlay = tree.root()->add<Debug>();
        auto* b = dynamic_cast<BaseButton*>(overlay->get_node(std::string("Labels/Screens/") + button));
        ASSERT_NE(b, nullptr) << button;
        b->pressed.emit();
        // A frame of no length lets the tree carry out the change before it is asked for its
        // scene.
        tree.step(0);
        EXPECT_EQ(tree.current_scene_id(), scene_id);
        EXPECT_NE(tree.current_scene(), nullptr);
    }
}

}  // namespace
}  // namespace qm
