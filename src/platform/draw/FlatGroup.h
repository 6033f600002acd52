#pragma once
// A still picture made of many layers that a camera moves as a whole: the
// renderer draws the children once into a picture of their own at the
// output's size and shows that picture zoomed and panned, so a push-in's
// step stretches one opaque picture instead of every layer again. The
// children are laid out at rest: zoom and pan move what is shown, not where
// the children stand (their positions and hit areas stay as laid out).
//
// Only a group whose layers cover the canvas opaquely (a backdrop at the
// bottom) is kept as one picture; any other is drawn layer by layer, each
// moved by the same zoom and pan, so it looks the same either way.
#include "platform/draw/CanvasItem.h"

namespace qm {

class FlatGroup : public CanvasItem {
public:
    explicit FlatGroup(std::string name = "FlatGroup") : CanvasItem(std::move(name)) {}

    // How much larger than at rest the group shows, about focus() (canvas
    // coordinates).
    double zoom() const { return zoom_; }
    void set_zoom(double zoom) {
        if (zoom_ == zoom || !(zoom > 0)) return;
        zoom_ = zoom;
        update();
    }
    Vec2 focus() const { return focus_; }
    void set_focus(Vec2 focus) {
        if (focus_ == focus) return;
        focus_ = focus;
        update();
    }
    // A shift on the canvas after the zoom.
    Vec2 pan() const { return pan_; }
    void set_pan(Vec2 pan) {
        if (pan_ == pan) return;
        pan_ = pan;
        update();
    }
    bool moved() const { return zoom_ != 1 || pan_.x != 0 || pan_.y != 0; }
    // Where a canvas point of the group at rest shows.
    Vec2 shown_at(Vec2 rest) const { return focus_ + (rest - focus_) * zoom_ + pan_; }

private:
    double zoom_ = 1;
    Vec2 focus_;
    Vec2 pan_;
};

}  // namespace qm
