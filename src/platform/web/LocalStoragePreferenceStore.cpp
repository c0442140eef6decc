#include "platform/web/LocalStoragePreferenceStore.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/services/ProgramNames.h"

namespace platform::web {

namespace {
// Reaching localStorage itself throws where the browser forbids it (storage switched off); a full
// storage is still read, and refuses only writes.
EM_JS(int, sf_storage_available, (const char* name), {
    try {
        window.localStorage.getItem(UTF8ToString(name));
        return 1;
    } catch (e) {
        return 0;
    }
});

// The item's text (freed by the caller; `length` bytes, which may hold a NUL of a hand-edited
// item), or null when there is none.
EM_JS(char*, sf_storage_get, (const char* name, int* length), {
    var text = null;
    try { text = window.localStorage.getItem(UTF8ToString(name)); } catch (e) { text = null; }
    if (text === null) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var at = _malloc(size);
    stringToUTF8(text, at, size);
    HEAP32[length >> 2] = size - 1;
    return at;
});

EM_JS(int, sf_storage_set, (const char* name, const char* text, int length), {
    try {
        window.localStorage.setItem(UTF8ToString(name), new TextDecoder().decode(HEAPU8.subarray(text, text + length)));
        return 1;
    } catch (e) {
        return 0;
    }
});
}  // namespace

LocalStorage::LocalStorage(const std::string& name) : available_(sf_storage_available(name.c_str()) != 0) {}

std::optional<std::string> LocalStorage::Get(const std::string& name) const {
    int length = 0;
    char* text = sf_storage_get(name.c_str(), &length);
    if (text == nullptr) return std::nullopt;
    std::string got(text, static_cast<std::size_t>(length));
    std::free(text);
    return got;
}

bool LocalStorage::Set(const std::string& name, const std::string& text) {
    return sf_storage_set(name.c_str(), text.data(), static_cast<int>(text.size())) != 0;
}

LocalStoragePreferenceStore::LocalStoragePreferenceStore()
    : storage_(Program().storageItem), store_(storage_, Program().storageItem, WriteMessage) {}

}  // namespace platform::web
