/*
 * Shows one save slot as a large button carrying a picture, up to three lines of text and a delete
 * button. The constructor makes the children once; set_card copies a SlotCard into them and asks
 * for a new layout, which places everything from the card's current size. The button's own text
 * repeats the title and is what sync_ui looks at, so sync_ui has to run after set_card for Trash
 * to follow the new title.
 */
#include "ui/SaveEntry.h"

#include <algorithm>
#include <cmath>

#include "engine/StoryLook.h"
#include "platform/controls/Label.h"
#include "ui/SlotCard.h"
#include "ui/SlotThumbnail.h"

namespace qm {

namespace {

constexpr Vec2 TRASH_SIZE{150, 56};
constexpr double MARGIN = 16;
constexpr double TEXT_GAP = 28;
constexpr double LINE_GAP = 6;
constexpr int TITLE_SIZE = 34;
constexpr int LINE_SIZE = 27;
constexpr Color DAMAGED_TEXT{1.0, 0.55, 0.52};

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

Label* line(Node* parent, const std::string& name, int size, FontStyle font, Color color) {
    auto* l = parent->add<Label>(name);
    l->set_font(font);
    l->set_font_size(size);
    l->set_font_color(color);
    l->set_autowrap(true);
    return l;
}

}  // namespace

SaveEntry::SaveEntry() : Button("SaveEntry") {
    ButtonLook look = story_look::choice_button();
    // The card lays its title out itself (TITLE); the button keeps the text
    // as its own, unseen, so it still reads as the slot's caption.
    look.font_color = look.font_color_hover = look.font_color_pressed = look.font_color_disabled = {0, 0, 0, 0};
    look.font_size = LINE_SIZE;
    look.padding = {MARGIN, MARGIN};
    set_look(look);
    set_align(HAlign::Left);
    set_custom_minimum_size(SIZE);
    set_size(SIZE);
    PICTURE = add<SlotThumbnail>();
    TITLE = line(this, "Title", TITLE_SIZE, FontStyle::Bold, story_look::text);
    NIGHT = line(this, "Night", LINE_SIZE, FontStyle::Regular, story_look::gold_bright);
    DETAILS = line(this, "Details", LINE_SIZE, FontStyle::Regular, theme::text_dim);
    TRASH = add<Button>("Trash", "Delete");
    TRASH->set_look(trash_look());
    TRASH->set_size(TRASH_SIZE);
    TRASH->pressed.connect(this, [this] { save_trashed.emit(this); });
    // savecode is read at the moment of the press, so it may be assigned after construction.
    pressed.connect(this, [this] { save_clicked.emit(savecode); });
}

SaveEntry::~SaveEntry() = default;

// Puts back the empty title and hides the picture, so set_card has to come after the entry has
// entered the tree or its title and picture are lost.
void SaveEntry::_enter_tree() {
    set_text(default_text);
    TITLE->set_text(default_text);
    PICTURE->hide();
}

void SaveEntry::set_card(const SlotCard& card, const std::filesystem::path& picture) {
    set_text(card.title);
    damaged = card.damaged;
    TITLE->set_text(card.title);
    TITLE->set_font_size(card.damaged ? LINE_SIZE : TITLE_SIZE);
    TITLE->set_font_color(card.damaged ? DAMAGED_TEXT : story_look::text);
    NIGHT->set_text(card.night);
    std::string details = card.budget;
    if (!card.played.empty()) details += (details.empty() ? "" : " · ") + card.played;
    DETAILS->set_text(details);
    PICTURE->set_visible(card.filled);
    if (card.filled)
        PICTURE->set_file(picture);
    else
        PICTURE->clear();
    update_layout();
}

void SaveEntry::_layout_children() {
    Vec2 s = size();
    TRASH->set_position({s.x - TRASH_SIZE.x - 20, std::round((s.y - TRASH_SIZE.y) / 2)});
    const double picture_y = std::round((s.y - PICTURE_SIZE.y) / 2);
    PICTURE->set_rect(Rect2({MARGIN + 4, picture_y}, PICTURE_SIZE));
    const double left = MARGIN + 4 + PICTURE_SIZE.x + TEXT_GAP;
    // At 1240 wide, left is 16 + 4 + 240 + 28 = 288 and the text gets 1240 - 288 - 150 - 40 = 762,
    // ending 20 short of Trash at 1070. Below 478 the difference is negative, hence the floor of
    // zero.
    const double width = std::max(0.0, s.x - left - TRASH_SIZE.x - 40);
    // The lines stand as one block, centred on the card's height; a line
    // wraps at the card's width and takes the height its text needs.
    Label* lines[] = {TITLE, NIGHT, DETAILS};
    double heights[3] = {0, 0, 0};
    double total = 0;
    int shown = 0;
    for (int i = 0; i < 3; ++i) {
        Label* l = lines[i];
        // The width goes in before the height is asked for, since the height of a wrapped text
        // depends on it.
        if (l->size().x != width) l->set_size({width, l->size().y});
        if (l->text().empty()) continue;
        heights[i] = l->minimum_size().y;
        total += heights[i];
        ++shown;
    }
    // Lines of 40 and 30 on a card 160 high: 70 plus one gap of 6 starts the block at 42 and the
    // second line at 88. Empty lines add neither height nor gap.
    double y = std::round((s.y - total - LINE_GAP * std::max(0, shown - 1)) / 2);
    for (int i = 0; i < 3; ++i) {
        lines[i]->set_rect(Rect2(left, y, width, heights[i]));
        if (heights[i] > 0) y += heights[i] + LINE_GAP;
    }
}

// A damaged slot's title differs from the empty one too, so Trash is enabled for it as well.
void SaveEntry::sync_ui() { TRASH->set_disabled(text() == default_text); }

}  // namespace qm
