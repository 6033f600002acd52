#pragma once
// One save slot in the slot panel: a wide button showing the slot's save
// title, or "- EMPTY -", with a small Trash button at its right end that is
// enabled only on a filled slot. Pressing the entry sends
// save_clicked(savecode); pressing Trash sends save_trashed(this). Built from
// the scene ui/SaveEntry2 by the slot panel, which sets savecode and text.
#include <string>

#include "platform/controls/Button.h"

namespace qm {

class SaveEntry : public Button {
public:
    static constexpr const char* SCENE_ID = "ui/SaveEntry2";
    static constexpr Vec2 SIZE{900, 96};

    SaveEntry();
    ~SaveEntry() override;

    const std::string default_text = "- EMPTY -";
    std::string savecode;

    // Trash is enabled exactly when the entry shows a save title.
    void sync_ui();
    Button* trash() const { return TRASH; }

    Signal<const std::string&> save_clicked;
    Signal<SaveEntry*> save_trashed;

protected:
    void _enter_tree() override;
    void _layout_children() override;

private:
    Button* TRASH = nullptr;
};

}  // namespace qm
