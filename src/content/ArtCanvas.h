#pragma once
// A small float canvas for drawing the game's sprites in code. Shapes are signed distance functions
// (negative inside, in pixels), so every curved or diagonal edge gets analytic antialiasing; paints
// give the colour at a point (a flat colour, a gradient, or any callable). Drawing composites
// "source over" in premultiplied alpha and is converted to straight 8-bit RGBA at the end.
#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "content/SpriteArt.h"

namespace content::art {

inline constexpr float kPi = 3.14159265358979f;

inline float Clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }
float Smoothstep(float edge0, float edge1, float x);
// std::floor without a library call on plain x86-64 (which lacks a rounding instruction).
inline int FloorToInt(float v) {
    const int truncated = static_cast<int>(v);
    return truncated - (v < static_cast<float>(truncated) ? 1 : 0);
}

// ---- colours (straight alpha, components in [0, 1])

struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

constexpr Color Rgb(std::uint32_t hex, float alpha = 1.0f) {
    return {static_cast<float>((hex >> 16) & 0xFFu) / 255.0f, static_cast<float>((hex >> 8) & 0xFFu) / 255.0f,
            static_cast<float>(hex & 0xFFu) / 255.0f, alpha};
}
constexpr Color Grey(float value, float alpha = 1.0f) { return {value, value, value, alpha}; }
constexpr Color Mix(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}
inline Color Shade(const Color& color, float factor) {  // scales r, g and b
    return {Clamp01(color.r * factor), Clamp01(color.g * factor), Clamp01(color.b * factor), color.a};
}
constexpr Color WithAlpha(const Color& color, float alpha) { return {color.r, color.g, color.b, alpha}; }

// ---- geometry

struct Vec2 {
    float x = 0.0f, y = 0.0f;
};
constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }  // > 0 when b lies clockwise of a
inline float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }
// Angles are measured on screen: 0 points right and positive angles turn clockwise (y grows downwards).
inline Vec2 FromAngle(float radians) { return {std::cos(radians), std::sin(radians)}; }
Vec2 Rotated(Vec2 point, Vec2 pivot, float radians);

struct Box {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};
Box Unite(const Box& a, const Box& b);
Box Overlap(const Box& a, const Box& b);
Box Inset(const Box& box, float by);
Box Moved(const Box& box, Vec2 by);

// ---- deterministic noise

float Hash01(int x, int y, std::uint32_t seed);  // in [0, 1)
// Smooth value noise in [0, 1) on a lattice of cellW x cellH pixels. A period > 0 (in cells) makes it
// wrap along that axis, so tiles stay seamless.
float ValueNoise(Vec2 p, float cellW, float cellH, int periodX, int periodY, std::uint32_t seed);

// ---- shapes: Distance() is the signed distance in pixels, Bounds() encloses the inside

// A shape may also tell a box deep inside it, Inside(depth): Distance <= -depth everywhere in it
// (an empty box when it knows none); a shape with a hole, Hollow(depth): Distance >= depth in it.
// Filling skips the pixels of a hollow that no edge can reach: the same pixels, less work.
template <class S>
concept HasInside = requires(const S& s) {
    { s.Inside(1.0f) } -> std::same_as<Box>;
};
template <class S>
concept HasHollow = requires(const S& s) {
    { s.Hollow(1.0f) } -> std::same_as<Box>;
};

struct Everywhere {
    float Distance(Vec2) const { return -1e6f; }
    Box Bounds() const { return {-1e6f, -1e6f, 1e6f, 1e6f}; }
};

struct RoundedRect {
    Box box;
    float radius = 0.0f;
    float Distance(Vec2 p) const;
    Box Bounds() const { return box; }
    Box Inside(float depth) const;
};

struct Circle {
    Vec2 centre;
    float radius = 0.0f;
    float Distance(Vec2 p) const { return Length(p - centre) - radius; }
    Box Bounds() const { return {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius}; }
    Box Inside(float depth) const {
        const float half = std::max(radius - depth, 0.0f) * 0.7071f;  // a square inside the circle of radius - depth
        return {centre.x - half, centre.y - half, centre.x + half, centre.y + half};
    }
};

struct Ellipse {
    Vec2 centre;
    float radiusX = 0.0f, radiusY = 0.0f;
    float Distance(Vec2 p) const;  // a close approximation, exact on the axes
    Box Bounds() const { return {centre.x - radiusX, centre.y - radiusY, centre.x + radiusX, centre.y + radiusY}; }
};

// A stroke from a to b with round ends.
struct Capsule {
    Vec2 a, b;
    float halfWidth = 0.0f;
    float Distance(Vec2 p) const;
    Box Bounds() const;
};

// A stroke along a circle from startAngle, turning clockwise by sweep (radians), with round ends.
class Arc {
public:
    Arc(Vec2 centre, float radius, float halfWidth, float startAngle, float sweep);
    float Distance(Vec2 p) const;
    Box Bounds() const;

private:
    Vec2 centre_;
    float radius_, halfWidth_;
    bool widerThanHalfTurn_;
    Vec2 startDirection_, endDirection_;
};

struct Polygon {
    std::vector<Vec2> points;  // any winding, even-odd inside test
    float Distance(Vec2 p) const;
    Box Bounds() const;
};

// Inside where the point lies on the far side of the line through `point` from `outward`.
struct HalfPlane {
    Vec2 point, outward;  // outward need not be normalised
    float Distance(Vec2 p) const { return Dot(p - point, outward) / Length(outward); }
    Box Bounds() const { return Everywhere{}.Bounds(); }
};

template <class A, class B>
struct Union {
    A a;
    B b;
    float Distance(Vec2 p) const { return std::min(a.Distance(p), b.Distance(p)); }
    Box Bounds() const { return Unite(a.Bounds(), b.Bounds()); }
};

template <class A, class B>
struct Intersection {
    A a;
    B b;
    float Distance(Vec2 p) const { return std::max(a.Distance(p), b.Distance(p)); }
    Box Bounds() const { return Overlap(a.Bounds(), b.Bounds()); }
};

template <class A, class B>
struct Difference {
    A a;
    B b;
    float Distance(Vec2 p) const { return std::max(a.Distance(p), -b.Distance(p)); }
    Box Bounds() const { return a.Bounds(); }
    Box Hollow(float depth) const
        requires HasInside<B>
    {
        return b.Inside(depth);
    }
};

// The shape grown outwards by `by` pixels (negative shrinks); growing also rounds corners.
template <class S>
struct Grown {
    S shape;
    float by = 0.0f;
    float Distance(Vec2 p) const { return shape.Distance(p) - by; }
    Box Bounds() const { return Inset(shape.Bounds(), -by); }
    Box Inside(float depth) const
        requires HasInside<S>
    {
        return shape.Inside(depth + by);
    }
};

template <class A, class B> Union(A, B) -> Union<A, B>;
template <class A, class B> Intersection(A, B) -> Intersection<A, B>;
template <class A, class B> Difference(A, B) -> Difference<A, B>;
template <class S> Grown(S, float) -> Grown<S>;

// A ring between two concentric circles.
inline Difference<Circle, Circle> Ring(Vec2 centre, float outerRadius, float innerRadius) {
    return {Circle{centre, outerRadius}, Circle{centre, innerRadius}};
}
Polygon Star(Vec2 centre, float outerRadius, float innerRadius, int points, float firstPointAngle);
Polygon Transformed(const Polygon& polygon, Vec2 pivot, float radians, Vec2 moveBy);
Polygon MirroredX(const Polygon& polygon, float axisX);

// ---- paints: anything with Color operator()(Vec2) const, or a plain Color

struct LinearGradient {
    Vec2 from, to;
    Color start, end;
    Color operator()(Vec2 p) const;
};

struct RadialGradient {
    Vec2 centre;
    float radius = 1.0f;
    Color inner, outer;
    Color operator()(Vec2 p) const;
};

// Lighting of a raised (or, with the colours swapped, sunken) rectangle: four sloped facets of
// `width` pixels around a flat face, split along the corner diagonals.
struct Facets {
    Color top, left, right, bottom, face;
};
struct Bevel {
    Box box;
    float width = 0.0f;
    Facets facets;
    Color operator()(Vec2 p) const;
};

// Antialiases the hard edges inside a paint: where the paint differs between the corners of a pixel,
// the pixel gets the average over n x n points.
template <class P>
struct Supersampled {
    P paint;
    int n = 4;
    Color operator()(Vec2 p) const;
};
template <class P> Supersampled(P, int) -> Supersampled<P>;

template <class P>
Color PaintAt(const P& paint, Vec2 p) {
    if constexpr (std::is_same_v<P, Color>) {
        return paint;
    } else {
        return paint(p);
    }
}

inline bool operator==(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

template <class P>
Color Supersampled<P>::operator()(Vec2 p) const {
    const Color corner = PaintAt(paint, p + Vec2{-0.5f, -0.5f});
    if (corner == PaintAt(paint, p + Vec2{0.5f, -0.5f}) && corner == PaintAt(paint, p + Vec2{-0.5f, 0.5f}) &&
        corner == PaintAt(paint, p + Vec2{0.5f, 0.5f})) {
        return corner;
    }
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    const float step = 1.0f / static_cast<float>(n);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const Vec2 q{p.x - 0.5f + (static_cast<float>(i) + 0.5f) * step,
                         p.y - 0.5f + (static_cast<float>(j) + 0.5f) * step};
            const Color c = PaintAt(paint, q);
            r += c.r * c.a;
            g += c.g * c.a;
            b += c.b * c.a;
            a += c.a;
        }
    }
    if (a <= 0.0f) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    return {r / a, g / a, b / a, a * step * step};
}

// ---- canvas

class Canvas {
public:
    Canvas(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Composites `paint` over the canvas inside `shape`. Edges fade over `softness` pixels:
    // 1 is a crisp antialiased edge, larger values give glows and soft shadows.
    template <class Shape, class Paint>
    void Fill(const Shape& shape, const Paint& paint, float softness = 1.0f);

    // Composites another canvas over this one with its top-left corner at (x, y).
    void Draw(const Canvas& layer, int x, int y);

    // Multiplies the colour (not the alpha) of every pixel by factorAt(centre of the pixel).
    template <class Factor>
    void ScaleColour(const Factor& factorAt);

    // Keeps only what lies inside the shape (antialiased), e.g. to round the corners of a finished drawing.
    template <class Shape>
    void ClipTo(const Shape& shape);

    Color At(int x, int y) const;  // straight alpha; coordinates are clamped to the canvas
    Canvas Transposed() const;     // mirrored along the main diagonal: rows become columns
    // Writes the canvas as straight-alpha 8-bit RGBA into `target` with its top-left corner at (x, y).
    void WriteInto(platform::Bitmap& target, int x, int y) const;

private:
    template <class Shape, class Paint>
    void FillRow(const Shape& shape, const Paint& paint, float inverseSoftness, int y, int x0, int x1);
    void Blend(int x, int y, const Color& color, float coverage);

    int width_;
    int height_;
    std::vector<float> premultiplied_;  // r, g, b, a per pixel
};

// Samples another canvas (nearest pixel), e.g. to combine two drawings along a mitre.
struct CanvasPaint {
    const Canvas* canvas = nullptr;
    Color operator()(Vec2 p) const {
        return canvas->At(FloorToInt(p.x), FloorToInt(p.y));
    }
};

template <class Shape, class Paint>
void Canvas::Fill(const Shape& shape, const Paint& paint, float softness) {
    const Box bounds = shape.Bounds();
    const float pad = softness * 0.5f + 1.0f;
    const int x0 = std::max(0, FloorToInt(std::max(bounds.x0 - pad, -1.0f)));
    const int y0 = std::max(0, FloorToInt(std::max(bounds.y0 - pad, -1.0f)));
    const int x1 = std::min(width_, FloorToInt(std::min(bounds.x1 + pad, 1e5f)) + 1);
    const int y1 = std::min(height_, FloorToInt(std::min(bounds.y1 + pad, 1e5f)) + 1);
    const float inverseSoftness = 1.0f / softness;
    // Pixels this deep in a hollow have no coverage (a pixel's margin beyond the softened edge).
    Box hollow{0.0f, 0.0f, 0.0f, 0.0f};
    if constexpr (HasHollow<Shape>) hollow = shape.Hollow(softness * 0.5f + 1.0f);
    const int skipX0 = FloorToInt(hollow.x0 - 0.5f) + 1;  // the first pixel whose centre is right of x0
    const int skipX1 = -FloorToInt(0.5f - hollow.x1);     // the first pixel whose centre is not left of x1
    for (int y = y0; y < y1; ++y) {
        const float centreY = static_cast<float>(y) + 0.5f;
        if (centreY > hollow.y0 && centreY < hollow.y1 && skipX0 < skipX1) {
            FillRow(shape, paint, inverseSoftness, y, x0, std::min(std::max(skipX0, x0), x1));
            FillRow(shape, paint, inverseSoftness, y, std::max(std::min(skipX1, x1), x0), x1);
        } else {
            FillRow(shape, paint, inverseSoftness, y, x0, x1);
        }
    }
}

// One row of a fill, a call of its own: a WebAssembly engine that starts on quickly compiled code
// swaps in its optimised code between calls, so a long fill gets it after its first rows.
template <class Shape, class Paint>
[[gnu::noinline]] void Canvas::FillRow(const Shape& shape, const Paint& paint, float inverseSoftness, int y, int x0,
                                      int x1) {
    const float centreY = static_cast<float>(y) + 0.5f;
    for (int x = x0; x < x1; ++x) {
        const Vec2 p{static_cast<float>(x) + 0.5f, centreY};
        const float coverage = Clamp01(0.5f - shape.Distance(p) * inverseSoftness);
        if (coverage > 0.0f) {
            Blend(x, y, PaintAt(paint, p), coverage);
        }
    }
}

inline void Canvas::Blend(int x, int y, const Color& color, float coverage) {
    const float a = Clamp01(color.a * coverage);
    float* px = &premultiplied_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    const float keep = 1.0f - a;
    px[0] = color.r * a + px[0] * keep;
    px[1] = color.g * a + px[1] * keep;
    px[2] = color.b * a + px[2] * keep;
    px[3] = a + px[3] * keep;
}

template <class Shape>
void Canvas::ClipTo(const Shape& shape) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float coverage =
                Clamp01(0.5f - shape.Distance(Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}));
            if (coverage < 1.0f) {
                float* px = &premultiplied_[(static_cast<std::size_t>(y) * width_ + x) * 4];
                for (int c = 0; c < 4; ++c) {
                    px[c] *= coverage;
                }
            }
        }
    }
}

template <class Factor>
void Canvas::ScaleColour(const Factor& factorAt) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float k = factorAt(Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            float* px = &premultiplied_[(static_cast<std::size_t>(y) * width_ + x) * 4];
            px[0] = std::min(px[0] * k, px[3]);
            px[1] = std::min(px[1] * k, px[3]);
            px[2] = std::min(px[2] * k, px[3]);
        }
    }
}

// Receives every finished drawing under its sprite name.
using SpriteSink = std::function<void(const std::string& name, const Canvas& canvas)>;

// The flags of the language choice, drawn in Flags.cpp.
inline constexpr int kFlagWidth = 96;
inline constexpr int kFlagHeight = 64;
void DrawFlags(const SpriteSink& put);

}  // namespace content::art
