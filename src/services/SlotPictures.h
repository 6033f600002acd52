#pragma once
// The pictures of the save slots: a small PNG of the screen beside each
// slot file (save1.png beside save1.dat), shown on the slot's card. A save
// only asks for a picture; the screen is taken on a later frame, so the
// frame that saves draws no more than before, and the picture is shrunk,
// encoded and written on a worker thread. Every write replaces its file
// atomically, as the value files are. The save store owns one and steps it
// once a frame; what failed comes back from step() for the player to hear.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace qm {

class SlotPictures {
public:
    static constexpr int WIDTH = 384;
    static constexpr int HEIGHT = 216;

    // A write that failed: the picture's file and the message.
    struct Failure {
        std::filesystem::path file;
        std::string error;
    };
    using Failures = std::vector<Failure>;

    // Hands the drawn canvas to the function; false when there is none.
    using CanvasSource = std::function<bool(const std::function<void(SDL_Surface*)>&)>;

    SlotPictures();
    ~SlotPictures();
    SlotPictures(const SlotPictures&) = delete;
    SlotPictures& operator=(const SlotPictures&) = delete;

    // Asks for a picture of the screen for `file`, taken at the next step
    // after this frame. A newer request replaces one not yet taken. `screen`
    // names the screen the picture should show (any pointer that tells
    // screens apart): a request whose screen has gone by the time it would
    // be taken is dropped, so a save made as the game leaves for the menu
    // keeps the slot's last picture of the game instead of one of the menu.
    void request(const std::filesystem::path& file, const void* screen = nullptr);
    // Forgets a request not yet taken for the file, and waits for a write of
    // it in flight, so the caller may remove or replace the file.
    void cancel(const std::filesystem::path& file);
    bool pending() const { return !wanted_.empty(); }
    // Takes a waiting picture now, whatever frame this is: before something
    // is drawn over the screen that the picture should show.
    void take_now(Failures* failures = nullptr);
    // Once a frame: takes the picture asked for on an earlier frame and
    // collects finished writes. The messages of failed writes are added to
    // `failures`.
    void step(Failures* failures, const void* screen = nullptr);
    // Waits for every write in flight.
    void finish(Failures* failures = nullptr);

    // Where the canvas comes from; empty: the running app's.
    static void set_canvas_source(CanvasSource source);

    // The canvas shrunk to WIDTH×HEIGHT by averaging, as RGBA bytes.
    static std::vector<std::uint8_t> shrink(SDL_Surface* canvas);
    // RGBA bytes of WIDTH×HEIGHT pixels as a PNG file's bytes; empty (with
    // *error) when encoding failed.
    static std::string encode_png(const std::vector<std::uint8_t>& rgba, std::string* error = nullptr);
    // A picture file decoded to a surface of its own, or null when it is
    // missing or cannot be decoded (the card then shows "no picture").
    static SDL_Surface* load(const std::filesystem::path& file);
    // The same, shared: a file unchanged since it was last decoded (same
    // size and time) is not decoded again, so the slot panel lists its
    // cards at once each time it opens. Holds the four slots' pictures.
    static std::shared_ptr<SDL_Surface> load_shared(const std::filesystem::path& file);

private:
    struct Write {
        std::filesystem::path file;
        std::future<std::string> result;
    };
    void capture(Failures* failures);
    void collect(Failures* failures, bool wait);

    std::filesystem::path wanted_;
    std::uint64_t asked_at_ = 0;
    const void* asked_on_ = nullptr;
    std::uint64_t frame_ = 0;
    std::vector<Write> writes_;
};

}  // namespace qm
