#pragma once
// A fresh run of the game on test doubles: scripted random draws and boxes, a fake clock and
// loop, a recording audio library and a temporary program folder.
#include <gtest/gtest.h>

#include <optional>

#include "game/GameSession.h"
#include "game/forms/GameForms.h"
#include "game/session/MainWindow.h"
#include "support/FakeAddressLookup.h"
#include "support/FakeLoop.h"
#include "support/FakeNetwork.h"
#include "support/FakeSystem.h"
#include "support/RecordingAudioLibrary.h"
#include "support/ScriptedRandom.h"
#include "support/ScriptedShell.h"

namespace gv::test {

class GameFixture : public ::testing::Test {
 protected:
  GameFixture();

  // The platform of this fixture: the doubles below.
  Services Platform();
  // Starts the program afresh in the same folder: a new session in place of the old one. The
  // references below then name the new session's parts.
  void NewRun();
  // Initialises the audio and loads the whole sound table, then forgets what the loading
  // recorded.
  void LoadSounds();
  // The log lines of this run without their time stamps.
  std::vector<std::string> LogLines() const;
  // Plays offline against the given level: records at the start values, the player's turn.
  void StartDuel(Difficulty level);

  FakeLoop loop;
  ScriptedShell shell;
  ScriptedRandom random;
  FakeSystem system;
  RecordingAudioLibrary audio{loop};
  FakeNetwork network{loop};
  FakeAddressLookup addresses;

 private:
  // A session rebuilt in the same storage is the same object to the references below.
  std::optional<GameSession> run_;

 protected:
  GameSession& session;
  GameState& game;
};

}  // namespace gv::test
