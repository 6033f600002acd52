/*
 * Shows a text caption for each started sound that the table knows. The AudioPlayer start signal
 * leads to _on_sound_started(), which looks up the caption and adds an entry to entries_.
 * _process() ages the entries, drops those that are due and asks the tree to wake it for the next
 * one. refresh() copies entries_ onto a fixed set of labels and sizes the box behind them, so it
 * must run after every change to entries_.
 */
#include "services/Captions.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "diagnostics/Debug.h"
#include "services/Globals.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/Label.h"
#include "platform/draw/FontCache.h"
#include "platform/draw/Renderer.h"
#include "platform/files/Portable.h"
#include "platform/files/Resources.h"
#include "platform/scene/SceneTree.h"

namespace qm {

namespace {

constexpr const char* AUDIO_FOLDER = "assets/audio/";
constexpr double CORNER_X = 36;
// Under the office's money totals, which hold the very corner.
constexpr double CORNER_TOP = 170;
constexpr double PAD_X = 18, PAD_Y = 8;

// The carriage return counts as blank because the table is read in binary mode, where Windows line
// ends keep it.
std::string trimmed(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// Asked both when a sound starts and while entries age, so switching captions off also removes
// those already on show.
bool captions_on() {
    const Globals* g = Globals::get();
    return g && g->access.captions;
}

}  // namespace

Captions::Captions() : Control("Captions") {
    set_rect(Rect2(0, 0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT));
    set_mouse_filter(MouseFilter::Ignore);
    BOX = add<ColorRect>("Box", Color(0.02, 0.02, 0.04, 0.82));
    BOX->set_mouse_filter(MouseFilter::Ignore);
    // The labels are made once, one per possible line; refresh() only fills, places and hides
    // them.
    for (std::size_t i = 0; i < MAX_LINES; ++i) {
        auto* line = add<Label>("Line" + std::to_string(i + 1));
        line->set_font_size(FONT_SIZE);
        line->set_font_color(Color(0.96, 0.94, 0.89));
        line->set_mouse_filter(MouseFilter::Ignore);
        LINES.push_back(line);
    }
    // Captions go on ageing and disappearing while the game is paused.
    set_pause_mode(PauseMode::Process);
    refresh();
}

Captions::~Captions() = default;

// The line is split at its first "=", so "a.wav = x = y" gives the caption "x = y". When a sound
// is listed twice, the later line wins. errors must not be null.
std::map<std::string, std::string> Captions::parse(const std::string& text, const std::string& file,
                                                   std::vector<std::string>* errors) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number in an error matches the line in
        // the file.
        ++number;
        std::string t = trimmed(line);
        if (t.empty() || t[0] == '#') continue;
        std::size_t eq = t.find('=');
        std::string sound = eq == std::string::npos ? "" : trimmed(t.substr(0, eq));
        std::string caption = eq == std::string::npos ? "" : trimmed(t.substr(eq + 1));
        if (sound.empty() || caption.empty()) {
            errors->push_back(file + ":" + std::to_string(number) + ": \"" + t +
                              "\" is not a caption; write the sound's file, \"=\" and the caption, as in "
                              "\"sfx/thunder.wav = [thunder]\"");
            continue;
        }
        out[sound] = caption;
    }
    return out;
}

void Captions::_enter_tree() {
    if (!loaded_) {
        // Set before reading, so a table that cannot be read is reported once and not tried again;
        // table_ then stays empty and every lookup finds nothing.
        loaded_ = true;
        std::filesystem::path file = Resources::path(TABLE);
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            dwarn("The sound captions table " + path_to_utf8(file) + " cannot be read; sounds go uncaptioned.");
        } else {
            std::stringstream text;
            text << in.rdbuf();
            std::vector<std::string> errors;
            table_ = parse(text.str(), path_to_utf8(file), &errors);
            for (const std::string& e : errors) dwarn(e);
        }
    }
    AudioPlayer::started().connect(this, [this](AudioPlayer* p) { _on_sound_started(p); });
}

const std::string& Captions::caption_for(const std::string& stream_path) const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    // The table names files relative to the audio folder, so "assets/audio/sfx/thunder.wav" is
    // looked up as "sfx/thunder.wav". A path outside that folder is looked up whole.
    std::string key = stream_path.rfind(AUDIO_FOLDER, 0) == 0 ? stream_path.substr(std::string(AUDIO_FOLDER).size())
                                                              : stream_path;
    auto it = table_.find(key);
    return it == table_.end() ? none : it->second;
}

std::vector<std::string> Captions::shown() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_) out.push_back(e.text);
    return out;
}

void Captions::_on_sound_started(AudioPlayer* player) {
    if (!captions_on()) return;
    const std::string& caption = caption_for(player->stream_path());
    if (caption.empty()) return;
    // A sound started again replaces its own caption rather than stacking.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.source == player || e.text == caption; }),
                   entries_.end());
    Entry e;
    e.text = caption;
    double length = player->length_seconds();
    // A negative length is treated like a loop or a stream: there is no usable end time, so the
    // caption gets the longest showing.
    bool long_running = player->loop() || player->streamed() || length < 0;
    // A sound of 0.4 s shows for 1.5 s, one of 3 s for 3 s, and one of 12 s for 5 s.
    e.until = long_running ? MAX_SECONDS : std::clamp(length, MIN_SECONDS, MAX_SECONDS);
    // The token expires with the player. _process() tests it before touching source, which would
    // otherwise dangle once the player is destroyed.
    e.player = player->lifetime_token();
    e.source = player;
    entries_.push_back(e);
    // One entry is added at a time, so dropping the first, the oldest, is enough to get back to
    // the limit.
    if (entries_.size() > MAX_LINES) entries_.erase(entries_.begin());
    refresh();
}

void Captions::_process(double delta) {
    if (entries_.empty()) return;
    bool changed = false;
    double next = MAX_SECONDS;
    for (auto it = entries_.begin(); it != entries_.end();) {
        it->age += delta;
        // Gone with its sound once the shortest showing has passed.
        bool stopped = it->player.expired() || !it->source->is_playing();
        if (it->age >= it->until || (stopped && it->age >= MIN_SECONDS) || !captions_on()) {
            it = entries_.erase(it);
            changed = true;
            continue;
        }
        // The wait runs to the moment this entry is next due. With until at 3 s and a sound that
        // stopped at age 0.5, that is 1.5 - 0.5 = 1 s, not 2.5 s.
        next = std::min(next, (stopped ? MIN_SECONDS : it->until) - it->age);
        ++it;
    }
    if (changed) refresh();
    // The lower bound of 0.05 s keeps an entry that is almost due from asking for a tiny wait.
    if (!entries_.empty())
        if (SceneTree* t = tree()) t->wake_in(std::max(0.05, next));
}

void Captions::refresh() {
    const double line_h = FontCache::line_height(FONT_SIZE, FontStyle::Regular);
    double width = 0;
    // All lines share the width of the widest caption, which also sets the width of the box.
    for (const Entry& e : entries_) width = std::max(width, FontCache::text_width(e.text, FONT_SIZE, FontStyle::Regular));
    const double height = line_h * static_cast<double>(entries_.size());
    const double top = CORNER_TOP + PAD_Y;
    for (std::size_t i = 0; i < LINES.size(); ++i) {
        bool used = i < entries_.size();
        // Label i shows entry i, so removing an older entry moves the rest up a line, and labels
        // left over are hidden.
        LINES[i]->set_visible(used);
        if (!used) continue;
        LINES[i]->set_text(entries_[i].text);
        LINES[i]->set_rect(Rect2(CORNER_X + PAD_X, top + line_h * static_cast<double>(i), width + 4, line_h));
    }
    BOX->set_visible(!entries_.empty());
    // The box surrounds the text by the padding: it starts at (36, 170) and the first line at (54,
    // 178).
    BOX->set_rect(Rect2(CORNER_X, top - PAD_Y, width + PAD_X * 2, height + PAD_Y * 2));
}

}  // namespace qm
