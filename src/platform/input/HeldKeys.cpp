/*
 * Keeps a list of holders for each key and queues a keyboard event only when that list gains its
 * first holder or loses its last. If the keyboard and a controller both hold a key, one down is
 * queued, and the up waits until both have let go.
 */
#include "platform/input/HeldKeys.h"

#include <algorithm>

namespace platform {

void HeldKeys::FromKeyboard(Key key, bool down) {
    const KeyHolder holder{KeyHolder::kKeyboard, static_cast<int>(key)};
    if (down) {
        Hold(key, holder);
    } else {
        LetGo(key, holder);
    }
}

void HeldKeys::Hold(Key key, KeyHolder holder) {
    std::vector<KeyHolder>& holders = holders_[Index(key)];
    // A repeated down from the same holder is dropped, so a single release is enough.
    if (std::find(holders.begin(), holders.end(), holder) != holders.end()) return;
    holders.push_back(holder);
    if (holders.size() == 1) keyboard_.QueueDown(key);
}

void HeldKeys::LetGo(Key key, KeyHolder holder) {
    std::vector<KeyHolder>& holders = holders_[Index(key)];
    const auto at = std::find(holders.begin(), holders.end(), holder);
    if (at == holders.end()) return;
    holders.erase(at);
    if (holders.empty()) keyboard_.QueueUp(key);
}

void HeldKeys::LetGoAllOf(int device) {
    for (std::size_t index = 0; index < holders_.size(); ++index) {
        std::vector<KeyHolder>& holders = holders_[index];
        const std::size_t before = holders.size();
        std::erase_if(holders, [device](const KeyHolder& holder) { return holder.device == device; });
        // Keys that had no holder before are skipped, otherwise they would get an up without a
        // down.
        if (before > 0 && holders.empty()) keyboard_.QueueUp(static_cast<Key>(index));
    }
}

void HeldKeys::LetGoAll() {
    for (std::size_t index = 0; index < holders_.size(); ++index) {
        if (holders_[index].empty()) continue;
        holders_[index].clear();
        keyboard_.QueueUp(static_cast<Key>(index));
    }
}

}  // namespace platform
