// Whole duels from the menu to their end, played through the keys with every draw scripted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/forms/GameForms.h"
#include "game/session/MainWindow.h"
#include "support/GameFixture.h"
#include "unit/duel_script.h"
#include "unit/name_data.h"

namespace gv::test {
namespace {

// Each helper queues through random.Expect the draws one move consumes, and is called before the
// key press, click or timer advance that makes that move.
class FullGame : public GameFixture {
 protected:
  void SetUp() override {
    LoadShippedNameTables(system, session);
    LoadSounds();
    // The record of requested draws starts empty after the loading above.
    random.requested.clear();
    game.Player = CombatantRecord{0, 0, 0, 0, "ivonne abdi", "ivonne", "abdi", true, false, 0};
  }

  // Menu, "Play offline", then the start's draws up to who begins; the level is clicked later.
  CombatantRecord OpenDifficultyAndScriptStart(int32_t whoBegins) {
    // The start's draws are queued before the level is chosen; callers queue whatever the computer
    // does first, then click a level.
    ShowForm(session, session.Forms().GameOptions);
    session.Forms().GameOptions["OffGame"].onClick();
    ScriptSilentRemark(random);
    const CombatantRecord named = ScriptComputerName(session, random);
    shell.answers.push_back(MsgAnswer::No);
    // The 0–2 draw picks who begins: 0 gives the player the first turn and 1 the computer, as the
    // two tests show.
    random.Expect(0, 2, whoBegins);
    return named;
  }

  // A hit's damage is the 0–15 draw itself, and a hit also draws from 1–33, which a miss doesn't.
  void ScriptPlayerGunHit(int32_t damage) {
    random.Expect(0, 15, damage);
    ScriptNarration(session, random, true, true, damage);
    random.Expect(1, 33, 1);
    ScriptSilentRemark(random);
  }
  void ScriptPlayerGunMiss(int32_t draw) {
    // The draw only feeds a miss: narration is scripted with 0 damage, as for the draws 2 and 4
    // below.
    random.Expect(0, 15, draw);
    ScriptNarration(session, random, true, true, 0);
    ScriptSilentRemark(random);
  }
  void ScriptPlayerLash(int32_t damage) {
    // The 0–8 draw is the lash damage: 8 takes the opponent from 100 to 92 in the loss test, and 0
    // misses.
    random.Expect(0, 8, damage);
    ScriptNarration(session, random, true, false, damage);
    ScriptSilentRemark(random);
  }

  void ScriptComputerWhipMiss() {
    random.Expect(0, 20, 0);
    // A 0–5 draw of 0 leads to the lash, whose 0–8 draw of 0 misses; a draw of 1 arms the gun
    // instead.
    random.Expect(0, 5, 0);
    random.Expect(0, 8, 0);
    ScriptNarration(session, random, false, false, 0);
    ScriptSilentRemark(random);
    ScriptBonusRoll();
  }
  void ScriptComputerArmsGun(int32_t pause) {
    random.Expect(0, 20, 0);
    random.Expect(0, 5, 1);
    // The 500–1500 draw is the pause before the shot, which the tests release with loop.Advance of
    // the same amount.
    random.Expect(500, 1500, pause);
  }
  // The shot after the suspense; a fatal one leaves the ending to the caller.
  void ScriptComputerShot(int32_t lowest, int32_t draw, bool fatal = false) {
    random.Expect(0, 5, 1);
    // The lowest value of the shot's draw is 0 on Coward and 4 on Impossible in these tests.
    random.Expect(lowest, 15, draw);
    // Draws of 4 or less miss: 3 on Coward gives the single "Computer fires and misses.", while 15
    // hits for 15.
    const int32_t damage = draw > 4 ? draw : 0;
    // Only a hit draws from 1–4.
    if (damage > 0) random.Expect(1, 4, 1);
    ScriptNarration(session, random, false, true, damage);
    ScriptSilentRemark(random);
    // A fatal shot ends the duel before any bonus roll, so none is scripted.
    if (!fatal) ScriptBonusRoll();
  }
  void ScriptBonusRoll() {
    // The bonus roll is drawn only from Beginner upwards.
    if (game.Difficulty >= Difficulty::Beginner) random.Expect(0, 10, 0);
  }

  void ExpectPlayersTurn() {
    EXPECT_TRUE(game.PlayerTurn);
    // Checking Remaining at each turn catches a scripted draw the game didn't make.
    EXPECT_EQ(random.Remaining(), 0u);
  }
};

TEST_F(FullGame, WinOnCowardFromTheMenuBackToTheMenu) {
  const CombatantRecord named = OpenDifficultyAndScriptStart(0);
  session.Forms().Difficulty["Coward"].onClick();
  ExpectPlayersTurn();
  shell.PressKey(8);  // logging on
  ASSERT_TRUE(game.LogEnabled);

  shell.PressKey('4');
  // rfind at position 0 matches only at the start, so this checks the beginning of the status
  // text.
  EXPECT_EQ(shell.boxes.back().text.rfind("your status: you currently have 0 points and 100% health", 0), 0u);

  // Six hits of 15; the computer lashes and misses in between, except once when it shoots.
  for (int round = 1; round <= 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    shell.PressKey('3');
    ScriptPlayerGunHit(15);
    // In round 3 the player's hit is followed by the computer arming its gun with a 600 ms pause.
    if (round == 3) {
      ScriptComputerArmsGun(600);
      shell.PressKey('1');
      shell.PressKey('1');  // during the suspense: not the player's turn
      shell.PressKey('3');
      // The '3' pressed during the pause left the gun unloaded.
      EXPECT_FALSE(game.Player.GunLoaded);
      ScriptComputerShot(0, 3);
      // Advancing 600 ms fires the computer's shot, a draw of 3, which misses.
      loop.Advance(600);
    } else {
      ScriptComputerWhipMiss();
      shell.PressKey('1');
    }
    ExpectPlayersTurn();
  }
  // Six hits of 15 leave 100 − 90 = 10.
  EXPECT_EQ(game.Opponent.Health, 10);

  shell.PressKey('3');
  ScriptPlayerGunHit(15);
  ScriptSilentRemark(random);  // the computer dies
  ScriptSilentRemark(random);  // after the end music
  shell.answers.push_back(MsgAnswer::Yes);
  ScriptSilentRemark(random);  // play again
  // This key fires the seventh hit, and the death, end music, answer and return to the menu all
  // run within it.
  shell.PressKey('1');

  EXPECT_EQ(random.Remaining(), 0u);
  // 10 − 15 = −5 after the seventh hit, with 7 points for seven hits.
  EXPECT_EQ(game.Opponent.Health, -5);
  EXPECT_EQ(game.Player.Points, 7);
  EXPECT_EQ(game.Player.Bullets, -1);
  EXPECT_FALSE(game.GameRunning);
  EXPECT_FALSE(game.PlayerTurn);
  EXPECT_EQ(shell.boxes.back().title, "Game over!");
  // The text keeps two spaces after the player's name and none before the loser's "points".
  EXPECT_EQ(shell.boxes.back().text,
            "Congratulations to you ivonne!\r\nivonne abdi  finished game with 7 points and "
            "100% health remaining.\r\n" +
                named.FirstName + " " + named.Surname +
                " lost the game with 0points. Would you like to play again?");
  EXPECT_TRUE(session.Forms().GameOptions.visible);
  EXPECT_FALSE(shell.mainVisible);
  EXPECT_EQ(CountOf(audio.events, "play computerhealth30.ogg"), 1u);
  EXPECT_EQ(CountOf(audio.events, "play computerhealth15.ogg"), 1u);
  EXPECT_TRUE(InOrder(audio.events, {"play computerhealth30.ogg", "play computerhealth15.ogg",
                                     "play computerdie.ogg", "play win.ogg", "play end.ogg"}));
  const std::vector<std::string> lines = LogLines();
  // Five lash misses, one each in rounds 1, 2, 4, 5 and 6.
  EXPECT_EQ(CountOf(lines, "Computer lashes and misses!"), 5u);
  EXPECT_EQ(CountOf(lines, "Computer fires and misses."), 1u);
  EXPECT_EQ(lines.back(), named.FirstName + " " + named.Surname + " lost the game with 0points.");

  // The menu starts the next game afresh.
  session.Forms().GameOptions["OffGame"].onClick();
  EXPECT_TRUE(session.Forms().Difficulty.visible);
}

TEST_F(FullGame, LossOnImpossibleEndsTheProgramWithItsStats) {
  const CombatantRecord named = OpenDifficultyAndScriptStart(1);
  // The computer begins, so its arming is queued before the click that starts the duel.
  ScriptComputerArmsGun(500);
  session.Forms().Difficulty["Impossible"].onClick();
  EXPECT_FALSE(game.PlayerTurn);
  shell.PressKey(8);  // logging on

  // Each round: the computer's shot hits for 15, then the player moves and the computer arms.
  const auto computerHits = [&] {
    // On Impossible the shot's draw starts at 4; 15 hits for 15 once the 500 ms pause is advanced.
    ScriptComputerShot(4, 15);
    loop.Advance(500);
    ExpectPlayersTurn();
  };
  computerHits();  // 85
  ScriptPlayerLash(8);
  ScriptComputerArmsGun(500);
  shell.PressKey('2');
  computerHits();  // 70
  shell.PressKey('3');
  ScriptPlayerGunMiss(2);
  ScriptComputerArmsGun(500);
  shell.PressKey('1');
  computerHits();  // 55
  shell.PressKey('3');
  ScriptPlayerGunMiss(4);
  ScriptComputerArmsGun(500);
  shell.PressKey('1');
  computerHits();  // 40
  // The 1–15 draw of 10 is the restore's gain: 40 + 10 = 50.
  random.Expect(1, 15, 10);
  ScriptComputerArmsGun(500);
  shell.PressKey('7');
  EXPECT_EQ(game.Player.Health, 50);
  for (int round = 0; round < 3; ++round) {
    computerHits();  // 35, 20, 5
    ScriptPlayerLash(0);
    ScriptComputerArmsGun(500);
    shell.PressKey('2');
  }
  EXPECT_EQ(game.Player.Health, 5);

  // The last shot takes 5 down to −10, and the ending after it is scripted by hand.
  ScriptComputerShot(4, 15, true);
  ScriptSilentRemark(random);  // the player dies
  ScriptSilentRemark(random);  // after the end music
  shell.answers.push_back(MsgAnswer::No);
  ScriptSilentRemark(random);  // the exit's remark
  // The 500 ms advance fires the fatal shot; answering No ends the process from inside that timer.
  EXPECT_THROW(loop.Advance(500), ProcessEnded);

  EXPECT_EQ(random.Remaining(), 0u);
  EXPECT_EQ(game.Player.Health, -10);
  EXPECT_EQ(game.Player.Points, -1);
  // Eight computer hits, four before the restore, three after it and the fatal one, give 8 points;
  // the single lash of 8 left 92 health.
  EXPECT_EQ(game.Opponent.Points, 8);
  EXPECT_EQ(game.Opponent.Health, 92);
  ASSERT_GE(shell.boxes.size(), 2u);
  // The game-over box is next to last, followed by the goodbye box.
  const BoxRecord& gameOver = shell.boxes[shell.boxes.size() - 2];
  EXPECT_EQ(gameOver.title, "game over!");
  EXPECT_EQ(gameOver.text,
            "congratulations to " + named.FirstName + "! " + named.FirstName + " " + named.Surname +
                " ended the game with 8 points and 92% health remaining.\r\nivonne abdi lost the "
                "game with -1 points. would you like to play again?");
  EXPECT_EQ(shell.boxes.back().text, "bye then. see ya soon, and thanks for playing gorvane.");
  EXPECT_TRUE(InOrder(audio.events, {"loop level2.ogg", "loop level3.ogg", "play userdie.ogg", "play die.ogg",
                                     "play end.ogg", "play exit.ogg"}));

  // With logging on, stats.txt holds the turn lines and the final summary checked below.
  const std::string stats = system.ReadFile("stats.txt");
  for (const std::string& line :
       {std::string("You lashed, and it hit home! It took off 8% health, leaving 92."),
        std::string(
            "You have used a health restore, leaving you with 4 restores remaining. You regained 10% health, "
            "giving you 50."),
        std::string("Computer fired and took off 15% health, leaving you with -10."),
        named.FirstName + " won with 92% health, 8 points, 0 bombs, unlimited bullets and unlimited health "
                          "restores. You lost with 3 bullets, -1 points, 4 restores and 0 bombs.",
        std::string("Program ended! No more games for a while. Now Gorvane can get some rest!")}) {
    EXPECT_NE(stats.find(line), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace gv::test
