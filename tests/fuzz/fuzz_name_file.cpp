// Any bytes as mn.dat at start-up: the game settles a name (saved, random or asked for) and reaches
// either the name window or the game options, whatever the file holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "game/GameSession.h"
#include "game/forms/GameForms.h"
#include "game/names/NameEntry.h"
#include "platform/linux/Random.h"
#include "rules/NameTables.h"
#include "support/FakeLoop.h"
#include "support/FakeNetwork.h"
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

// The test doubles the game runs on, made once: the name tables are read from the repository once too.
struct World {
  World() {
    folderToRemove = system.folder;
    std::atexit(RemoveFolder);
    names = gv::LoadNameTables(std::filesystem::path(GORVANE_SOURCE_DIR).string());
  }
  gv::test::FakeLoop loop;
  gv::test::ScriptedShell shell;
  gv::SeededRandom random{1};
  gv::test::FakeSystem system;
  gv::test::FakeNetwork network{loop};
  gv::NameTables names;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World& world = *new World;
  world.shell.boxes.clear();
  world.shell.events.clear();
  world.shell.visibleForms.clear();
  // A new start: its own audio library and session, as each start loads the whole sound table afresh.
  gv::test::RecordingAudioLibrary audio(world.loop);
  gv::GameSession session(gv::Services{&world.loop, &world.shell, &world.random, &world.system, &audio,
                                       nullptr, nullptr, &world.network});
  session.Names() = world.names;
  std::ofstream(world.system.folder + "/mn.dat", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  gv::StartupName(session);

  FUZZ_CHECK(session.Forms().PlayerInfo.visible != session.Forms().GameOptions.visible);
  return 0;
}
