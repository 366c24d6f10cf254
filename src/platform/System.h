#pragma once
// Process and system facilities: the clock, the program's folder, the single-instance check, safe
// replacement of a file and ending the process at once.
#include <string>

namespace gv {

struct LocalTime {
  int year = 2000;
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to 31
  int weekday = 6;  // 0 Sunday to 6 Saturday
  int hour = 0;     // 0 to 23
  int minute = 0;
  int second = 0;
};

class System {
 public:
  virtual ~System() = default;
  virtual LocalTime Now() = 0;
  // The program's folder: the player's files (mn.dat, stats.txt, the locks) live there.
  virtual std::string ProgramFolder() = 0;
  // Where the game's own resources (the sound pack, the spoken letters, the name tables) are
  // read from: the executable's folder, which is the program's folder unless the player keeps
  // their files elsewhere.
  virtual std::string ResourceFolder() { return ProgramFolder(); }
  // The executable's file name as it was started (no folder).
  virtual std::string ExecutableName() = 0;
  virtual bool ChangeToProgramFolder() = 0;
  // True when another copy runs from the same program folder.
  virtual bool AnotherInstanceRunning() = 0;
  // Holds a named lock for the life of the process; the result is not needed.
  virtual void CreateMutex(const std::string& name) = 0;
  // Replaces the file at `path` with `contents` so that a crash or a power cut at any moment leaves
  // either the old file or the new one, whole. False when it could not; the old file is then kept.
  virtual bool ReplaceFile(const std::string& path, const std::string& contents) = 0;
  // Ends the process at once: no unload handling, nothing saved.
  [[noreturn]] virtual void EndProcess(int status) = 0;
};

}  // namespace gv
