// Any bytes as a sound pack: opening, listing, unlocking with the game's key and reading every entry
// fail cleanly with a reason, or give exactly the entries the index lists.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/linux/AudioStatus.h"
#include "platform/linux/SoundPack.h"

namespace {

// The key the seed packs are sealed with, so that mutations of them get past the key check.
constexpr const char* kKey = "tinker_lantern";

// The pack lives in memory; the reader opens it by path as it would a file.
std::string PackPath(const uint8_t* data, size_t size) {
  static const int fd = memfd_create("pack", MFD_CLOEXEC);
  FUZZ_CHECK(fd >= 0);
  FUZZ_CHECK(ftruncate(fd, 0) == 0);
  FUZZ_CHECK(size == 0 || pwrite(fd, data, size, 0) == static_cast<ssize_t>(size));
  return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gv::SoundPackReader reader;
  std::string reason;
  if (reader.Open(PackPath(data, size), reason) != gv::kAudioOk) {
    FUZZ_CHECK(!reason.empty());
    return 0;
  }
  const std::vector<gv::PackEntryInfo> entries = reader.Entries();
  for (const gv::PackEntryInfo& entry : entries) {
    FUZZ_CHECK(gv::IsValidPackEntryName(entry.name));
    FUZZ_CHECK(entry.size <= size);
  }
  if (reader.Unlock(kKey) != gv::kAudioOk) return 0;
  for (const gv::PackEntryInfo& entry : entries) {
    std::vector<uint8_t> contents;
    if (reader.Read(entry.name, contents) == gv::kAudioOk) FUZZ_CHECK(contents.size() == entry.size);
  }
  std::vector<uint8_t> contents;
  FUZZ_CHECK(reader.Read("no such entry", contents) == gv::kAudioNotInPack);
  return 0;
}
