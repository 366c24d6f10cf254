#include "support/GameFixture.h"

#include "game/sound/GameSounds.h"
#include "game/session/MainWindow.h"
#include "game/session/EventLog.h"
#include "game/forms/GameForms.h"

namespace gv::test {

GameFixture::GameFixture() : game(Game()) {
  Svc() = Services{&loop, &shell, &random, &system, &audio, nullptr, nullptr};
  game = GameState{};
  CreateMainWindow();
  CreateForms();
}

GameFixture::~GameFixture() {
  DestroyMainWindow();
  Svc() = Services{};
}

void GameFixture::LoadSounds() {
  random.Expect(89, 100, 89);
  AudioSetup();
  LoadAllSounds();
  audio.Clear();
  shell.boxes.clear();
  shell.events.clear();
}

std::vector<std::string> GameFixture::LogLines() const {
  std::vector<std::string> lines;
  const std::string stamp = LogTimestamp(const_cast<FakeSystem&>(system).Now());
  const std::string& log = game.GameLog;
  size_t start = 0;
  for (size_t end = log.find("\r\n", start); end != std::string::npos; end = log.find("\r\n", start)) {
    std::string line = log.substr(start, end - start);
    if (line.rfind(stamp, 0) == 0) line = line.substr(stamp.size());
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

void GameFixture::StartDuel(int32_t difficulty) {
  const bool limited = difficulty >= 2;
  const int32_t stock = difficulty >= 5 ? 5 : 10;
  game.Difficulty = difficulty;
  game.GameRunning = true;
  game.PlayerTurn = true;
  game.LogEnabled = true;
  game.Player = CombatantRecord{0,    100,   limited ? stock : -1, 0, "ivonne abdi", "ivonne", "abdi",
                                true, false, limited ? stock : -1};
  game.Opponent = CombatantRecord{0, 100, -1, 0, "abba zorro adams", "abba", "adams", false, false, -1};
}

}  // namespace gv::test
