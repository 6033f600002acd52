#pragma once
// Rasterising an SVG, spread over the processor's cores for large pictures.
// The rasteriser works on one picture at a time on one core; a full-screen
// backdrop takes it a tenth of a second or more, which the first frame of a
// screen cannot afford. A large picture is cut into horizontal bands, each a
// copy of the SVG whose view box shows only that band, rasterised side by
// side and put together again: the same picture (a gradient may round to
// its next step at a few pixels), a fraction of the wait.
#include <SDL.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

// An RGBA32 surface of the SVG at width×height (0×0: its natural size; one
// side 0 keeps the aspect ratio), or null with SDL_image's error set.
SDL_Surface* rasterise_svg(std::string_view svg, int width, int height);

// The same, always in one piece: what the bands must add up to.
SDL_Surface* rasterise_svg_whole(std::string_view svg, int width, int height);

// Where attribute `name` of an XML start tag starts (at its name) and ends
// (after its closing quote), and its value; false when the tag has none.
bool find_svg_attribute(const std::string& tag, const std::string& name, std::size_t* from, std::size_t* to,
                        std::string* value);

}  // namespace qm
