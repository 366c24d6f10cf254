#include "platform/linux/LinuxSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>

namespace gv {
namespace {

namespace fs = std::filesystem;

std::string ExecutableFolder() {
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error).parent_path().string();
}

// An installed copy (bin/gorvane) keeps its resources in share/gorvane beside bin/.
std::string InstalledResourceFolder() {
  std::error_code error;
  const fs::path shared = (fs::path(ExecutableFolder()) / ".." / "share" / "gorvane").lexically_normal();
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

std::string CreatedFolder(const std::string& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  return fs::absolute(folder, error).lexically_normal().string();
}

std::string FolderFromEnvironmentOrExecutable() {
  const char* home = std::getenv("GORVANE_HOME");
  if (home && *home) return CreatedFolder(home);
  if (!InstalledResourceFolder().empty()) return CreatedFolder(PlayerDataFolder());
  return ExecutableFolder();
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
  // A folder where no lock file can be made cannot tell; the game runs rather than refuse.
  return busy;
}

void LinuxSystem::CreateMutex(const std::string& name) {
  bool busy = false;
  const int fd = Lock(LockFileFor(name), busy);
  if (fd >= 0) mutexLocks_.push_back(fd);
}

void LinuxSystem::EndProcess(int status) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::quick_exit(status);
}

}  // namespace gv
