#pragma once
// A horizontal slider for a number between min_value and max_value in steps
// of `step` (0: any value). Dragging the grabber or clicking the track moves
// it; while it has focus the Left and Right keys move it a step. Every value
// is clamped to the range and snapped to the step, and value_changed is
// emitted once for each real change, never for a value it already has.
#include <functional>
#include <string>

#include "platform/controls/Control.h"

namespace qm {

class HSlider : public Control {
public:
    explicit HSlider(std::string name = "HSlider");

    double min_value() const { return min_; }
    double max_value() const { return max_; }
    double step() const { return step_; }
    double value() const { return value_; }
    void set_min(double v);
    void set_max(double v);
    void set_step(double v);
    void set_range(double min, double max, double step);
    void set_value(double v);
    void set_value_no_signal(double v);
    // Where the value sits in the range, from 0 to 1.
    double ratio() const;

    bool editable() const { return editable_; }
    void set_editable(bool on);
    bool is_disabled() const override { return !editable_; }

    const SliderLook& look() const { return look_; }
    void set_look(const SliderLook& look);

    Signal<double> value_changed;

    // How the value reads to the player ("80%", "Fast"); a plain number
    // unless the slider's owner says otherwise. Voices read it after the
    // slider's accessible name.
    using ValueText = std::function<std::string(double)>;
    void set_value_text(ValueText text) { value_text_ = std::move(text); }
    std::string value_text() const;
    std::string accessible_text() const override;

    void _draw(Renderer& renderer) override;

protected:
    Vec2 _minimum_size() const override;
    void _gui_input(InputEvent& event) override;

private:
    double snapped(double v) const;
    double value_at(double canvas_x) const;
    void apply(double v, bool emit);

    double min_ = 0, max_ = 100, step_ = 1, value_ = 0;
    bool editable_ = true;
    bool dragging_ = false;
    SliderLook look_ = theme::slider();
    ValueText value_text_;
};

}  // namespace qm
