// The office's dialogue boxes against what must stay in view: every line of
// the week's office scenes, at the default and at the largest text size, is
// laid out in its box, and neither the box nor its name plate may cover the
// client's face, the player's face in the mirror, the money totals or the
// Menu button, nor leave the canvas.
#include <gtest/gtest.h>

#include <string>

#include "engine/DialogueBox.h"
#include "engine/NAME_changer.h"
#include "engine/StoryLook.h"
#include "story/StoryTable.h"
#include "game/HUD.h"
#include "office/OfficeWorld.h"
#include "platform/draw/Renderer.h"

namespace qm::testing {
namespace {

bool overlaps(const Rect2& a, const Rect2& b) {
    return a.position.x < b.end().x && b.position.x < a.end().x && a.position.y < b.end().y &&
           b.position.y < a.end().y;
}

bool inside_canvas(const Rect2& r) {
    return r.position.x >= 0 && r.position.y >= 0 && r.end().x <= Renderer::CANVAS_WIDTH &&
           r.end().y <= Renderer::CANVAS_HEIGHT;
}

std::string describe(const Rect2& r) {
    return "(" + std::to_string(static_cast<int>(r.position.x)) + ", " + std::to_string(static_cast<int>(r.position.y)) +
           ", " + std::to_string(static_cast<int>(r.size.x)) + " x " + std::to_string(static_cast<int>(r.size.y)) + ")";
}

void replace_all(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

class DialogueLayoutTest : public OfficeTest {};

TEST_F(DialogueLayoutTest, NoLineCoversTheFacesThePlatesOrTheTotals) {
    Game* game = office_with_client("customer1");
    ASSERT_TRUE(game);
    auto table = Encounters::week1_story();
    ASSERT_TRUE(table);
    // Every client figure is a 640x860 picture centred across the desk; the
    // largest faces (Bungo's, Don Anselmo's down to his chin) lie within
    // this. Hair and beard may flow on below it.
    const Rect2 client_face{760, 110, 400, 405};
    // The player's face is drawn in the mirror's glass.
    const Rect2 mirror = game->get<Control>("Table/MirrorButton")->global_rect();
    struct Keep {
        const char* what;
        Rect2 rect;
    };
    const std::vector<Keep> keep = {
        {"the client's face", client_face},
        {"the mirror", mirror},
        {"the budget total", game->HUD_->info()->global_rect()},
        {"the loans total", game->HUD_->info2()->global_rect()},
        {"the Menu button", game->get<Control>("Menu")->global_rect()},
    };
    auto* client_box = game->get<DialogueBox>("StoryPlayer/StoryManager/HUD/DIALOGUE");
    auto* player_box = game->get<DialogueBox>("StoryPlayer/StoryManager/HUD/DIALOGUE2");
    ASSERT_TRUE(client_box && player_box);

    int lines = 0;
    for (std::int64_t size : {100, 150}) {
        globals().text_size = size;
        for (const StoryEntry& entry : table->entries()) {
            // The office plays the clients' scenes and the room's; the
            // full-screen scenes (endings, cutscenes, intros) have their own box.
            const std::string& key = entry.key;
            bool office = key.rfind("customer", 0) == 0 || key.rfind("monster", 0) == 0 || key.find("_day1") != std::string::npos;
            if (!office || key.find("_end_") != std::string::npos) continue;
            for (std::string line : entry.content) {
                std::size_t bar = line.find("||");
                if (bar == std::string::npos || bar == 0) continue;
                std::string tag = line.substr(0, bar);
                std::string body = line.substr(bar + 2);
                for (const char* p : {"%%LOAN_AMOUNT%%", "%%DEBT_AMOUNT%%", "%%GIVEN_INTEREST%%"})
                    replace_all(body, p, "\u20b19,999,999");
                replace_all(body, "%%FULL_NAME%%", "Don Anselmo Villareal-Cruz");
                DialogueBox* box = tag == "PLAYER" ? player_box : client_box;
                box->set_text(body);
                box->name_label()->set_text(tag == "PLAYER" ? "YOU" : "CLIENT");
                // A frame's worth of layout: the text size, then the box
                // keeping its bottom edge.
                tree().step(0);
                box->update_layout();
                tree().step(0);
                Rect2 r = box->global_rect();
                Rect2 panel{r.position - story_look::BOX_PADDING, r.size + story_look::BOX_PADDING * 2.0};
                Rect2 n = box->name_label()->global_rect();
                Rect2 plate{n.position - story_look::NAME_PADDING, n.size + story_look::NAME_PADDING * 2.0};
                ++lines;
                for (const Keep& k : keep) {
                    EXPECT_FALSE(overlaps(panel, k.rect))
                        << size << " %: the box " << describe(panel) << " covers " << k.what << " on \"" << body << "\"";
                    EXPECT_FALSE(overlaps(plate, k.rect))
                        << size << " %: the plate " << describe(plate) << " covers " << k.what;
                }
                EXPECT_TRUE(inside_canvas(panel)) << size << " %: " << describe(panel) << " on \"" << body << "\"";
                EXPECT_TRUE(inside_canvas(plate)) << size << " %: " << describe(plate);
                if (HasFailure()) return;
            }
        }
    }
    EXPECT_GT(lines, 200);
}

}  // namespace
}  // namespace qm::testing
