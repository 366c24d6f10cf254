#pragma once
// A fresh run of the game on test doubles: scripted random draws and boxes, a fake clock and
// loop, a recording audio library and a temporary program folder.
#include <gtest/gtest.h>

#include "game/session/GameState.h"
#include "game/session/Services.h"
#include "support/FakeLoop.h"
#include "support/FakeSystem.h"
#include "support/RecordingAudioLibrary.h"
#include "support/ScriptedRandom.h"
#include "support/ScriptedShell.h"

namespace gv::test {

class GameFixture : public ::testing::Test {
 protected:
  GameFixture();
  ~GameFixture() override;

  // Initialises the audio and loads the whole sound table (the load's remark draws a silent
  // roll), then forgets what the loading recorded.
  void LoadSounds();
  // The log lines of this run without their time stamps.
  std::vector<std::string> LogLines() const;
  // Plays offline against the given level: records at the start values, the player's turn.
  void StartDuel(int32_t difficulty);

  FakeLoop loop;
  ScriptedShell shell;
  ScriptedRandom random;
  FakeSystem system;
  RecordingAudioLibrary audio{loop};
  GameState& game;
};

}  // namespace gv::test
