#include "ui/SaveEntry.h"

#include "engine/StoryLook.h"

namespace qm {

namespace {

constexpr Vec2 TRASH_SIZE{150, 56};

ButtonLook trash_look() {
    ButtonLook b = story_look::nav_button();
    b.normal.background = {0.22, 0.07, 0.09, 0.92};
    b.normal.border = {0.91, 0.20, 0.29, 0.75};
    b.hover.background = {0.36, 0.09, 0.12, 0.97};
    b.hover.border = {1.0, 0.45, 0.50};
    b.font_size = 22;
    b.padding = {12, 6};
    return b;
}

}  // namespace

SaveEntry::SaveEntry() : Button("SaveEntry") {
    ButtonLook look = story_look::choice_button();
    look.font_size = 30;
    set_look(look);
    set_custom_minimum_size(SIZE);
    set_size(SIZE);
    TRASH = add<Button>("Trash", "Delete");
    TRASH->set_look(trash_look());
    TRASH->set_size(TRASH_SIZE);
    TRASH->pressed.connect(this, [this] { save_trashed.emit(this); });
    pressed.connect(this, [this] { save_clicked.emit(savecode); });
}

SaveEntry::~SaveEntry() = default;

void SaveEntry::_enter_tree() { set_text(default_text); }

void SaveEntry::_layout_children() {
    Vec2 s = size();
    TRASH->set_position({s.x - TRASH_SIZE.x - 20, std::round((s.y - TRASH_SIZE.y) / 2)});
}

void SaveEntry::sync_ui() { TRASH->set_disabled(text() == default_text); }

}  // namespace qm
