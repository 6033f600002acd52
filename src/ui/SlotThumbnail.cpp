/*
 * Keeps a slot's picture in two forms: the pixels as an SDL surface, loaded by set_file, and a
 * texture that _draw makes from them when first needed. clear gives up both and brings the "no
 * picture" label back; set_file starts with it, so a failed load leaves no earlier picture behind.
 */
#include "ui/SlotThumbnail.h"

#include "engine/StoryLook.h"
#include "platform/controls/Label.h"
#include "platform/draw/Renderer.h"
#include "services/SlotPictures.h"

namespace qm {

namespace {

constexpr BoxStyle FRAME{{0.03, 0.035, 0.06, 1.0}, {0.89, 0.70, 0.36, 0.45}, 2, 8};
constexpr const char* NO_PICTURE = "no picture";

}  // namespace

SlotThumbnail::SlotThumbnail() : Control("Picture") {
    set_mouse_filter(MouseFilter::Ignore);
    NO_PICTURE_LABEL = add<Label>("NoPicture", NO_PICTURE);
    NO_PICTURE_LABEL->set_font_size(24);
    NO_PICTURE_LABEL->set_font_color(theme::text_dim);
    NO_PICTURE_LABEL->set_align(HAlign::Center);
    NO_PICTURE_LABEL->set_valign(VAlign::Center);
}

SlotThumbnail::~SlotThumbnail() { clear(); }

bool SlotThumbnail::set_file(const std::filesystem::path& file) {
    clear();
    surface_ = SlotPictures::load_shared(file);
    NO_PICTURE_LABEL->set_visible(surface_ == nullptr);
    update();
    return surface_ != nullptr;
}

void SlotThumbnail::clear() {
    drop_texture();
    surface_.reset();
    NO_PICTURE_LABEL->show();
}

void SlotThumbnail::_layout_children() { NO_PICTURE_LABEL->set_rect(Rect2({0, 0}, size())); }

void SlotThumbnail::drop_texture() {
    // Through the renderer, so no kept frame still refers to it.
    if (texture_) Renderer::destroy_texture(texture_);
    // With the owner forgotten, the next _draw builds a new texture if there is a surface.
    texture_ = nullptr;
    texture_owner_ = nullptr;
}

void SlotThumbnail::_draw(Renderer& renderer) {
    Control::_draw(renderer);
    Rect2 r = global_rect();
    Color m = final_modulate();
    draw_box(renderer, r, FRAME, m);
    if (surface_ && renderer.sdl()) {
        // A texture belongs to the SDL renderer that made it, so a changed renderer means building
        // it again from the surface. The owner is noted even if creation fails, which avoids
        // another attempt on every draw.
        if (texture_owner_ != renderer.sdl()) {
            drop_texture();
            texture_ = SDL_CreateTextureFromSurface(renderer.sdl(), surface_.get());
            texture_owner_ = renderer.sdl();
        }
        // Drawn two pixels in on each side so the frame stays visible: a 240 by 135 control shows
        // the picture at 236 by 131.
        if (texture_) renderer.draw_texture(texture_, nullptr, Rect2(r.position + Vec2{2, 2}, r.size - Vec2{4, 4}), m);
    }
}

}  // namespace qm
