#pragma once
// The object layer of the office, Table: the desk and the things in the room
// the player can look at between clients (the cash register, the door, the
// mirror, the shelf, the windows, the calendar). Each object is a picture in
// the node group named by its item code, covered by a background button of
// the same code. The object under the pointer gets an outline, once the
// office has called _initialize at the end of its start and while no scene
// runs; a click asks the office (its parent, an OfficeState) to start the
// object's scene when nothing else is running. reset_focus clears every
// outline whatever the office is doing.
// Nodes: Desk, the object pictures (CashRegister, Door, Mirror with Face,
// Shelf, Windows, Calendar, LedgerBook) and their buttons (…Button).
#include <memory>
#include <string>

#include "platform/controls/Control.h"

namespace qm {

class AnimatedSprite;
class BackgroundButton;
class Sprite;

// The look of an object under the pointer (resource ui/Sprite2D_OutlineShader).
struct OutlineMaterial {
    static constexpr const char* RESOURCE = "ui/Sprite2D_OutlineShader";
    Color color;
    double width = 5;
    static std::shared_ptr<const OutlineMaterial> load();
};

class Table : public Control {
public:
    // The item codes, as the story names the objects' scenes.
    static constexpr const char* ITEM_CODES[] = {"windows", "calendar", "shelf", "door", "mirror", "cashregister"};
    // The ledger on the desk: an object like the others, but it opens the
    // office's ledger page instead of a scene.
    static constexpr const char* LEDGER_CODE = "ledger";

    Table();
    ~Table() override;

    std::shared_ptr<const OutlineMaterial> outline;
    bool ready = false;

    void _initialize();
    void _on_button_clicked(BackgroundButton* button);
    void _on_button_hovered(BackgroundButton* button, bool on, bool override_ = false);
    void reset_focus();

    AnimatedSprite* face() const { return FACE; }
    // The picture an item code lights up: the first node of its group.
    Node* picture_of(const std::string& item_code) const;

protected:
    void _enter_tree() override;

private:
    Sprite* add_object(const std::string& name, const std::string& item_code, const std::string& picture, Rect2 at);

    AnimatedSprite* FACE = nullptr;
    bool connected_ = false;
};

}  // namespace qm
