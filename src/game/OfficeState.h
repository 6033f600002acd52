#pragma once
// What the office's widgets read from, and ask of, the office that holds
// them: the key of the scene or object now running (null when none), whether
// a story scene is playing, and the start of an office object's scene. The
// office screen derives from it; a widget finds it as its parent and, when
// the parent is something else, leaves it alone.
#include <string>

#include "platform/files/Value.h"

namespace qm {

class OfficeState {
public:
    virtual ~OfficeState() = default;

    Value current_scene;
    bool story_active = false;

    // Starts the object's scene ("<item>_day1") or opens the calendar.
    virtual void object_scene(const std::string& item_code) = 0;
};

}  // namespace qm
