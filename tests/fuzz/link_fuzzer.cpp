// Fuzzes the reader of a game's link: any bytes, as a link's text, as the compressed data behind
// its version (the range coder's and the small LZ's streams), and as the binary form itself. Reading
// must go without a crash or a sanitizer report, never past what it was given; a link it takes gives
// a replay that, read with the game's rules and made into a link again, reads back as the very same
// text (so the writer and the reader agree on everything the reader lets through).
//
//   build/fuzz/link_fuzzer -max_total_time=600 tests/fuzz/corpus/link
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ReplayPosition.h"
#include "platform/script/Replay.h"
#include "platform/script/ReplayLink.h"
#include "platform/script/TextChannels.h"

namespace {

void Check(const std::string& link) {
    std::string text;
    std::uint64_t watchFrom = 0;
    std::string error;
    if (!platform::DecodeReplayLink(link, text, watchFrom, error)) return;
    platform::Replay replay;
    platform::TextSource source(text);
    if (!platform::ReadReplay(source, replay, error, GameReplayRules())) return;
    std::string payload;
    if (!platform::EncodeReplayLink(text, watchFrom, payload, error)) {
        std::fprintf(stderr, "a link's replay could not be made a link again: %s\n", error.c_str());
        std::abort();
    }
    std::string again;
    std::uint64_t watchedAgain = 0;
    if (!platform::DecodeReplayLink(payload, again, watchedAgain, error) || again != text || watchedAgain != watchFrom) {
        std::fprintf(stderr, "a link made again reads as another game:\n%s\n---\n%s\n", text.c_str(), again.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);
    const std::string version("SF\x01", 3);
    Check(platform::Base64UrlEncode(version + bytes));
    Check(platform::Base64UrlEncode(version + std::string(1, '\0') + platform::RangeCode(bytes)));
    Check(platform::Base64UrlEncode(version + std::string(1, '\1') + platform::RangeCode(bytes)));
    return 0;
}
