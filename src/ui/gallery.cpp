/*
 * Lets the player replay unlocked scenes from a screen of picture buttons. The constructor lays
 * out the fixed parts and three empty rows; _ready fills the rows with one button for each key
 * from unlocked_keys that has a button scene, or shows a message when there are no keys. A click
 * passes the scene key and week through Globals to the scene manager. Skip and the cancel key
 * share one way out, the pressed signal of SKIP.
 */
#include "ui/gallery.h"

#include <algorithm>

#include "story/Roster.h"
#include "engine/StoryLook.h"
#include "services/Globals.h"
#include "platform/controls/BoxContainer.h"
#include "platform/controls/Button.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/Label.h"
#include "platform/controls/ScrollContainer.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/Theme.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/SceneTree.h"
#include "services/Save.h"
#include "services/Sound.h"
#include "ui/postscene_buttons.h"
#include "ui/WayBack.h"

namespace qm {

namespace {
constexpr double W = Renderer::CANVAS_WIDTH;
constexpr double H = Renderer::CANVAS_HEIGHT;
constexpr double BUTTON_GAP = 40;
// room for the captions under the pictures
constexpr double ROW_GAP = postscene_buttons::CAPTION_GAP + postscene_buttons::CAPTION_HEIGHT + 10;
constexpr Rect2 SCROLL_RECT{120, 250, 1680, 640};
constexpr Vec2 SKIP_SIZE{320, 72};
constexpr Color BACKDROP{0.055, 0.063, 0.098};
constexpr Color BAND{0.085, 0.095, 0.145};
}  // namespace

gallery::gallery() : Control("gallery") {
    set_rect(Rect2(0, 0, W, H));
    set_mouse_filter(MouseFilter::Ignore);
    add<ColorRect>("Background", BACKDROP)->set_rect(Rect2(0, 0, W, H));
    auto* band = add<ColorRect>("Band", BAND);
    // Reaches 30 pixels past the scroll area above and below, from y 220 to 920, which leaves the
    // title (down to 190) and the Skip button (from 940) clear of it.
    band->set_rect(Rect2(0, SCROLL_RECT.position.y - 30, W, SCROLL_RECT.size.y + 60));
    band->set_mouse_filter(MouseFilter::Ignore);

    auto* title = add<Label>("Title", "After the night");
    title->set_font(FontStyle::Bold);
    title->set_font_size(72);
    title->set_font_color(theme::accent_bright);
    title->set_shadow_color({0, 0, 0, 0.6});
    title->set_align(HAlign::Center);
    title->set_rect(Rect2(0, 90, W, 100));

    SCROLL = add<ScrollContainer>("Scroll");
    SCROLL->set_rect(SCROLL_RECT);
    auto* rows = SCROLL->add<VBoxContainer>("Rows");
    rows->set_separation(ROW_GAP);
    rows->set_mouse_filter(MouseFilter::Ignore);
    // The rows are named "1" to "3", but ROWS counts them from 0.
    for (int n = 1; n <= 3; ++n) {
        auto* row = rows->add<HBoxContainer>(std::to_string(n));
        row->set_separation(BUTTON_GAP);
        row->set_mouse_filter(MouseFilter::Ignore);
        // A short row stands in the middle of the band, not at its left end.
        row->set_custom_minimum_size({SCROLL_RECT.size.x, 0});
        row->set_alignment(BoxContainer::Alignment::Center);
        ROWS.push_back(row);
    }

    EMPTY = add<Label>("Empty", "No scene to replay yet.\nFinish a night at the office, and what happens after it will wait here.");
    EMPTY->set_font_size(34);
    EMPTY->set_font_color(Color(0.435, 0.561, 0.722));
    EMPTY->set_align(HAlign::Center);
    EMPTY->set_rect(Rect2(0, 500, W, 100));
    // Stays hidden until _ready knows whether there is anything to replay.
    EMPTY->hide();

    SKIP = add<Button>("Skip", "Menu");
    SKIP->set_look(story_look::nav_button());
    SKIP->set_font_size(30);
    SKIP->set_rect(Rect2((W - SKIP_SIZE.x) / 2, 940, SKIP_SIZE.x, SKIP_SIZE.y));
    SKIP->pressed.connect(this, [this] { _on_Skip_pressed(); });
}

// Clients without a post-end scene are passed over. Being static, it can initialise the const
// post_scenes member without relying on the rest of the object.
std::vector<std::string> gallery::roster_post_scenes() {
    std::vector<std::string> keys;
    for (const RosterClient& client : Roster::all_clients())
        if (client.post_end) keys.push_back(client.post_end->scene);
    return keys;
}

std::vector<std::string> gallery::unlocked_keys() const {
    std::vector<std::string> keys;
    Save* save = Save::get();
    if (!save || !save->scenes.is_dict()) return keys;
    // The order of the save's table is kept, and keys that are no client's post-end scene are
    // dropped. Being in the table is enough; the count itself is not looked at. Without a save the
    // list is empty and the message shows.
    for (const auto& [key, count] : save->scenes.items()) {
        if (!key.is_string()) continue;
        if (std::find(post_scenes.begin(), post_scenes.end(), key.as_string()) != post_scenes.end())
            keys.push_back(key.as_string());
    }
    return keys;
}

void gallery::_ready() {
    // Set before the early return below, so the mode is on even when the gallery is empty.
    if (Globals* globals = Globals::get()) globals->gallery_mode = true;
    // Emptied at once, not at the end of the frame, so the rows count from 0.
    for (HBoxContainer* row : ROWS)
        while (row->child_count() > 0) row->remove_child(row->child(0)).reset();

    std::vector<std::string> keys = unlocked_keys();
    EMPTY->set_visible(keys.empty());
    if (keys.empty()) return;

    std::size_t row = 0;
    for (const std::string& key : keys) {
        std::string error;
        std::unique_ptr<Node> button = SceneRegistry::instance().instantiate(buttons_paths + key, &error);
        // A key without a button scene is skipped before the row is chosen, so it leaves no gap.
        if (!button) continue;
        // Moves on once a row holds four, but the last row takes whatever is left: 14 buttons
        // stand as 4, 4 and 6. The check on the row count keeps the index inside ROWS.
        if (static_cast<int>(ROWS[row]->child_count()) >= PER_ROW && row + 1 < ROWS.size()) ++row;
        ROWS[row]->add_child(std::move(button));
    }
    // The buttons are looked up through the tree, so this has to follow adding them. Since the
    // rows were emptied at once, buttons of an earlier run are gone and are not connected twice.
    for (Node* node : tree()->get_nodes_in_group(postscene_buttons::GROUP)) {
        if (auto* button = dynamic_cast<postscene_buttons*>(node))
            button->button_clicked.connect(this, [this](const std::string& k, int w) { button_clicked(k, w); });
    }
}

void gallery::button_clicked(const std::string& key, int week) {
    if (Sound* sound = Sound::get()) sound->play_click();
    Globals* globals = Globals::get();
    if (!globals) return;
    // Key and week are stored before the change of scene, so they are in place when the scene
    // manager starts.
    globals->current_scene = key;
    globals->week = week;
    globals->change_scene("game/SceneManager");
}

// Emits the pressed signal of SKIP, so the cancel key ends in _on_Skip_pressed with the same click
// sound; while SKIP is hidden or disabled the event is left unhandled.
void gallery::_unhandled_input(InputEvent& event) { press_way_back(event, SKIP); }

void gallery::_on_Skip_pressed() {
    if (Sound* sound = Sound::get()) sound->play_click();
    Globals::leave_for(*this, "game/Menu");
}

}  // namespace qm
