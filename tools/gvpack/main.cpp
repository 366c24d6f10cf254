// gvpack: builds, lists, opens and plays Gorvane sound packs.
#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/AudioStatus.h"
#include "platform/linux/OpenAlAudioLibrary.h"
#include "platform/linux/SoundPack.h"

namespace fs = std::filesystem;

namespace {

// Implements a command-line tool that builds, lists, extracts and plays sound packs. main turns
// the arguments into strings and Run picks a command by its name and exact argument count. Every
// command reports a problem by calling Fail, which throws a Failure that main turns into a message
// and exit status 1. Create gathers a folder's files for gv::BuildSoundPack, List and Extract open
// a gv::SoundPackReader, and Play blocks on a condition variable until the audio library reports
// that playback stopped.
constexpr std::string_view kUsage =
    "usage: gvpack create PACK KEY DIR        pack every regular file of DIR, named by its file name\n"
    "       gvpack list PACK                   print each entry's name and size in bytes (no key needed)\n"
    "       gvpack extract PACK KEY NAME FILE  write the entry NAME to FILE\n"
    "       gvpack play PACK KEY NAME          play the entry NAME to its end\n"
    "       gvpack --help                      show this text\n"
    "With GVPACK_DETERMINISTIC=1, create gives the same bytes for the same files and key.\n"
    "play uses the default sound device; GORVANE_AUDIO=silent plays it silently in real time.\n";

// Thrown only through Fail; main catches it before std::exception and prints its message after
// "gvpack: ".
struct Failure {
  std::string message;
};

[[noreturn]] void Fail(const std::string& message) {
  throw Failure{message};
}

// Reads the whole file. Reaching end of file sets only eof, so bad() fails only on a real read
// error; an empty file gives an empty vector.
std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path.string() + ": " + std::strerror(errno));
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) Fail("cannot read " + path.string());
  return bytes;
}

// For "sounds.gvp" the bytes go to "sounds.gvp.part" first. The inner block closes the stream
// before the rename.
void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  // Written beside the target and renamed over it, so a failed run never leaves half a pack.
  const fs::path temporary = path.string() + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) Fail("cannot write " + temporary.string() + ": " + std::strerror(errno));
  }
  std::error_code error;
  fs::rename(temporary, path, error);
  if (error) Fail("cannot write " + path.string() + ": " + error.message());
}

// Only the exact value "1" turns this on; "true" or "yes" leave it off.
bool Deterministic() {
  const char* value = std::getenv("GVPACK_DETERMINISTIC");
  return value && std::string_view(value) == "1";
}

// Subfolders and other non-regular entries are skipped, and each entry is named by its bare file
// name with no folder part.
int Create(const std::string& pack, const std::string& key, const fs::path& dir) {
  std::error_code error;
  std::vector<gv::PackFile> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
    if (!entry.is_regular_file()) continue;
    files.push_back({entry.path().filename().string(), ReadFile(entry.path())});
  }
  // If the folder cannot be opened, the iterator starts at its end, so the loop runs zero times
  // and the error is reported here.
  if (error) Fail("cannot read folder " + dir.string() + ": " + error.message());
  if (files.empty()) Fail("no files to pack in " + dir.string());
  std::string problem;
  const std::vector<uint8_t> image = gv::BuildSoundPack(key, std::move(files), Deterministic(), problem);
  // BuildSoundPack signals failure with an empty image and the reason in problem.
  if (image.empty()) Fail(problem);
  WriteFile(pack, image);
  return 0;
}

void OpenPack(gv::SoundPackReader& reader, const std::string& pack) {
  std::string reason;
  if (reader.Open(pack, reason) != gv::kAudioOk) Fail("cannot read sound pack " + pack + ": " + reason);
}

// Only opens the pack without unlocking it, so no key is needed; prints one tab-separated name and
// size per line.
int List(const std::string& pack) {
  gv::SoundPackReader reader;
  OpenPack(reader, pack);
  for (const gv::PackEntryInfo& entry : reader.Entries())
    std::cout << entry.name << '\t' << entry.size << '\n';
  return 0;
}

int Extract(const std::string& pack, const std::string& key, const std::string& name, const fs::path& out) {
  gv::SoundPackReader reader;
  OpenPack(reader, pack);
  // The reader must be unlocked before Read can return an entry's contents.
  if (reader.Unlock(key) != gv::kAudioOk) Fail("the key does not open " + pack);
  std::vector<uint8_t> contents;
  if (const int32_t status = reader.Read(name, contents); status != gv::kAudioOk) {
    Fail(name + ": " + std::string(gv::DescribeAudioStatus(status)));
  }
  WriteFile(out, contents);
  return 0;
}

void Check(int32_t status, const std::string& what) {
  if (status != gv::kAudioOk) Fail(what + ": " + std::string(gv::DescribeAudioStatus(status)));
}

// audio is declared after mutex, ended and stopped, so it is destroyed first and the notifier
// never outlives the locals it captures.
int Play(const std::string& pack, const std::string& key, const std::string& name) {
  std::mutex mutex;
  std::condition_variable ended;
  bool stopped = false;
  gv::OpenAlAudioLibrary audio([](const std::string& line) { std::cerr << line << '\n'; });
  audio.SetStopNotifier([&] {
    std::lock_guard lock(mutex);
    stopped = true;
    ended.notify_one();
  });
  int32_t device = 0;
  int32_t handle = 0;
  Check(audio.Sw_Init(), "audio");
  Check(audio.Sw_OpenDevice(device, 0, 0, 44100, 0), "audio output");
  Check(audio.Sw_SetDecryptionKey(key), "audio");
  Check(audio.Sw_Stream_LoadFromPack(handle, pack, name, 0, 500), name);
  Check(audio.Sw_Play(handle), name);
  std::unique_lock lock(mutex);
  // The predicate covers a stop that arrives before waiting starts and spurious wakeups.
  ended.wait(lock, [&] { return stopped; });
  // Released before closing, so a notifier call during shutdown can take the mutex instead of
  // blocking on it.
  lock.unlock();
  audio.Sw_CloseDevice(device);
  audio.Sw_Free();
  return 0;
}

// --help or -h counts only when it is the sole argument; a wrong count or unknown command prints
// the usage to stderr and returns 1.
int Run(const std::vector<std::string>& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  const std::string command = args.empty() ? "" : args[0];
  if (command == "create" && args.size() == 4) return Create(args[1], args[2], args[3]);
  if (command == "list" && args.size() == 2) return List(args[1]);
  if (command == "extract" && args.size() == 5) return Extract(args[1], args[2], args[3], args[4]);
  if (command == "play" && args.size() == 4) return Play(args[1], args[2], args[3]);
  std::cerr << kUsage;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const Failure& failure) {
    std::cerr << "gvpack: " << failure.message << '\n';
  } catch (const std::exception& error) {
    std::cerr << "gvpack: " << error.what() << '\n';
  }
  return 1;
}
