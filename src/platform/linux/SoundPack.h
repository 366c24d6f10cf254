#pragma once
// The sound pack (awsp10.gvn and any pack a player builds with gvpack).
//
// Layout, every number little-endian:
//   offset  size  field
//        0     4  magic "GVPK"
//        4     2  format version (1)
//        6     2  key derivation (1: BLAKE2b of the key text with the salt and the personal string
//                 "GorvaneSoundPack", 32-byte key)
//        8    16  salt
//       24     4  entry count
//       28     4  index size in bytes
//       32    32  BLAKE2b-256 of the index (so a damaged index is told apart from a wrong key)
//       64    24  key check nonce
//       88    16  key check: XChaCha20-Poly1305 tag over an empty message, bytes 0-63 as associated data
//      104        index: per entry a 2-byte name length, the name (UTF-8, no slash, backslash or NUL),
//                 the 8-byte offset of the sealed entry in the file, its 8-byte sealed size
//                 after it: the sealed entries, each a 24-byte nonce followed by the file's bytes
//                 sealed with XChaCha20-Poly1305 (16-byte tag), the entry name as associated data.
// The index is not encrypted: names and sizes can be listed without the key.
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace gv {

struct PackFile {
  std::string name;
  std::vector<uint8_t> data;
};

struct PackEntryInfo {
  std::string name;
  uint64_t size = 0;  // size of the file held, not of its sealed form
};

// Seals the files into a pack image. Names must be valid and distinct; on failure the result is empty
// and `error` says why. With `deterministic`, the salt and nonces come from the contents and the key
// instead of the random generator, so the same input always gives the same bytes.
std::vector<uint8_t> BuildSoundPack(const std::string& keyText, std::vector<PackFile> files,
                                    bool deterministic, std::string& error);

bool IsValidPackEntryName(std::string_view name);

class SoundPackReader {
 public:
  SoundPackReader() = default;
  SoundPackReader(const SoundPackReader&) = delete;
  SoundPackReader& operator=(const SoundPackReader&) = delete;
  ~SoundPackReader();

  // Reads and checks the header and the index. Returns kAudioOk, kAudioFileNotFound (cannot open or
  // read) or kAudioPackDamaged; `reason` says why in words a player understands.
  int32_t Open(const std::string& path, std::string& reason);
  std::vector<PackEntryInfo> Entries() const;
  // Derives the key from the text once; kAudioWrongKey when it does not open this pack.
  int32_t Unlock(const std::string& keyText);
  bool IsUnlockedWith(const std::string& keyText) const { return unlocked_ && keyText == keyText_; }
  // kAudioNotInPack, kAudioWrongKey (not unlocked), kAudioFileNotFound (read error) or
  // kAudioPackDamaged (the entry fails its authentication).
  int32_t Read(std::string_view name, std::vector<uint8_t>& contents) const;

 private:
  struct Entry {
    uint64_t offset = 0;
    uint64_t sealedSize = 0;
  };
  int32_t ParseIndex(const std::vector<uint8_t>& index, uint64_t fileSize, std::string& reason);
  void Close();

  int fd_ = -1;
  std::array<uint8_t, 104> header_{};
  std::map<std::string, Entry, std::less<>> entries_;
  std::array<uint8_t, 32> key_{};
  std::string keyText_;
  bool unlocked_ = false;
};

// The packs a running game reads from, each opened and unlocked once: the index is parsed and the key
// derived on the first load, so loading a whole sound set costs one key derivation. A pack that changed
// on disk is read anew. A pack that cannot be used is reported once per path through `report`, so a
// player learns why the game is silent without a line for every sound.
class SoundPackCache {
 public:
  explicit SoundPackCache(std::function<void(const std::string&)> report);
  int32_t Read(const std::string& path, const std::string& keyText, std::string_view name,
               std::vector<uint8_t>& contents);
  // Says once per entry that it cannot be used: it fails its authentication (Read says so itself) or
  // holds no sound the decoder accepts.
  void ReportDamagedEntry(const std::string& path, std::string_view name, std::string_view why);

 private:
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const Identity&) const = default;
  };
  struct Pack {
    Identity identity;
    std::unique_ptr<SoundPackReader> reader;
  };
  SoundPackReader* Reader(const std::string& path, const std::string& keyText, int32_t& status);
  void ReportOnce(const std::string& path, const std::string& reason);

  std::function<void(const std::string&)> report_;
  std::map<std::string, Pack> packs_;
  std::set<std::string> reported_;
};

}  // namespace gv
