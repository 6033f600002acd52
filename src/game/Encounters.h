#pragma once
// The client roster of the office: the week goals table (shared with the
// save data of the slot in use, so every change lands in the next save), the
// encounter flows, the arrival queue, the cursor over the present client's
// stages, the week's completion index and the choice of a client's ending.
// A node of the office screen, Encounters.
#include <memory>
#include <string>

#include "platform/files/Value.h"
#include "platform/scene/Node.h"

namespace qm {

class StoryTable;

class Encounters : public Node {
public:
    Encounters();
    ~Encounters() override;

    Value goals = Value::dict();
    Value e = Value::dict();
    std::shared_ptr<const StoryTable> story;
    Value defaut_arrivals;
    std::string active_monster;
    Value active_encounter = Value::array();
    int idx = -1;

    // The week-1 table every roster reads its question lists from; loaded
    // once per run. Tests may put a fixture in its place.
    static std::shared_ptr<const StoryTable> week1_story();
    static void set_week1_story(std::shared_ptr<const StoryTable> table);

    void initialize();
    void load_goals();
    void save_goals();
    Value get_current_week() const;
    // The record of a client of the current week, shared with the table.
    Value get_info(const std::string& client) const;
    void update_info(const std::string& client, const std::string& field, Value value);
    Value get_arrivals() const;
    Value get_next_arrival();
    void start_encounter(const std::string& client);
    Value get_next_encounter();
    std::string get_active() const;
    Value get_comp_index() const;
    // Every loan given so far in the goals table, all weeks together.
    std::int64_t lent_so_far() const;
    std::string get_ending(const std::string& client) const;

    // The record of the current week, or null when there is none.
    Value week_record() const;

protected:
    void _enter_tree() override;
};

}  // namespace qm
