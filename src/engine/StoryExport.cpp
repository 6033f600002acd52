/*
 * Writes a story table as indented JSON in one pass over its entries. A small writer collects the
 * text and keeps one item count for each open bracket; these counts decide where commas go and how
 * deep a line is indented. The writer checks nothing, so the export code must call item() before
 * each element or member and close brackets in the reverse order of opening.
 */
#include "engine/StoryExport.h"

#include "platform/base/TextEscape.h"

#include <cstdio>
#include <vector>

namespace qm {

namespace {

constexpr std::string_view ARC = "sofia";

// Builds indented JSON text; members and elements are opened and closed in
// order, and the writer puts the commas and line breaks between them.
class JsonWriter {
public:
    // The new count belongs to the bracket just opened, and its presence on the stack also indents
    // what follows by one more level.
    void open(char bracket) {
        out_ += bracket;
        counts_.push_back(0);
    }

    // The count is removed before the line break, so the closing bracket lines up with the line
    // that opened it. With no items there is no break, and an empty list stays on one line as
    // "[]".
    void close(char bracket) {
        bool had_items = counts_.back() > 0;
        counts_.pop_back();
        if (had_items) {
            new_line();
        }
        out_ += bracket;
    }

    // Starts the next element of an array, or the next member of an object
    // when `name` is given.
    void item(std::string_view name = {}) {
        // The count is tested before it is raised: the first item sees 0 and gets no comma, the
        // second sees 1 and does. A bracket must be open, or there is no count to read.
        if (counts_.back()++ > 0) {
            out_ += ',';
        }
        new_line();
        if (!name.empty()) {
            out_ += StoryExport::json_string(name);
            out_ += ": ";
        }
    }

    void value(std::string_view text) { out_ += StoryExport::json_string(text); }

    void string_array(const std::vector<std::string>& lines) {
        open('[');
        for (const std::string& line : lines) {
            item();
            value(line);
        }
        close(']');
    }

    // Moves the text out, so the writer is finished after this call.
    std::string take() { return std::move(out_); }

private:
    void new_line() {
        out_ += '\n';
        // Two blanks for each open bracket: an entry lies inside three of them and starts after
        // six blanks, its members after eight.
        out_.append(counts_.size() * 2, ' ');
    }

    std::string out_;
    std::vector<int> counts_;
};

}  // namespace

std::string StoryExport::json_string(std::string_view text) { return json_quoted(text); }

std::string StoryExport::export_json(const StoryTable& table) {
    JsonWriter json;
    json.open('{');
    json.item("story");
    json.open('{');
    json.item(ARC);
    json.open('[');
    for (const StoryEntry& entry : table.entries()) {
        json.item();
        json.open('{');
        json.item("key");
        json.value(entry.key);
        json.item("content");
        json.string_array(entry.content);
        // An entry without an outcome gets no "outcome" member at all, rather than an empty one. A
        // choice, in contrast, has its outcome written in every case.
        if (entry.outcome) {
            json.item("outcome");
            json.value(*entry.outcome);
        }
        for (std::size_t i = 0; i < entry.choices.size(); ++i) {
            const ChoiceRecord& choice = entry.choices[i];
            // Member names count from 1, so the choice at index 0 becomes "choice1".
            json.item("choice" + std::to_string(i + 1));
            json.open('{');
            json.item("choice");
            json.value(choice.choice);
            json.item("response");
            json.string_array(choice.response);
            json.item("outcome");
            json.value(choice.outcome);
            json.close('}');
        }
        json.close('}');
    }
    json.close(']');
    json.close('}');
    json.close('}');
    return json.take() + "\n";
}

}  // namespace qm
