/*
 * Sets the table, the panels, the calendar and the money display going together, gives them time
 * to settle, and then requires a run of frames without a single redraw request.
 */
#include <gtest/gtest.h>

#include "WidgetWorld.h"
#include "game/Choices.h"
#include "game/GameCalendar.h"
#include "game/HUD.h"
#include "game/Interest.h"
#include "game/Loan.h"
#include "game/Table.h"

namespace qm {
namespace {

using testing::WidgetWorld;

// Once the money has landed and the panels have faded in, a quiet office
// asks for no frame at all.
TEST(OfficeAtRest, WidgetsThatAreDoneMovingRequestNoRedraw) {
    WidgetWorld world(true);
    auto* table = world.place(std::make_unique<Table>());
    auto* response = world.place(std::make_unique<Control>("Response"));
    auto* loan = world.place(std::make_unique<Loan>(), response);
    auto* rate = world.place(std::make_unique<Interest>(), response);
    auto* choices = world.place(std::make_unique<Choices>(), response);
    auto* calendar = world.place(std::make_unique<GameCalendar>());
    auto* hud = world.place(std::make_unique<HUD>());
    world.step();
    table->_initialize();
    calendar->start_date(9, 9, 2024);
    hud->init_budget();
    hud->lose_money(1000);
    loan->show_loan(true);
    rate->show_slider(true);
    choices->make_button("Work", "monster1_questions_work", nullptr, nullptr);
    calendar->show_calendar(true);
    // Leaves a second to spare after the 1.5 s money animation.
    world.step(2.5);
    // Clears the request left over from settling, which the first frame below would otherwise be
    // blamed for.
    world.tree->take_redraw();
    for (int frame = 0; frame < 240; ++frame) {
        // Steps single frames so that a request can be tied to its frame number; 240 of them cover
        // four seconds.
        world.tree->step(1.0 / 60);
        ASSERT_FALSE(world.tree->take_redraw()) << "frame " << frame;
    }
}

}  // namespace
}  // namespace qm
