#pragma once
// The picture on a save slot's card: the slot's saveN.png drawn to fit the
// control, or, when the slot has no picture (never saved on screen, the file
// missing or damaged), a dark frame that says "no picture". The file is read
// when it is set; the picture reaches the graphics card at its first draw.
#include <SDL.h>

#include <filesystem>
#include <memory>

#include "platform/controls/Control.h"

namespace qm {

class Label;

class SlotThumbnail : public Control {
public:
    SlotThumbnail();
    ~SlotThumbnail() override;

    // Reads the picture file; false (and "no picture") when there is none.
    bool set_file(const std::filesystem::path& file);
    void clear();
    bool has_picture() const { return surface_ != nullptr; }

    void _draw(Renderer& renderer) override;

protected:
    void _layout_children() override;

private:
    void drop_texture();

    std::shared_ptr<SDL_Surface> surface_;
    SDL_Texture* texture_ = nullptr;
    SDL_Renderer* texture_owner_ = nullptr;
    Label* NO_PICTURE_LABEL = nullptr;
};

}  // namespace qm
