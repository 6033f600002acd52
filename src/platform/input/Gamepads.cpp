/*
 * Keeps an open SDL handle for each known controller and turns controller events into InputEvents
 * for the caller's sink. handle sorts the events: arrivals and departures change the map of pads,
 * buttons pass straight on, and left stick motion becomes D-pad presses and releases, using the
 * direction remembered per pad and axis.
 */
#include "platform/input/Gamepads.h"

#include <cstdlib>

namespace qm {

// Closing needs SDL's controller subsystem, so this object must go before SDL is shut down.
Gamepads::~Gamepads() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
}

void Gamepads::open(int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (!controller) return;
    // The device index is just a position in SDL's current list. The instance id stays with the
    // pad while it is plugged in, and later events carry it.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (pads_.count(id)) {
        // Opening again only raised SDL's count; keep one handle.
        SDL_GameControllerClose(controller);
        return;
    }
    pads_[id].controller = controller;
}

void Gamepads::close(SDL_JoystickID id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->second.controller);
    pads_.erase(it);
}

// The gap between the two limits stops a stick resting near one of them from flickering. On the X
// axis 20000 presses right, 10000 keeps it held and 5000 releases it. A jump from 20000 to -20000
// sends right up before left down, so an axis holds one direction at a time.
void Gamepads::stick(SDL_JoystickID id, int axis, int value, const Sink& sink) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    int slot = axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1;
    int& held = it->second.held[slot];
    int wanted = held;
    if (std::abs(value) >= STICK_PRESS) {
        if (slot == 0) wanted = value > 0 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        else wanted = value > 0 ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_UP;
    } else if (std::abs(value) < STICK_RELEASE) {
        wanted = -1;
    }
    if (wanted == held) return;
    if (held >= 0) {
        InputEvent up = InputEvent::pad_button(held, false);
        sink(up);
    }
    held = wanted;
    if (held >= 0) {
        InputEvent down = InputEvent::pad_button(held, true);
        sink(down);
    }
}

bool Gamepads::handle(const SDL_Event& e, const Sink& sink) {
    switch (e.type) {
        // In this event which is a device index; in the removal event it is an instance id.
        case SDL_CONTROLLERDEVICEADDED: open(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: close(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            InputEvent ev = InputEvent::pad_button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            sink(ev);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                stick(e.caxis.which, e.caxis.axis, e.caxis.value, sink);
            return true;
        default: return false;
    }
}

}  // namespace qm
