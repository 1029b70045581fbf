#pragma once

#include <filesystem>
#include <optional>

namespace framework {

// The playing time in seconds of an audio file, read from its headers alone: RIFF WAVE (PCM
// and other fixed-rate encodings) and Ogg with Vorbis or Opus. Nothing for any other file, or
// one whose headers are cut short or make no sense.
std::optional<double> AudioClipSeconds(const std::filesystem::path& file);

}  // namespace framework
