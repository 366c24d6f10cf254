#pragma once
// The first page of an Ogg Vorbis file, read without a decoder: opening a Vorbis decoder sets up its
// codebooks and costs more than a millisecond, too much to do for every sound before the game can go
// on, while these few bytes tell whether the file is Vorbis and whether we can play it.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace gv {

struct VorbisHeader {
  int32_t channels = 0;
  int32_t sampleRate = 0;
};

// The header of the Vorbis stream the bytes begin with, or nothing when they do not begin with one
// (another format, or a damaged page).
std::optional<VorbisHeader> ReadVorbisHeader(const uint8_t* bytes, size_t size);

}  // namespace gv
