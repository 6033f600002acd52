#pragma once
// A sprite that plays named animations, each a list of picture paths shown
// one after another at its own frames per second, once or in a loop: talking
// faces, blinking lights. animation_finished is emitted when a one-shot
// animation has shown its last frame for a frame's time, and each time a
// looping one wraps round.
// It advances with the tree's scaled time and stops while the tree is paused
// (unless its pause mode says otherwise).
#include <map>
#include <string>
#include <vector>

#include "platform/draw/Sprite.h"

namespace qm {

class AnimatedSprite : public Sprite {
public:
    struct Animation {
        std::vector<std::string> frames;
        double fps = 5;
        bool loop = true;
    };

    explicit AnimatedSprite(std::string name = "AnimatedSprite");

    void add_animation(const std::string& name, std::vector<std::string> frames, double fps = 5, bool loop = true);
    bool has_animation(const std::string& name) const { return animations_.count(name) > 0; }
    void remove_animation(const std::string& name);

    // Plays `name` (empty: the current animation) from where it stands;
    // asking again for the animation already playing changes nothing.
    void play(const std::string& name = "", bool backwards = false);
    // Stops on the frame shown.
    void stop();
    bool is_playing() const { return playing_; }
    const std::string& animation() const { return current_; }
    // Chooses the animation without playing it, showing its first frame.
    void set_animation(const std::string& name);
    int frame() const { return frame_; }
    void set_frame(int frame);
    int frame_count() const;
    double speed_scale() const { return speed_scale_; }
    void set_speed_scale(double s) { speed_scale_ = s; }

    Signal<> animation_finished;
    Signal<> frame_changed;

protected:
    void _process(double delta) override;

private:
    const Animation* current_animation() const;
    void show_frame();

    std::map<std::string, Animation> animations_;
    std::string current_;
    int frame_ = 0;
    double elapsed_ = 0;
    double speed_scale_ = 1;
    bool playing_ = false;
    bool backwards_ = false;
};

}  // namespace qm
