/*
 * Builds the one JSON object that describes the game at a given moment. ScriptStateJson passes a
 * StateCollector first to the host's shared values and then to the first component of each type;
 * the collector sorts what it is shown into scalars and one map per kind of thing. The rest comes
 * straight from the engine: audio, preferences, log, opened addresses, notice, and the records of
 * the share bridge and the ads where those exist. PreferenceJson stands apart so that a single
 * preference can print in the same form.
 */
#include "platform/script/ScriptState.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "platform/Engine.h"
#include "platform/ui/HouseAds.h"
#include "platform/scene/Reflection.h"
#include "platform/services/ShareSheetBridge.h"
#include "platform/ui/UiControls.h"
#include "platform/ui/VirtualJoystick.h"
#include "platform/script/ScriptDriver.h"

namespace platform {

namespace {

// Adds to a JSON object a key it does not hold yet, at its end, without looking for it first (an
// object's lookup walks all its keys).
void AppendNew(json::Value& object, std::string key, json::Value value) {
    // The caller must be sure the key is new, since a repeated one would be stored twice. `object`
    // must already be a JSON object: get_ref does not turn a null into one.
    object.get_ref<json::Value::object_t&>().emplace_back(std::move(key), std::move(value));
}

// A map's entries, in its order, as a JSON object.
template <class Map>
json::Value ObjectOf(Map& entries) {
    // A map's keys are unique, which is what AppendNew needs. The values are moved out, so
    // `entries` can be turned into JSON only once.
    json::Value object = json::Value::object();
    for (auto& [key, value] : entries) AppendNew(object, key, json::Value(std::move(value)));
    return object;
}

// "#rrggbb", and "#rrggbbaa" when the colour is not opaque.
json::Value ColorJson(Color color) {
    std::string hex = color.ToHex();
    if (color.a != 255) {
        // Two hex digits and the terminating zero. The padding in %02x matters: an alpha of 5 must
        // give 05, and 128 gives 80.
        char alpha[3];
        std::snprintf(alpha, sizeof alpha, "%02x", static_cast<unsigned>(color.a));
        hex += alpha;
    }
    return hex;
}

const char* JoystickKindName(JoystickKind kind) {
    switch (kind) {
        case JoystickKind::Fixed: return "fixed";
        case JoystickKind::Floating: return "floating";
        case JoystickKind::Dynamic: return "dynamic";
    }
    return "fixed";
}

// Gathers everything `print state` shows of the shared values and the components.
class StateCollector : public ReflectionVisitor {
public:
    explicit StateCollector(const SpriteAtlas* atlas) : atlas_(atlas) {}

    void Field(std::string_view name, bool& value) override { Add(name, value); }
    void Field(std::string_view name, int& value) override { Add(name, value); }
    void Field(std::string_view name, float& value) override { Add(name, json::Number(value)); }
    void Field(std::string_view name, std::string& value) override { Add(name, value); }
    // The name is entered in shownSeen_ only when the object is shown, because && stops before the
    // insert otherwise. So of two objects reported under one name, a hidden first one does not
    // keep a shown second one out, and two shown ones are listed once. The list keeps the order of
    // the visit.
    void Object(std::string_view name, SceneObject* object) override {
        if (object != nullptr && object->IsShown() && shownSeen_.insert(std::string(name)).second) {
            shown.emplace_back(name);
        }
    }
    void Label(std::string_view name, const TextLabel* label) override {
        if (label == nullptr) return;
        // emplace keeps the first entry of a name, here and in the other maps. These names carry
        // no prefix, so when two components report a label under one name, the first visited is
        // the one printed.
        texts.emplace(std::string(name), label->Text());
        labelColors.emplace(std::string(name), ColorJson(label->GetColor()));
    }
    void Image(std::string_view name, const platform::Image* image) override {
        if (image == nullptr) return;
        json::Value entry = SpriteJson(image->Sprite(), image->GetColor());
        entry["enabled"] = image->IsEnabled();
        images.emplace(std::string(name), std::move(entry));
    }
    void Toggle(std::string_view name, const platform::Toggle* toggle) override {
        if (toggle != nullptr) toggles.emplace(std::string(name), toggle->IsOn());
    }
    void SpriteViews(std::string_view name, const std::vector<SpriteView*>& views) override {
        json::Value picture = json::Value::array();
        for (const SpriteView* view : views) {
            // A null view still takes its place in the array, so an index here matches the index
            // in `views`.
            picture.push_back(view != nullptr ? SpriteJson(view->Sprite(), view->GetColor()) : json::Value(nullptr));
        }
        spriteViews.emplace(std::string(name), std::move(picture));
    }
    void Position(std::string_view name, const SceneObject* object) override {
        if (object == nullptr) return;
        const Vec3 position = object->Position();
        positions.emplace(std::string(name),
                          json::Value{{"x", json::Number(position.x)}, {"y", json::Number(position.y)}});
    }
    void Joystick(std::string_view name, const VirtualJoystick* joystick) override {
        // Unlike a null label or image, a null joystick is recorded, so the output shows that the
        // name exists without one.
        json::Value entry = nullptr;
        if (joystick != nullptr) {
            entry = json::Value{{"object", joystick->GetObject().Name()}, {"kind", JoystickKindName(joystick->kind)}};
        }
        joysticks.emplace(std::string(name), std::move(entry));
    }

    std::string prefix;  // of the fields: "Type." for a component's, none for the shared values
    json::Value scalars = json::Value::object();
    json::Value shown = json::Value::array();
    std::map<std::string, std::string> texts;
    std::map<std::string, json::Value> labelColors;
    std::map<std::string, json::Value> images;
    std::map<std::string, bool> toggles;
    std::map<std::string, json::Value> spriteViews;
    std::map<std::string, json::Value> positions;
    std::map<std::string, json::Value> joysticks;

private:
    // With prefix "Board." and name "speed" the key is "Board.speed". Assignment replaces, so the
    // last value under a repeated key stands.
    void Add(std::string_view name, json::Value value) { scalars[prefix + std::string(name)] = std::move(value); }

    // A sprite by its name in the atlas (an id the atlas does not know by its number, none as null).
    json::Value SpriteJson(SpriteId sprite, Color color) const {
        json::Value entry;
        const std::string_view spriteName = atlas_ != nullptr ? atlas_->NameOf(sprite) : std::string_view();
        // kNoSprite is tested first, so it gives null whatever the atlas says. A missing atlas
        // leaves spriteName empty and ends in the number.
        entry["sprite"] = sprite == kNoSprite       ? json::Value(nullptr)
                          : spriteName.empty() ? json::Value(sprite)
                                               : json::Value(std::string(spriteName));
        entry["color"] = ColorJson(color);
        return entry;
    }

    const SpriteAtlas* atlas_;
    std::set<std::string> shownSeen_;
};

json::Value AudioSourceJson(const AudioSource& source) {
    json::Value entry;
    entry["clip"] = source.Clip() != nullptr ? json::Value(source.Clip()->name) : json::Value(nullptr);
    entry["playing"] = source.IsPlaying();
    entry["volume"] = json::Number(source.Volume());
    return entry;
}

// A value that passed the bridge: a text as it is, an object as {"object": "its.Class#N"}, none as null.
json::Value BridgeValueJson(const BridgeValue& value) {
    if (const std::string* text = value.Text()) return *text;
    if (const BridgeRef object = value.Object()) return json::Value{{"object", object->Describe()}};
    return nullptr;
}

json::Value BridgeJson(const ShareSheetBridge& bridge) {
    json::Value calls = json::Value::array();
    for (const BridgeCall& call : bridge.Calls()) {
        json::Value args = json::Value::array();
        for (const BridgeValue& arg : call.args) args.push_back(BridgeValueJson(arg));
        calls.push_back(json::Value{{"op", call.op},
                                    {"on", BridgeValueJson(call.on)},
                                    {"name", call.name},
                                    {"args", std::move(args)},
                                    {"result", BridgeValueJson(call.result)}});
    }
    json::Value shared = json::Value::array();
    for (const ShareRequest& request : bridge.Shared()) {
        shared.push_back(json::Value{{"text", request.text}, {"title", request.title}, {"type", request.type}});
    }
    return json::Value{{"calls", std::move(calls)}, {"shared", std::move(shared)}};
}

json::Value AdsJson(const HouseAds& ads, const SpriteAtlas* atlas) {
    json::Value calls = json::Value::array();
    for (const AdCall& call : ads.Calls()) {
        calls.push_back(json::Value{{"op", call.op},
                                    {"args", call.args},
                                    {"result", call.result.empty() ? json::Value(nullptr) : json::Value(call.result)}});
    }
    json::Value banners = json::Value::array();
    for (const HouseAds::Banner& banner : ads.Banners()) {
        // The name is looked up for each banner but used only for a loaded one; an unloaded banner
        // shows null for both creative and link. With no atlas a loaded banner's creative is an
        // empty text.
        const std::string_view image = atlas != nullptr ? atlas->NameOf(banner.creative.image) : std::string_view();
        banners.push_back(json::Value{
            {"id", banner.id},
            {"adUnitId", banner.adUnitId},
            {"x", json::Number(banner.place.x)},
            {"y", json::Number(banner.place.y)},
            {"w", json::Number(banner.place.w)},
            {"h", json::Number(banner.place.h)},
            {"creative", banner.loaded ? json::Value(std::string(image)) : json::Value(nullptr)},
            {"link", banner.loaded ? json::Value(banner.creative.link) : json::Value(nullptr)}});
    }
    return json::Value{{"calls", std::move(calls)}, {"banners", std::move(banners)}};
}

}  // namespace

json::Value PreferenceJson(const PreferenceValue& value) {
    // get_if gives null when the variant holds another type, so int and float are ruled out before
    // std::get takes the string. A further type in the variant would need its own test here, or
    // std::get would throw.
    if (const int* i = std::get_if<int>(&value)) return *i;
    if (const float* f = std::get_if<float>(&value)) return json::Number(*f);
    return std::get<std::string>(value);
}

json::Value ScriptStateJson(Engine& engine, ScriptHost& host) {
    StateCollector collector(engine.GetSpriteAtlas());
    // Must come before the loop below, while the prefix is still empty; afterwards it holds the
    // last component's type name and the shared values would lose their bare names.
    host.ReflectShared(collector);
    // Each type's first component shows its fields; every audio source shows under its object's name.
    const Scene& scene = engine.GetScene();
    for (Component* component : scene.FirstOfEachType()) {
        if (component->TypeName() == AudioSource::kTypeName) continue;
        collector.prefix = std::string(component->TypeName()) + ".";
        component->Reflect(collector);
    }
    json::Value audio = json::Value::object();
    for (const Component* component : scene.ComponentsOfType(AudioSource::kTypeName)) {
        audio[component->GetObject().Name()] = AudioSourceJson(static_cast<const AudioSource&>(*component));
    }

    // The scalars become the base object, so a shared value whose bare name equals a section key,
    // such as "shown", is replaced by that section.
    json::Value state = std::move(collector.scalars);
    state["shown"] = std::move(collector.shown);
    state["texts"] = ObjectOf(collector.texts);
    state["labelColors"] = ObjectOf(collector.labelColors);
    state["images"] = ObjectOf(collector.images);
    state["toggles"] = ObjectOf(collector.toggles);
    state["spriteViews"] = ObjectOf(collector.spriteViews);
    state["positions"] = ObjectOf(collector.positions);
    state["joysticks"] = ObjectOf(collector.joysticks);
    // The reference points into `state`, so it must be filled before the next key is added: an
    // object that appends keys may move its members.
    json::Value& prefs = state["prefs"] = json::Value::object();
    for (const auto& [key, value] : engine.Preferences().Entries()) AppendNew(prefs, key, PreferenceJson(value));
    state["audio"] = std::move(audio);
    state["log"] = engine.Log().Lines();
    state["openedUrls"] = engine.Os().OpenedUrls();
    // Only where the system vibrates: the last pattern the game asked for, [] before any.
    if (engine.Os().CanVibrate()) state["vibration"] = engine.Os().LastVibration();
    // A bridge or ads record that is absent leaves its key out entirely, while the notice below is
    // always present, as null when there is none.
    if (const ShareSheetBridge* bridge = engine.Bridge().AsShareSheetBridge()) state["bridge"] = BridgeJson(*bridge);
    if (const HouseAds* ads = engine.OwnHouseAds()) state["ads"] = AdsJson(*ads, engine.GetSpriteAtlas());
    const Notice* notice = engine.Notices().Current();
    state["notice"] = notice != nullptr ? json::Value{{"icon", notice->icon}, {"text", notice->text}} : json::Value(nullptr);
    return state;
}

}  // namespace platform
