#pragma once
// A fixed clock, a temporary program folder, and an end of the process that a test can catch.
#include <string>

#include "platform/System.h"

namespace gv::test {

// Thrown where the real program would end at once.
struct ProcessEnded {
  int status;
};

class FakeSystem : public System {
 public:
  FakeSystem();
  ~FakeSystem() override;
  LocalTime Now() override { return now; }
  std::string ProgramFolder() override { return folder; }
  std::string ExecutableName() override { return executableName; }
  bool ChangeToProgramFolder() override { return true; }
  bool AnotherInstanceRunning() override { return anotherInstance; }
  void CreateMutex(const std::string& name) override { mutexName = name; }
  // A plain write: nothing here can lose power half way. With refuseWrites it fails, writing nothing.
  bool ReplaceFile(const std::string& path, const std::string& contents) override;
  [[noreturn]] void EndProcess(int status) override { throw ProcessEnded{status}; }

  // Saturday 5 December 2026, 21:11:34.
  LocalTime now{2026, 12, 5, 6, 21, 11, 34};
  std::string folder;  // a fresh temporary folder, removed afterwards
  std::string executableName = "gorvane";
  bool anotherInstance = false;
  bool refuseWrites = false;
  std::string mutexName;

  std::string ReadFile(const std::string& name) const;
  void WriteFile(const std::string& name, const std::string& contents) const;
  bool FileExists(const std::string& name) const;
};

}  // namespace gv::test
