#include "platform/script/ScriptState.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "platform/Engine.h"
#include "platform/Reflection.h"
#include "platform/UiControls.h"
#include "platform/VirtualJoystick.h"
#include "platform/script/ScriptDriver.h"

namespace platform {

namespace {

// "#rrggbb", and "#rrggbbaa" when the colour is not opaque.
json::Value ColorJson(Color color) {
    std::string hex = color.ToHex();
    if (color.a != 255) {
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
    void Object(std::string_view name, SceneObject* object) override {
        if (object != nullptr && object->IsShown() && shownSeen_.insert(std::string(name)).second) {
            shown.emplace_back(name);
        }
    }
    void Label(std::string_view name, const TextLabel* label) override {
        if (label == nullptr) return;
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
    void Add(std::string_view name, json::Value value) { scalars[prefix + std::string(name)] = std::move(value); }

    // A sprite by its name in the atlas (an id the atlas does not know by its number, none as null).
    json::Value SpriteJson(SpriteId sprite, Color color) const {
        json::Value entry;
        const std::string_view spriteName = atlas_ != nullptr ? atlas_->NameOf(sprite) : std::string_view();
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

}  // namespace

json::Value PreferenceJson(const PreferenceValue& value) {
    if (const int* i = std::get_if<int>(&value)) return *i;
    if (const float* f = std::get_if<float>(&value)) return json::Number(*f);
    return std::get<std::string>(value);
}

json::Value ScriptStateJson(Engine& engine, ScriptHost& host) {
    StateCollector collector(engine.GetSpriteAtlas());
    host.ReflectShared(collector);
    std::set<std::string> seenTypes;
    json::Value audio = json::Value::object();
    engine.GetScene().ForEachComponent([&](Component& component) {
        if (const auto* source = dynamic_cast<const AudioSource*>(&component)) {
            audio[source->GetObject().Name()] = AudioSourceJson(*source);
            return;
        }
        if (!seenTypes.insert(std::string(component.TypeName())).second) return;
        collector.prefix = std::string(component.TypeName()) + ".";
        component.Reflect(collector);
    });

    json::Value state = std::move(collector.scalars);
    state["shown"] = std::move(collector.shown);
    state["texts"] = collector.texts;
    state["labelColors"] = collector.labelColors;
    state["images"] = collector.images;
    state["toggles"] = collector.toggles;
    state["spriteViews"] = collector.spriteViews;
    state["positions"] = collector.positions;
    state["joysticks"] = collector.joysticks;
    json::Value& prefs = state["prefs"] = json::Value::object();
    for (const auto& [key, value] : engine.Preferences().Entries()) prefs[key] = PreferenceJson(value);
    state["audio"] = std::move(audio);
    state["log"] = engine.Log().Lines();
    return state;
}

}  // namespace platform
