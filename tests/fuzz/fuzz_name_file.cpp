// Any bytes as mn.dat at start-up: the game settles a name (saved, random or asked for) and reaches
// either the name window or the game options, whatever the file holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/GameState.h"
#include "core/Gorvane.h"
#include "core/Services.h"
#include "forms/Forms.h"
#include "fuzz/FuzzCheck.h"
#include "identity/NameEntry.h"
#include "identity/NameLibrariesNameGenderRoutines.h"
#include "platform/linux/Random.h"
#include "support/FakeLoop.h"
#include "support/FakeSystem.h"
#include "support/RecordingAudioLibrary.h"
#include "support/ScriptedShell.h"

namespace {

// The fake program folder, removed when the fuzzer ends (the world itself lives to the very end).
std::string folderToRemove;

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(folderToRemove, ignored);
}

// The test doubles the game runs on, made once: the name tables are read from the repository.
struct World {
  World() {
    gv::Svc() = gv::Services{&loop, &shell, &random, &system, nullptr, nullptr, nullptr};
    folderToRemove = system.folder;
    std::atexit(RemoveFolder);
    std::filesystem::create_directory_symlink(std::filesystem::path(GORVANE_SOURCE_DIR) / "data",
                                              std::filesystem::path(system.folder) / "data");
    gv::LoadNameTables();
  }
  gv::test::FakeLoop loop;
  gv::test::ScriptedShell shell;
  gv::SeededRandom random{1};
  gv::test::FakeSystem system;
  // New for every start, as each start loads the whole sound table afresh.
  std::unique_ptr<gv::test::RecordingAudioLibrary> audio;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World& world = *new World;
  gv::Game() = gv::GameState{};
  gv::CreateMainWindow();
  gv::CreateForms();
  world.shell.boxes.clear();
  world.shell.events.clear();
  world.shell.visibleForms.clear();
  world.audio = std::make_unique<gv::test::RecordingAudioLibrary>(world.loop);
  gv::Svc().audio = world.audio.get();
  std::ofstream(world.system.folder + "/mn.dat", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  gv::StartupName();

  FUZZ_CHECK(gv::Forms().PlayerInfo.visible != gv::Forms().GameOptions.visible);
  return 0;
}
