#pragma once
// The achievements store, the child Achievements of Globals: it counts how
// often each achievement key has been reached, keeps that record in the value
// file "progress" across runs, and announces each achievement of the table
// once, through Globals' notify, when its count reaches the count the table
// asks for. Keys outside the table are counted but never announced. Every
// screen reaches it as Globals::get()->ACHIEVEMENTS or through
// update_progress of Globals.
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/files/Value.h"

namespace qm {

class Achievements : public Node {
public:
    // One achievement of the table: how many reachings announce it, and the
    // notification's (and the achievements screen's) title and text.
    struct Achievement {
        const char* key;
        int count;
        const char* title;
        const char* content;
    };

    // The name of the value file that holds the record.
    static constexpr const char* file_name = "progress";
    // Every achievement, in the order the achievements screen lists them.
    static const std::vector<Achievement>& achievements_static();
    static const Achievement* find_achievement(const std::string& key);

    Achievements();
    ~Achievements() override;

    // (Re)reads the record, writing a fresh one when there is none.
    void load_achievements();
    // The record in memory itself, shared with the caller; null when no
    // record could be read or written.
    Value get_achievements() const { return achievements_data; }
    // Counts one reaching of the key, announces what is due, writes the file.
    void update_achievements(const std::string& key);
    // Announces every achievement of the table whose count is due and that
    // is not yet in "seen", and adds it to "seen".
    void check_progress(Value record);
    // Whether the record has an entry for the key, whatever its count.
    bool is_unlocked(const std::string& key) const;

    // A fresh record: "seen" with nothing announced yet.
    static Value fresh_record();

protected:
    void _enter_tree() override;

private:
    Value achievements_data;
    bool loaded_ = false;
};

}  // namespace qm
