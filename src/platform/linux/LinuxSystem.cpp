#include "platform/linux/LinuxSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "platform/linux/LeakCheck.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

std::string ExecutableFolder() {
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error).parent_path().string();
}

// A folder for the player's files, made when missing; it must be a folder the game can write in.
std::string UsableFolder(const std::string& path, const std::string& named) {
  std::error_code error;
  const fs::path folder = fs::absolute(path, error).lexically_normal();
  if (!error) fs::create_directories(folder, error);
  if (!error && !fs::is_directory(folder, error)) error = std::make_error_code(std::errc::not_a_directory);
  if (!error && access(folder.c_str(), W_OK | X_OK) != 0)
    error = std::error_code(errno, std::generic_category());
  if (error) throw std::runtime_error(named + " cannot be used: " + error.message());
  return folder.string();
}

// An installed copy keeps its resources in share/gorvane under its prefix: the game is bin/gorvane,
// its window program lib/gorvane/gorvane-window.
std::string InstalledResourceFolder() {
  std::error_code error;
  const fs::path folder = ExecutableFolder();
  const bool windowProgram = folder.filename() == "gorvane" && folder.parent_path().filename() == "lib";
  const fs::path prefix = windowProgram ? folder.parent_path().parent_path() : folder.parent_path();
  const fs::path shared = prefix / "share" / "gorvane";
  return fs::is_directory(shared / "data", error) ? shared.string() : "";
}

std::string ResourceFolderOfExecutable() {
  const std::string installed = InstalledResourceFolder();
  return installed.empty() ? ExecutableFolder() : installed;
}

// An installed copy cannot write beside its executable: its player's files go to the user's data
// folder, as desktop programs keep them.
std::string PlayerDataFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && *data == '/') return (fs::path(data) / "gorvane").string();
  const char* home = std::getenv("HOME");
  return (fs::path(home && *home ? home : "/tmp") / ".local" / "share" / "gorvane").string();
}

std::string FolderFromEnvironmentOrExecutable() {
  const char* home = std::getenv("GORVANE_HOME");
  if (home && *home) return UsableFolder(home, "GORVANE_HOME=" + std::string(home));
  if (InstalledResourceFolder().empty()) return ExecutableFolder();
  const std::string data = PlayerDataFolder();
  return UsableFolder(data, data);
}

std::string BaseName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A lock file name for any mutex name: nothing in it may leave the folder.
std::string LockFileFor(const std::string& name) {
  std::string file = "." + name + ".lock";
  for (char& c : file) {
    if (c == '/') c = '_';
  }
  return file;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = write(fd, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(done));
  }
  return true;
}

// The game ends from inside a handler, with quick_exit: the objects of main() and the audio thread are
// still alive, so running static destructors would be unsafe. Under the sanitizers the leak check that
// exit() would have run runs here, while everything the program still holds is in reach.
void CheckForLeaks() {
#ifdef GORVANE_LEAK_CHECK
  __lsan_do_leak_check();
#endif
}

}  // namespace

LinuxSystem::LinuxSystem(const std::string& argv0)
    : folder_(FolderFromEnvironmentOrExecutable()),
      resourceFolder_(ResourceFolderOfExecutable()),
      executableName_(BaseName(argv0)) {}

LinuxSystem::~LinuxSystem() {
  if (instanceLock_ >= 0) close(instanceLock_);
  for (int fd : mutexLocks_) close(fd);
}

LocalTime LinuxSystem::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
                   local.tm_hour,        local.tm_min,     local.tm_sec};
}

bool LinuxSystem::ChangeToProgramFolder() {
  return chdir(folder_.c_str()) == 0;
}

int LinuxSystem::Lock(const std::string& file, bool& busy) const {
  busy = false;
  const std::string path = folder_ + "/" + file;
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  busy = errno == EWOULDBLOCK;
  close(fd);
  return -1;
}

bool LinuxSystem::AnotherInstanceRunning() {
  if (instanceLock_ >= 0) return false;
  bool busy = false;
  instanceLock_ = Lock(".gorvane.lock", busy);
  // A folder where no lock file can be made cannot tell; the game runs rather than refuse, and says so.
  if (instanceLock_ < 0 && !busy) {
    std::cerr << "gorvane: cannot take the lock " << folder_ << "/.gorvane.lock (" << std::strerror(errno)
              << "); a second copy started from this folder would not be noticed\n";
  }
  return busy;
}

void LinuxSystem::CreateMutex(const std::string& name) {
  bool busy = false;
  const int fd = Lock(LockFileFor(name), busy);
  if (fd >= 0) mutexLocks_.push_back(fd);
}

bool LinuxSystem::ReplaceFile(const std::string& path, const std::string& contents) {
  const fs::path target(path);
  const std::string temporary = path + ".tmp";
  // Whatever was left at the temporary name (a file, or a link planted to make us write elsewhere) goes.
  unlink(temporary.c_str());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  bool written = WriteAll(fd, contents) && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  // The rename itself is only durable once the folder is.
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
  const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    fsync(folderFd);
    close(folderFd);
  }
  return true;
}

void LinuxSystem::EndProcess(int status) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  CheckForLeaks();
  std::quick_exit(status);
}

}  // namespace gv
