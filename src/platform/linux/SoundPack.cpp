/*
 * Builds and reads the encrypted sound pack. BuildSoundPack checks and sorts the files, writes a
 * header, a plain index of names, offsets and sealed sizes, then each file sealed with
 * XChaCha20-Poly1305 under a key derived from the key text and the header's salt. SoundPackReader
 * works in stages: Open checks the header and the index hash and fills the entry map, Unlock
 * derives the key and proves it against the header's key check tag, and only then can Read decrypt
 * an entry from disk. SoundPackCache keeps one reader per path, reopens it when the file's device,
 * inode, size or modification time change, and reports each unusable pack or entry once.
 */
#include "platform/linux/SoundPack.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <set>

#include "platform/linux/AudioStatus.h"

namespace gv {
namespace {

constexpr std::array<uint8_t, 4> kMagic = {'G', 'V', 'P', 'K'};
constexpr uint16_t kVersion = 1;
constexpr uint16_t kKdfBlake2b = 1;
// Header fields run back to back: for example, the 24-byte check nonce at 64 ends at 88, where the
// 16-byte tag begins and runs to the 104-byte header size.
constexpr size_t kSaltOffset = 8;
constexpr size_t kCountOffset = 24;
constexpr size_t kIndexSizeOffset = 28;
constexpr size_t kIndexHashOffset = 32;
constexpr size_t kCheckNonceOffset = 64;
constexpr size_t kCheckTagOffset = 88;
constexpr size_t kHeaderSize = 104;
constexpr size_t kSaltSize = 16;
constexpr size_t kKeySize = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr size_t kMaxNameSize = 255;
// Far above any real sound set, low enough that a garbage header cannot make us allocate gigabytes.
constexpr uint32_t kMaxEntries = 1u << 16;
// Caps the index that Open allocates at 16 MiB before any of the file has been checked.
constexpr uint32_t kMaxIndexSize = 1u << 24;
// The array holds the literal plus its terminating NUL; only the first PERSONALBYTES bytes are
// passed to BLAKE2b.
constexpr char kPersonal[crypto_generichash_blake2b_PERSONALBYTES + 1] = "GorvaneSoundPack";

using Key = std::array<uint8_t, kKeySize>;

static_assert(kCheckTagOffset + kTagSize == kHeaderSize);
static_assert(kSaltSize == crypto_generichash_blake2b_SALTBYTES);

// Appends the low byte first: 0x0102 with two bytes gives 02 01.
void PutLe(std::vector<uint8_t>& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutLeAt(uint8_t* out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Walks from the last byte down, so the first byte ends up lowest: bytes 02 01 give 0x0102.
uint64_t GetLe(const uint8_t* in, int bytes) {
  uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | in[i];
  return value;
}

// sodium_init returns 1 when it has already run and -1 only on failure, so repeated calls still
// count as ready.
bool SodiumReady() {
  return sodium_init() >= 0;
}

// Salted, personalised BLAKE2b of the key text into 32 bytes: the same text and salt always give
// the same key, which is how Unlock recovers the key BuildSoundPack sealed with.
Key DeriveKey(const std::string& keyText, const uint8_t* salt) {
  Key key{};
  crypto_generichash_blake2b_salt_personal(
      key.data(), key.size(), reinterpret_cast<const unsigned char*>(keyText.data()), keyText.size(), nullptr,
      0, salt, reinterpret_cast<const unsigned char*>(kPersonal));
  return key;
}

// A keyed hash of the sealed message as its nonce: the same bytes always get the same nonce, different
// bytes practically never share one, and 192 bits leave no room for accidental collisions.
void SyntheticNonce(const Key& key, std::string_view label, const std::vector<uint8_t>& data,
                    uint8_t* nonce) {
  crypto_generichash_state state;
  crypto_generichash_init(&state, key.data(), key.size(), kNonceSize);
  // Hashes one byte past the label, the NUL ending both callers' strings, so where the label stops
  // and the data starts is part of the hash.
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(label.data()), label.size() + 1);
  crypto_generichash_update(&state, data.data(), data.size());
  crypto_generichash_final(&state, nonce, kNonceSize);
}

// Unkeyed hash over every name with its NUL, an 8-byte size and the bytes, in sorted order; the
// same files always give the same salt, and the size field keeps bytes from shifting between
// neighbouring entries unnoticed.
void ContentSalt(const std::vector<PackFile>& files, uint8_t* salt) {
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, kSaltSize);
  for (const PackFile& file : files) {
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(file.name.c_str()),
                              file.name.size() + 1);
    std::vector<uint8_t> size;
    PutLe(size, file.data.size(), 8);
    crypto_generichash_update(&state, size.data(), size.size());
    crypto_generichash_update(&state, file.data.data(), file.data.size());
  }
  crypto_generichash_final(&state, salt, kSaltSize);
}

// `seen` holds views into the names, so `files` must not change during the loop; the count is
// checked only after every name passed.
bool CheckNames(const std::vector<PackFile>& files, std::string& error) {
  std::set<std::string_view> seen;
  for (const PackFile& file : files) {
    if (!IsValidPackEntryName(file.name)) {
      error = "invalid entry name \"" + file.name + "\"";
      return false;
    }
    if (!seen.insert(file.name).second) {
      error = "duplicate entry name \"" + file.name + "\"";
      return false;
    }
  }
  if (files.size() > kMaxEntries) {
    error = "too many files for one pack";
    return false;
  }
  return true;
}

// The first pass sizes the index so the first entry's offset is known: one file "a" of 10 bytes
// makes a 19-byte index, offset 104 + 19 = 123 and sealed size 24 + 10 + 16 = 50.
std::vector<uint8_t> BuildIndex(const std::vector<PackFile>& files) {
  size_t indexSize = 0;
  for (const PackFile& file : files) indexSize += 2 + file.name.size() + 16;
  uint64_t offset = kHeaderSize + indexSize;
  std::vector<uint8_t> index;
  for (const PackFile& file : files) {
    const uint64_t sealedSize = kNonceSize + file.data.size() + kTagSize;
    PutLe(index, file.name.size(), 2);
    index.insert(index.end(), file.name.begin(), file.name.end());
    PutLe(index, offset, 8);
    PutLe(index, sealedSize, 8);
    offset += sealedSize;
  }
  return index;
}

// Grows `out` by nonce, ciphertext and tag and seals in place; the name as associated data makes
// an entry fail to open under any other name.
void SealEntry(const Key& key, const PackFile& file, bool deterministic, std::vector<uint8_t>& out) {
  const size_t start = out.size();
  out.resize(start + kNonceSize + file.data.size() + kTagSize);
  uint8_t* nonce = out.data() + start;
  if (deterministic) {
    SyntheticNonce(key, file.name, file.data, nonce);
  } else {
    randombytes_buf(nonce, kNonceSize);
  }
  crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + kNonceSize, nullptr, file.data.data(), file.data.size(),
                                             reinterpret_cast<const unsigned char*>(file.name.data()),
                                             file.name.size(), nullptr, nonce, key.data());
}

// The key is derived only after the salt is written, and the check tag is computed last over bytes
// 0 to 63, so a change to version, salt, count, index size or index hash makes Unlock fail; the
// key goes out through `key` for SealEntry.
std::array<uint8_t, kHeaderSize> BuildHeader(const std::string& keyText, const std::vector<PackFile>& files,
                                             const std::vector<uint8_t>& index, bool deterministic,
                                             Key& key) {
  std::array<uint8_t, kHeaderSize> header{};
  std::copy(kMagic.begin(), kMagic.end(), header.begin());
  PutLeAt(&header[4], kVersion, 2);
  PutLeAt(&header[6], kKdfBlake2b, 2);
  uint8_t* salt = &header[kSaltOffset];
  if (deterministic) {
    ContentSalt(files, salt);
  } else {
    randombytes_buf(salt, kSaltSize);
  }
  PutLeAt(&header[kCountOffset], files.size(), 4);
  PutLeAt(&header[kIndexSizeOffset], index.size(), 4);
  // Lets Open report a damaged index without needing the key.
  crypto_generichash(&header[kIndexHashOffset], 32, index.data(), index.size(), nullptr, 0);
  key = DeriveKey(keyText, salt);
  uint8_t* nonce = &header[kCheckNonceOffset];
  if (deterministic) {
    SyntheticNonce(key, "key check", {}, nonce);
  } else {
    randombytes_buf(nonce, kNonceSize);
  }
  crypto_aead_xchacha20poly1305_ietf_encrypt(&header[kCheckTagOffset], nullptr, nullptr, 0, header.data(),
                                             kCheckNonceOffset, nullptr, nonce, key.data());
  return header;
}

// pread may return fewer bytes than asked, so it loops; EINTR is retried, while end of file (0) or
// an error returns false, so a short file fails the read.
bool ReadAt(int fd, uint64_t offset, uint8_t* out, size_t size) {
  while (size > 0) {
    const ssize_t got = pread(fd, out, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    offset += static_cast<uint64_t>(got);
    size -= static_cast<size_t>(got);
  }
  return true;
}

// Sets the player-facing reason and gives the status, so checks can fail in one line.
int32_t Damaged(std::string& reason, const char* why) {
  reason = why;
  return kAudioPackDamaged;
}

}  // namespace

// The explicit length 3 keeps the NUL among the searched characters; 255 fits the 2-byte length
// field of the index.
bool IsValidPackEntryName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameSize || name == "." || name == "..") return false;
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Files are taken by value and sorted by name, so the layout does not depend on input order, which
// deterministic output needs.
std::vector<uint8_t> BuildSoundPack(const std::string& keyText, std::vector<PackFile> files,
                                    bool deterministic, std::string& error) {
  if (!SodiumReady()) {
    error = "the cipher library cannot start";
    return {};
  }
  if (!CheckNames(files, error)) return {};
  std::sort(files.begin(), files.end(), [](const PackFile& a, const PackFile& b) { return a.name < b.name; });
  const std::vector<uint8_t> index = BuildIndex(files);
  Key key{};
  const auto header = BuildHeader(keyText, files, index, deterministic, key);
  std::vector<uint8_t> pack(header.begin(), header.end());
  pack.insert(pack.end(), index.begin(), index.end());
  for (const PackFile& file : files) SealEntry(key, file, deterministic, pack);
  // The key is wiped once every entry is sealed; only the derivation can recreate it.
  sodium_memzero(key.data(), key.size());
  return pack;
}

SoundPackReader::~SoundPackReader() {
  Close();
}

// Resets every member, so a reused reader keeps no entries, key or unlocked state from an earlier
// pack.
void SoundPackReader::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  entries_.clear();
  sodium_memzero(key_.data(), key_.size());
  keyText_.clear();
  unlocked_ = false;
}

// Close comes first, so a failing Open leaves a reader that lists nothing and reads nothing.
int32_t SoundPackReader::Open(const std::string& path, std::string& reason) {
  Close();
  fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd_ < 0 || fstat(fd_, &info) != 0) {
    reason = std::strerror(errno);
    return kAudioFileNotFound;
  }
  if (!S_ISREG(info.st_mode)) return Damaged(reason, "not a regular file");
  const auto fileSize = static_cast<uint64_t>(info.st_size);
  if (fileSize < kHeaderSize || !ReadAt(fd_, 0, header_.data(), kHeaderSize) ||
      !std::equal(kMagic.begin(), kMagic.end(), header_.begin())) {
    return Damaged(reason, "not a Gorvane sound pack");
  }
  if (GetLe(&header_[4], 2) != kVersion || GetLe(&header_[6], 2) != kKdfBlake2b) {
    return Damaged(reason, "sound pack of an unknown version");
  }
  const uint64_t indexSize = GetLe(&header_[kIndexSizeOffset], 4);
  // `fileSize - kHeaderSize` cannot wrap here, since files shorter than the header were rejected
  // above.
  if (indexSize > kMaxIndexSize || indexSize > fileSize - kHeaderSize)
    return Damaged(reason, "truncated index");
  std::vector<uint8_t> index(indexSize);
  if (!ReadAt(fd_, kHeaderSize, index.data(), index.size())) return Damaged(reason, "truncated index");
  std::array<uint8_t, 32> hash{};
  crypto_generichash(hash.data(), hash.size(), index.data(), index.size(), nullptr, 0);
  // Constant-time comparison of the computed hash with the stored one.
  if (sodium_memcmp(hash.data(), &header_[kIndexHashOffset], hash.size()) != 0) {
    return Damaged(reason, "damaged index");
  }
  return ParseIndex(index, fileSize, reason);
}

// Each check compares the bytes left with the bytes needed rather than adding to `at`, so a large
// name length cannot wrap past the end.
int32_t SoundPackReader::ParseIndex(const std::vector<uint8_t>& index, uint64_t fileSize,
                                    std::string& reason) {
  const uint64_t count = GetLe(&header_[kCountOffset], 4);
  if (count > kMaxEntries) return Damaged(reason, "damaged index");
  const uint64_t dataStart = kHeaderSize + index.size();
  size_t at = 0;
  for (uint64_t i = 0; i < count; ++i) {
    if (index.size() - at < 2) return Damaged(reason, "damaged index");
    const size_t nameSize = GetLe(&index[at], 2);
    at += 2;
    if (index.size() - at < nameSize + 16) return Damaged(reason, "damaged index");
    std::string name(reinterpret_cast<const char*>(&index[at]), nameSize);
    at += nameSize;
    Entry entry{GetLe(&index[at], 8), GetLe(&index[at + 8], 8)};
    at += 16;
    // An entry must start after the index, end inside the file and hold at least a nonce and a tag
    // (40 bytes); a 39-byte entry is rejected.
    const bool inFile = entry.offset >= dataStart && entry.offset <= fileSize &&
                        entry.sealedSize <= fileSize - entry.offset &&
                        entry.sealedSize >= kNonceSize + kTagSize;
    if (!inFile || !IsValidPackEntryName(name)) return Damaged(reason, "damaged index");
    if (!entries_.emplace(std::move(name), entry).second) return Damaged(reason, "damaged index");
  }
  // Leftover bytes mean the count and the index disagree.
  if (at != index.size()) return Damaged(reason, "damaged index");
  return kAudioOk;
}

std::vector<PackEntryInfo> SoundPackReader::Entries() const {
  std::vector<PackEntryInfo> list;
  // ParseIndex guarantees at least 40 sealed bytes, so this subtraction never wraps; a 50-byte
  // sealed entry lists as 10.
  for (const auto& [name, entry] : entries_) list.push_back({name, entry.sealedSize - kNonceSize - kTagSize});
  return list;
}

// unlocked_ is cleared before trying, so a wrong key leaves the reader locked even if an earlier
// key had worked.
int32_t SoundPackReader::Unlock(const std::string& keyText) {
  if (fd_ < 0) return kAudioFileNotFound;
  if (!SodiumReady()) return kAudioWrongKey;
  unlocked_ = false;
  key_ = DeriveKey(keyText, &header_[kSaltOffset]);
  // Decrypting the empty check message succeeds only with the right key and unchanged header bytes
  // 0 to 63.
  const int failed = crypto_aead_xchacha20poly1305_ietf_decrypt(
      nullptr, nullptr, nullptr, &header_[kCheckTagOffset], kTagSize, header_.data(), kCheckNonceOffset,
      &header_[kCheckNonceOffset], key_.data());
  if (failed != 0) return kAudioWrongKey;
  keyText_ = keyText;
  unlocked_ = true;
  return kAudioOk;
}

// The name is looked up before the lock is checked, so an unknown name gives kAudioNotInPack even
// while locked.
int32_t SoundPackReader::Read(std::string_view name, std::vector<uint8_t>& contents) const {
  const auto found = entries_.find(name);
  if (found == entries_.end()) return kAudioNotInPack;
  if (!unlocked_) return kAudioWrongKey;
  const Entry& entry = found->second;
  // Matters where size_t is 32 bits and a 64-bit sealed size would not fit the buffer.
  if (entry.sealedSize > std::numeric_limits<size_t>::max()) return kAudioPackDamaged;
  std::vector<uint8_t> sealed(entry.sealedSize);
  if (!ReadAt(fd_, entry.offset, sealed.data(), sealed.size())) return kAudioFileNotFound;
  contents.resize(sealed.size() - kNonceSize - kTagSize);
  const int failed = crypto_aead_xchacha20poly1305_ietf_decrypt(
      contents.data(), nullptr, nullptr, sealed.data() + kNonceSize, sealed.size() - kNonceSize,
      reinterpret_cast<const unsigned char*>(name.data()), name.size(), sealed.data(), key_.data());
  // Contents are cleared so a failed entry leaves no partial or unauthenticated bytes behind.
  if (failed != 0) {
    contents.clear();
    return kAudioPackDamaged;
  }
  return kAudioOk;
}

SoundPackCache::SoundPackCache(std::function<void(const std::string&)> report) : report_(std::move(report)) {}

// Pack paths and "path: name" entry keys share reported_, so each message goes out once for the
// life of the cache.
void SoundPackCache::ReportOnce(const std::string& path, const std::string& reason) {
  if (reported_.insert(path).second) report_("gorvane: cannot read sound pack " + path + ": " + reason);
}

void SoundPackCache::ReportDamagedEntry(const std::string& path, std::string_view name,
                                        std::string_view why) {
  const std::string entry = path + ": " + std::string(name);
  if (reported_.insert(entry).second) report_("gorvane: cannot use sound " + entry + ": " + std::string(why));
}

// The file is stat'ed on every call; a changed identity, such as an mtime of 5 s and 7 ns becoming
// 5000000007 ns, reopens and reparses the pack.
SoundPackReader* SoundPackCache::Reader(const std::string& path, const std::string& keyText,
                                        int32_t& status) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    packs_.erase(path);
    ReportOnce(path, std::strerror(errno));
    status = kAudioFileNotFound;
    return nullptr;
  }
  const Identity identity{info.st_dev, info.st_ino, info.st_size,
                          int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec};
  // operator[] inserts an empty Pack, which is erased again if the open fails, so a bad path never
  // holds a null reader.
  Pack& pack = packs_[path];
  if (!pack.reader || !(pack.identity == identity)) {
    auto reader = std::make_unique<SoundPackReader>();
    std::string reason;
    status = reader->Open(path, reason);
    if (status != kAudioOk) {
      packs_.erase(path);
      ReportOnce(path, reason);
      return nullptr;
    }
    pack = {identity, std::move(reader)};
  }
  // A wrong key keeps the opened reader, so a later call with another key tries Unlock without
  // parsing the index again.
  if (!pack.reader->IsUnlockedWith(keyText)) {
    status = pack.reader->Unlock(keyText);
    if (status != kAudioOk) {
      ReportOnce(path, "the key does not open it");
      return nullptr;
    }
  }
  status = kAudioOk;
  return pack.reader.get();
}

// Reader reports pack-level failures itself; only an entry failing authentication is reported
// here, once per entry.
int32_t SoundPackCache::Read(const std::string& path, const std::string& keyText, std::string_view name,
                             std::vector<uint8_t>& contents) {
  int32_t status = kAudioOk;
  SoundPackReader* reader = Reader(path, keyText, status);
  if (!reader) return status;
  status = reader->Read(name, contents);
  if (status == kAudioPackDamaged) ReportDamagedEntry(path, name, "the entry is damaged");
  return status;
}

}  // namespace gv
