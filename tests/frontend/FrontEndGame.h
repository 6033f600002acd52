#pragma once
// A headless run of the game for the front-end tests: the app with its
// off-screen canvas and pointer routing, the services, the developer overlay
// and every screen registered, on a fresh user folder (and a trash folder of
// its own, so no test touches the player's). Screens are opened as the game
// opens them; scripts drive them as a player would.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/GameSetup.h"
#include "app/Services.h"
#include "diagnostics/Debug.h"
#include "services/Globals.h"
#include "platform/app/App.h"
#include "platform/app/ScriptRunner.h"
#include "platform/audio/AudioServer.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/OS.h"
#include "platform/files/Portable.h"
#include "platform/scene/SceneTree.h"
#include "services/Links.h"
#include "services/Save.h"
#include "support/TempDir.h"

namespace qm {

// Values show as text in failure messages.
inline void PrintTo(const Value& value, std::ostream* out) { *out << value.to_text(); }

}  // namespace qm

namespace qm::testing {

class FrontEndGame : public ::testing::Test {
protected:
    void SetUp() override {
        user_dir_.emplace();
        ASSERT_TRUE(user_dir_->ok());
        trash_home_.emplace();
        old_data_home_ = get_env("XDG_DATA_HOME");
        set_env("XDG_DATA_HOME", path_to_utf8(trash_home_->path()));
        OS::set_headless(true);
        Links::set_opener([this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
        register_game();
        start();
    }
    void TearDown() override {
        stop();
        Links::set_opener({});
        OS::set_headless(false);
        if (old_data_home_)
            set_env("XDG_DATA_HOME", *old_data_home_);
        else
            unset_env("XDG_DATA_HOME");
        trash_home_.reset();
        user_dir_.reset();
    }

    // A run of the game, as one start of the program.
    void start() {
        AppOptions options;
        options.headless = true;
        app_ = std::make_unique<App>(options);
        ASSERT_TRUE(app_->init()) << app_->last_error();
        audio_ = std::make_unique<AudioServer>(true);
        create_services(app_->tree());
        app_->tree().root()->add<Debug>();
        app_->tree().step(0);
    }
    void stop() {
        if (!app_) return;
        app_->tree().change_scene_to(nullptr);
        app_->tree().flush();
        Node* root = app_->tree().root();
        while (root->child_count() > 0) root->remove_child(root->child(0)).reset();
        audio_.reset();
        app_.reset();
    }
    void restart() {
        stop();
        start();
    }

    SceneTree& tree() { return app_->tree(); }
    Globals& globals() { return *Globals::get(); }
    Save& save() { return *Save::get(); }

    // Opens a screen at once (no fade) and lets it settle for a frame.
    template <class T>
    T* open(std::unique_ptr<T> screen, const std::string& id) {
        T* raw = screen.get();
        tree().change_scene_to(std::move(screen), id);
        tree().step(1.0 / 60);
        return raw;
    }
    void run_for(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) tree().step(1.0 / 60);
    }

    // Runs a script for up to `seconds` of game time; the failure, or "".
    std::string run_script(const std::string& text, double seconds = 20) {
        ScriptRunner runner(*app_);
        std::string error;
        if (!runner.load_text(text, "test.qms", &error)) return error;
        ::testing::internal::CaptureStderr();
        for (double t = 0; t < seconds && !runner.finished(); t += 1.0 / 60) {
            runner.tick(1.0 / 60);
            tree().step(1.0 / 60);
        }
        std::string printed = ::testing::internal::GetCapturedStderr();
        if (runner.failed()) return printed.empty() ? "failed" : printed;
        return runner.finished() ? "" : "did not finish";
    }

    std::filesystem::path file(const std::string& name) const { return user_dir_->path() / name; }
    bool has_file(const std::string& name) const { return std::filesystem::exists(file(name)); }
    void write_raw(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    std::string read_raw(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::filesystem::path trash_files() const { return trash_home_->path() / "Trash" / "files"; }

    std::optional<ScopedUserDir> user_dir_;
    std::optional<TempDir> trash_home_;
    std::optional<std::string> old_data_home_;
    std::unique_ptr<App> app_;
    std::unique_ptr<AudioServer> audio_;
    std::vector<std::string> opened_;
};

}  // namespace qm::testing
