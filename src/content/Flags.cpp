// The flags shown next to the language choices: coloured bands from a table, plus the few emblems
// that are more than bands. All flags share one size and a softly rounded outline.
#include <array>
#include <cstdint>

#include "content/ArtCanvas.h"
#include "content/BuiltForSize.h"

namespace content::art {
namespace {

constexpr float kCornerRadius = 3.0f;

enum class Emblem { None, UnionCrosses, CrescentAndStar, SphereAndShield };

struct Band {
    std::uint32_t colour = 0;
    float weight = 0.0f;  // share of the flag; 0 ends the list
};

struct FlagDesign {
    const char* name;
    bool sideBySide;  // bands run from hoist to fly instead of top to bottom
    std::array<Band, 3> bands;
    Emblem emblem;
};

constexpr FlagDesign kFlags[] = {
    {"flag_EN", false, {{{0x012169, 1}}}, Emblem::UnionCrosses},
    {"flag_FR", true, {{{0x0055A4, 1}, {0xFFFFFF, 1}, {0xEF4135, 1}}}, Emblem::None},
    {"flag_IT", true, {{{0x009246, 1}, {0xF4F5F0, 1}, {0xCE2B37, 1}}}, Emblem::None},
    {"flag_DE", false, {{{0x000000, 1}, {0xDD0000, 1}, {0xFFCE00, 1}}}, Emblem::None},
    {"flag_ES", false, {{{0xAA151B, 1}, {0xF1BF00, 2}, {0xAA151B, 1}}}, Emblem::None},
    {"flag_PT", true, {{{0x006600, 2}, {0xFF0000, 3}}}, Emblem::SphereAndShield},
    {"flag_TR", false, {{{0xE30A17, 1}}}, Emblem::CrescentAndStar},
    {"flag_UA", false, {{{0x0057B7, 1}, {0xFFD700, 1}}}, Emblem::None},
    {"flag_RU", false, {{{0xFFFFFF, 1}, {0x0039A6, 1}, {0xD52B1E, 1}}}, Emblem::None},
};

constexpr float kW = static_cast<float>(kFlagWidth);
constexpr float kH = static_cast<float>(kFlagHeight);
constexpr RoundedRect kOutline{{0.0f, 0.0f, kW, kH}, kCornerRadius};

STACKFALL_BUILT_FOR_SIZE_BEGIN

void DrawBands(Canvas& canvas, const FlagDesign& flag) {
    float total = 0.0f;
    for (const Band& band : flag.bands) {
        total += band.weight;
    }
    const float length = flag.sideBySide ? kW : kH;
    float start = 0.0f;
    for (const Band& band : flag.bands) {
        if (band.weight <= 0.0f) {
            break;
        }
        const float end = start + length * band.weight / total;
        const Box box = flag.sideBySide ? Box{start, 0.0f, end, kH} : Box{0.0f, start, kW, end};
        canvas.Fill(RoundedRect{box, 0.0f}, Rgb(band.colour));
        start = end;
    }
}

// The union crosses in the usual proportions, measured in thirtieths of the height: a white saltire
// of 6 with a counterchanged red saltire of 2, under a white cross of 10 with a red cross of 6.
void DrawUnionCrosses(Canvas& canvas) {
    const float unit = kH / 30.0f;
    const Color white = Rgb(0xFFFFFF);
    const Color red = Rgb(0xC8102E);
    const Vec2 centre{kW * 0.5f, kH * 0.5f};
    const std::array<Vec2, 4> corners{{{0.0f, 0.0f}, {kW, 0.0f}, {kW, kH}, {0.0f, kH}}};
    for (const Vec2& corner : corners) {
        const Vec2 beyond = centre + (corner - centre) * 1.3f;
        canvas.Fill(Capsule{centre, beyond, 3.0f * unit}, white);
    }
    for (const Vec2& corner : corners) {
        // Each red arm sits on the side of its diagonal that comes first turning anticlockwise.
        const Vec2 along = (corner - centre) * (1.0f / Length(corner - centre));
        const Vec2 side{along.y, -along.x};
        const Vec2 shift = side * unit;
        const Box quarter{std::min(centre.x, corner.x), std::min(centre.y, corner.y), std::max(centre.x, corner.x),
                          std::max(centre.y, corner.y)};
        const Vec2 beyond = centre + (corner - centre) * 1.3f;
        canvas.Fill(Intersection{Capsule{centre + shift, beyond + shift, unit}, RoundedRect{quarter, 0.0f}},
                   red);
    }
    canvas.Fill(RoundedRect{{0.0f, centre.y - 5.0f * unit, kW, centre.y + 5.0f * unit}, 0.0f}, white);
    canvas.Fill(RoundedRect{{centre.x - 5.0f * unit, 0.0f, centre.x + 5.0f * unit, kH}, 0.0f}, white);
    canvas.Fill(RoundedRect{{0.0f, centre.y - 3.0f * unit, kW, centre.y + 3.0f * unit}, 0.0f}, red);
    canvas.Fill(RoundedRect{{centre.x - 3.0f * unit, 0.0f, centre.x + 3.0f * unit, kH}, 0.0f}, red);
}

// Crescent and star placed in fractions of the height, as on the real flag.
void DrawCrescentAndStar(Canvas& canvas) {
    const Color white = Rgb(0xFFFFFF);
    const float cy = kH * 0.5f;
    const Circle outer{{kH * 0.5f, cy}, kH * 0.25f};
    const Circle inner{{kH * 0.5625f, cy}, kH * 0.2f};
    canvas.Fill(Difference{outer, inner}, white);
    canvas.Fill(Star({kH * 0.896f, cy}, kH * 0.125f, kH * 0.125f * 0.382f, 5, kPi), white);
}

// A simplified armillary sphere (a yellow disc) carrying the shield, centred on the band boundary.
void DrawSphereAndShield(Canvas& canvas) {
    const Vec2 centre{kW * 0.4f, kH * 0.5f};
    canvas.Fill(Circle{centre, 15.0f}, Rgb(0xFFE500));
    canvas.Fill(Ring(centre, 12.5f, 11.0f), Rgb(0xC9A200));
    canvas.Fill(RoundedRect{{centre.x - 6.0f, centre.y - 7.0f, centre.x + 6.0f, centre.y + 7.5f}, 3.0f},
               Rgb(0xFF0000));
    canvas.Fill(RoundedRect{{centre.x - 3.5f, centre.y - 4.5f, centre.x + 3.5f, centre.y + 5.0f}, 2.0f},
               Rgb(0xFFFFFF));
    canvas.Fill(Circle{{centre.x, centre.y + 0.5f}, 1.6f}, Rgb(0x003399));
}

void DrawEmblem(Canvas& canvas, Emblem emblem) {
    switch (emblem) {
        case Emblem::None:
            break;
        case Emblem::UnionCrosses:
            DrawUnionCrosses(canvas);
            break;
        case Emblem::CrescentAndStar:
            DrawCrescentAndStar(canvas);
            break;
        case Emblem::SphereAndShield:
            DrawSphereAndShield(canvas);
            break;
    }
}

// Shapes may run past the edges: the finished flag is clipped to its rounded outline. A faint sheen
// from the top and a thin dark rim keep light and dark flags apart from any panel.
void DrawFinish(Canvas& canvas) {
    canvas.ClipTo(kOutline);
    canvas.Fill(kOutline, LinearGradient{{0.0f, 0.0f}, {0.0f, kH}, Grey(1.0f, 0.16f), Grey(1.0f, 0.0f)});
    canvas.Fill(Difference{kOutline, Grown{kOutline, -1.0f}}, Grey(0.0f, 0.35f));
}

}  // namespace

void DrawFlags(const SpriteSink& put) {
    for (const FlagDesign& design : kFlags) {
        Canvas canvas(kFlagWidth, kFlagHeight);
        DrawBands(canvas, design);
        DrawEmblem(canvas, design.emblem);
        DrawFinish(canvas);
        put(design.name, canvas);
    }
}

STACKFALL_BUILT_FOR_SIZE_END

}  // namespace content::art
