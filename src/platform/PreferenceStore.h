#pragma once
// The key-value preference store: integer, float and text values under text keys.
// A missing key (or a key holding another type) reads as 0, 0.0 or the empty text.
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

using PreferenceValue = std::variant<int, float, std::string>;

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key) const = 0;
    virtual float GetFloat(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // Every key with its value, ordered by key.
    virtual std::vector<std::pair<std::string, PreferenceValue>> Entries() const = 0;
    // Makes the values so far survive a restart; the engine calls it after every frame and notice.
    virtual void Flush() {}
};

// The values kept in memory; the base of the stores that also keep them on disk.
class MemoryPreferenceStore : public PreferenceStore {
public:
    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key) const override;
    float GetFloat(std::string_view key) const override;
    std::string GetString(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    std::vector<std::pair<std::string, PreferenceValue>> Entries() const override;

protected:
    // Called after every change of a value (not when a value is set to what it already holds);
    // stores that write to disk override it.
    virtual void Changed(const std::string& /*key*/) {}
    std::map<std::string, PreferenceValue, std::less<>> values_;

private:
    void Set(std::string_view key, PreferenceValue value);
};

}  // namespace platform
