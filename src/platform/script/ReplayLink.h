#pragma once
// A recorded game as a link: what a watcher needs to play the same game again (the seed, the system
// language, the board, whether the system could vibrate, the stored preferences at the start, the
// frames with their steps, the input, the positions, the last check and the end frame) in a compact binary form, compressed and written
// in URL-safe base64, carried in the page's fragment (`#watch=`), which no browser sends to a server:
//
//   https://stackfall.example/play/#watch=U0YB...
//
// The binary form: numbers as variable-length integers, each frame step as the tenth of a
// millisecond it is nearest to (kept as the change from the step before) and what its bits lie
// beside that (most live frames: one byte), a pointer's place as one of the last few places or its
// float bits, keys by their index. The other checks, and the field and the state at the end, are
// left out: the watcher compares nothing.
//
// A link comes from outside: reading one checks every byte, length, index and number, and the replay
// it gives is a text that ReadReplay reads with all its rules before anything runs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The fragment that carries a replay in the page's address.
inline constexpr std::string_view kWatchFragment = "#watch=";
// The longest link payload read (in characters): a long day of play, far more than a game.
inline constexpr std::size_t kReplayLinkMax = 8u << 20;

// The link payload of a replay's text (as the recorder writes it), to be watched from `watchFrom`
// (the frames before it run at once: the menu and the games before the one shared). False with
// `error` set when the text is no replay.
bool EncodeReplayLink(const std::string& replayText, std::uint64_t watchFrom, std::string& payload,
                      std::string& error);

// The replay's text a link holds, and the frame it is watched from. `link` is a whole address, its
// fragment, or the payload alone (spaces and line ends around it aside). False with `error` set
// ("the link ...") when it holds no replay; the text still has to be read (ReadReplay).
bool DecodeReplayLink(std::string_view link, std::string& replayText, std::uint64_t& watchFrom, std::string& error);

// Whether `text` (the start of a file) is meant as a link rather than a replay's lines.
bool LooksLikeReplayLink(std::string_view text);

// The compression and the URL-safe base64 the link is written in (each reverses the other; the
// readers refuse what no writer makes, or more than `maxSize` bytes: false). The compression is
// our range coder (RangeCode: each bit by probabilities learnt in the context of the byte before),
// over the bytes themselves or over their small LZ77 (LzPack), whichever is shorter.
std::string CompressBytes(std::string_view bytes);
bool DecompressBytes(std::string_view packed, std::size_t maxSize, std::string& bytes);
std::string LzPack(std::string_view bytes);
bool LzUnpack(std::string_view packed, std::size_t maxSize, std::string& bytes);
std::string RangeCode(std::string_view bytes);
bool RangeDecode(std::string_view coded, std::size_t maxSize, std::string& bytes);
std::string Base64UrlEncode(std::string_view bytes);
bool Base64UrlDecode(std::string_view text, std::string& bytes);

}  // namespace platform
