/*
 * Computes signed distances, bounds, paint colours and noise for sprites drawn in code, and
 * composites and exports the finished canvases. Canvas::Fill in the header takes a shape's Bounds
 * to choose pixels, turns Distance at pixel centres into coverage, and blends in the paint's
 * colour. Bounds may therefore be larger than the shape but must not cut into it. Pixels stay
 * premultiplied floats through Draw and Transposed; At and WriteInto divide the alpha back out.
 */
#include "content/ArtCanvas.h"

namespace content::art {

float Smoothstep(float edge0, float edge1, float x) {
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// ---- geometry

Vec2 Rotated(Vec2 point, Vec2 pivot, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const Vec2 d = point - pivot;
    return {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
}

Box Unite(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Boxes that do not meet come out with x0 > x1 or y0 > y1; the result is not normalised to an
// empty Box.
Box Overlap(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// A negative `by` grows the box, which Capsule::Bounds and Grown::Bounds rely on.
Box Inset(const Box& box, float by) { return {box.x0 + by, box.y0 + by, box.x1 - by, box.y1 - by}; }

Box Moved(const Box& box, Vec2 by) { return {box.x0 + by.x, box.y0 + by.y, box.x1 + by.x, box.y1 + by.y}; }

// ---- noise

float Hash01(int x, int y, std::uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so the same cell and seed give the same value on
    // every platform.
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h = (h ^ (h >> 13)) * 0x297A2D39u;
    h ^= h >> 16;
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215 /
    // 16777216 and stays below 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

namespace {

int Wrap(int cell, int period) {
    if (period <= 0) {
        return cell;
    }
    // The remainder takes the sign of `cell`: with period 4, cell -1 gives -1 and becomes 3.
    const int m = cell % period;
    return m < 0 ? m + period : m;
}

}  // namespace

float ValueNoise(Vec2 p, float cellW, float cellH, int periodX, int periodY, std::uint32_t seed) {
    const float gx = p.x / cellW;
    const float gy = p.y / cellH;
    const int ix = FloorToInt(gx);
    const int iy = FloorToInt(gy);
    const float fx = gx - static_cast<float>(ix);
    const float fy = gy - static_cast<float>(iy);
    // Eased weights have zero slope at the lattice lines, so no creases show between cells.
    const float sx = fx * fx * (3.0f - 2.0f * fx);
    const float sy = fy * fy * (3.0f - 2.0f * fy);
    // Both neighbours are wrapped separately: with period 4, cell 3 blends towards cell 0, which
    // closes the seam.
    const int x0 = Wrap(ix, periodX), x1 = Wrap(ix + 1, periodX);
    const int y0 = Wrap(iy, periodY), y1 = Wrap(iy + 1, periodY);
    const float top = Hash01(x0, y0, seed) + (Hash01(x1, y0, seed) - Hash01(x0, y0, seed)) * sx;
    const float bottom = Hash01(x0, y1, seed) + (Hash01(x1, y1, seed) - Hash01(x0, y1, seed)) * sx;
    return top + (bottom - top) * sy;
}

// ---- shapes

float RoundedRect::Distance(Vec2 p) const {
    const float halfW = (box.x1 - box.x0) * 0.5f;
    const float halfH = (box.y1 - box.y0) * 0.5f;
    // The radius is capped at half the shorter side, so an oversized one gives a pill instead of
    // overlapping corners.
    const float r = std::min(radius, std::min(halfW, halfH));
    // Measures from the centre of the corner circle, folded into one quadrant. For a 10 x 10 box
    // with radius 2, the middle has qx = qy = -3 and distance -3 - 2 = -5; the sharp corner has qx
    // = qy = 2 and lies about 0.83 outside.
    const float qx = std::abs(p.x - (box.x0 + halfW)) - halfW + r;
    const float qy = std::abs(p.y - (box.y0 + halfH)) - halfH + r;
    const float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

Box RoundedRect::Inside(float depth) const {
    const float halfW = (box.x1 - box.x0) * 0.5f;
    const float halfH = (box.y1 - box.y0) * 0.5f;
    const float r = std::min(radius, std::min(halfW, halfH));
    // Off the rounded corners the distance is the nearest side's: at least max(depth, r) from every side.
    const Box inside = Inset(box, std::max(depth, r));
    // Insetting a thin box can make its sides cross; the zero Box returned then makes Fill skip
    // nothing.
    return inside.x0 < inside.x1 && inside.y0 < inside.y1 ? inside : Box{};
}

float Ellipse::Distance(Vec2 p) const {
    const Vec2 d = p - centre;
    const float k0 = Length({d.x / radiusX, d.y / radiusY});
    const float k1 = Length({d.x / (radiusX * radiusX), d.y / (radiusY * radiusY)});
    // At the centre both lengths are 0 and the quotient below would be 0 / 0; the nearest edge is
    // the smaller radius away.
    if (k1 <= 0.0f) {
        return -std::min(radiusX, radiusY);
    }
    // With radiusX 4 and a point 6 along that axis, k0 = 1.5 and k1 = 0.375, giving 1.5 * 0.5 /
    // 0.375 = 2.
    return k0 * (k0 - 1.0f) / k1;
}

namespace {

float SquaredDistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float lengthSquared = Dot(ab, ab);
    // Clamping t makes the ends of a Capsule round; a segment of zero length falls back to the
    // distance from its one point.
    const float t = lengthSquared > 0.0f ? Clamp01(Dot(p - a, ab) / lengthSquared) : 0.0f;
    const Vec2 off = p - (a + ab * t);
    return Dot(off, off);
}

}  // namespace

float Capsule::Distance(Vec2 p) const { return std::sqrt(SquaredDistanceToSegment(p, a, b)) - halfWidth; }

Box Capsule::Bounds() const {
    return Inset({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}, -halfWidth);
}

Arc::Arc(Vec2 centre, float radius, float halfWidth, float startAngle, float sweep)
    : centre_(centre),
      radius_(radius),
      halfWidth_(halfWidth),
      widerThanHalfTurn_(sweep > kPi),
      startDirection_(FromAngle(startAngle)),
      endDirection_(FromAngle(startAngle + sweep)) {}

float Arc::Distance(Vec2 p) const {
    const Vec2 d = p - centre_;
    const bool afterStart = Cross(startDirection_, d) >= 0.0f;
    const bool beforeEnd = Cross(d, endDirection_) >= 0.0f;
    // Each cross product tests one half-plane. Two of them intersect in at most a half turn, so a
    // wider sweep needs their union instead.
    const bool alongTheArc = widerThanHalfTurn_ ? (afterStart || beforeEnd) : (afterStart && beforeEnd);
    if (alongTheArc) {
        return std::abs(Length(d) - radius_) - halfWidth_;
    }
    // Beyond the sweep the nearest part is one of the round caps, centred on the ends of the arc.
    const float toStart = Length(p - (centre_ + startDirection_ * radius_));
    const float toEnd = Length(p - (centre_ + endDirection_ * radius_));
    return std::min(toStart, toEnd) - halfWidth_;
}

Box Arc::Bounds() const {
    // Encloses the full circle whatever the sweep; Distance rejects the pixels off the arc.
    const float r = radius_ + halfWidth_;
    return {centre_.x - r, centre_.y - r, centre_.x + r, centre_.y + r};
}

float Polygon::Distance(Vec2 p) const {
    const std::size_t n = points.size();
    float nearestSquared = 1e30f;
    bool inside = false;
    // Starting j at the last point includes the closing edge. With no points the loop does not
    // run, and the huge starting distance leaves everything outside.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = points[i];
        const Vec2 b = points[j];
        nearestSquared = std::min(nearestSquared, SquaredDistanceToSegment(p, a, b));
        // Toggles for each edge crossed to the right of p. Comparing the two ends with the same
        // strict test counts a shared vertex once and skips horizontal edges, so the division
        // never sees b.y equal to a.y.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    const float distance = std::sqrt(nearestSquared);
    return inside ? -distance : distance;
}

Box Polygon::Bounds() const {
    // Starts inside out, so the first vertex replaces every side.
    Box box{1e30f, 1e30f, -1e30f, -1e30f};
    for (const Vec2& v : points) {
        box = Unite(box, {v.x, v.y, v.x, v.y});
    }
    return box;
}

Polygon Star(Vec2 centre, float outerRadius, float innerRadius, int points, float firstPointAngle) {
    Polygon star;
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner vertices alternate at half the point spacing: 5 points give 10 vertices
        // 36 degrees apart.
        const float angle = firstPointAngle + kPi * static_cast<float>(i) / static_cast<float>(points);
        star.points.push_back(centre + FromAngle(angle) * (i % 2 == 0 ? outerRadius : innerRadius));
    }
    return star;
}

Polygon Transformed(const Polygon& polygon, Vec2 pivot, float radians, Vec2 moveBy) {
    Polygon out;
    for (const Vec2& v : polygon.points) {
        // The turn comes first, so `moveBy` is in unrotated screen axes.
        out.points.push_back(Rotated(v, pivot, radians) + moveBy);
    }
    return out;
}

Polygon MirroredX(const Polygon& polygon, float axisX) {
    Polygon out;
    for (const Vec2& v : polygon.points) {
        out.points.push_back({2.0f * axisX - v.x, v.y});
    }
    return out;
}

// ---- paints

Color LinearGradient::operator()(Vec2 p) const {
    const Vec2 axis = to - from;
    // Dividing by the squared axis length makes the projection 0 at `from` and 1 at `to`; the two
    // points must differ.
    return Mix(start, end, Clamp01(Dot(p - from, axis) / Dot(axis, axis)));
}

Color RadialGradient::operator()(Vec2 p) const { return Mix(inner, outer, Clamp01(Length(p - centre) / radius)); }

Color Bevel::operator()(Vec2 p) const {
    const float left = p.x - box.x0;
    const float right = box.x1 - p.x;
    const float top = p.y - box.y0;
    const float bottom = box.y1 - p.y;
    // std::min returns one of the four values unchanged, so the exact comparisons below are
    // reliable. On corner diagonals their order decides: top wins over left and right, left over
    // bottom, and bottom over right.
    const float nearest = std::min(std::min(left, right), std::min(top, bottom));
    if (nearest >= width) {
        return facets.face;
    }
    if (nearest == top) {
        return facets.top;
    }
    if (nearest == left) {
        return facets.left;
    }
    return nearest == bottom ? facets.bottom : facets.right;
}

// ---- canvas

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), premultiplied_(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

Color Canvas::At(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const float* px = &premultiplied_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    // A fully transparent pixel has no colour to recover, and dividing by its alpha would fail.
    if (px[3] <= 0.0f) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    return {px[0] / px[3], px[1] / px[3], px[2] / px[3], px[3]};
}

void Canvas::Draw(const Canvas& layer, int x, int y) {
    // The loop limits clip the layer to this canvas, so negative or overhanging positions are
    // allowed.
    for (int row = std::max(0, -y); row < layer.height_ && y + row < height_; ++row) {
        for (int column = std::max(0, -x); column < layer.width_ && x + column < width_; ++column) {
            const float* from = &layer.premultiplied_[(static_cast<std::size_t>(row) * layer.width_ + column) * 4];
            if (from[3] <= 0.0f) {
                continue;
            }
            float* to = &premultiplied_[(static_cast<std::size_t>(y + row) * width_ + x + column) * 4];
            const float keep = 1.0f - from[3];
            for (int c = 0; c < 4; ++c) {
                // The layer is already premultiplied, so its colour is added unscaled, and alpha
                // follows the same formula.
                to[c] = from[c] + to[c] * keep;
            }
        }
    }
}

Canvas Canvas::Transposed() const {
    Canvas out(height_, width_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float* from = &premultiplied_[(static_cast<std::size_t>(y) * width_ + x) * 4];
            // The new canvas is height_ wide, so pixel (x, y) lands in row x, column y.
            std::copy(from, from + 4, &out.premultiplied_[(static_cast<std::size_t>(x) * height_ + y) * 4]);
        }
    }
    return out;
}

// Replaces the target's pixels, even with transparent ones, and does no clipping: `target` must
// already hold the whole rectangle at (x, y).
void Canvas::WriteInto(platform::Bitmap& target, int x, int y) const {
    // Adding 0.5 rounds to nearest: 0.5 becomes 128.
    const auto toByte = [](float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
    for (int row = 0; row < height_; ++row) {
        const float* from = &premultiplied_[static_cast<std::size_t>(row) * width_ * 4];
        std::uint8_t* to = &target.rgba[(static_cast<std::size_t>(y + row) * target.width + x) * 4];
        for (int column = 0; column < width_; ++column, from += 4, to += 4) {
            const float alpha = from[3];
            if (alpha <= 0.0f) {
                std::fill(to, to + 4, std::uint8_t{0});
                continue;
            }
            const float unpremultiply = alpha >= 1.0f ? 1.0f : 1.0f / alpha;
            to[0] = toByte(from[0] * unpremultiply);
            to[1] = toByte(from[1] * unpremultiply);
            to[2] = toByte(from[2] * unpremultiply);
            to[3] = toByte(alpha);
        }
    }
}

}  // namespace content::art
