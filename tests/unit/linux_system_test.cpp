/*
 * Tests LinuxSystem against the real file system and processes. It covers how the program folder
 * comes from GORVANE_HOME or the executable's folder and is created, the instance lock and named
 * mutexes kept as lock files in that folder, local time, whole-file replacement through a
 * temporary name, and ending the process. The fixture gives each test a fresh temporary root with
 * GORVANE_HOME pointing into it, and constructing LinuxSystem is what creates the folder. Tests
 * that change the working directory or environment put them back themselves.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/linux/LinuxSystem.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

// A fresh temporary folder, and GORVANE_HOME pointing into it (the program folder does not exist
// yet: LinuxSystem makes it). The previous environment comes back afterwards.
class LinuxSystemTest : public ::testing::Test {
 protected:
  LinuxSystemTest() {
    std::string pattern = (fs::temp_directory_path() / "gorvane-system-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, so pattern then holds the real folder name. Throwing
    // here stops the test before it can touch anything outside a temporary folder.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    root_ = pattern;
    if (const char* old = std::getenv("GORVANE_HOME")) oldHome_ = old;
    UseHome(root_ / "home" / "first");
  }
  ~LinuxSystemTest() override {
    if (oldHome_) {
      setenv("GORVANE_HOME", oldHome_->c_str(), 1);
    } else {
      unsetenv("GORVANE_HOME");
    }
    // The error_code overload keeps remove_all from throwing inside a destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  void UseHome(const fs::path& home) { setenv("GORVANE_HOME", home.c_str(), 1); }
  fs::path Root() const { return root_; }

 private:
  fs::path root_;
  std::optional<std::string> oldHome_;
};

TEST_F(LinuxSystemTest, HomeFromEnvironmentIsCreatedAndUsed) {
  LinuxSystem system("gorvane");
  EXPECT_EQ(system.ProgramFolder(), (Root() / "home" / "first").string());
  EXPECT_TRUE(fs::is_directory(system.ProgramFolder()));
}

TEST_F(LinuxSystemTest, RelativeHomeBecomesAbsolute) {
  const fs::path before = fs::current_path();
  fs::current_path(Root());
  // A relative home is resolved against the working directory at construction, with "." removed:
  // "relative/./home" becomes Root/relative/home. The directory is restored before the checks.
  setenv("GORVANE_HOME", "relative/./home", 1);
  LinuxSystem system("gorvane");
  fs::current_path(before);
  EXPECT_EQ(system.ProgramFolder(), (Root() / "relative" / "home").string());
  EXPECT_TRUE(fs::is_directory(Root() / "relative" / "home"));
}

TEST_F(LinuxSystemTest, AHomeThatCannotBeAFolderIsRefusedSayingWhy) {
  std::ofstream(Root() / "file") << "not a folder";
  // A regular file and a path below a file are both refused. The message starts with
  // "GORVANE_HOME=<path> cannot be used: ", followed by the reason.
  for (const fs::path& home : {Root() / "file", Root() / "file" / "below"}) {
    UseHome(home);
    try {
      LinuxSystem system("gorvane");
      ADD_FAILURE() << home << " was accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()).rfind("GORVANE_HOME=" + home.string() + " cannot be used: ", 0), 0u)
          << error.what();
    }
  }
}

TEST_F(LinuxSystemTest, WithoutHomeTheFolderIsTheExecutables) {
  unsetenv("GORVANE_HOME");
  // The test binary is named unit_tests, so the chosen folder must contain a file of that name.
  LinuxSystem system("unit_tests");
  EXPECT_TRUE(fs::is_regular_file(fs::path(system.ProgramFolder()) / "unit_tests")) << system.ProgramFolder();
}

TEST_F(LinuxSystemTest, ChangeToProgramFolder) {
  const fs::path before = fs::current_path();
  LinuxSystem system("gorvane");
  EXPECT_TRUE(system.ChangeToProgramFolder());
  EXPECT_EQ(fs::current_path(), fs::path(system.ProgramFolder()));
  fs::current_path(before);
}

TEST_F(LinuxSystemTest, ExecutableNameIsTheBaseNameAsStarted) {
  constexpr struct {
    const char* argv0;
    const char* name;
  } kCases[] = {
      {"gorvane", "gorvane"},
      {"./gorvane", "gorvane"},
      {"/usr/games/Gorvane.exe", "Gorvane.exe"},
      {"../build/debug/gorvane-old", "gorvane-old"},
  };
  // Only the base name is kept, with any extension, however argv[0] was written.
  for (const auto& c : kCases) EXPECT_EQ(LinuxSystem(c.argv0).ExecutableName(), c.name) << c.argv0;
}

TEST_F(LinuxSystemTest, SecondInstanceInTheSameFolderIsRefusedUntilTheFirstEnds) {
  auto first = std::make_unique<LinuxSystem>("gorvane");
  // The lock belongs to the object: asking twice keeps it. A second object in the same process is
  // still refused, because flock locks on separate opens conflict. Once the first is destroyed,
  // the second takes the lock.
  EXPECT_FALSE(first->AnotherInstanceRunning());
  EXPECT_FALSE(first->AnotherInstanceRunning()) << "asking again keeps the lock it holds";
  EXPECT_TRUE(fs::exists(fs::path(first->ProgramFolder()) / ".gorvane.lock"));

  LinuxSystem second("gorvane");
  EXPECT_TRUE(second.AnotherInstanceRunning());
  first.reset();
  EXPECT_FALSE(second.AnotherInstanceRunning());
}

TEST_F(LinuxSystemTest, ALockThatCannotBeTakenIsSaidNotSkippedSilently) {
  LinuxSystem system("gorvane");
  // A directory in the lock file's place makes the lock impossible. The call still answers false
  // so the game runs, and it writes the reason to stderr.
  fs::create_directory(fs::path(system.ProgramFolder()) / ".gorvane.lock");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(system.AnotherInstanceRunning()) << "the game still runs";
  EXPECT_EQ(
      testing::internal::GetCapturedStderr(),
      "gorvane: cannot take the lock " + system.ProgramFolder() +
          "/.gorvane.lock (Is a directory); a second copy started from this folder would not be noticed\n");
}

TEST_F(LinuxSystemTest, AnotherProcessSeesTheInstance) {
  LinuxSystem parent("gorvane");
  ASSERT_FALSE(parent.AnotherInstanceRunning());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    LinuxSystem mine("gorvane");
    // The child inherits GORVANE_HOME, so it uses the same folder and exits 7 when it sees the
    // parent's lock. _exit skips the child's test teardown.
    _exit(mine.AnotherInstanceRunning() ? 7 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST_F(LinuxSystemTest, CopiesInDifferentFoldersRunSideBySide) {
  LinuxSystem first("gorvane");
  // A different home means a different lock file, so both instances run.
  UseHome(Root() / "home" / "second");
  LinuxSystem second("gorvane");
  ASSERT_NE(first.ProgramFolder(), second.ProgramFolder());
  EXPECT_FALSE(first.AnotherInstanceRunning());
  EXPECT_FALSE(second.AnotherInstanceRunning());
}

TEST_F(LinuxSystemTest, MutexIsHeldForTheLifeOfTheObject) {
  const fs::path lockFile = Root() / "home" / "first" / ".GVGame.lock";
  auto tryLock = [&] {
    // A separate open and flock from the test conflicts with the mutex while it is held, and
    // succeeds once its holder is gone.
    const int fd = open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    const bool locked = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return locked;
  };
  {
    LinuxSystem system("gorvane");
    system.CreateMutex("GVGame");
    ASSERT_TRUE(fs::exists(lockFile));
    EXPECT_FALSE(tryLock()) << "the mutex is held";
  }
  EXPECT_TRUE(tryLock()) << "and released with its holder";
}

TEST_F(LinuxSystemTest, MutexNameCannotLeaveTheFolder) {
  LinuxSystem system("gorvane");
  // The slash is replaced, so "../escape" becomes the file "..._escape.lock": a dot, then
  // ".._escape", then ".lock", inside the program folder.
  system.CreateMutex("../escape");
  EXPECT_FALSE(fs::exists(Root() / "home" / "escape.lock"));
  EXPECT_TRUE(fs::exists(Root() / "home" / "first" / "..._escape.lock"));
}

TEST_F(LinuxSystemTest, NowIsAPlausibleLocalTime) {
  LinuxSystem system("gorvane");
  const LocalTime now = system.Now();
  EXPECT_GE(now.year, 2024);
  EXPECT_LE(now.year, 2200);
  ASSERT_GE(now.month, 1);
  ASSERT_LE(now.month, 12);
  ASSERT_GE(now.day, 1);
  ASSERT_LE(now.day, 31);
  EXPECT_GE(now.hour, 0);
  EXPECT_LE(now.hour, 23);
  EXPECT_GE(now.minute, 0);
  EXPECT_LE(now.minute, 59);
  EXPECT_GE(now.second, 0);
  // A second value of 60 allows for a leap second.
  EXPECT_LE(now.second, 60);
  // The weekday must belong to the date (a month or year off by one would break this).
  const std::chrono::year_month_day date{std::chrono::year{now.year}, std::chrono::month(now.month),
                                         std::chrono::day(now.day)};
  // c_encoding counts Sunday as 0, so now.weekday must use the same numbering.
  EXPECT_EQ(now.weekday, static_cast<int>(std::chrono::weekday{std::chrono::sys_days{date}}.c_encoding()));
}

std::string Contents(const fs::path& path) {
  // Binary mode keeps "\r\n" exactly as written.
  std::ifstream file(path, std::ios::binary);
  std::stringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

TEST_F(LinuxSystemTest, ReplaceFileSwapsTheWholeFileInAndLeavesNothingBehind) {
  LinuxSystem system("gorvane");
  const fs::path file = fs::path(system.ProgramFolder()) / "mn.dat";
  ASSERT_TRUE(system.ReplaceFile(file, "first\r\n"));
  EXPECT_EQ(Contents(file), "first\r\n");
  ASSERT_TRUE(system.ReplaceFile(file, "second"));
  EXPECT_EQ(Contents(file), "second");
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

  // A link planted at the temporary name is replaced, not written through.
  std::ofstream(Root() / "victim") << "keep me";
  // A symlink placed at the temporary name must be replaced, not followed: the victim keeps its
  // text and the target ends as a regular file.
  fs::create_symlink(Root() / "victim", file.string() + ".tmp");
  ASSERT_TRUE(system.ReplaceFile(file, "third"));
  EXPECT_EQ(Contents(file), "third");
  EXPECT_EQ(Contents(Root() / "victim"), "keep me");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));

  // Nowhere to write, or nothing to rename over: refused, and nothing is left behind.
  EXPECT_FALSE(system.ReplaceFile((Root() / "missing" / "mn.dat").string(), "lost"));
  const fs::path folder = Root() / "folder.dat";
  fs::create_directories(folder / "inside");
  EXPECT_FALSE(system.ReplaceFile(folder.string(), "lost"));
  EXPECT_TRUE(fs::is_directory(folder / "inside"));
  EXPECT_FALSE(fs::exists(folder.string() + ".tmp"));
}

void RestoreHook() {
  // Registered with at_quick_exit; its text on stderr shows that EndProcess ran the quick-exit
  // hooks.
  std::fputs("terminal restored\n", stderr);
}

TEST_F(LinuxSystemTest, EndProcessFlushesRunsQuickExitHooksAndEnds) {
  const fs::path output = Root() / "stdout.txt";
  // The block runs in a death-test child with stdout sent to a file. The unflushed text found
  // there afterwards shows that EndProcess flushes stdout before ending with code 3.
  EXPECT_EXIT(
      {
        if (!std::freopen(output.c_str(), "w", stdout)) std::abort();
        std::at_quick_exit(RestoreHook);
        std::fputs("still buffered", stdout);
        LinuxSystem("gorvane").EndProcess(3);
      },
      ::testing::ExitedWithCode(3), "terminal restored");
  std::ifstream file(output);
  std::stringstream contents;
  contents << file.rdbuf();
  EXPECT_EQ(contents.str(), "still buffered");
}

}  // namespace
}  // namespace gv
