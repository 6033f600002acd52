#pragma once
// What the game asks of the operating system: its name, the local clock,
// random numbers, opening a web page in the browser, figures on the running
// process, and the sink for developer messages of the platform layer. All
// static; a headless run (tests, scripts) records links instead of opening
// a browser.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>

namespace qm {

class OS {
public:
    struct DateTime {
        int year = 0;
        int month = 0;    // 1 to 12
        int day = 0;      // 1 to 31
        int hour = 0;     // 0 to 23
        int minute = 0;
        int second = 0;
        int weekday = 0;  // 0 = Sunday
    };

    // --- the system ---
    // The platform's own name for the system, such as "Linux" or "Windows".
    static std::string name();
    static DateTime local_datetime();
    static std::int64_t unix_time();

    // --- random numbers: one generator for the whole game, seeded from the
    // clock the first time it is used ---
    static std::mt19937_64& rng();
    static void seed_rng(std::uint64_t seed);
    // Seeds again from the clock, or from the fixed seed when one is set.
    static void randomize();
    // A fixed seed makes every run repeatable (--seed N): the generator is
    // seeded with it now and at every later randomize. Null goes back to
    // the clock.
    static void fix_seed(std::optional<std::uint64_t> seed);
    // A whole number from 0 to 2^32 - 1.
    static std::uint32_t randi();
    // A real number in [0, 1).
    static double randf();
    // A real number in [a, b] (the bounds may come in either order).
    static double rand_range(double a, double b);

    // --- links ---
    // Opens an http:// or https:// address in the system browser. Anything
    // else, or an address holding blanks or control characters, is refused.
    // The address reaches the opener as one argument, never through a shell.
    // False when refused or when the opener cannot be started; a browser
    // that fails later is not seen. Headless, the address is only recorded.
    static bool open_link(const std::string& url);
    static bool is_safe_link(const std::string& url);
    static const std::string& last_opened_link();
    // The program that opens links on Linux ("xdg-open" by default, found on
    // PATH). Windows hands links to the shell, the browser build to a new tab.
    static void set_link_opener(std::string program);
    static const std::string& link_opener();

    static void set_headless(bool headless);
    static bool is_headless();

    // --- performance figures; 0 where the system does not tell ---
    static std::uint64_t current_rss_bytes();
    static std::uint64_t peak_rss_bytes();
    // Both from one reading, so the peak is never below the current figure
    // (two readings can straddle a growth the peak has not caught up with).
    struct ResidentMemory {
        std::uint64_t current = 0, peak = 0;
    };
    static ResidentMemory resident_memory();
    // Bytes handed out by the C heap and not yet given back, and the
    // largest such figure seen by any call of this function so far.
    static std::uint64_t static_memory_bytes();
    static std::uint64_t static_memory_peak_bytes();
    static double process_cpu_seconds();
    // Asks the C heap to give large blocks (pictures, text runs) back to the
    // system as soon as they are freed, so the process shrinks again after a
    // screen full of pictures instead of keeping its highest size. Called
    // once at start; where the heap offers no such setting it does nothing.
    static void return_large_blocks_promptly();

    // --- developer messages of the platform layer (missing sound files,
    // refused file names, failed links). They go to standard error until
    // the game routes them elsewhere; an empty sink restores that.
    using MessageSink = std::function<void(const std::string&)>;
    static void set_message_sink(MessageSink sink);
    static void message(const std::string& text);

    // --- the error that ends the game: written as a warning (standard
    // error and the log of the run), then shown in a message box, since a
    // player who started the game from the desktop sees neither. Headless
    // runs show no box. A hook, when set, takes the box's place (tests).
    using MessageBoxHook = std::function<void(const std::string& title, const std::string& text)>;
    static void fatal_error(const std::string& text);
    static void set_message_box_hook(MessageBoxHook hook);

private:
    // The system's side of open_link: hands a checked address to the browser.
    static bool open_in_browser(const std::string& url, std::string* error);
};

}  // namespace qm
