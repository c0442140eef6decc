#include "content/SpriteArt.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <numeric>
#include <string>
#include <string_view>
#include <tuple>
#include <thread>
#include <utility>
#include <vector>

#include "content/ArtCanvas.h"
#include "content/BuiltForSize.h"

namespace content {
namespace {

using namespace art;

// ---------------------------------------------------------------- blocks (tinted)

constexpr int kBlockSize = 64;
// Used twice: as the width of the tile's slopes and as the inset of the face drawn inside them.
// With 7 the face covers 7 to 57 on both axes.
constexpr float kBlockBevel = 7.0f;
constexpr float kBlockCorner = 3.0f;
constexpr Box kBlockTile{0.0f, 0.0f, 64.0f, 64.0f};

// Light comes from the top left: top and left slopes bright, right and bottom ones dark, the face a
// little below white so that the highlights still show after tinting.
constexpr Facets kBlockSlopes{Grey(1.0f), Grey(0.93f), Grey(0.66f), Grey(0.55f), Grey(0.86f)};
constexpr Facets kRaisedPlate{Grey(0.98f), Grey(0.93f), Grey(0.72f), Grey(0.66f), Grey(0.87f)};
// The light and dark ends are swapped compared with the raised plate. Under the same top-left
// light the first two slopes are dark and the next two bright, which makes the shape read as a
// hollow.
constexpr Facets kSunkenNotch{Grey(0.64f), Grey(0.69f), Grey(0.94f), Grey(0.99f), Grey(0.80f)};
constexpr Facets kGemFacets{Grey(0.94f), Grey(0.90f), Grey(0.78f), Grey(0.74f), Grey(0.86f)};

// The position in kBlockFaces, not the enum value, gives the number in the sprite's name, so
// reordering that array changes which picture "block_0" shows.
enum class BlockFace { Glossy, Notched, Faceted, Plated };
constexpr std::array<BlockFace, 4> kBlockFaces{BlockFace::Glossy, BlockFace::Notched, BlockFace::Faceted,
                                               BlockFace::Plated};

STACKFALL_BUILT_FOR_SIZE_BEGIN

void FillBevel(Canvas& canvas, const Box& box, float cornerRadius, float width, const Facets& facets) {
    canvas.Fill(RoundedRect{box, cornerRadius}, Supersampled{Bevel{box, width, facets}, 4});
}

// A bevelled plate standing off the surface over its soft shadow, `drop` pixels below it.
void FillRaisedPlate(Canvas& canvas, const Box& plate, float cornerRadius, float drop, float width,
                     const Facets& facets) {
    canvas.Fill(RoundedRect{Moved(plate, {0.0f, drop}), cornerRadius}, Grey(0.0f, 0.4f), 4.0f);
    FillBevel(canvas, plate, cornerRadius, width, facets);
}

// A square sprite of its own, drawn by draw(canvas, extra...).
template <class Draw, class... Extra>
Canvas DrawnSquare(int size, Draw draw, const Extra&... extra) {
    Canvas canvas(size, size);
    draw(canvas, extra...);
    return canvas;
}

// Paints over the middle of a tile that already has its outer slopes, so it must run after the
// tile's FillBevel.
void DrawBlockFace(Canvas& canvas, BlockFace face) {
    const Box inner = Inset(kBlockTile, kBlockBevel);
    switch (face) {
        case BlockFace::Glossy:
            canvas.Fill(RoundedRect{inner, 0.0f},
                        LinearGradient{{inner.x0, inner.y0}, {inner.x1, inner.y1}, Grey(0.90f), Grey(0.82f)});
            // Two soft strokes, one along the top and one down the left side of the face, form a
            // highlight that agrees with the light on the slopes.
            canvas.Fill(Capsule{{16.0f, 15.0f}, {30.0f, 15.0f}}, Grey(1.0f, 0.75f), 1.5f);
            canvas.Fill(Capsule{{15.0f, 16.0f}, {15.0f, 26.0f}}, Grey(1.0f, 0.75f), 1.5f);
            break;
        case BlockFace::Notched:
            // An inset of 20 leaves a 24-pixel square from 20 to 44. Its 3.5-pixel slopes leave a
            // 17-pixel floor.
            FillBevel(canvas, Inset(kBlockTile, 20.0f), 1.0f, 3.5f, kSunkenNotch);
            break;
        case BlockFace::Faceted:
            // Slopes of 13 pixels on the 50-pixel face leave a flat centre of 50 - 26 = 24 pixels.
            FillBevel(canvas, inner, 0.0f, 13.0f, kGemFacets);
            break;
        case BlockFace::Plated:
            FillBevel(canvas, Inset(kBlockTile, 15.0f), 1.5f, 3.5f, kRaisedPlate);
            break;
    }
}

Canvas DrawBlock(BlockFace face, std::uint32_t seed) {
    Canvas canvas(kBlockSize, kBlockSize);
    FillBevel(canvas, kBlockTile, kBlockCorner, kBlockBevel, kBlockSlopes);
    DrawBlockFace(canvas, face);
    // The grain goes on last so that it covers slopes and face alike. Noise of 0 scales the colour
    // by 0.98 and noise of 1 by 1.02, too little to disturb the bevel's shading.
    canvas.ScaleColour([seed](Vec2 p) { return 0.98f + 0.04f * ValueNoise(p, 3.0f, 3.0f, 0, 0, seed); });
    return canvas;
}

void AddBlocks(const SpriteSink& put) {
    for (std::size_t i = 0; i < kBlockFaces.size(); ++i) {
        // Seeds 11 to 14 give each face its own grain, and because they are fixed the art comes
        // out the same on each run.
        const std::uint32_t grainSeed = 11u + static_cast<std::uint32_t>(i);
        put("block_" + std::to_string(i), DrawBlock(kBlockFaces[i], grainSeed));
    }
}

// ---------------------------------------------------------------- border (tinted)

// The walls are metal rails: two rounded bars with a sunken channel between them. The profile across
// a side wall (x in pixels) is constant along the wall, so pieces stack without seams; the bottom
// wall uses the same pieces mirrored along the diagonal.
struct ProfileStep {
    // Entries must be in rising order of x1, since RailShade takes the first one that lies beyond
    // x. The last x1 equals the piece's width of 64.
    float x1;        // the step runs from the previous step's end to x1
    float from, to;  // grey at its start and at its end
};
constexpr ProfileStep kRailProfile[] = {
    {3.0f, 0.30f, 0.38f},   // outer lip
    {5.0f, 0.97f, 0.97f},   // edge catching the light
    {18.0f, 0.90f, 0.62f},  // rounded bar
    {20.0f, 0.36f, 0.36f},  // shadow where the channel starts
    {43.0f, 0.48f, 0.56f},  // channel floor
    {45.0f, 0.74f, 0.74f},  // lit far wall of the channel
    {47.0f, 0.97f, 0.97f},
    {60.0f, 0.90f, 0.62f},
    {64.0f, 0.34f, 0.30f},
};
// These repeat the profile's steps that end at 20 and 43. If the channel moves in kRailProfile,
// they must move with it or the braces will no longer fit.
constexpr float kChannelLeft = 20.0f;
constexpr float kChannelRight = 43.0f;
constexpr int kBorderSize = 64;

STACKFALL_BUILT_FOR_SIZE_END

float RailShade(float x) {
    float start = 0.0f;
    for (const ProfileStep& step : kRailProfile) {
        if (x < step.x1) {
            return step.from + (step.to - step.from) * (x - start) / (step.x1 - start);
        }
        start = step.x1;
    }
    // Reached when x is at or past the last step's end. The final grey, 0.30, simply carries on.
    return kRailProfile[std::size(kRailProfile) - 1].to;
}

// Brushed metal: fine streaks along the wall that repeat every piece.
float BrushedGrain(Vec2 p) { return 0.96f + 0.08f * ValueNoise(p, 1.0f, 16.0f, 0, 4, 7u); }

// The shade depends on the canvas position and not on the area, which only cuts the rail to
// length. A rail that starts lower down, as under the caps, still lines up with full wall pieces.
void DrawRail(Canvas& canvas, const Box& area) {
    canvas.Fill(RoundedRect{area, 0.0f}, [](Vec2 p) { return Grey(RailShade(p.x) * BrushedGrain(p)); });
}

STACKFALL_BUILT_FOR_SIZE_BEGIN

void DrawRivet(Canvas& canvas, Vec2 centre, float radius) {
    canvas.Fill(Circle{centre + Vec2{1.2f, 1.8f}, radius}, Grey(0.0f, 0.45f), 2.0f);
    canvas.Fill(Circle{centre, radius},
                RadialGradient{centre + Vec2{-radius * 0.4f, -radius * 0.4f}, radius * 1.5f, Grey(1.0f), Grey(0.48f)});
}

constexpr Facets kPlateFacets{Grey(1.0f), Grey(0.92f), Grey(0.56f), Grey(0.46f), Grey(0.78f)};

// Plain is left out of kWallDetails because only the corners use it. The order of that array sets
// the number in the wall sprites' names.
enum class RailDetail { Plain, Rivets, Braces, Clamp };
constexpr std::array<RailDetail, 3> kWallDetails{RailDetail::Rivets, RailDetail::Braces, RailDetail::Clamp};

// Builds the piece from back to front: crossed struts, then end bars, then a rivet over the
// crossing.
void DrawBraces(Canvas& canvas) {
    const float left = kChannelLeft + 1.5f;
    const float right = kChannelRight - 1.5f;
    // Both bars stay clear of the piece's ends, which keep the bare rail profile.
    const Box topBar{kChannelLeft, 3.0f, kChannelRight, 8.0f};
    const Box bottomBar{kChannelLeft, 55.0f, kChannelRight, 60.0f};
    // The struts run from y 6 to y 57, inside the bars at 3 to 8 and 55 to 60, so the bars drawn
    // later hide their ends.
    const std::array<Capsule, 2> struts{Capsule{{left, 6.0f}, {right, 57.0f}, 2.6f},
                                        Capsule{{right, 6.0f}, {left, 57.0f}, 2.6f}};
    // Each strut's shadow is drawn just before the strut itself, so the second one casts its
    // shadow on the first and appears to lie on top of it.
    for (const Capsule& strut : struts) {
        canvas.Fill(Capsule{strut.a + Vec2{1.5f, 1.5f}, strut.b + Vec2{1.5f, 1.5f}, strut.halfWidth}, Grey(0.0f, 0.35f),
                    2.0f);
        canvas.Fill(strut, Grey(0.82f));
    }
    for (const Box& bar : {topBar, bottomBar}) {
        canvas.Fill(RoundedRect{Moved(bar, {0.0f, 1.5f}), 1.0f}, Grey(0.0f, 0.35f), 2.0f);
        FillBevel(canvas, bar, 1.0f, 1.5f, kPlateFacets);
    }
    // The struts cross at (31.5, 31.5), so this rivet hides the crossing and seems to hold the two
    // together.
    DrawRivet(canvas, {32.0f, 32.0f}, 4.0f);
}

void DrawClamp(Canvas& canvas) {
    FillRaisedPlate(canvas, {1.0f, 22.0f, 63.0f, 42.0f}, 3.0f, 2.5f, 3.0f, kPlateFacets);
    DrawRivet(canvas, {11.0f, 32.0f}, 3.5f);
    DrawRivet(canvas, {53.0f, 32.0f}, 3.5f);
}

// Lays the detail over a full rail. The details keep away from the top and bottom edges, so any
// two wall pieces can follow each other.
Canvas DrawWall(RailDetail detail) {
    Canvas canvas(kBorderSize, kBorderSize);
    DrawRail(canvas, {0.0f, 0.0f, static_cast<float>(kBorderSize), static_cast<float>(kBorderSize)});
    switch (detail) {
        case RailDetail::Plain:
            break;
        case RailDetail::Rivets:
            // 31.5 is the middle of the channel from 20 to 43. The rivets sit at 16 and 48, so in
            // stacked pieces the next one comes at 64 + 16 = 80 and the spacing stays 32 across
            // the joint.
            DrawRivet(canvas, {31.5f, 16.0f}, 5.0f);
            DrawRivet(canvas, {31.5f, 48.0f}, 5.0f);
            break;
        case RailDetail::Braces:
            DrawBraces(canvas);
            break;
        case RailDetail::Clamp:
            DrawClamp(canvas);
            break;
    }
    return canvas;
}

// Top ends of the side walls: the rail enters from below and ends under a cap.
Canvas DrawFlatCap() {
    Canvas canvas(kBorderSize, kBorderSize);
    DrawRail(canvas, {0.0f, 20.0f, 64.0f, 64.0f});
    FillRaisedPlate(canvas, {0.0f, 4.0f, 64.0f, 27.0f}, 3.0f, 3.0f, 3.5f, kPlateFacets);
    DrawRivet(canvas, {12.0f, 15.5f}, 3.5f);
    DrawRivet(canvas, {52.0f, 15.5f}, 3.5f);
    return canvas;
}

Canvas DrawPyramidCap() {
    Canvas canvas(kBorderSize, kBorderSize);
    DrawRail(canvas, {0.0f, 26.0f, 64.0f, 64.0f});
    FillRaisedPlate(canvas, {0.0f, 2.0f, 64.0f, 32.0f}, 2.0f, 3.0f, 11.0f,
                    Facets{Grey(1.0f), Grey(0.88f), Grey(0.58f), Grey(0.48f), Grey(0.80f)});
    DrawRivet(canvas, {32.0f, 17.0f}, 4.0f);
    return canvas;
}

// Corners join a side wall coming from above with the bottom wall along a mitre; pixels on the
// bottom wall's side of the mitre come from the bottom wall.
Canvas DrawCorner(bool leftCorner) {
    const Canvas side = DrawWall(RailDetail::Plain);
    // Transposing swaps x and y, so the profile that ran across the side wall now runs down the
    // bottom one. The corner thereby matches the horizontal pieces, which are made the same way.
    const Canvas bottom = side.Transposed();
    Canvas canvas = side;
    const float size = static_cast<float>(kBorderSize);
    const Vec2 outerCorner = leftCorner ? Vec2{0.0f, size} : Vec2{size, size};
    const Vec2 innerCorner = leftCorner ? Vec2{size, 0.0f} : Vec2{0.0f, 0.0f};
    // The mitre runs from the frame's outer corner to its inner one. For the left corner that is
    // from (0, 64) to (64, 0), giving (64, -64).
    const Vec2 across = innerCorner - outerCorner;
    // The vector handed to the half-plane is the mitre turned by a right angle, and it points into
    // the side wall's half, away from the part being filled. For the left corner it is (-64, -64),
    // up and left; for the right one (64, -64), up and right. The two cases need opposite turns
    // because the mitres lean opposite ways.
    const HalfPlane bottomSide{outerCorner, leftCorner ? Vec2{across.y, -across.x} : Vec2{-across.y, across.x}};
    // The paint holds a pointer to the bottom canvas, so that canvas must stay alive until the
    // fill is done.
    canvas.Fill(bottomSide, CanvasPaint{&bottom});
    // A thin dark line along the mitre covers the place where the two profiles meet.
    canvas.Fill(Capsule{outerCorner, innerCorner, 0.7f}, Grey(0.15f, 0.6f));
    return canvas;
}

void AddBorder(const SpriteSink& put) {
    put("border_up_0", DrawFlatCap());
    put("border_up_1", DrawPyramidCap());
    // The walls are kept so that the horizontal pieces can be made by transposing the same
    // drawings, which keeps both sets alike without drawing the details twice.
    std::vector<Canvas> walls;
    for (const RailDetail detail : kWallDetails) {
        walls.push_back(DrawWall(detail));
    }
    for (std::size_t i = 0; i < walls.size(); ++i) {
        put("border_vertical_" + std::to_string(i), walls[i]);
    }
    for (std::size_t i = 0; i < walls.size(); ++i) {
        put("border_horizontal_" + std::to_string(i), walls[i].Transposed());
    }
    put("border_downleft_0", DrawCorner(true));
    put("border_downright_0", DrawCorner(false));
}

// ---------------------------------------------------------------- background

constexpr int kBackgroundWidth = 270;
// These sizes are also the sprite's catalogue entry, and BackgroundAt measures its gradient by
// this height. The glow's centre is given in plain pixels and would have to be moved by hand.
constexpr int kBackgroundHeight = 480;

constexpr Color kBackgroundTop = Rgb(0x1C2150);
constexpr Color kBackgroundBottom = Rgb(0x090C1E);
constexpr Color kBackgroundGlow = Rgb(0x2C3470);
constexpr Color kBackgroundGrid = Rgb(0x6A7BD0);
constexpr float kGridSpacing = 27.0f;

STACKFALL_BUILT_FOR_SIZE_END

// A deep indigo-to-navy gradient with a soft glow behind the field, a faint grid and a dither that
// keeps the gradient free of bands once stretched.
Color BackgroundAt(Vec2 p) {
    const float h = static_cast<float>(kBackgroundHeight);
    Color colour = Mix(kBackgroundTop, kBackgroundBottom, Smoothstep(0.0f, h, p.y));
    // The glow falls from 1 at (135, 150) to 0 at 260 pixels away, and squaring it softens the
    // outer edge. At 130 pixels it is 0.5, so the mix is 0.25 * 0.35, about 0.09.
    const float glow = Clamp01(1.0f - Length(p - Vec2{135.0f, 150.0f}) / 260.0f);
    colour = Mix(colour, kBackgroundGlow, glow * glow * 0.35f);
    const auto lineStrength = [](float v) {
        const float d = std::abs(v - kGridSpacing * static_cast<float>(FloorToInt(v / kGridSpacing + 0.5f)));
        return Clamp01(1.0f - d);
    };
    // The half-pixel shift puts a sample at 27.5 exactly on the line at 27, while 26.5 and 28.5
    // get nothing, so lines stay one pixel wide. Taking the larger value keeps crossings no
    // brighter than the lines.
    const float grid = std::max(lineStrength(p.x - 0.5f), lineStrength(p.y - 0.5f));
    colour = Mix(colour, kBackgroundGrid, grid * 0.045f);
    // Shifts the colour by at most half of one 8-bit level either way, for a hash between 0 and 1.
    // All three channels get the same shift, so the dither adds no tint.
    const float dither = (Hash01(static_cast<int>(p.x), static_cast<int>(p.y), 5u) - 0.5f) / 255.0f;
    return {colour.r + dither, colour.g + dither, colour.b + dither, 1.0f};
}

void AddBackground(const SpriteSink& put) {
    Canvas canvas(kBackgroundWidth, kBackgroundHeight);
    canvas.Fill(Everywhere{}, BackgroundAt);
    put("background", canvas);
}

// ---------------------------------------------------------------- panel and buttons

STACKFALL_BUILT_FOR_SIZE_BEGIN

struct ButtonLook {
    Color faceTop, faceBottom;
    Color lip;       // the button's side, visible below the face
    Color rim;       // light edge along the top of the face
    // Must be a whole number, because DrawControlButton turns it into an integer offset for the
    // icon. It must also stay below kLipDepth for any of the lip to show: 5 out of 6 leaves one
    // pixel.
    float faceDrop;  // how far the face has sunk towards the lip
    float shadowAlpha;
    float shadowSoftness;
    // Zero skips this pass altogether in DrawButtonBody.
    float innerShadow;  // darkening along the top inside edge (pressed looks)
};

// The lip is the face's shape moved down by this much, so canvases need at least this room below
// the face, and more for the shadow.
constexpr float kLipDepth = 6.0f;
// Face colours, lip, rim; face drop, shadow alpha and softness, inner shadow.
constexpr ButtonLook kButtonUp{Rgb(0x43AFC2), Rgb(0x267F96), Rgb(0x17495A), Grey(1.0f, 0.45f),
                               0.0f,          0.45f,         9.0f,          0.0f};
constexpr ButtonLook kButtonDown{Rgb(0x2E8799), Rgb(0x1D6073), Rgb(0x17495A), Grey(1.0f, 0.12f),
                                 5.0f,          0.35f,         4.0f,          0.35f};

constexpr Color kAccent = Rgb(0x63DCCB);
constexpr Color kIconWhite = Rgb(0xFFFFFF);

// Draws a button whose face is `shapeAt(offset)`: the face shape moved by offset. The face of a
// pressed look sinks by faceDrop; anything drawn on the face must follow it.
template <class ShapeAt>
void DrawButtonBody(Canvas& canvas, const ShapeAt& shapeAt, float top, float bottom, const ButtonLook& look) {
    // Only the face and what lies on it move by this offset. Shadow and lip stay where they are,
    // so a pressed button sinks in place and does not slide down as a whole.
    const Vec2 faceOffset{0.0f, look.faceDrop};
    // Painted from back to front: shadow, lip, face, rim, inner shadow. Each layer covers part of
    // the one before, so the order cannot be changed.
    canvas.Fill(shapeAt(Vec2{0.0f, kLipDepth + 1.5f}), Grey(0.0f, look.shadowAlpha), look.shadowSoftness);
    canvas.Fill(shapeAt(Vec2{0.0f, kLipDepth}), look.lip);
    const auto face = shapeAt(faceOffset);
    // The unmoved top and bottom serve only to place the gradient, which is shifted with the face
    // so that a pressed face keeps its full colour range.
    canvas.Fill(face, LinearGradient{{0.0f, top + look.faceDrop}, {0.0f, bottom + look.faceDrop}, look.faceTop,
                                     look.faceBottom});
    // Cutting the face by a copy of itself 2.5 pixels lower leaves a thin crescent along the top
    // edge. The inner shadow below uses the same method with 6 pixels.
    canvas.Fill(Difference{face, shapeAt(faceOffset + Vec2{0.0f, 2.5f})}, look.rim);
    if (look.innerShadow > 0.0f) {
        canvas.Fill(Difference{face, shapeAt(faceOffset + Vec2{0.0f, 6.0f})}, Grey(0.0f, look.innerShadow), 4.0f);
    }
}

void DrawNineSliceButton(Canvas& canvas, const ButtonLook& look) {
    // The face ends at y 85 of 96, which leaves 11 pixels for the lip and shadow. With a radius of
    // 18 the corner curves stay inside the 32-pixel nine-slice border, also when the face drops by
    // 5.
    const Box face{4.0f, 3.0f, 92.0f, 85.0f};
    const auto shapeAt = [&face](Vec2 offset) { return RoundedRect{Moved(face, offset), 18.0f}; };
    DrawButtonBody(canvas, shapeAt, face.y0, face.y1, look);
}

void DrawPanel(Canvas& canvas) {
    const RoundedRect outline{{2.0f, 2.0f, 94.0f, 94.0f}, 20.0f};
    canvas.Fill(outline, LinearGradient{{0.0f, 2.0f}, {0.0f, 40.0f}, Rgb(0x242C4C, 0.9f), Rgb(0x171C33, 0.9f)});
    // Growing by a negative amount shrinks the shape, so the difference is a band 2 pixels wide
    // just inside the outline. The other rims in this art are cut the same way.
    canvas.Fill(Difference{outline, Grown{outline, -2.0f}}, Rgb(0x9DB0D8, 0.85f));
}

constexpr int kNineSliceSize = 96;
// Leaves a 32-pixel middle to stretch. Rounded corners drawn for a nine-slice sprite must end
// within this border, or the curve would be stretched too.
constexpr int kNineSliceBorder = 32;

void AddPanelAndButtons(const SpriteSink& put) {
    put("panel", DrawnSquare(kNineSliceSize, DrawPanel));
    put("button", DrawnSquare(kNineSliceSize, DrawNineSliceButton, kButtonUp));
    put("button_pressed", DrawnSquare(kNineSliceSize, DrawNineSliceButton, kButtonDown));
}

// ---------------------------------------------------------------- game control buttons

using IconDrawer = void (*)(Canvas&, Vec2 centre, const Color& colour, float softness);

// A bold arrow pointing right around the origin; corners are rounded by growing it.
Polygon ArrowShape() {
    // After DrawArrow grows it by 3 pixels the arrow spans -30 to 32 across and -30 to 30 down,
    // which fits the icon layer around its centre.
    return Polygon{{{-27.0f, -9.0f}, {0.0f, -9.0f}, {0.0f, -27.0f}, {29.0f, 0.0f}, {0.0f, 27.0f}, {0.0f, 9.0f},
                    {-27.0f, 9.0f}}};
}

// Turns the arrow about its own origin and then moves it to the centre. It is grown after that, so
// the rounding is the same for all directions.
void DrawArrow(Canvas& canvas, Vec2 centre, const Color& colour, float softness, float angle) {
    const Polygon arrow = Transformed(ArrowShape(), {0.0f, 0.0f}, angle, centre);
    canvas.Fill(Grown{arrow, 3.0f}, colour, softness);
}

// The arrows are nudged one pixel the way they point, and half a turn makes the right arrow point
// left.
void DrawIconLeft(Canvas& c, Vec2 centre, const Color& colour, float softness) {
    DrawArrow(c, centre + Vec2{-1.0f, 0.0f}, colour, softness, kPi);
}
void DrawIconRight(Canvas& c, Vec2 centre, const Color& colour, float softness) {
    DrawArrow(c, centre + Vec2{1.0f, 0.0f}, colour, softness, 0.0f);
}
void DrawIconDown(Canvas& c, Vec2 centre, const Color& colour, float softness) {
    // With y growing downwards, a positive quarter turn takes right to down.
    DrawArrow(c, centre + Vec2{0.0f, 1.0f}, colour, softness, kPi * 0.5f);
}

// Three quarters of a circle ending in an arrowhead; drawn clockwise, mirrored for anticlockwise.
void DrawTurnArrow(Canvas& canvas, Vec2 centre, const Color& colour, float softness, bool clockwise) {
    constexpr float kRadius = 31.0f;
    constexpr float kHalfWidth = 8.5f;
    // The stroke starts at -50 degrees, at the upper right, and sweeps 245 degrees through right,
    // bottom and left, ending at 195 degrees, on the left slightly above the centre.
    const float start = -kPi * 50.0f / 180.0f;
    const float sweep = kPi * 245.0f / 180.0f;
    const float end = start + sweep;
    const Vec2 endPoint = centre + FromAngle(end) * kRadius;
    // This is the derivative of the circle at the end angle. At 195 degrees it is about (0.26,
    // -0.97), almost straight up, so the head carries on in the direction the stroke was moving.
    const Vec2 ahead{-std::sin(end), std::cos(end)};  // direction of travel at the end
    const Vec2 outward = FromAngle(end);
    // The base reaches 20 pixels to both sides of the stroke's middle, well past its half-width of
    // 8.5, and the tip lies 26 pixels ahead.
    Polygon head{{endPoint + outward * 20.0f, endPoint + ahead * 26.0f, endPoint - outward * 20.0f}};
    if (!clockwise) {
        head = MirroredX(head, centre.x);
    }
    // Mirroring turns an angle a into 180 - a degrees, so the old end becomes the new start: 180 -
    // 195 = -15, and 245 degrees on gives 230, the mirror of -50. Starting from the mirrored start
    // instead would sweep the wrong part of the circle.
    canvas.Fill(Arc{centre, kRadius, kHalfWidth, clockwise ? start : kPi - end, sweep}, colour, softness);
    canvas.Fill(Grown{head, 2.0f}, colour, softness);
}

void DrawIconRotateLeft(Canvas& c, Vec2 centre, const Color& colour, float softness) {
    DrawTurnArrow(c, centre + Vec2{0.0f, 2.0f}, colour, softness, false);
}
void DrawIconRotateRight(Canvas& c, Vec2 centre, const Color& colour, float softness) {
    DrawTurnArrow(c, centre + Vec2{0.0f, 2.0f}, colour, softness, true);
}

void DrawIconPause(Canvas& c, Vec2 centre, const Color& colour, float softness) {
    for (const float side : {-1.0f, 1.0f}) {
        // For the left bar the outer edge is the smaller x, so the box needs the min and max below
        // to keep its corners in order. Both bars are 20 wide with a gap of 18 between them.
        const float inner = centre.x + side * 9.0f;
        const float outer = centre.x + side * 29.0f;
        c.Fill(RoundedRect{{std::min(inner, outer), centre.y - 31.0f, std::max(inner, outer), centre.y + 31.0f}, 5.0f},
               colour, softness);
    }
}

// Three joined nodes: a game handed on to others.
void DrawIconShare(Canvas& c, Vec2 centre, const Color& colour, float softness) {
    const Vec2 from = centre + Vec2{-19.0f, 0.0f};
    const Vec2 up = centre + Vec2{18.0f, -22.0f};
    const Vec2 down = centre + Vec2{18.0f, 22.0f};
    const auto node = [](Vec2 at) { return Circle{at, 11.5f}; };
    c.Fill(Union<Union<Capsule, Capsule>, Union<Union<Circle, Circle>, Circle>>{
               {Capsule{from, up, 4.0f}, Capsule{from, down, 4.0f}}, {{node(from), node(up)}, node(down)}},
           colour, softness);
}

struct ControlButton {
    // Serves as the sprite's name and, with "_pressed" added, as the name of its second look. Both
    // have to be in the catalogue.
    const char* name;
    IconDrawer icon;
};
constexpr ControlButton kControlButtons[] = {
    {"button_left", DrawIconLeft},
    {"button_right", DrawIconRight},
    {"button_down", DrawIconDown},
    {"button_rotate_left", DrawIconRotateLeft},
    {"button_rotate_right", DrawIconRotateRight},
    {"button_pause", DrawIconPause},
    {"button_share", DrawIconShare},
};
constexpr int kControlSize = 192;
// Four pixels above the middle of the canvas: the face spans y 10 to 174, leaving 18 pixels below
// for the lip and shadow but only 10 above.
constexpr Vec2 kControlCentre{96.0f, 92.0f};
constexpr float kControlRadius = 82.0f;

Canvas DrawControlBody(const ButtonLook& look) {
    Canvas canvas(kControlSize, kControlSize);
    const auto shapeAt = [](Vec2 offset) { return Circle{kControlCentre + offset, kControlRadius}; };
    DrawButtonBody(canvas, shapeAt, kControlCentre.y - kControlRadius, kControlCentre.y + kControlRadius, look);
    return canvas;
}

// The icon with its shadow, drawn once and laid on both looks of its button.
constexpr int kIconLayerSize = 128;

// The same drawer runs twice, first 3 pixels lower in faint black with a wide soft edge, then in
// white on top. The layer is otherwise transparent, so it can be laid on any button body.
Canvas DrawIconLayer(IconDrawer icon) {
    Canvas layer(kIconLayerSize, kIconLayerSize);
    const Vec2 centre{kIconLayerSize * 0.5f, kIconLayerSize * 0.5f};
    icon(layer, centre + Vec2{0.0f, 3.0f}, Grey(0.0f, 0.3f), 4.0f);
    icon(layer, centre, kIconWhite, 1.0f);
    return layer;
}

// The look must be the one the body was drawn with, or the icon would not sit on the face.
Canvas DrawControlButton(const Canvas& body, const Canvas& iconLayer, const ButtonLook& look) {
    Canvas canvas = body;
    const int faceDrop = static_cast<int>(look.faceDrop);  // a whole number of pixels
    // Centres the 128-pixel layer on the button: left edge 96 - 64 = 32, top edge 92 - 64 = 28, or
    // 33 when the pressed face has dropped by 5.
    canvas.Draw(iconLayer, static_cast<int>(kControlCentre.x) - kIconLayerSize / 2,
                static_cast<int>(kControlCentre.y) - kIconLayerSize / 2 + faceDrop);
    return canvas;
}

// One control button in its unpressed and pressed looks.
void AddControlButton(const ControlButton& button, const SpriteSink& put) {
    const Canvas icon = DrawIconLayer(button.icon);
    put(button.name, DrawControlButton(DrawControlBody(kButtonUp), icon, kButtonUp));
    put(std::string(button.name) + "_pressed", DrawControlButton(DrawControlBody(kButtonDown), icon, kButtonDown));
}

// ---------------------------------------------------------------- joystick

constexpr int kJoystickBaseSize = 256;
constexpr int kJoystickHandleSize = 128;

// Leaves the middle of the disc translucent, with a bright rim, a faint inner ring and four
// direction marks.
void DrawJoystickBase(Canvas& canvas) {
    const Vec2 centre{128.0f, 128.0f};
    canvas.Fill(Circle{centre, 120.0f}, Rgb(0x0E1428, 0.4f));
    canvas.Fill(Ring(centre, 123.0f, 116.0f), Rgb(0xA9B8D8, 0.55f));
    canvas.Fill(Ring(centre, 63.0f, 61.0f), Grey(1.0f, 0.12f));
    const Polygon mark{{{112.0f, 0.0f}, {96.0f, -13.0f}, {96.0f, 13.0f}}};  // pointing right, around the centre
    for (int i = 0; i < 4; ++i) {
        // Turns the mark by 0, 90, 180 and 270 degrees about the origin before moving it to the
        // centre. The tip lies 112 out, or 113.5 once grown, so it stays inside the rim that
        // starts at 116.
        const Polygon placed = Transformed(mark, {0.0f, 0.0f}, kPi * 0.5f * static_cast<float>(i), centre);
        canvas.Fill(Grown{placed, 1.5f}, Grey(1.0f, 0.45f));
    }
}

void DrawJoystickHandle(Canvas& canvas) {
    // The knob sits 3 pixels above the canvas middle so that its shadow, which is moved 5 down and
    // blurred, has room: the disc ends at y 115 and its shadow's outline at 120 of 128.
    const Vec2 centre{64.0f, 61.0f};
    constexpr float kRadius = 54.0f;
    canvas.Fill(Circle{centre + Vec2{0.0f, 5.0f}, kRadius}, Grey(0.0f, 0.45f), 8.0f);
    canvas.Fill(Circle{centre, kRadius},
                RadialGradient{centre + Vec2{-18.0f, -20.0f}, 85.0f, Rgb(0x6CD0DE), Rgb(0x17586A)});
    canvas.Fill(Ring(centre, kRadius, kRadius - 2.5f), Rgb(0x0E3A47, 0.7f));
    // The inner disc's light centre is at the lower right, opposite to that of the outer one,
    // which makes the middle look like a shallow dish.
    canvas.Fill(Circle{centre, 32.0f},
                RadialGradient{centre + Vec2{14.0f, 14.0f}, 60.0f, Rgb(0x55BFD0), Rgb(0x1E6D80)});
    canvas.Fill(Ring(centre, 33.0f, 31.0f), Grey(1.0f, 0.18f));
    canvas.Fill(Ellipse{centre + Vec2{-14.0f, -26.0f}, 22.0f, 10.0f}, Grey(1.0f, 0.22f), 6.0f);
}

void AddJoystick(const SpriteSink& put) {
    put("joystick_base", DrawnSquare(kJoystickBaseSize, DrawJoystickBase));
    put("joystick_handle", DrawnSquare(kJoystickHandleSize, DrawJoystickHandle));
}

// ---------------------------------------------------------------- toggles

constexpr int kToggleSize = 64;
constexpr Color kToggleFill = Rgb(0x0D1326, 0.7f);
constexpr Color kToggleRim = Rgb(0xC5D0E8);

// Draws the empty box only. The checkmark is a separate transparent sprite of the same size whose
// strokes fall inside this box, so the ticked state is the two laid over each other.
void DrawCheckboxOff(Canvas& canvas) {
    const RoundedRect box{{8.0f, 8.0f, 56.0f, 56.0f}, 10.0f};
    canvas.Fill(box, kToggleFill);
    canvas.Fill(Difference{box, Grown{box, -4.0f}}, kToggleRim);
}

void DrawCheckmark(Canvas& canvas) {
    const Vec2 a{18.0f, 33.0f}, b{28.0f, 44.0f}, c{47.0f, 19.0f};
    const Vec2 shadow{1.0f, 2.5f};
    // Both strokes are filled as one union, so the translucent shadow is not darkened twice where
    // they meet at b.
    canvas.Fill(Union{Capsule{a + shadow, b + shadow, 5.5f}, Capsule{b + shadow, c + shadow, 5.5f}}, Grey(0.0f, 0.4f),
                2.5f);
    canvas.Fill(Union{Capsule{a, b, 5.5f}, Capsule{b, c, 5.5f}}, kAccent);
}

// Unlike the checkbox, the chosen state is a complete picture with disc, ring and dot, so it
// replaces the empty one and is not laid over it.
void DrawRadio(Canvas& canvas, bool on) {
    const Vec2 centre{32.0f, 32.0f};
    canvas.Fill(Circle{centre, 24.0f}, kToggleFill);
    canvas.Fill(Ring(centre, 24.0f, 20.0f), kToggleRim);
    if (on) {
        canvas.Fill(Circle{centre + Vec2{0.0f, 1.5f}, 11.0f}, Grey(0.0f, 0.4f), 2.5f);
        canvas.Fill(Circle{centre, 11.0f}, RadialGradient{centre + Vec2{-4.0f, -4.0f}, 16.0f, Rgb(0x9DF0E2), kAccent});
    }
}

void AddToggles(const SpriteSink& put) {
    put("checkbox_off", DrawnSquare(kToggleSize, DrawCheckboxOff));
    put("checkmark", DrawnSquare(kToggleSize, DrawCheckmark));
    put("radio_off", DrawnSquare(kToggleSize, DrawRadio, false));
    put("radio_on", DrawnSquare(kToggleSize, DrawRadio, true));
}

// ---------------------------------------------------------------- house banner and notices

// The house banner, as wide and short as the banner strip (1080 x 160, drawn a little smaller): a
// stack of the game's blocks with one slot left, a T coming down into it with its landing place
// outlined, and a play button.
constexpr int kHouseBannerWidth = 1012;
constexpr int kHouseBannerHeight = 150;
// 22 columns of 34 pixels take 748, so the picture runs from x 30 to 778, clear of the play
// button's glow, which starts at 850. Four rows take 136, from y 7 to 143 of 150.
constexpr float kBannerCell = 34.0f;
constexpr Vec2 kBannerGridOrigin{30.0f, 7.0f};
constexpr Color kBannerFigureColours[] = {Rgb(0xFCA680), Rgb(0xFAE007), Rgb(0x54B4E7), Rgb(0x21FDCD),
                                          Rgb(0x1E910A), Rgb(0xFE1679), Rgb(0x8E5DF9)};
// Rows of the picture, top first: a digit is a block of that figure colour, '.' is empty.
constexpr const char* kBannerStack[] = {
    ".........666..........",
    "33........6.........44",
    "3311.2200...500.66.444",
    "3111222000.55500666444",
};
// Where the T will land: the slot in the stack.
constexpr std::array<std::pair<int, int>, 4> kBannerLanding{{{9, 2}, {10, 2}, {11, 2}, {10, 3}}};

// Leaves a pixel free on each side, so neighbouring blocks are 2 pixels apart. Column 10, row 3
// starts at (370, 109) and gives the box 371 to 403 by 110 to 142.
Box BannerCell(int column, int row) {
    const float x = kBannerGridOrigin.x + static_cast<float>(column) * kBannerCell;
    const float y = kBannerGridOrigin.y + static_cast<float>(row) * kBannerCell;
    return {x + 1.0f, y + 1.0f, x + kBannerCell - 1.0f, y + kBannerCell - 1.0f};
}

// A block in its own colour, lit from the top left like the board's.
void DrawColouredBlock(Canvas& canvas, const Box& box, const Color& colour) {
    const Color white = Grey(1.0f);
    // The two lit slopes are mixed towards white and the two dark ones shaded down, while the face
    // keeps the plain colour. Unlike the board's grey blocks, these need no tinting.
    const Facets facets{Mix(colour, white, 0.45f), Mix(colour, white, 0.22f), Shade(colour, 0.72f),
                        Shade(colour, 0.56f), colour};
    FillBevel(canvas, box, 3.0f, 5.0f, facets);
    // Begins 9 pixels in from the corner, past the 5-pixel slope, so the highlight lies on the
    // flat face.
    canvas.Fill(Capsule{{box.x0 + 9.0f, box.y0 + 9.0f}, {box.x0 + 16.0f, box.y0 + 9.0f}, 2.0f}, Grey(1.0f, 0.6f), 1.5f);
}

void DrawBannerPlate(Canvas& canvas) {
    const RoundedRect plate{{1.0f, 1.0f, kHouseBannerWidth - 1.0f, kHouseBannerHeight - 1.0f}, 24.0f};
    canvas.Fill(plate, LinearGradient{{0.0f, 0.0f}, {static_cast<float>(kHouseBannerWidth), 0.0f}, Rgb(0x252C68),
                                      Rgb(0x11153A)});
    // A second pass over the same shape adds a white sheen that fades to nothing at y 80, just
    // past the middle.
    canvas.Fill(plate, LinearGradient{{0.0f, 0.0f}, {0.0f, 80.0f}, Grey(1.0f, 0.10f), Grey(1.0f, 0.0f)});
    canvas.Fill(Difference{plate, Grown{plate, -3.0f}}, WithAlpha(kAccent, 0.9f));
}

void DrawBannerPlayButton(Canvas& canvas) {
    const Vec2 centre{912.0f, 75.0f};
    canvas.Fill(Circle{centre, 62.0f}, WithAlpha(kAccent, 0.25f), 14.0f);
    canvas.Fill(Circle{centre + Vec2{0.0f, 4.0f}, 52.0f}, Grey(0.0f, 0.45f), 8.0f);
    canvas.Fill(Circle{centre, 52.0f}, RadialGradient{centre + Vec2{-16.0f, -18.0f}, 80.0f, Rgb(0x7FE6D6), Rgb(0x1C7F8F)});
    canvas.Fill(Ring(centre, 52.0f, 49.0f), Grey(1.0f, 0.35f));
    // The triangle reaches 27 to the right but only 15 to the left. That puts its centre of
    // gravity one pixel from the disc's centre, so it looks centred, which a triangle centred by
    // its width would not.
    const Polygon play{{centre + Vec2{-15.0f, -24.0f}, centre + Vec2{27.0f, 0.0f}, centre + Vec2{-15.0f, 24.0f}}};
    // A transform with no rotation is used here just to move the triangle 3 pixels down for its
    // shadow.
    canvas.Fill(Grown{Transformed(play, centre, 0.0f, Vec2{0.0f, 3.0f}), 4.0f}, Grey(0.0f, 0.3f), 4.0f);
    canvas.Fill(Grown{play, 4.0f}, kIconWhite);
}

void AddHouseBanner(const SpriteSink& put) {
    Canvas canvas(kHouseBannerWidth, kHouseBannerHeight);
    DrawBannerPlate(canvas);
    // Only outlines are drawn for the landing place. Its four cells are empty in kBannerStack and
    // have the same shape and columns as the T two rows above; moving one means editing the other.
    for (const auto& [column, row] : kBannerLanding) {
        const RoundedRect cell{Inset(BannerCell(column, row), 2.0f), 4.0f};
        canvas.Fill(Difference{cell, Grown{cell, -2.5f}}, Grey(1.0f, 0.45f));
    }
    for (int row = 0; row < static_cast<int>(std::size(kBannerStack)); ++row) {
        const std::string_view cells = kBannerStack[row];
        for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
            const char cell = cells[static_cast<std::size_t>(column)];
            // Digits 0 to 6 index the seven figure colours directly. Any other character leaves
            // the cell empty, so the colour lookup cannot run out of range.
            if (cell < '0' || cell > '6') continue;
            DrawColouredBlock(canvas, BannerCell(column, row), kBannerFigureColours[cell - '0']);
        }
    }
    DrawBannerPlayButton(canvas);
    put("house_banner", canvas);
}

// The plate of a notice (nine-slice), the icon of a link put on the clipboard (a clipboard with a
// written sheet and a check mark) and the icon of something the system could not do for the game
// (an amber warning sign with an exclamation mark).
constexpr int kNoticeIconSize = 96;

// Painted from back to front: shadow, board, sheet, clip, written lines, then the badge that
// overlaps the lower right corner.
void DrawClipboardIcon(Canvas& canvas) {
    const RoundedRect board{{18.0f, 16.0f, 74.0f, 88.0f}, 9.0f};
    canvas.Fill(RoundedRect{Moved(board.box, {0.0f, 3.0f}), board.radius}, Grey(0.0f, 0.35f), 6.0f);
    canvas.Fill(board, LinearGradient{{0.0f, 16.0f}, {0.0f, 88.0f}, Rgb(0x7FE6D6), Rgb(0x2E9BA8)});
    canvas.Fill(RoundedRect{{25.0f, 24.0f, 67.0f, 81.0f}, 4.0f}, Rgb(0xF2F5FF));
    canvas.Fill(RoundedRect{{33.0f, 9.0f, 59.0f, 27.0f}, 6.0f}, Rgb(0x1C5F6E));
    canvas.Fill(Circle{{46.0f, 14.0f}, 3.5f}, Rgb(0x7FE6D6));
    // Each pair is a line's height and its right end. The third stops at 48 because the badge is
    // beside it: with its rounded end, a line to 58 would reach 60.5, and the badge starts at
    // about 60 there.
    for (const auto& [y, right] : {std::pair{40.0f, 58.0f}, std::pair{51.0f, 58.0f}, std::pair{62.0f, 48.0f}}) {
        canvas.Fill(Capsule{{33.0f, y}, {right, y}, 2.5f}, Rgb(0x8A97B8));
    }
    const Vec2 badge{72.0f, 74.0f};
    canvas.Fill(Circle{badge + Vec2{0.0f, 2.0f}, 17.0f}, Grey(0.0f, 0.35f), 4.0f);
    canvas.Fill(Circle{badge, 17.0f}, Rgb(0x3FCB8A));
    canvas.Fill(Union{Capsule{badge + Vec2{-8.0f, 0.0f}, badge + Vec2{-2.5f, 6.0f}, 3.0f},
                      Capsule{badge + Vec2{-2.5f, 6.0f}, badge + Vec2{8.0f, -6.0f}, 3.0f}},
                kIconWhite);
}

void DrawWarningIcon(Canvas& canvas) {
    const Polygon sign{{{48.0f, 10.0f}, {90.0f, 84.0f}, {6.0f, 84.0f}}};
    canvas.Fill(Grown{Polygon{{{48.0f, 13.0f}, {90.0f, 87.0f}, {6.0f, 87.0f}}}, 5.0f}, Grey(0.0f, 0.35f), 6.0f);
    canvas.Fill(Grown{sign, 5.0f}, LinearGradient{{0.0f, 8.0f}, {0.0f, 88.0f}, Rgb(0xFFD25E), Rgb(0xF09A2A)});
    canvas.Fill(Capsule{{48.0f, 36.0f}, {48.0f, 60.0f}, 5.5f}, Rgb(0x1B1F3A));
    canvas.Fill(Circle{{48.0f, 73.0f}, 5.5f}, Rgb(0x1B1F3A));
}

void AddNotices(const SpriteSink& put) {
    Canvas plate(kNineSliceSize, kNineSliceSize);
    const RoundedRect outline{{2.0f, 2.0f, 94.0f, 94.0f}, 24.0f};
    plate.Fill(outline, Rgb(0x121737));  // flat and opaque: it stretches without seams and hides what is under it
    plate.Fill(Difference{outline, Grown{outline, -2.5f}}, WithAlpha(kAccent, 0.9f));
    put("notice", plate);
    put("notice_clipboard", DrawnSquare(kNoticeIconSize, DrawClipboardIcon));
    put("notice_warning", DrawnSquare(kNoticeIconSize, DrawWarningIcon));
}

// ---------------------------------------------------------------- particle and white

constexpr int kParticleSize = 16;
constexpr int kWhiteSize = 4;

void AddParticleAndWhite(const SpriteSink& put) {
    Canvas particle(kParticleSize, kParticleSize);
    // A faint soft halo 9 pixels wide lies under a solid core of 5 pixels, both centred on (8, 8)
    // so that the particle can turn without wobbling.
    particle.Fill(RoundedRect{{3.5f, 3.5f, 12.5f, 12.5f}, 3.0f}, Grey(1.0f, 0.55f), 5.0f);
    particle.Fill(RoundedRect{{5.5f, 5.5f, 10.5f, 10.5f}, 1.5f}, Grey(1.0f), 1.5f);
    put("particle", particle);
    Canvas white(kWhiteSize, kWhiteSize);
    white.Fill(Everywhere{}, Grey(1.0f));
    put("white", white);
}

// ---------------------------------------------------------------- atlas

// Every sprite with its size and nine-slice border. The atlas is laid out from this list before
// anything is drawn, so each drawing goes straight to its place.
struct CatalogueEntry {
    // Must be exactly the name the drawing function passes to its sink, because the rectangle is
    // looked up by it.
    const char* name;
    int w, h;
    // Width of the nine-slice edge in pixels, or 0 for a sprite that has none.
    int border;
};
constexpr CatalogueEntry kCatalogue[] = {
    {"block_0", kBlockSize, kBlockSize, 0},
    {"block_1", kBlockSize, kBlockSize, 0},
    {"block_2", kBlockSize, kBlockSize, 0},
    {"block_3", kBlockSize, kBlockSize, 0},
    {"border_up_0", kBorderSize, kBorderSize, 0},
    {"border_up_1", kBorderSize, kBorderSize, 0},
    {"border_vertical_0", kBorderSize, kBorderSize, 0},
    {"border_vertical_1", kBorderSize, kBorderSize, 0},
    {"border_vertical_2", kBorderSize, kBorderSize, 0},
    {"border_horizontal_0", kBorderSize, kBorderSize, 0},
    {"border_horizontal_1", kBorderSize, kBorderSize, 0},
    {"border_horizontal_2", kBorderSize, kBorderSize, 0},
    {"border_downleft_0", kBorderSize, kBorderSize, 0},
    {"border_downright_0", kBorderSize, kBorderSize, 0},
    {"background", kBackgroundWidth, kBackgroundHeight, 0},
    {"panel", kNineSliceSize, kNineSliceSize, kNineSliceBorder},
    {"button", kNineSliceSize, kNineSliceSize, kNineSliceBorder},
    {"button_pressed", kNineSliceSize, kNineSliceSize, kNineSliceBorder},
    {"button_left", kControlSize, kControlSize, 0},
    {"button_left_pressed", kControlSize, kControlSize, 0},
    {"button_right", kControlSize, kControlSize, 0},
    {"button_right_pressed", kControlSize, kControlSize, 0},
    {"button_down", kControlSize, kControlSize, 0},
    {"button_down_pressed", kControlSize, kControlSize, 0},
    {"button_rotate_left", kControlSize, kControlSize, 0},
    {"button_rotate_left_pressed", kControlSize, kControlSize, 0},
    {"button_rotate_right", kControlSize, kControlSize, 0},
    {"button_rotate_right_pressed", kControlSize, kControlSize, 0},
    {"button_pause", kControlSize, kControlSize, 0},
    {"button_pause_pressed", kControlSize, kControlSize, 0},
    {"button_share", kControlSize, kControlSize, 0},
    {"button_share_pressed", kControlSize, kControlSize, 0},
    {"joystick_base", kJoystickBaseSize, kJoystickBaseSize, 0},
    {"joystick_handle", kJoystickHandleSize, kJoystickHandleSize, 0},
    {"checkbox_off", kToggleSize, kToggleSize, 0},
    {"checkmark", kToggleSize, kToggleSize, 0},
    {"radio_off", kToggleSize, kToggleSize, 0},
    {"radio_on", kToggleSize, kToggleSize, 0},
    {"flag_EN", kFlagWidth, kFlagHeight, 0},
    {"flag_FR", kFlagWidth, kFlagHeight, 0},
    {"flag_IT", kFlagWidth, kFlagHeight, 0},
    {"flag_DE", kFlagWidth, kFlagHeight, 0},
    {"flag_ES", kFlagWidth, kFlagHeight, 0},
    {"flag_PT", kFlagWidth, kFlagHeight, 0},
    {"flag_TR", kFlagWidth, kFlagHeight, 0},
    {"flag_UA", kFlagWidth, kFlagHeight, 0},
    {"flag_RU", kFlagWidth, kFlagHeight, 0},
    {"house_banner", kHouseBannerWidth, kHouseBannerHeight, 0},
    {"notice", kNineSliceSize, kNineSliceSize, kNineSliceBorder},
    {"notice_clipboard", kNoticeIconSize, kNoticeIconSize, 0},
    {"notice_warning", kNoticeIconSize, kNoticeIconSize, 0},
    {"particle", kParticleSize, kParticleSize, 0},
    {"white", kWhiteSize, kWhiteSize, 0},
};

// No sprite may be wider than 1022 pixels, since the packer adds the gutter on both sides and does
// not split or check. The house banner comes closest with 1012 + 2 = 1014.
constexpr int kAtlasWidth = 1024;
// Keeps the sprites' edges two pixels apart and gives BleedColourIntoTransparent a ring it can
// fill without touching a neighbour.
constexpr int kGutter = 1;  // transparent pixels around every sprite

// The free rectangles of an atlas being packed: every largest empty rectangle, overlapping each other.
class FreeSpace {
public:
    explicit FreeSpace(int width) : free_{{0, 0, width, std::numeric_limits<int>::max() / 2}} {}

    // The lowest place (then the leftmost) where a cell of this size fits.
    std::pair<int, int> LowestPlaceFor(int w, int h) const {
        std::pair<int, int> best{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};  // (y, x)
        for (const Area& area : free_) {
            if (w <= area.w && h <= area.h) best = std::min(best, std::pair<int, int>{area.y, area.x});
        }
        return {best.second, best.first};
    }

    // Takes a cell out of every free rectangle it overlaps, keeping the largest pieces of each.
    void Take(int x, int y, int w, int h) {
        std::vector<Area> pieces;
        for (const Area& area : free_) {
            if (x >= area.x + area.w || x + w <= area.x || y >= area.y + area.h || y + h <= area.y) {
                pieces.push_back(area);
                continue;
            }
            if (x > area.x) pieces.push_back({area.x, area.y, x - area.x, area.h});
            if (x + w < area.x + area.w) pieces.push_back({x + w, area.y, area.x + area.w - x - w, area.h});
            if (y > area.y) pieces.push_back({area.x, area.y, area.w, y - area.y});
            if (y + h < area.y + area.h) pieces.push_back({area.x, y + h, area.w, area.y + area.h - y - h});
        }
        free_.clear();
        for (std::size_t i = 0; i < pieces.size(); ++i) {  // a piece inside another (or a copy of it) goes
            bool inside = false;
            for (std::size_t j = 0; j < pieces.size() && !inside; ++j) {
                inside = j != i && pieces[j].Holds(pieces[i]) && (!pieces[i].Holds(pieces[j]) || j < i);
            }
            if (!inside) free_.push_back(pieces[i]);
        }
    }

private:
    struct Area {
        int x, y, w, h;
        bool Holds(const Area& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
    };
    std::vector<Area> free_;
};

// Sprites packed as low as they go into a sheet `width` wide, the largest first (each in the lowest
// free place, then the leftmost, that holds it with its gutter). Places the sprites, in their own
// order, and returns the sheet's height.
int Pack(std::vector<platform::AtlasSprite>& rects, int width) {
    std::vector<std::size_t> order(rects.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&rects](std::size_t a, std::size_t b) {
        const long areaA = static_cast<long>(rects[a].w + 2 * kGutter) * (rects[a].h + 2 * kGutter);
        const long areaB = static_cast<long>(rects[b].w + 2 * kGutter) * (rects[b].h + 2 * kGutter);
        return areaA != areaB ? areaA > areaB : rects[a].h > rects[b].h;
    });
    FreeSpace space(width);
    int bottom = 0;
    for (const std::size_t index : order) {
        platform::AtlasSprite& rect = rects[index];
        const int cellW = rect.w + 2 * kGutter;
        const int cellH = rect.h + 2 * kGutter;
        const auto [x, y] = space.LowestPlaceFor(cellW, cellH);
        space.Take(x, y, cellW, cellH);
        rect.x = x + kGutter;
        rect.y = y + kGutter;
        bottom = std::max(bottom, y + cellH);
    }
    return bottom;
}

const CatalogueEntry* CatalogueEntryOf(std::string_view name) {
    for (const CatalogueEntry& entry : kCatalogue) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

// Every sprite of the catalogue in one atlas: the sprites in catalogue order and the atlas height.
std::pair<std::vector<platform::AtlasSprite>, int> PackSprites() {
    std::vector<platform::AtlasSprite> rects;
    for (const CatalogueEntry& entry : kCatalogue) {
        rects.push_back({entry.name, 0, 0, entry.w, entry.h, entry.border});
    }
    const int height = (Pack(rects, kAtlasWidth) + 7) / 8 * 8;
    return {rects, height};
}

STACKFALL_BUILT_FOR_SIZE_END

// Fully transparent pixels beside visible ones take their neighbours' colour (alpha stays 0), so
// linear filtering at sprite edges blends towards the sprite's colour instead of towards black.
// Only the sprite and its gutter are touched.
void BleedColourIntoTransparent(platform::Bitmap& atlas, const platform::AtlasSprite& sprite) {
    // Needs the pixel buffer at full size and the sprite already copied into it. Row offsets are
    // in bytes, four to a pixel.
    const std::size_t stride = static_cast<std::size_t>(atlas.width) * 4;
    for (int y = sprite.y - kGutter; y < sprite.y + sprite.h + kGutter; ++y) {
        // The loop also covers the gutter rows, so a row and the ones above and below it are each
        // tested for lying in the sprite before they are read.
        const bool upInside = y - 1 >= sprite.y && y - 1 < sprite.y + sprite.h;
        const bool rowInside = y >= sprite.y && y < sprite.y + sprite.h;
        const bool downInside = y + 1 >= sprite.y && y + 1 < sprite.y + sprite.h;
        for (int x = sprite.x - kGutter; x < sprite.x + sprite.w + kGutter; ++x) {
            std::uint8_t* here = &atlas.rgba[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4];
            if (here[3] != 0) {
                continue;
            }
            const bool columnInside = x >= sprite.x && x < sprite.x + sprite.w;
            // Only pixels inside the sprite are read as sources, never the gutter or another
            // sprite. The gutter's four corner pixels have no such neighbour beside them and stay
            // as they are.
            const std::array<const std::uint8_t*, 4> neighbours{
                rowInside && x - 1 >= sprite.x ? here - 4 : nullptr,
                rowInside && x + 1 < sprite.x + sprite.w ? here + 4 : nullptr,
                columnInside && upInside ? here - stride : nullptr,
                columnInside && downInside ? here + stride : nullptr,
            };
            int r = 0, g = 0, b = 0, weight = 0;
            for (const std::uint8_t* n : neighbours) {
                if (n != nullptr) {
                    // Weighting by alpha lets solid neighbours count for more than faint ones. Red
                    // 200 at alpha 255 and red 100 at alpha 51 give 56100 / 306 = 183.
                    r += n[0] * n[3];
                    g += n[1] * n[3];
                    b += n[2] * n[3];
                    weight += n[3];
                }
            }
            // Without a visible neighbour the pixel is left alone, which also avoids a division by
            // zero. A filled pixel keeps alpha 0 and so has no weight for the next ones, which
            // limits the spread to one pixel whatever the scan order.
            if (weight > 0) {
                here[0] = static_cast<std::uint8_t>(r / weight);
                here[1] = static_cast<std::uint8_t>(g / weight);
                here[2] = static_cast<std::uint8_t>(b / weight);
            }
        }
    }
}

STACKFALL_BUILT_FOR_SIZE_BEGIN

// The pieces of work that draw the art, each into its own rectangles of the atlas, with the names of
// the sprites each one draws (checked as they are drawn).
struct DrawingTask {
    // This text is what SpriteArtTaskLabel hands out; it plays no part in finding or checking
    // sprites.
    std::string label;
    std::function<void(const SpriteSink&)> draw;
    // Must name all that draw puts out. PutIntoAtlas aborts on a name that is not listed here,
    // even if the catalogue has it.
    std::vector<std::string> sprites;
};

const std::vector<DrawingTask>& DrawingTasks() {
    static const std::vector<DrawingTask> tasks = [] {
        std::vector<DrawingTask> list = {
            {"blocks", AddBlocks, {"block_0", "block_1", "block_2", "block_3"}},
            {"border", AddBorder,
             {"border_up_0", "border_up_1", "border_vertical_0", "border_vertical_1", "border_vertical_2",
              "border_horizontal_0", "border_horizontal_1", "border_horizontal_2", "border_downleft_0",
              "border_downright_0"}},
            {"background", AddBackground, {"background"}},
            {"panel and buttons", AddPanelAndButtons, {"panel", "button", "button_pressed"}},
            {"joystick", AddJoystick, {"joystick_base", "joystick_handle"}},
            {"toggles", AddToggles, {"checkbox_off", "checkmark", "radio_off", "radio_on"}},
            {"flags", DrawFlags,
             {"flag_EN", "flag_FR", "flag_IT", "flag_DE", "flag_ES", "flag_PT", "flag_TR", "flag_UA", "flag_RU"}},
            {"house banner", AddHouseBanner, {"house_banner"}},
            {"notices", AddNotices, {"notice", "notice_clipboard", "notice_warning"}},
            {"particle and white", AddParticleAndWhite, {"particle", "white"}},
        };
        for (const ControlButton& button : kControlButtons) {
            list.push_back({button.name, [&button](const SpriteSink& put) { AddControlButton(button, put); },
                            {button.name, std::string(button.name) + "_pressed"}});
        }
        return list;
    }();
    return tasks;
}

STACKFALL_BUILT_FOR_SIZE_END

// Writes a finished drawing into its rectangle; a drawing that is not in the catalogue, not of its
// size or not among its task's sprites is a fault of the art's code. One of the task's that the sheet
// does not hold (a sheet of some of its sprites) is left out.
void PutIntoAtlas(platform::SpriteAtlas& sheet, const DrawingTask& task, const std::string& name, const Canvas& canvas) {
    const bool ofTask = std::find(task.sprites.begin(), task.sprites.end(), name) != task.sprites.end();
    const platform::AtlasSprite* rect = sheet.Get(sheet.Find(name));
    if (ofTask && rect == nullptr && CatalogueEntryOf(name) != nullptr) return;
    if (rect == nullptr || rect->w != canvas.Width() || rect->h != canvas.Height() || !ofTask) {
        std::fprintf(stderr, "sprite art: %s does not match the catalogue\n", name.c_str());
        std::abort();
    }
    canvas.WriteInto(sheet.pixels, rect->x, rect->y);
    BleedColourIntoTransparent(sheet.pixels, *rect);
}

// The tasks are independent (no two write the same pixels), so where threads exist they are drawn
// side by side: the art is on screen sooner at start-up.
void DrawEverything(platform::SpriteAtlas& sheet) {
    const auto& tasks = DrawingTasks();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // Builds without thread support run the tasks one after another on the calling thread, with
    // the same result.
    for (std::size_t i = 0; i < tasks.size(); ++i) DrawSpriteArtTask(i, sheet);
#else
    // hardware_concurrency may return 0 when the count is unknown, and the clamp turns that into
    // 1. More than 4 are never used.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // The atomic increment gives each index to exactly one worker, and whoever finishes early
        // takes the next task. A worker stops once its index reaches the task count.
        for (std::size_t i = next++; i < tasks.size(); i = next++) DrawSpriteArtTask(i, sheet);
    };
    std::vector<std::thread> threads;
    // Counting starts at 1 because the calling thread works too: 4 workers mean 3 new threads.
    for (unsigned i = 1; i < workers; ++i) threads.emplace_back(work);
    work();
    // All threads must end before the function returns, as they use its local counter and the
    // caller's atlas by reference.
    for (std::thread& thread : threads) thread.join();
#endif
}

STACKFALL_BUILT_FOR_SIZE_BEGIN

// Sprites packed as wide as the widest cell, and as wide as each row of the largest cells side by
// side: the sheet of the fewest pixels is kept (the narrowest of equals).
platform::SpriteAtlas PackedSheet(std::vector<platform::AtlasSprite> sprites) {
    platform::SpriteAtlas sheet;
    sheet.sprites = std::move(sprites);
    if (sheet.sprites.empty()) return sheet;
    std::vector<int> cells;
    for (const platform::AtlasSprite& rect : sheet.sprites) cells.push_back(rect.w + 2 * kGutter);
    std::sort(cells.begin(), cells.end(), std::greater<>());
    std::vector<int> widths{cells.front()};
    for (std::size_t i = 1; i < cells.size(); ++i) widths.push_back(widths.back() + cells[i]);
    long fewest = std::numeric_limits<long>::max();
    for (const int width : widths) {
        std::vector<platform::AtlasSprite> rects = sheet.sprites;
        const int height = Pack(rects, width);
        if (static_cast<long>(width) * height < fewest) {
            fewest = static_cast<long>(width) * height;
            sheet.sprites = std::move(rects);
            sheet.pixels.width = width;
            sheet.pixels.height = height;
        }
    }
    return sheet;
}

bool IsPressedLook(std::string_view name) {
    constexpr std::string_view kPressed = "_pressed";
    return name.size() > kPressed.size() && name.substr(name.size() - kPressed.size()) == kPressed;
}

}  // namespace

platform::SpriteAtlas SpriteAtlasLayout() {
    platform::SpriteAtlas sheet;
    int height = 0;
    std::tie(sheet.sprites, height) = PackSprites();
    sheet.pixels.width = kAtlasWidth;
    sheet.pixels.height = height;
    return sheet;
}

// Valid task indices run from 0 to this count minus 1.
std::size_t SpriteArtTaskCount() { return DrawingTasks().size(); }

// The view points into the static task list, so it stays valid. An index out of range gives an
// empty view.
std::string_view SpriteArtTaskLabel(std::size_t task) {
    return task < DrawingTasks().size() ? std::string_view(DrawingTasks()[task].label) : std::string_view();
}

// Returns a reference to a lasting list in both cases; for an index out of range it is a shared
// empty one.
const std::vector<std::string>& SpriteArtTaskSprites(std::size_t task) {
    static const std::vector<std::string> none;
    return task < DrawingTasks().size() ? DrawingTasks()[task].sprites : none;
}

std::vector<platform::SpriteAtlas> SpriteArtTaskLayouts(std::size_t task) {
    std::vector<platform::AtlasSprite> looks[2];  // as they are first shown; pressed
    for (const std::string& name : SpriteArtTaskSprites(task)) {
        if (const CatalogueEntry* entry = CatalogueEntryOf(name)) {
            looks[IsPressedLook(name) ? 1 : 0].push_back({entry->name, 0, 0, entry->w, entry->h, entry->border});
        }
    }
    std::vector<platform::SpriteAtlas> sheets;
    for (std::vector<platform::AtlasSprite>& sprites : looks) {
        if (!sprites.empty()) sheets.push_back(PackedSheet(std::move(sprites)));
    }
    return sheets;
}

// The atlas must come from BlankSpriteAtlas, or be laid out and allocated in the same way, before
// this is called. Different tasks may run at the same time on one atlas, and an index out of range
// does nothing.
void DrawSpriteArtTask(std::size_t task, platform::SpriteAtlas& atlas) {
    if (task >= DrawingTasks().size()) return;
    const DrawingTask& drawing = DrawingTasks()[task];
    drawing.draw([&atlas, &drawing](const std::string& name, const Canvas& canvas) {
        PutIntoAtlas(atlas, drawing, name, canvas);
    });
}

STACKFALL_BUILT_FOR_SIZE_END

platform::SpriteAtlas BuildSpriteAtlas() {
    platform::SpriteAtlas sheet = BlankSpriteAtlas();
    DrawEverything(sheet);
    return sheet;
}

platform::SpriteAtlas BlankSpriteAtlas() {
    platform::SpriteAtlas sheet = SpriteAtlasLayout();
    // Zero bytes make all pixels transparent, which the bleeding step relies on: it treats alpha 0
    // in the gutter as free to fill.
    sheet.pixels.rgba.assign(static_cast<std::size_t>(sheet.pixels.width) * sheet.pixels.height * 4, 0);
    return sheet;
}

}  // namespace content
