#pragma once
// The global fade, CL/Anim of Globals: an animation player with a black sheet
// over the whole canvas. "outro" darkens the sheet to black and "intro" lifts
// it again; Globals switches the screen when "intro" starts, so the new
// screen appears from under the sheet. The sheet is hidden while fully clear
// and swallows clicks while it darkens, so nothing on the old screen is
// pressed twice during a change of screen; while it lifts, clicks reach the
// new screen. It keeps running while the tree is paused, so a screen
// change asked for from a paused screen still completes.
#include "platform/scene/AnimationPlayer.h"

namespace qm {

class ColorRect;

class GlobalFade : public AnimationPlayer {
public:
    static constexpr double OUTRO_SECONDS = 0.4;
    static constexpr double INTRO_SECONDS = 0.4;

    GlobalFade();

    // Plays "outro"; when "intro" is half-way, from the darkness it has
    // reached, so the sheet never jumps.
    void fade_out();
    // How dark the sheet is: 0 clear, 1 black.
    double darkness() const;
    ColorRect* sheet() const { return sheet_; }

private:
    void set_darkness(double darkness, bool blocks);

    ColorRect* sheet_ = nullptr;
};

}  // namespace qm
