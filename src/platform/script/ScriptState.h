#pragma once
// What `print state` prints: the game's shared values, every kind of component's fields and what
// a player sees of the scene, the preference store, the audio sources and the debug log.
#include "platform/store/PreferenceStore.h"
#include "platform/Json.h"

namespace platform {

class Engine;
class ScriptHost;

json::Value ScriptStateJson(Engine& engine, ScriptHost& host);

// A stored preference as JSON: a number, or a text.
json::Value PreferenceJson(const PreferenceValue& value);

}  // namespace platform
