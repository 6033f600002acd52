// Crash test for save files. A child process rewrites one save file as fast as
// it can, each time with the next value of a numbered family; the parent kills
// it with SIGKILL after a random delay, then checks that the file still holds
// one whole member of the family, never older than the last one seen. Many
// cycles put the kill at every stage of a write: before the temporary file,
// during the write, during the flush, around the rename.
//
// Usage: crashtest_save --dir FOLDER [--cycles N] [--seed S]
// Exits 1 when it finds a torn, foreign or older file, 2 on bad arguments.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <set>
#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/files/AtomicFile.h"
#include "platform/files/ValueCodec.h"

namespace fs = std::filesystem;
using qm::AtomicFile;
using qm::Value;

namespace {

// Each child numbers its generations from its own base, so a generation tells
// which child wrote it.
constexpr std::int64_t GENERATIONS_PER_CHILD = 1'000'000;

// Member n of the family: its size and content both follow from n, up to
// about 40 KB encoded.
Value family_member(std::int64_t n) {
    Value payload = Value::array();
    auto count = static_cast<std::int64_t>((static_cast<std::uint64_t>(n) * 2654435761u) % 3000);
    for (std::int64_t i = 0; i < count; ++i) {
        switch (i % 3) {
        case 0: payload.push_back(n * 7919 + i); break;
        case 1: payload.push_back("₱" + std::to_string(n) + "-" + std::to_string(i)); break;
        default: payload.push_back(static_cast<double>(n) + static_cast<double>(i) / 8.0); break;
        }
    }
    return Value::dict({{"gen", n}, {"payload", payload}});
}

[[noreturn]] void run_writer(const fs::path& file, std::int64_t first) {
    for (std::int64_t n = first;; ++n) {
        if (!AtomicFile::store_value(file, family_member(n))) {
            std::fprintf(stderr, "crashtest_save: the writer could not save %s\n", file.c_str());
            _exit(3);
        }
    }
}

int remove_temp_files(const fs::path& dir) {
    int removed = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.size() > 4 && name[0] == '.' && name.ends_with(".tmp")) {
            fs::remove(entry.path());
            ++removed;
        }
    }
    return removed;
}

int fail(const std::string& message) {
    std::cerr << "crashtest_save: " << message << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path dir;
    int cycles = 300;
    unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i];
        if (arg == "--dir") dir = argv[i + 1];
        else if (arg == "--cycles") cycles = std::atoi(argv[i + 1]);
        else if (arg == "--seed") seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
    }
    if (dir.empty() || cycles <= 0) {
        std::cerr << "Usage: crashtest_save --dir FOLDER [--cycles N] [--seed S]\n";
        return 2;
    }
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "save1.dat";

    // Time a few writes, so the kills spread over the span of several writes
    // whatever the disk's speed.
    auto start = std::chrono::steady_clock::now();
    constexpr int TIMED_WRITES = 10;
    for (int i = 0; i < TIMED_WRITES; ++i) AtomicFile::store_value(file, family_member(GENERATIONS_PER_CHILD - 1 - i));
    auto write_us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                        .count() / TIMED_WRITES;
    fs::remove(file);
    const long max_delay_us = std::clamp<long>(static_cast<long>(write_us) * 6, 200, 20000);

    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, max_delay_us);
    std::set<std::int64_t> generations;
    std::int64_t last = 0;
    int absent = 0, temp_files = 0;

    for (int cycle = 0; cycle < cycles; ++cycle) {
        const std::int64_t base = (cycle + 1) * GENERATIONS_PER_CHILD;
        pid_t child = ::fork();
        if (child < 0) return fail("fork failed");
        if (child == 0) run_writer(file, base);

        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status)) return fail("the writer stopped on its own with code " + std::to_string(WEXITSTATUS(status)));
        temp_files += remove_temp_files(dir);

        const std::string where = "after kill " + std::to_string(cycle + 1);
        if (!fs::exists(file)) {
            if (last != 0) return fail(where + ": the save file has vanished");
            ++absent;
            continue;
        }
        std::string error;
        Value value = AtomicFile::load_value(file, &error);
        if (!error.empty()) return fail(where + ": torn file: " + error);
        std::int64_t gen = value.get("gen").as_int(-1);
        if (!value.get("gen").is_int() || !(value == family_member(gen)))
            return fail(where + ": the file holds a value outside the family: " + value.to_text().substr(0, 200));
        if (gen < last)
            return fail(where + ": the file went back from generation " + std::to_string(last) + " to " +
                        std::to_string(gen));
        if (gen >= base + GENERATIONS_PER_CHILD) return fail(where + ": a generation no writer has made yet");
        generations.insert(gen);
        last = gen;
    }

    std::cout << "crash test: " << cycles << " kills, " << generations.size() << " distinct generations seen, "
              << absent << " kills before the first save, " << temp_files
              << " temporary files left by killed writers, one save takes about " << write_us
              << " us, kills spread over 0-" << max_delay_us << " us (seed " << seed << ")\n";
    return 0;
}
