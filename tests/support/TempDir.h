#pragma once
// Folders for one test: a fresh temporary folder removed with everything in
// it afterwards, and a user folder that also stands in for the player's for
// as long as it lives, so no test ever touches real settings or saves.
#include <filesystem>
#include <string>

#include "platform/files/Portable.h"
#include "platform/files/UserDir.h"

namespace qm::testing {

class TempDir {
public:
    explicit TempDir(const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
        path_ = make_temp_dir(base, "qm-test-");
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

class ScopedUserDir : public TempDir {
public:
    ScopedUserDir() { UserDir::set_override(path()); }
    ~ScopedUserDir() { UserDir::clear_override(); }
};

}  // namespace qm::testing
