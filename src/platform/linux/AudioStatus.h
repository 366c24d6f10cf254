#pragma once
// Status codes of the audio library. 0 is success; every failure has its own negative code so that a
// log line or a test can tell why a load failed. The game itself only ever compares with 0.
#include <array>
#include <cstdint>
#include <string_view>

namespace gv {

enum AudioStatus : int32_t {
  kAudioOk = 0,
  kAudioNotInitialised = -1,     // Sw_Init not called, or the library was freed
  kAudioNoDevice = -2,           // no output device is open
  kAudioFileNotFound = -3,       // the file or the pack cannot be opened or read
  kAudioUnsupportedFormat = -4,  // the decoder does not know the data, or it has more than two channels
  kAudioBadHandle = -5,          // no sound with this handle is loaded
  kAudioPackDamaged = -6,        // truncated or garbage pack, damaged index or damaged entry
  kAudioWrongKey = -7,           // the decryption key does not open this pack
  kAudioNotInPack = -8,          // the pack holds no entry of that name
  kAudioInvalidArgument = -9,    // a value out of its range (pitch 0, negative position, buffer size...)
  kAudioEncryptionForced = -10,  // plain files are refused while encryption is forced
  kAudioNotStatic = -11,         // only static sounds can be cloned
  kAudioDeviceError = -12,       // the output device or OpenAL refused the request
  kAudioDeviceOpen = -13,        // an output device is already open
};

struct AudioStatusText {
  AudioStatus status;
  std::string_view text;
};

constexpr std::array<AudioStatusText, 14> kAudioStatusTexts = {{
    {kAudioOk, "success"},
    {kAudioNotInitialised, "the audio library is not initialised"},
    {kAudioNoDevice, "no output device is open"},
    {kAudioFileNotFound, "file not found or unreadable"},
    {kAudioUnsupportedFormat, "unsupported sound format"},
    {kAudioBadHandle, "no such sound"},
    {kAudioPackDamaged, "the sound pack is damaged"},
    {kAudioWrongKey, "the key does not open the sound pack"},
    {kAudioNotInPack, "no such sound in the pack"},
    {kAudioInvalidArgument, "value out of range"},
    {kAudioEncryptionForced, "only sounds from a pack may be loaded"},
    {kAudioNotStatic, "only static sounds can be cloned"},
    {kAudioDeviceError, "the output device refused the request"},
    {kAudioDeviceOpen, "an output device is already open"},
}};

constexpr std::string_view DescribeAudioStatus(int32_t status) {
  for (const AudioStatusText& entry : kAudioStatusTexts) {
    if (entry.status == status) return entry.text;
  }
  return "unknown audio error";
}

}  // namespace gv
