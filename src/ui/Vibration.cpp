/*
 * Builds on/off patterns in milliseconds and hands them to the system through Play, which drops an
 * empty pattern or one asked for while IsOn is false.
 */
#include "ui/Vibration.h"

#include <algorithm>
#include <utility>

#include "flow/PreferenceKeys.h"
#include "platform/Engine.h"

namespace vibration {

namespace {

constexpr int kMostRows = 4;
constexpr int kPulseBase = 30;     // ms: a pulse is this plus kPulsePerRow for each row cleared
constexpr int kPulsePerRow = 10;
constexpr int kPulseGap = 40;      // ms between pulses

}  // namespace

std::vector<int> ForRowsCleared(int rows) {
    if (rows <= 0) return {};
    rows = std::min(rows, kMostRows);
    std::vector<int> pattern;
    for (int pulse = 0; pulse < rows; ++pulse) {
        if (pulse > 0) pattern.push_back(kPulseGap);
        // Uses the total rows, not the pulse number, so pulses in one pattern are equal: 3 rows
        // give 60, 40, 60, 40, 60.
        pattern.push_back(kPulseBase + kPulsePerRow * rows);
    }
    return pattern;
}

std::vector<int> ForGameOver() { return {120, 80, 120, 80, 320}; }

bool IsOn(platform::Engine& engine) {
    // Only a stored 1 counts as on.
    return engine.Os().CanVibrate() && engine.Preferences().GetInt(pref::kIsVibration) == 1;
}

void Play(platform::Engine& engine, std::vector<int> pattern) {
    if (!pattern.empty() && IsOn(engine)) engine.Os().Vibrate(std::move(pattern));
}

}  // namespace vibration
