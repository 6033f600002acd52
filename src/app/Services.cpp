#include "app/Services.h"

#include <memory>

#include "services/Globals.h"
#include "platform/scene/SceneTree.h"
#include "services/Links.h"
#include "services/Save.h"
#include "services/Sound.h"

namespace qm {

void create_services(SceneTree& tree) {
    // A second call keeps the services that are there: two of one would
    // fight over the same files.
    Node* root = tree.root();
    if (!root->get_node("Save")) root->add_child(std::make_unique<Save>());
    if (!root->get_node("Globals")) root->add_child(std::make_unique<Globals>());
    if (!root->get_node("Sound")) root->add_child(std::make_unique<Sound>());
    if (!root->get_node("Links")) root->add_child(std::make_unique<Links>());
}

}  // namespace qm
