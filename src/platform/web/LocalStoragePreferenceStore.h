#pragma once
// The browser's preference store: an ItemPreferenceStore (all keys in ONE item, the program's storage
// item, written whole once per frame that changed something; its damage rules) over
// window.localStorage. A storage that is switched off, throws or is full leaves the values in
// memory, said once.
#include <memory>
#include <optional>
#include <string>

#include "platform/store/ItemPreferenceStore.h"

namespace platform::web {

class LocalStorage : public ItemStorage {
public:
    // Whether the storage can be used is found by reading the item `name`.
    explicit LocalStorage(const std::string& name);
    bool Available() const override { return available_; }
    std::optional<std::string> Get(const std::string& name) const override;
    bool Set(const std::string& name, const std::string& text) override;

private:
    bool available_ = false;
};

class LocalStoragePreferenceStore {
public:
    // The program's item (ProgramNames::storageItem); warnings go to standard error (the browser's
    // console).
    LocalStoragePreferenceStore();
    ItemPreferenceStore& Store() { return store_; }

private:
    LocalStorage storage_;
    ItemPreferenceStore store_;
};

}  // namespace platform::web
