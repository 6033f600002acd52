// Runs the seeded random player over many seeds and counts how the runs
// ended: each seed is one headless run of the game on a fresh user folder
// that starts a new slot and plays the week at random (the script commands
// random-play and expect-random-play), in a process of its own, so a crash
// is counted rather than taking the count down with it.
//
//   random_player --game PATH [--seeds N] [--first S] [--jobs J] [--dir DIR] [--data-dir DATA]
//
// --data-dir hands the game a resource folder of its own (a roster with a
// client more, say), read before the shipped one.
//
// Prints one line per run that did not finish (with the last lines it wrote
// and where its log is), then the figures:
//   random player: N seeds, F finished, C crashed, S stalled, B broke a rule
// Exits 0 when every run finished, 1 otherwise.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

enum class Ending { Finished, Crashed, Stalled, Broken, NotStarted };

struct Run {
    unsigned long seed = 0;
    pid_t pid = -1;
    fs::path log;
};

const char* name_of(Ending e) {
    switch (e) {
        case Ending::Finished: return "finished";
        case Ending::Crashed: return "crashed";
        case Ending::Stalled: return "stalled";
        case Ending::Broken: return "broke a rule";
        case Ending::NotStarted: return "could not start the game";
    }
    return "?";
}

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string last_lines(const std::string& text, int count) {
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);)
        if (line.find("DEBUG: save_goals()") == std::string::npos && line.find(".wav is missing") == std::string::npos)
            lines.push_back(line);
    std::string out;
    for (std::size_t i = lines.size() > static_cast<std::size_t>(count) ? lines.size() - count : 0; i < lines.size(); ++i)
        out += "    " + lines[i] + "\n";
    return out;
}

pid_t start(const std::string& game, const std::string& data_dir, const fs::path& dir, unsigned long seed,
            const fs::path& log) {
    fs::path script = dir / ("seed" + std::to_string(seed) + ".qms");
    std::ofstream(script) << "new-game save1\ngoto game/Game\nrandom-play " << seed
                          << "\nexpect-random-play\nexpect-screen game/ContentEnd\nquit\n";
    fs::path user = dir / ("user" + std::to_string(seed));
    pid_t pid = fork();
    if (pid == 0) {
        FILE* out = std::fopen(log.c_str(), "w");
        if (out) {
            dup2(fileno(out), 1);
            dup2(fileno(out), 2);
        }
        std::string seed_text = std::to_string(seed);
        std::vector<const char*> args = {game.c_str(), "--headless", "--user-dir", user.c_str(), "--fresh-user-dir",
                                         "--seed", seed_text.c_str(), "--script", script.c_str()};
        if (!data_dir.empty()) {
            args.push_back("--data-dir");
            args.push_back(data_dir.c_str());
        }
        args.push_back(nullptr);
        execv(game.c_str(), const_cast<char* const*>(args.data()));
        std::_Exit(127);
    }
    return pid;
}

Ending ending_of(int status, const std::string& log_text) {
    if (WIFSIGNALED(status)) return Ending::Crashed;
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 0) return Ending::Finished;
    if (code == 127) return Ending::NotStarted;
    // 3: the runner's own limit of game time; "stalled:": the player's.
    if (code == 3 || log_text.find("stalled:") != std::string::npos) return Ending::Stalled;
    if (log_text.find("rule broken:") != std::string::npos) return Ending::Broken;
    return Ending::Crashed;
}

}  // namespace

int main(int argc, char** argv) {
    std::string game, data_dir;
    unsigned long seeds = 1000, first = 1;
    int jobs = 4;
    fs::path dir = fs::temp_directory_path() / "quillmoor-random-player";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "random_player: %s needs a value\n", what);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--game") game = value("--game");
        else if (a == "--seeds") seeds = std::strtoul(value("--seeds").c_str(), nullptr, 10);
        else if (a == "--first") first = std::strtoul(value("--first").c_str(), nullptr, 10);
        else if (a == "--jobs") jobs = std::max(1, std::atoi(value("--jobs").c_str()));
        else if (a == "--dir") dir = value("--dir");
        else if (a == "--data-dir") data_dir = value("--data-dir");
        else {
            std::fprintf(stderr, "usage: random_player --game PATH [--seeds N] [--first S] [--jobs J] [--dir DIR] "
                                 "[--data-dir DATA]\n");
            return 2;
        }
    }
    if (game.empty() || seeds == 0) {
        std::fprintf(stderr, "random_player: give the game with --game PATH and at least one seed\n");
        return 2;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);

    auto began = std::chrono::steady_clock::now();
    std::map<Ending, unsigned long> counts;
    std::vector<Run> running;
    unsigned long next = first, done = 0;
    while (done < seeds) {
        while (static_cast<int>(running.size()) < jobs && next < first + seeds) {
            Run run;
            run.seed = next++;
            run.log = dir / ("seed" + std::to_string(run.seed) + ".log");
            run.pid = start(game, data_dir, dir, run.seed, run.log);
            running.push_back(run);
        }
        int status = 0;
        pid_t pid = wait(&status);
        if (pid < 0) break;
        for (auto it = running.begin(); it != running.end(); ++it) {
            if (it->pid != pid) continue;
            std::string text = read_file(it->log);
            Ending e = ending_of(status, text);
            ++counts[e];
            ++done;
            if (e == Ending::Finished) {
                fs::remove_all(dir / ("user" + std::to_string(it->seed)), ec);
            } else {
                std::printf("seed %lu %s (log %s):\n%s", it->seed, name_of(e), it->log.c_str(),
                            last_lines(text, 4).c_str());
            }
            running.erase(it);
            break;
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("random player: %lu seeds, %lu finished, %lu crashed, %lu stalled, %lu broke a rule (%.0f s)\n", seeds,
                counts[Ending::Finished], counts[Ending::Crashed], counts[Ending::Stalled], counts[Ending::Broken],
                seconds);
    if (counts[Ending::NotStarted] > 0)
        std::printf("random player: %lu runs could not start %s; build it first, and leave it be while this runs\n",
                    counts[Ending::NotStarted], game.c_str());
    return counts[Ending::Finished] == seeds ? 0 : 1;
}
