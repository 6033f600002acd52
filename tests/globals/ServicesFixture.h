#pragma once
// A scene tree with the game-wide services on a fresh, empty user folder, as
// at the first start of the game. `restart()` ends the run and starts a new
// one on the same folder, as the next start of the game would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>

#include "app/Services.h"
#include "services/Globals.h"
#include "platform/files/AtomicFile.h"
#include "platform/scene/SceneTree.h"
#include "platform/files/UserDir.h"
#include "support/TempDir.h"
#include "platform/files/Value.h"
#include "services/Save.h"
#include "services/Sound.h"

namespace qm {

// Values show as text in failure messages.
inline void PrintTo(const Value& value, std::ostream* out) { *out << value.to_text(); }

}  // namespace qm

namespace qm::testing {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        user_dir_.emplace();
        ASSERT_TRUE(user_dir_->ok());
        dir_ = user_dir_->path();
    }
    void TearDown() override {
        tree_.reset();
        user_dir_.reset();
    }

    // Starts the run: a new tree with Save, Globals and Sound.
    void start() {
        tree_ = std::make_unique<SceneTree>();
        create_services(*tree_);
    }
    void restart() {
        tree_.reset();
        start();
    }

    SceneTree& tree() { return *tree_; }
    Save& save() { return *Save::get(); }
    Globals& globals() { return *Globals::get(); }

    std::filesystem::path file(const std::string& name) const { return dir_ / name; }
    bool has_file(const std::string& name) const { return std::filesystem::exists(dir_ / name); }
    Value stored(const std::string& name) const { return AtomicFile::load_value(dir_ / name); }
    void store(const std::string& name, const Value& v) const { ASSERT_TRUE(AtomicFile::store_value(dir_ / name, v)); }
    void write_raw(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string read_raw(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::optional<ScopedUserDir> user_dir_;
    std::filesystem::path dir_;
    std::unique_ptr<SceneTree> tree_;
};

}  // namespace qm::testing
