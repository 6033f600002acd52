/*
 * Plays the studio logo at boot and hands the build's settings to the rest of the game. _ready
 * runs set_up, which copies the settings into Globals, and then starts the "intro" animation. Two
 * causes end the screen, the animation finishing and the "next" action, and both go through
 * start_load, which picks the next screen. The flags going_on_ and skipped make sure that it
 * changes the screen once.
 */
#include "intro/Intro.h"

#include <cstdio>

#include "diagnostics/Debug.h"
#include "services/Globals.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/Label.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/Sprite.h"
#include "platform/input/InputMap.h"
#include "platform/scene/AnimationPlayer.h"
#include "platform/scene/SceneTree.h"

#ifndef QM_BUILD_VERSION_CODE
#error "The boot settings are build settings; build through CMakeLists.txt, which defines them."
#endif

namespace qm {

namespace {

constexpr double W = Renderer::CANVAS_WIDTH;
constexpr double H = Renderer::CANVAS_HEIGHT;
constexpr Color INK{0.043, 0.063, 0.125};
constexpr Color BONE{0.937, 0.902, 0.824};
constexpr Color AMBER_CORE{1.0, 0.851, 0.541};
constexpr const char* JINGLE = "assets/audio/logo_jingle.wav";

}  // namespace

// The switches are defined as numbers, and != 0 turns them into bools. The constructor takes the
// result as an argument, so a caller can also pass settings of its own.
Intro::BuildSettings Intro::from_build() {
    BuildSettings s;
    s.version_code = QM_BUILD_VERSION_CODE;
    s.prototype = QM_BUILD_PROTOTYPE != 0;
    s.prototype_character = QM_BUILD_PROTOTYPE_CHARACTER;
    s.developer = QM_BUILD_DEVELOPER != 0;
    s.game_speed = QM_BUILD_GAME_SPEED;
    s.SFW = QM_BUILD_SFW != 0;
    s.PUBLIC = QM_BUILD_PUBLIC != 0;
    return s;
}

Intro::Intro(BuildSettings settings) : Control("Intro"), settings_(std::move(settings)) {
    set_rect(Rect2(0, 0, W, H));
    // A click anywhere hurries the logo, so the screen lets clicks through to
    // the "next" action.
    set_mouse_filter(MouseFilter::Ignore);
    auto* background = add<ColorRect>("Background", INK);
    background->set_rect(Rect2(0, 0, W, H));
    background->set_mouse_filter(MouseFilter::Ignore);

    auto* logo = add<Control>("Logo");
    logo->set_mouse_filter(MouseFilter::Ignore);
    // The children are placed around this point, 60 above the middle of the canvas. The labels run
    // from -600 for 1200, which centres them on it. On a canvas 1080 high the point is at y 480,
    // so the name starts at 700 and "presents" at 778.
    logo->set_position({W / 2, H / 2 - 60});
    auto* glow = logo->add<Sprite>("Glow", "intro/logo_glow.svg");
    glow->set_picture_size({720, 720});
    auto* mark = logo->add<Sprite>("Mark", "intro/logo_mark.svg");
    mark->set_picture_size({300, 360});
    auto* studio = logo->add<Label>("Studio", "NIGHT LANTERN GAMES");
    studio->set_font(FontStyle::Bold);
    studio->set_font_size(54);
    studio->set_font_color(BONE);
    studio->set_align(HAlign::Center);
    studio->set_rect(Rect2(-600, 220, 1200, 70));
    studio->set_mouse_filter(MouseFilter::Ignore);
    // Read at a glance under the name: large enough, lamp-bright, and up
    // almost as soon as the name is.
    auto* presents = logo->add<Label>("Presents", "presents");
    presents->set_font_size(40);
    presents->set_font_color(AMBER_CORE);
    presents->set_shadow_color({0, 0, 0, 0.7});
    presents->set_align(HAlign::Center);
    presents->set_rect(Rect2(-600, 298, 1200, 54));
    presents->set_mouse_filter(MouseFilter::Ignore);

    LOGOJINGLE = add<AudioPlayer>("LogoJingle");
    LOGOJINGLE->set_stream(JINGLE);
    LOGOJINGLE->set_bus("effects");

    // The lantern is lit: the flame's glow swells, the mark rises into it,
    // the name follows, and all of it sinks back into the night.
    ANIM = add<AnimationPlayer>("AnimationPlayer");
    // The fades hold until 2.2 seconds and end at L, so LOGO_SECONDS has to stay above 2.2 or the
    // keys would run out of order.
    const double L = LOGO_SECONDS;
    auto alpha = [](CanvasItem* item) { return [item](double a) { item->set_modulate({1, 1, 1, a}); }; };
    ANIM->add_animation("intro", L)
        .track(alpha(glow), {{0, 0}, {0.35, 0}, {0.9, 1}, {1.4, 0.75}, {1.8, 1}, {2.2, 1}, {L, 0}})
        .track([glow](double s) { glow->set_scale({s, s}); }, {{0, 0.6}, {0.9, 1.0}, {L, 1.08}})
        .track(alpha(mark), {{0, 0}, {0.6, 1}, {2.2, 1}, {L, 0}})
        .track([mark](double y) { mark->set_position({0, y}); }, {{0, 40}, {0.6, 0}})
        .track(alpha(studio), {{0, 0}, {0.7, 0}, {1.2, 1}, {2.2, 1}, {L, 0}})
        .track(alpha(presents), {{0, 0}, {0.9, 0}, {1.3, 1}, {2.2, 1}, {L, 0}});
    // The animation is already at its end here, so start_load is told not to jump to it.
    ANIM->animation_finished.connect(this, [this](const std::string& name) {
        if (name == "intro") start_load(false);
    });
}

Intro::~Intro() = default;

void Intro::_ready() {
    // Comes before the animation starts, so that the developer's game speed covers the whole logo
    // and Globals holds SFW by the time start_load reads it.
    set_up();
    ANIM->play("intro");
}

void Intro::set_up() {
    if (set_up_done_) return;
    set_up_done_ = true;
    LOGOJINGLE->play();
    if (settings_.developer)
        if (SceneTree* t = tree()) t->set_time_scale(settings_.game_speed);
    Globals* g = Globals::get();
    if (g) {
        g->SFW = settings_.SFW;
        g->PUBLIC = settings_.PUBLIC;
        g->prototype = settings_.prototype;
        // With no character named in the build settings, Globals keeps the one it has.
        if (!settings_.prototype_character.empty()) g->prototype_chararacter = settings_.prototype_character;
        g->version = settings_.version_code;
        g->developer_version = settings_.developer;
    }
    if (settings_.developer) {
        const char* bar14 = "==============";
        std::printf("\n%s\n%s\nDEVELOPER MODE\n%s\n%s\n\n", bar14, bar14, bar14, bar14);
        // Flushed so that the banner shows at once even where standard output is buffered.
        std::fflush(stdout);
        const std::string bar16 = "================";
        dprint("\n" + bar16 + "\n DEVELOPER MODE\n" + bar16 + "\n");
    }
}

void Intro::start_load(bool from_next) {
    // The jump to the end below reports the animation's end, which comes
    // back here: that second cause must not change the screen again.
    if (skipped || going_on_) return;
    // Has to be set before advance_to_end. A "next" press calls advance_to_end, the finished
    // signal calls start_load(false), and that inner call returns at the check above; the outer
    // call then goes on to leave. Set any later, the inner call would leave too.
    going_on_ = true;
    if (from_next) ANIM->advance_to_end();
    LOGOJINGLE->stop();
    Globals* g = Globals::get();
    // A build with SFW set goes straight to the menu; without Globals the disclaimer is shown.
    const char* next = g && g->SFW ? "game/Menu" : "intro/Disclaimer";
    Globals::leave_for(*this, next);
    // Set on both ways out, so it is also true after a logo that ran to its end by itself.
    skipped = true;
}

void Intro::_unhandled_input(InputEvent& event) {
    if (!InputMap::instance().is_action_pressed(event, "next")) return;
    // Later presses are still marked handled, though start_load ignores them.
    event.handled = true;
    start_load(true);
}

}  // namespace qm
