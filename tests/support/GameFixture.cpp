/*
 * Builds the game session in place from the fixture's doubles, with helpers to restart the run,
 * quiet sound loading, read the log and set up an offline duel.
 */
#include "support/GameFixture.h"

#include "game/session/EventLog.h"
#include "game/sound/GameSounds.h"

namespace gv::test {

// Members start in declaration order, so the doubles exist before run_ is built from them, and
// session and game bind to it afterwards.
GameFixture::GameFixture() : run_(std::in_place, Platform()), session(*run_), game(session.Game()) {}

Services GameFixture::Platform() {
  return Services{&loop, &shell, &random, &system, &audio, nullptr, nullptr, &network, &addresses};
}

void GameFixture::NewRun() {
  run_.reset();
  run_.emplace(Platform());
}

void GameFixture::LoadSounds() {
  session.Sounds().AudioSetup();
  session.Sounds().LoadAllSounds();
  // Cleared after loading so a test sees only what happens after setup.
  audio.Clear();
  shell.boxes.clear();
  shell.events.clear();
}

std::vector<std::string> GameFixture::LogLines() const {
  std::vector<std::string> lines;
  // Now is not const, hence the cast; the clock is fixed, so every line of this run begins with
  // this same stamp.
  const std::string stamp = LogTimestamp(const_cast<FakeSystem&>(system).Now());
  const std::string& log = game.GameLog;
  size_t start = 0;
  // Only text ended by a CR LF pair counts as a line; a trailing unfinished line is dropped.
  for (size_t end = log.find("\r\n", start); end != std::string::npos; end = log.find("\r\n", start)) {
    std::string line = log.substr(start, end - start);
    if (line.rfind(stamp, 0) == 0) line = line.substr(stamp.size());
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

void GameFixture::StartDuel(Difficulty level) {
  const bool limited = level >= Difficulty::Beginner;
  // Levels from Beginner get a stock of 10, or 5 from Expert; lower levels get -1.
  const int32_t stock = level >= Difficulty::Expert ? 5 : 10;
  game.Difficulty = level;
  game.GameRunning = true;
  game.PlayerTurn = true;
  game.LogEnabled = true;
  game.Player = CombatantRecord{0,    100,   limited ? stock : -1, 0, "ivonne abdi", "ivonne", "abdi",
                                true, false, limited ? stock : -1};
  game.Opponent = CombatantRecord{0, 100, -1, 0, "abba zorro adams", "abba", "adams", false, false, -1};
}

}  // namespace gv::test
