#pragma once
// What a backend makes once to draw (a text's texture, a font at a size) and keeps while it is
// drawn: an entry not drawn for kKeepFrames drawn frames is released at the end of a frame, so a
// text shown again soon is not made again, and a window resized through many sizes, or a score
// counting up, does not keep every text it ever drew (the desktop's and the browser's text caches).
#include <cstdint>
#include <map>
#include <utility>

namespace platform {

template <typename Key, typename Value>
class KeptWhileDrawn {
public:
    static constexpr std::uint64_t kKeepFrames = 600;

    // The entry of `key`, marked as drawn in this frame; nullptr when none is kept. Valid until the
    // next EndFrame.
    Value* Find(const Key& key) {
        const auto it = entries_.find(key);
        if (it == entries_.end()) return nullptr;
        it->second.lastDrawn = frame_;
        return &it->second.value;
    }
    // Keeps `value` for `key` (which has none), drawn in this frame.
    Value& Keep(Key key, Value value) {
        return entries_.emplace(std::move(key), Entry{std::move(value), frame_}).first->second.value;
    }
    // The end of a drawn frame: each entry not drawn for kKeepFrames frames goes to `release`, then
    // is dropped.
    template <typename Release>
    void EndFrame(Release&& release) {
        ++frame_;
        if (frame_ < kKeepFrames) return;
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second.lastDrawn + kKeepFrames < frame_) {
                release(it->second.value);
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Every entry kept (to release them all at the end).
    template <typename Visit>
    void ForEach(Visit&& visit) {
        for (auto& [key, entry] : entries_) visit(entry.value);
    }
    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        Value value;
        std::uint64_t lastDrawn = 0;
    };
    std::map<Key, Entry> entries_;
    std::uint64_t frame_ = 0;
};

}  // namespace platform
