// What a frame's draw list makes of each kind of component, and where a root's particles stand.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/draw/ParticleEffect.h"
#include "platform/ui/UiControls.h"
#include "platform/ui/VirtualJoystick.h"

namespace {

using platform::Color;
using platform::DrawItem;
using platform::DrawList;
using platform::Rect;
using platform::SceneObject;

// A component that draws nothing.
class Plain : public platform::Component {
public:
    std::string_view TypeName() const override { return "Plain"; }
};

// One drawn item as a test writes it: a sprite (its id) or a text (its words), where, in what colour.
struct Drawn {
    DrawItem::Kind kind;
    Rect dst;
    Color tint;
    // These two have defaults so that a sprite case can stop after its sprite id. The initialisers
    // go by position, so a text case has to write kNoSprite to reach its words.
    platform::SpriteId sprite = platform::kNoSprite;
    std::string text = {};
    // The floats are compared exactly, with no tolerance, so a new case needs places that come out
    // without rounding, as the whole numbers here do.
    bool operator==(const Drawn& o) const {
        return kind == o.kind && dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w && dst.h == o.dst.h &&
               tint == o.tint && sprite == o.sprite && text == o.text;
    }
};

// gtest prints a Drawn through this when a comparison fails. The int casts make each colour
// channel print as a number, even where its type is character-sized.
std::ostream& operator<<(std::ostream& out, const Drawn& item) {
    return out << (item.kind == DrawItem::Kind::Sprite ? "sprite " + std::to_string(item.sprite) : "text '" + item.text + "'")
               << " at " << item.dst.x << "," << item.dst.y << " " << item.dst.w << "x" << item.dst.h << " tint "
               << int(item.tint.r) << "," << int(item.tint.g) << "," << int(item.tint.b) << "," << int(item.tint.a);
}

// Keeps the order of the list, which the tests compare too. The words are copied out of the label,
// and an item without a label gets an empty text.
std::vector<Drawn> Items(const DrawList& list) {
    std::vector<Drawn> items;
    for (const DrawItem& item : list) {
        items.push_back(Drawn{item.kind, item.dst, item.tint, item.sprite,
                              item.label != nullptr ? item.label->Text() : std::string()});
    }
    return items;
}

// Each call builds a fresh list from the engine's present state, so call it after Start and after
// whatever the test sets going.
std::vector<Drawn> Drawing(platform::Engine& engine) {
    DrawList list;
    platform::BuildDrawList(engine, list);
    return Items(list);
}

// Every case puts its component on a canvas object 40 x 20 centred at (100, 200).
constexpr Rect kPlace{80.0f, 190.0f, 40.0f, 20.0f};
constexpr auto kSprite = DrawItem::Kind::Sprite;
constexpr auto kText = DrawItem::Kind::Text;

// An empty `drawn` means that the component must add no item at all.
struct KindCase {
    const char* what;
    std::function<void(SceneObject&)> make;
    std::vector<Drawn> drawn;
};

TEST(FrameDrawing, EachKindOfComponentDrawsWhatItShows) {
    const std::vector<KindCase> cases = {
        {"a component that draws nothing", [](SceneObject& o) { o.AddComponent<Plain>(); }, {}},
        {"a sprite view",
         [](SceneObject& o) {
             auto& view = o.AddComponent<platform::SpriteView>();
             view.SetSprite(4);
             view.SetColor(Color::Rgb(0x102030));
         },
         {{kSprite, kPlace, Color::Rgb(0x102030), 4}}},
        {"an image",
         [](SceneObject& o) {
             auto& image = o.AddComponent<platform::Image>();
             image.SetSprite(5);
             image.SetColor(Color::Rgb(0xFF8040));
         },
         {{kSprite, kPlace, Color::Rgb(0xFF8040), 5}}},
        {"a disabled image",
         [](SceneObject& o) {
             auto& image = o.AddComponent<platform::Image>();
             image.SetSprite(5);
             // The sprite is set all the same, so only the disabling can account for the empty
             // result.
             image.SetEnabled(false);
         },
         {}},
        {"the image of a button held down: its colour times the pressed tint",
         [](SceneObject& o) {
             auto& image = o.AddComponent<platform::Image>();
             image.SetSprite(5);
             image.SetColor(Color::Rgb(0xFF8040));
             // The press is at the object's centre. The expected colour is each channel times
             // 200/255: 255 gives 200 (C8), 128 gives 100 (64) and 64 gives 50 (32).
             o.AddComponent<platform::Button>().PointerDown(0, 100.0f, 200.0f);
         },
         {{kSprite, kPlace, Color::Rgb(0xC86432), 5}}},
        {"a text label",
         [](SceneObject& o) {
             auto& label = o.AddComponent<platform::TextLabel>();
             label.SetText("Score");
             label.SetColor(Color::Rgb(0xF2F5FF));
         },
         {{kText, kPlace, Color::Rgb(0xF2F5FF), platform::kNoSprite, "Score"}}},
        {"a text label with no words", [](SceneObject& o) { o.AddComponent<platform::TextLabel>(); }, {}},
        {"a fixed joystick: its base, then its handle",
         [](SceneObject& o) {
             auto& joystick = o.AddComponent<platform::VirtualJoystick>();
             joystick.baseSprite = 7;
             joystick.handleSprite = 8;
             // The joystick's size comes from this radius and not from the 40 x 20 object: the
             // base is 20 wide around (100, 200), so it starts at (90, 190), and the handle is
             // half as wide and starts at (95, 195).
             joystick.baseRadius = 10.0f;
         },
         {{kSprite, Rect{90.0f, 190.0f, 20.0f, 20.0f}, Color::White(), 7},
          {kSprite, Rect{95.0f, 195.0f, 10.0f, 10.0f}, Color::White(), 8}}},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case, so that no object of an earlier case gets into the list.
        platform::Engine engine{platform::EngineServices{}, 1};
        SceneObject& object = engine.GetScene().CreateCanvasObject("Drawn");
        // Place and size are set before `make` runs, because the button case already presses at a
        // point of the object.
        object.SetPosition({100.0f, 200.0f, 0.0f});
        object.SetSize({40.0f, 20.0f});
        c.make(object);
        engine.Start();
        EXPECT_EQ(Drawing(engine), c.drawn);
    }
}

// Burst is created before After, yet its particles are expected behind sprite 2 in the list: they
// wait for the whole tree of First, but still come before Next.
TEST(FrameDrawing, ARootsParticlesDrawAboveItsWholeTreeAndUnderTheNextRoot) {
    platform::Engine engine{platform::EngineServices{}, 1};
    engine.GetCamera() = platform::Camera{{0.0f, 0.0f}, 10.0f, {500.0f, 900.0f}};
    platform::Scene& scene = engine.GetScene();
    SceneObject& first = scene.CreateObject("First");
    SceneObject& burst = scene.CreateObject("Burst", &first);
    SceneObject& after = scene.CreateObject("After", &first);
    SceneObject& next = scene.CreateObject("Next");
    first.AddComponent<platform::SpriteView>().SetSprite(1);
    auto& effect = burst.AddComponent<platform::ParticleEffect>();
    // Three particles account for the three 9s in the expected order.
    effect.settings.count = 3;
    effect.settings.sprite = 9;
    after.AddComponent<platform::SpriteView>().SetSprite(2);
    next.AddComponent<platform::SpriteView>().SetSprite(3);
    engine.Start();
    // The effect is played only once the engine has started, and the list is built with no frame
    // in between.
    effect.Play();

    std::vector<platform::SpriteId> sprites;
    // Only the sprite ids are kept, so this test checks the order and the number of items, not
    // their places or tints.
    for (const Drawn& item : Drawing(engine)) sprites.push_back(item.sprite);
    EXPECT_EQ(sprites, (std::vector<platform::SpriteId>{1, 2, 9, 9, 9, 3}));
}

}  // namespace
