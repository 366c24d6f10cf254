#pragma once
// The system facilities on Linux. The program folder is the executable's own, or the folder named by
// GORVANE_HOME (created when missing; one that cannot be used is refused) so that a player, or a
// test, can keep the data files elsewhere. An installed copy (resources in share/gorvane beside its
// bin/, or beside the lib/ of the window program in lib/gorvane) reads its resources there and keeps
// the player's files in $XDG_DATA_HOME/gorvane (~/.local/share/gorvane).
// Locks are flock()s on files in that folder, held until the process ends: the kernel drops them
// when it dies, however it dies, and copies in different folders do not see each other.
#include <string>
#include <vector>

#include "platform/System.h"

namespace gv {

class LinuxSystem : public System {
 public:
  // `argv0` as main() received it; GORVANE_HOME is read here, once. Throws std::runtime_error, saying
  // why, when GORVANE_HOME names something that is not a folder the game can create and write in.
  explicit LinuxSystem(const std::string& argv0);
  LinuxSystem(const LinuxSystem&) = delete;
  LinuxSystem& operator=(const LinuxSystem&) = delete;
  ~LinuxSystem() override;

  LocalTime Now() override;
  std::string ProgramFolder() override { return folder_; }
  // The sound pack, the spoken letters and the name tables: beside the executable, or in the
  // installed share/gorvane.
  std::string ResourceFolder() override { return resourceFolder_; }
  std::string ExecutableName() override { return executableName_; }
  bool ChangeToProgramFolder() override;
  // Takes the instance lock (".gorvane.lock" in the program folder) and keeps it; true when another
  // process holds it already.
  bool AnotherInstanceRunning() override;
  // Holds ".<name>.lock" in the program folder.
  void CreateMutex(const std::string& name) override;
  // Writes "<path>.tmp" (never through a link found there), flushes it to disk, renames it over the
  // file and flushes the folder.
  bool ReplaceFile(const std::string& path, const std::string& contents) override;
  // Flushes the standard streams, runs the leak check in a sanitizer build, runs the handlers
  // registered with at_quick_exit (the terminal's restore) and ends with quick_exit.
  [[noreturn]] void EndProcess(int status) override;

 private:
  // Opens and locks `file` in the program folder; the descriptor, or -1 when another holds the lock
  // or the file cannot be opened (`busy` tells which).
  int Lock(const std::string& file, bool& busy) const;

  std::string folder_;
  std::string resourceFolder_;
  std::string executableName_;
  int instanceLock_ = -1;
  std::vector<int> mutexLocks_;
};

}  // namespace gv
