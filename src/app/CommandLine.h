/*
 * Carries the result of parse() to the caller, where run() acts on error first, then help, then
 * the rest.
 */
#pragma once
// The options of the quillmoor command.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/app/App.h"

namespace qm {

struct CommandLine {
    AppOptions app;
    std::string user_dir;
    std::string data_dir;
    bool fresh_user_dir = false;
    std::string start_scene;
    std::string dump_file;
    bool check_story = false;
    // Empty means no export was asked for, so week 0 stays distinguishable.
    std::optional<int> export_week;
    std::optional<std::uint64_t> seed;
    std::string contact_sheet_dir;
    bool help = false;
    std::string error;

    static CommandLine parse(int argc, char** argv);
    static const char* usage();
};

}  // namespace qm
