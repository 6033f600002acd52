#pragma once
// A scene picture with no behaviour of its own beyond what every picture
// has: for compositions that need neither a label nor a sound.
#include "scenes/scene_script.h"

namespace qm {

class Scene : public scene_script {
public:
    explicit Scene(std::string name = "Scene") : scene_script(std::move(name)) {}
};

}  // namespace qm
