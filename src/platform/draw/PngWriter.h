#pragma once
// A small self-contained PNG writer for screenshots: 8-bit RGBA, no filtering, and zlib "stored"
// (uncompressed) blocks, so no compression library is needed. The files are large but exact.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// `rgba` holds `height` rows of `width` * 4 bytes (R, G, B, A), the top row first.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::uint8_t* rgba);
// Writes the PNG to `path`; false with a message when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba, std::string& error);

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t Adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler = 1);

}  // namespace platform
