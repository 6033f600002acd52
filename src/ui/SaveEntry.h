#pragma once
// One save slot in the slot panel, drawn as a card: the slot's picture on
// the left, and beside it the slot's title (when it was saved, or
// "- EMPTY -", or that it is damaged), where the night stands, tonight's
// budget and the time played, with a small Trash button at its right end
// that is enabled only on a filled slot. The button's own text is the title.
// Pressing the entry sends save_clicked(savecode); pressing Trash sends
// save_trashed(this). Built from the scene ui/SaveEntry2 by the slot panel,
// which sets savecode and fills the card with set_card().
#include <filesystem>
#include <string>

#include "platform/controls/Button.h"

namespace qm {

class Label;
class SlotThumbnail;
struct SlotCard;

class SaveEntry : public Button {
public:
    static constexpr const char* SCENE_ID = "ui/SaveEntry2";
    static constexpr Vec2 SIZE{1240, 160};
    // The picture as the card shows it: the stored 384×216, smaller.
    static constexpr Vec2 PICTURE_SIZE{240, 135};

    SaveEntry();
    ~SaveEntry() override;

    const std::string default_text = "- EMPTY -";
    std::string savecode;
    // The card shows a damaged or unreadable slot: it cannot load, but it
    // can be started afresh, and Delete takes what was kept of it.
    bool damaged = false;

    // Fills the card: the title becomes the button's text, the other lines
    // and the picture follow (a filled slot without a picture file shows
    // "no picture"; other slots show none).
    void set_card(const SlotCard& card, const std::filesystem::path& picture);
    // Trash is enabled exactly when the entry shows a save title.
    void sync_ui();
    Button* trash() const { return TRASH; }
    SlotThumbnail* picture() const { return PICTURE; }
    Label* night_label() const { return NIGHT; }
    Label* details_label() const { return DETAILS; }

    Signal<const std::string&> save_clicked;
    Signal<SaveEntry*> save_trashed;

protected:
    void _enter_tree() override;
    void _layout_children() override;

private:
    Button* TRASH = nullptr;
    SlotThumbnail* PICTURE = nullptr;
    Label* TITLE = nullptr;
    Label* NIGHT = nullptr;
    Label* DETAILS = nullptr;
};

}  // namespace qm
