/*
 * Works out how long an audio file plays without decoding its sound. AudioClipSeconds picks the
 * format from the first 12 bytes and passes the open stream to WaveSeconds or OggSeconds. Both
 * fetch small pieces with ReadRange and check their size before LittleEndian takes numbers out of
 * them. A WAVE length is data bytes over bytes per second; an Ogg length is the last sample
 * position over the sample rate.
 */
#include "framework/managers/ClipLength.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

namespace {

using Bytes = std::vector<unsigned char>;

// The last Ogg page of a long file lies within its final 64 KiB (a page is at most 65307 bytes).
constexpr size_t kOggTail = 65536 + 512;
constexpr size_t kHead = 4096;
// All bits set marks an Ogg page on which no packet ends, so it carries no position.
constexpr uint64_t kNoGranule = ~uint64_t{0};
// Opus granule positions count at 48 kHz whatever the rate of the recorded input.
constexpr double kOpusRate = 48000.0;

// The caller must have checked that at + width lies within bytes. The lowest byte comes first: 44
// AC 00 00 (hex) gives 44100.
uint64_t LittleEndian(const Bytes& bytes, size_t at, size_t width) {
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i) value |= uint64_t{bytes[at + i]} << (8 * i);
    return value;
}

bool HasText(const Bytes& bytes, size_t at, std::string_view text) {
    if (at + text.size() > bytes.size()) return false;
    return std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
}

// May return fewer bytes than asked for when the file ends early, so callers test the size. The
// clear comes first because an earlier short read leaves the stream failed, and the next seek and
// read would then do nothing.
Bytes ReadRange(std::ifstream& in, uint64_t offset, size_t count) {
    Bytes bytes(count);
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

// Walks the chunks for "fmt " and "data"; the data chunk's length over the byte rate.
std::optional<double> WaveSeconds(std::ifstream& in, uint64_t fileSize) {
    // The chunks start after "RIFF", a 4-byte size and "WAVE".
    uint64_t at = 12;
    uint64_t byteRate = 0;
    while (at + 8 <= fileSize) {
        const Bytes header = ReadRange(in, at, 8);
        if (header.size() < 8) return std::nullopt;
        const uint64_t size = LittleEndian(header, 4, 4);
        if (HasText(header, 0, "fmt ")) {
            // The byte rate sits at offset 8 of the format block. At 176400 bytes per second
            // (44100 Hz, stereo, 16 bit), 352800 data bytes play for 2 seconds.
            const Bytes format = ReadRange(in, at + 8, 16);
            if (format.size() < 16) return std::nullopt;
            byteRate = LittleEndian(format, 8, 4);
        } else if (HasText(header, 0, "data")) {
            // The format chunk has to come before the data; otherwise there is no rate to divide
            // by.
            if (byteRate == 0) return std::nullopt;
            // A stream cut short (or written with an unknown size) plays what is there.
            const uint64_t available = fileSize - (at + 8);
            return static_cast<double>(std::min(size, available)) / static_cast<double>(byteRate);
        }
        // A chunk of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);  // chunks are padded to even lengths
    }
    return std::nullopt;
}

struct OggStream {
    uint32_t serial = 0;
    double rate = 0;
    uint64_t preSkip = 0;
};

// The first page's first packet names the codec and its sample rate.
std::optional<OggStream> OggIdentification(const Bytes& head) {
    if (head.size() < 27 || !HasText(head, 0, "OggS")) return std::nullopt;
    const size_t segments = head[26];
    // A page header is 27 bytes plus one byte per segment, the count being byte 26. With one
    // segment the packet starts at 28.
    const size_t packet = 27 + segments;
    OggStream stream;
    stream.serial = static_cast<uint32_t>(LittleEndian(head, 14, 4));
    // The size test keeps the 4-byte rate at packet + 12 inside the bytes read.
    if (HasText(head, packet, "\x01vorbis") && packet + 16 <= head.size()) {
        stream.rate = static_cast<double>(LittleEndian(head, packet + 12, 4));
    } else if (HasText(head, packet, "OpusHead") && packet + 12 <= head.size()) {
        stream.rate = kOpusRate;
        // The pre-skip is the number of leading samples a decoder throws away; OggSeconds takes it
        // off the total.
        stream.preSkip = LittleEndian(head, packet + 10, 2);
    } else {
        return std::nullopt;
    }
    if (stream.rate <= 0) return std::nullopt;
    return stream;
}

// The granule position (samples played) of the stream's last page that ends a packet.
std::optional<uint64_t> LastGranule(const Bytes& tail, uint32_t serial) {
    // Runs backwards so the latest page wins. With 100 bytes at starts at 74 and the first offset
    // tested is 73, the last that can hold a whole header; under 27 bytes the loop never runs.
    for (size_t at = tail.size() >= 27 ? tail.size() - 27 + 1 : 0; at-- > 0;) {
        if (!HasText(tail, at, "OggS") || at + 27 > tail.size()) continue;
        // Several streams can share one Ogg file; pages of the others count by their own clocks.
        if (LittleEndian(tail, at + 14, 4) != serial) continue;
        const uint64_t granule = LittleEndian(tail, at + 6, 8);
        if (granule != kNoGranule) return granule;
    }
    return std::nullopt;
}

std::optional<double> OggSeconds(std::ifstream& in, uint64_t fileSize) {
    const std::optional<OggStream> stream = OggIdentification(ReadRange(in, 0, kHead));
    if (!stream) return std::nullopt;
    const uint64_t tailStart = fileSize > kOggTail ? fileSize - kOggTail : 0;
    const std::optional<uint64_t> granule =
        LastGranule(ReadRange(in, tailStart, static_cast<size_t>(fileSize - tailStart)), stream->serial);
    if (!granule) return std::nullopt;
    // The comparison keeps the unsigned subtraction from wrapping. An Opus granule of 96312 with a
    // pre-skip of 312 leaves 96000 samples, which is 2 seconds.
    const uint64_t samples = *granule > stream->preSkip ? *granule - stream->preSkip : 0;
    return static_cast<double>(samples) / stream->rate;
}

}  // namespace

std::optional<double> AudioClipSeconds(const std::filesystem::path& file) {
    // With an error code a missing file ends in nullopt instead of an exception.
    std::error_code error;
    const uint64_t fileSize = std::filesystem::file_size(file, error);
    if (error) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const Bytes magic = ReadRange(in, 0, 12);
    if (HasText(magic, 0, "RIFF") && HasText(magic, 8, "WAVE")) return WaveSeconds(in, fileSize);
    if (HasText(magic, 0, "OggS")) return OggSeconds(in, fileSize);
    return std::nullopt;
}

}  // namespace framework
