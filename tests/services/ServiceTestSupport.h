#pragma once
// Helpers for the service tests: temporary folders, environment variables
// set for one scope, and a catcher for the platform's developer messages.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files/OS.h"
#include "support/TempDir.h"

namespace qm::testing {


inline void write_file(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

inline std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (auto old = get_env(name)) {
            had_ = true;
            old_ = *old;
        }
        if (value)
            set_env(name, value);
        else
            unset_env(name);
    }
    ScopedEnv(const char* name, const std::filesystem::path& value)
        : ScopedEnv(name, path_to_utf8(value).c_str()) {}
    ~ScopedEnv() {
        if (had_)
            set_env(name_, old_);
        else
            unset_env(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::string old_;
    bool had_ = false;
};

// Collects developer messages while it lives.
class MessageLog {
public:
    MessageLog() {
        OS::set_message_sink([this](const std::string& m) { messages.push_back(m); });
    }
    ~MessageLog() { OS::set_message_sink({}); }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    bool mentions(const std::string& part) const {
        for (const auto& m : messages)
            if (m.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> messages;
};

}  // namespace qm::testing
