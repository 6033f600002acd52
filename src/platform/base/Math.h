/*
 * Does the canvas arithmetic in doubles, on plain values that own nothing. Rect2 is built from two
 * Vec2 and leans on their operators, and the point and colour blends both go through the scalar
 * lerp. Colour channels may leave 0 to 1 during the arithmetic; they are brought into range only
 * when read as bytes.
 */
#pragma once
// Small value types for the 2D canvas: points, rectangles and colours.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace qm {

struct Vec2 {
    double x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(double x_, double y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(double s) const { return {x * s, y * s}; }
    // Component by component, not a dot product: (2, 3) * (4, 5) is (8, 15).
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vec2 operator/(double s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    // Exact comparison with no tolerance, so results that differ by rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;
};

struct Rect2 {
    Vec2 position, size;
    constexpr Rect2() = default;
    constexpr Rect2(Vec2 p, Vec2 s) : position(p), size(s) {}
    constexpr Rect2(double x, double y, double w, double h) : position(x, y), size(w, h) {}
    // The left and top edges belong to the rectangle, the right and bottom do not, so of two that
    // share an edge only one has a point on it. A zero or negative size contains nothing.
    constexpr bool has_point(Vec2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x && p.y < position.y + size.y;
    }
    constexpr Vec2 center() const { return position + size / 2.0; }
    constexpr Vec2 end() const { return position + size; }
    constexpr bool operator==(const Rect2&) const = default;
};

struct Color {
    double r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(double r_, double g_, double b_, double a_ = 1.0) : r(r_), g(g_), b(b_), a(a_) {}
    // Alpha is multiplied too; white leaves the other colour unchanged.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // "#rrggbb" or "#rrggbbaa"; anything else gives white with ok=false.
    static Color from_hex(const std::string& hex, bool* ok = nullptr);
    std::uint8_t r8() const { return to8(r); }
    std::uint8_t g8() const { return to8(g); }
    std::uint8_t b8() const { return to8(b); }
    std::uint8_t a8() const { return to8(a); }

private:
    // Clamping comes first, since 1.2 would otherwise give 306, too large for a byte. Halves round
    // up: 0.5 becomes 127.5, then 128.
    static std::uint8_t to8(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }
};

// t is not clamped: from 0 to 10, a t of 1.5 gives 15.
inline double lerp(double a, double b, double t) { return a + (b - a) * t; }
inline Vec2 lerp(Vec2 a, Vec2 b, double t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }
inline Color lerp(const Color& a, const Color& b, double t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

}  // namespace qm
