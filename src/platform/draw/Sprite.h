#pragma once
// A picture placed on the canvas by its centre (or by its top-left corner
// when not centred): client figures, office objects, scene pictures. SVG
// pictures are rasterised at the picture size asked for, so they stay sharp.
// A highlighted sprite is drawn with an outline around its shape, the way an
// object under the pointer lights up.
#include <memory>
#include <string>

#include "platform/draw/CanvasItem.h"

namespace qm {

struct Picture;
class PictureCache;

class Sprite : public CanvasItem {
public:
    explicit Sprite(std::string name = "Sprite", std::string picture = "");

    const std::string& picture() const { return path_; }
    void set_picture(std::string resource_path);
    // The size to draw (and rasterise) at; 0×0 is the picture's own size, and
    // one side 0 keeps its proportions.
    Vec2 picture_size() const { return picture_size_; }
    void set_picture_size(Vec2 size);
    // How much larger than picture_size() the sprite is drawn at rest (a
    // backdrop rasterised small and scaled up by the sprite's scale): in a
    // window smaller than the canvas it is rasterised that much finer, up to
    // the canvas's own resolution, and drawn without a stretch.
    double raster_boost() const { return raster_boost_; }
    void set_raster_boost(double boost);
    bool flip_h() const { return flip_h_; }
    void set_flip_h(bool on);
    bool centered() const { return centered_; }
    void set_centered(bool on);
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 offset);

    bool highlight() const { return highlight_; }
    void set_highlight(bool on);
    Color highlight_color() const { return highlight_color_; }
    void set_highlight_color(Color c);
    double highlight_width() const { return highlight_width_; }
    void set_highlight_width(double px);

    // The drawn size, the rectangle relative to the sprite's position, and
    // the same on the canvas.
    Vec2 drawn_size() const;
    Rect2 get_rect() const;
    Rect2 global_rect() const;
    // Whether a canvas point lies on an opaque part of the picture.
    bool is_pixel_opaque(Vec2 canvas_point) const;
    // The picture as loaded (null before it is drawn or measured).
    std::shared_ptr<Picture> loaded_picture() const;

    void _draw(Renderer& renderer) override;

private:
    std::shared_ptr<Picture> fetch(PictureCache& cache) const;

    std::string path_;
    Vec2 picture_size_;
    Vec2 offset_;
    bool flip_h_ = false;
    bool centered_ = true;
    bool highlight_ = false;
    Color highlight_color_;
    double highlight_width_ = 4;
    double raster_boost_ = 1;
    mutable std::shared_ptr<Picture> picture_;
};

}  // namespace qm
