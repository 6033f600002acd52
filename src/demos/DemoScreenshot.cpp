#include "demos/DemoScreenshot.h"

#include "platform/scene/SceneTree.h"

namespace qm {

void DemoScreenshot::_enter_tree() {
    if (SceneTree* t = tree()) t->set_transparent_background(true);
}

// The screens after it get their ordinary background back.
void DemoScreenshot::_exit_tree() {
    if (SceneTree* t = tree()) t->set_transparent_background(false);
}

}  // namespace qm
