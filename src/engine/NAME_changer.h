#pragma once
// The name plate of a dialogue box (the NAME label): a gold plate with the
// speaker's name that keeps clients anonymous. Every frame, a name that
// begins with "customer" or "monster" (in any case) becomes "CLIENT", so the
// player learns a client's name only when the client says it.
#include <string>

#include "platform/controls/Label.h"

namespace qm {

class NAME_changer : public Label {
public:
    explicit NAME_changer(std::string name = "NAME");

    static bool is_client_name(const std::string& text);
    // Applies the rule now rather than at the next frame.
    void apply_rule();

    void _draw(Renderer& renderer) override;

protected:
    void _process(double delta) override;
};

}  // namespace qm
