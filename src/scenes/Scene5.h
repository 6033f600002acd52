#pragma once
// A scene picture whose music belongs to it: once the picture has left the
// tree, the first music channel stops, so its track does not run on under
// whatever comes next.
#include "scenes/scene_script.h"

namespace qm {

class Scene5 : public scene_script {
public:
    explicit Scene5(std::string name = "Scene5") : scene_script(std::move(name)) {}

protected:
    void _exit_tree() override;
};

}  // namespace qm
