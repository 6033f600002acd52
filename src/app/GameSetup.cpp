#include "app/GameSetup.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "app/AccessScriptCommands.h"
#include "app/OfficeScreens.h"
#include "app/GlobalsScriptCommands.h"
#include "app/ProgressScreens.h"
#include "app/RandomPlayerCommands.h"
#include "app/ReadingScriptCommands.h"
#include "app/SceneScreens.h"
#include "app/ServiceScriptCommands.h"
#include "app/AmbienceScreens.h"
#include "app/ArtScriptCommands.h"
#include "app/Services.h"
#include "app/WidgetScreens.h"
#include "characters/CharacterScenes.h"
#include "scenes/ScenePictures.h"
#include "diagnostics/Debug.h"
#include "debug/PlatformDemo.h"
#include "app/EngineScreens.h"
#include "app/FrontEndScreens.h"
#include "engine/StoryTools.h"
#include "services/Globals.h"
#include "platform/app/App.h"
#include "platform/audio/AudioServer.h"
#include "platform/input/InputMap.h"
#include "platform/files/OS.h"
#include "platform/files/Portable.h"
#include "platform/draw/PictureCache.h"
#include "platform/files/Resources.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/draw/Sprite.h"

namespace qm {

namespace {

std::unique_ptr<AudioServer> g_audio;

// Program-wide keys that belong to no screen, alive while the game is
// paused: full screen on F, F11 and Alt+Enter, remembered as the
// full-screen setting, and the screenshot key (Globals takes the picture;
// it does not hear keys while the tree is paused).
class WindowActions : public Node {
public:
    WindowActions() : Node("WindowActions") { set_pause_mode(PauseMode::Process); }

protected:
    void _unhandled_input(InputEvent& event) override {
        if (InputMap::instance().is_action_pressed(event, "screenshot")) {
            if (Globals* g = Globals::get()) {
                event.handled = true;
                g->screenshot();
            }
            return;
        }
        if (!InputMap::instance().is_action_pressed(event, "fullscreen")) return;
        event.handled = true;
        App* app = App::current();
        if (!app) return;
        bool on = !app->fullscreen();
        if (Globals* g = Globals::get()) {
            g->full_screen = on;
            g->update_settings();
        } else {
            app->set_fullscreen(on);
        }
    }
};

// A scene id that names a picture opens as a screen showing it whole.
std::unique_ptr<Node> picture_screen(const std::string& scene_id, const std::string& file) {
    auto sprite = std::make_unique<Sprite>(scene_id.substr(scene_id.rfind('/') + 1));
    sprite->set_picture(file);
    sprite->set_picture_size({1920, 1080});
    return sprite;
}

}  // namespace

void register_game() {
    SceneRegistry& registry = SceneRegistry::instance();
    registry.set_picture_scene_builder(picture_screen);
    register_platform_demo_screens();
    register_engine_screens();
    register_progress_screens();
    register_front_end_screens();
    register_office_screens();
    register_widget_screens();
    register_character_scenes();
    register_ambience_scenes();
    register_art_script_commands();
    register_service_script_commands();
    register_reading_script_commands();
    register_access_script_commands();
    register_scene_screens();
    register_globals_script_commands();
    register_random_player_commands();
    install_progress_children();
}

const char* default_start_scene() { return "intro/Intro"; }

bool story_tables_ok(std::string* error) {
    std::ostringstream out, err;
    if (check_story_command(Resources::dir() / "story", out, err, /*lint=*/false) == 0) return true;
    *error = "The story tables have errors:\n" + err.str() + out.str();
    return false;
}

bool start_game(App& app, const std::string& start_scene, std::string* error) {
    // Developer messages of the platform land in the overlay, and on
    // standard error so that a missing picture is never silent.
    auto report = [](const std::string& text) { dwarn(text); };
    OS::set_message_sink(report);
    PictureCache::set_message_sink(report);

    g_audio = std::make_unique<AudioServer>(app.headless());
    SceneTree& tree = app.tree();
    tree.set_scene_resolver([](const std::string& id, std::string* err) {
        return SceneRegistry::instance().instantiate(id, err);
    });

    create_services(tree);
    // The scene pictures' list is read now: its mistakes are reported at the
    // start, and the first scene picture does not wait for it.
    scene_compositions();
    tree.root()->add<Debug>();
    tree.root()->add<WindowActions>();

    std::string first = start_scene.empty() ? default_start_scene() : start_scene;
    if (!tree.change_scene(first)) {
        *error = tree.last_error();
        return false;
    }
    tree.flush();
    return true;
}

void stop_game(App& app) {
    // Screens and services hold sound players and pictures: they go first,
    // then the sound device.
    SceneTree& tree = app.tree();
    tree.change_scene_to(nullptr);
    tree.flush();
    while (tree.root()->child_count() > 0) tree.root()->remove_child(tree.root()->child(0)).reset();
    g_audio.reset();
}

}  // namespace qm
