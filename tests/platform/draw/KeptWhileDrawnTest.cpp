// What the backends' text caches keep: an entry drawn within the last kKeepFrames frames stays (a
// pointer to it stays good), one not drawn for longer is released once and dropped.
#include "platform/draw/KeptWhileDrawn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Cache = platform::KeptWhileDrawn<std::string, int>;
constexpr int kKeep = static_cast<int>(Cache::kKeepFrames);

TEST(KeptWhileDrawn, WhatIsDrawnStaysAndWhatIsNotIsReleasedOnce) {
    struct Case {
        const char* what;
        int drawnEvery;  // frames between draws of "drawn"; 0: never again after the first
        int frames;
        bool kept;
    };
    const Case cases[] = {
        {"drawn every frame", 1, 3 * kKeep, true},
        {"drawn just often enough", kKeep, 3 * kKeep, true},
        {"not drawn for its frames", 0, kKeep, true},
        {"not drawn for longer", 0, kKeep + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cache cache;
        cache.Keep("drawn", 7);
        const int* kept = cache.Find("drawn");
        std::vector<int> released;
        for (int frame = 1; frame <= c.frames; ++frame) {
            cache.EndFrame([&](int& value) { released.push_back(value); });
            if (c.drawnEvery > 0 && frame % c.drawnEvery == 0) {
                ASSERT_EQ(cache.Find("drawn"), kept);
            }
        }
        EXPECT_EQ(cache.Find("drawn") != nullptr, c.kept);
        EXPECT_EQ(released, c.kept ? std::vector<int>{} : std::vector<int>{7});
        EXPECT_EQ(cache.Size(), c.kept ? 1u : 0u);
    }
}

TEST(KeptWhileDrawn, EachEntryAgesOnItsOwn) {
    Cache cache;
    cache.Keep("old", 1);
    for (int frame = 0; frame < kKeep / 2; ++frame) cache.EndFrame([](int&) {});
    cache.Keep("new", 2);
    std::vector<int> released;
    for (int frame = 0; frame <= kKeep / 2 + kKeep; ++frame) {
        cache.EndFrame([&](int& value) { released.push_back(value); });
        if (frame == kKeep / 2 + 1) {
            EXPECT_EQ(released, std::vector<int>{1}) << "the old one first";
        }
    }
    EXPECT_EQ(released, (std::vector<int>{1, 2}));
    int left = 0;
    cache.ForEach([&](int&) { ++left; });
    EXPECT_EQ(left, 0);
}

}  // namespace
