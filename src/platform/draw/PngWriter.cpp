/*
 * Encodes RGBA pixels as a PNG without compressing them, and writes it to disk. Scanlines puts a
 * filter byte before each row, StoredZlib wraps the result in stored deflate blocks, and PutChunk
 * frames each part with its length and CRC; EncodePng joins the chunks in the order the format
 * requires, and WritePng saves the finished bytes. The pixel pointer must cover width * height * 4
 * bytes, rows tightly packed.
 */
#include "platform/draw/PngWriter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/services/TextExcerpt.h"

namespace platform {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kMaxStoredBlock = 65535;  // a stored deflate block holds at most this many bytes

void PutBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length counts the data alone, while the CRC covers type and data but not the length, hence
// typeAt. The array has a fifth element for the literal's terminating zero, which is not written.
void PutChunk(Bytes& out, const char (&type)[5], const Bytes& data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, Crc32(out.data() + typeAt, out.size() - typeAt));
}

Bytes HeaderChunk(int width, int height) {
    Bytes header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    const std::array<std::uint8_t, 5> rest = {8, 6, 0, 0, 0};  // bit depth, RGBA, deflate, no filter kinds, no interlace
    header.insert(header.end(), rest.begin(), rest.end());
    return header;
}

// Every row behind filter byte 0 ("none").
Bytes Scanlines(int width, int height, const std::uint8_t* rgba) {
    // A 2 x 2 image gives two rows of 1 + 8 bytes, 18 in all.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    Bytes raw;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const std::uint8_t* row = rgba + rowBytes * static_cast<std::size_t>(y);
        raw.insert(raw.end(), row, row + rowBytes);
    }
    return raw;
}

Bytes StoredZlib(const Bytes& raw) {
    Bytes z;
    // Each block costs 5 bytes of header; the 16 covers the last block's header, the 2 zlib bytes
    // and the 4 of the checksum.
    z.reserve(raw.size() + raw.size() / kMaxStoredBlock * 5 + 16);
    z.push_back(0x78);  // deflate, 32 KiB window
    z.push_back(0x01);  // no preset dictionary, fastest; (0x78 << 8 | 0x01) is a multiple of 31
    std::size_t at = 0;
    // The body runs at least once, so that empty input still gets the final block a deflate stream
    // must have. 100000 bytes become a block of 65535 and a last one of 34465.
    do {
        const std::size_t length = std::min(kMaxStoredBlock, raw.size() - at);
        const bool last = at + length == raw.size();
        z.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00 (stored)
        const auto len16 = static_cast<std::uint16_t>(length);
        // The block repeats its length as a one's complement, low byte first: a length of 18 is
        // written 12 00 ED FF in hex. The checksum after the blocks is big-endian instead, and is
        // taken over the raw bytes without the block headers.
        const auto nlen16 = static_cast<std::uint16_t>(~len16);
        z.push_back(static_cast<std::uint8_t>(len16 & 0xFF));
        z.push_back(static_cast<std::uint8_t>(len16 >> 8));
        z.push_back(static_cast<std::uint8_t>(nlen16 & 0xFF));
        z.push_back(static_cast<std::uint8_t>(nlen16 >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    PutBigEndian(z, Adler32(raw.data(), raw.size()));
    return z;
}

}  // namespace

// Works a byte at a time through a table built on the first call. The value is inverted on entry
// and again on return, so passing an earlier result as `crc` continues it over the next piece of
// data.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

// Keeps the byte sum in the low half and the sum of those sums in the high half, so an earlier
// result can be passed in to go on from. Starting from 1, the single byte 97 makes both sums 98,
// giving 0x00620062. The remainder is taken once per run instead of after every byte.
std::uint32_t Adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler) {
    constexpr std::uint32_t kModulus = 65521;
    constexpr std::size_t kRun = 5552;  // the longest run whose sums cannot overflow 32 bits
    std::uint32_t a = adler & 0xFFFF;
    std::uint32_t b = adler >> 16;
    while (size > 0) {
        const std::size_t run = std::min(size, kRun);
        for (std::size_t i = 0; i < run; ++i) {
            a += data[i];
            b += a;
        }
        a %= kModulus;
        b %= kModulus;
        data += run;
        size -= run;
    }
    return (b << 16) | a;
}

std::vector<std::uint8_t> EncodePng(int width, int height, const std::uint8_t* rgba) {
    static constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes png(kSignature.begin(), kSignature.end());
    PutChunk(png, "IHDR", HeaderChunk(width, height));
    PutChunk(png, "IDAT", StoredZlib(Scanlines(width, height, rgba)));
    PutChunk(png, "IEND", {});
    return png;
}

bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba, std::string& error) {
    const Bytes png = EncodePng(width, height, rgba);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write " + QuotedPath(path) + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Buffered bytes may reach the disk only at the close, so its result counts as much as the
    // write's. The close has its own statement so that the file is also closed after a short
    // write.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = "cannot write " + QuotedPath(path);
        return false;
    }
    return true;
}

}  // namespace platform
