#pragma once
// The game controllers plugged in: opens each one as it arrives (and the
// ones already there at start), closes it when it leaves, and turns its
// buttons into input events. The left stick acts as the D-pad: pushed past
// half way it presses the direction, back towards the centre it releases it.
#include <SDL.h>

#include <array>
#include <functional>
#include <map>

#include "platform/input/InputEvent.h"

namespace qm {

class Gamepads {
public:
    using Sink = std::function<void(InputEvent&)>;

    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Handles a controller event; false for any other kind of event.
    bool handle(const SDL_Event& e, const Sink& sink);
    std::size_t connected() const { return pads_.size(); }

    // How far a stick must lean (of 32767) to count as a D-pad press.
    static constexpr int STICK_PRESS = 16384;
    static constexpr int STICK_RELEASE = 8192;

private:
    void open(int device_index);
    void close(SDL_JoystickID id);
    void stick(SDL_JoystickID id, int axis, int value, const Sink& sink);

    struct Pad {
        SDL_GameController* controller = nullptr;
        // The D-pad direction each stick axis holds down, or -1.
        std::array<int, 2> held{-1, -1};
    };
    std::map<SDL_JoystickID, Pad> pads_;
};

}  // namespace qm
