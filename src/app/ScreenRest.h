#pragma once
// Measures whether a screen keeps drawing while nothing on it moves: opens
// the screen, lets it settle, then counts the frames it asks to draw. A
// screen at rest must ask for none; one that still animates says so, so a
// test or the benchmark can tell the two apart.
#include <string>

namespace qm {

class App;

struct RestFigures {
    int frames_drawn = 0;  // frames asked for while watching
    // A tween, an animation or a quick repeating timer ran while watching.
    bool animating = false;
    bool opened = false;
    std::string error;
};

// Runs the app's tree in fixed steps of 1/60 s, drawing whenever a redraw
// is asked for, as the window loop does.
RestFigures measure_screen_at_rest(App& app, const std::string& scene_id, double settle_seconds = 6.0,
                                   double watch_seconds = 2.0);

}  // namespace qm
