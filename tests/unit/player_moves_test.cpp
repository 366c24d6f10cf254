// The player's moves, pressed through the key map with every draw scripted.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/duel/ComputerOpponent.h"
#include "game/duel/PlayerMoves.h"
#include "game/forms/GameForms.h"
#include "game/session/MainWindow.h"
#include "support/GameFixture.h"
#include "unit/duel_script.h"

namespace gv::test {
namespace {

// Formats a number the way the expected texts need it, keeping the sign, so N(-5) gives "-5" for
// the dead opponent's health line.
std::string N(int32_t value) {
  return std::to_string(value);
}

// Every test starts from an Intermediate duel, then scripts each random draw in the order the code
// must ask for it, then presses one key through the shell. ExpectAllDrawsUsed then proves that no
// scripted draw was left over.
class PlayerMoves : public GameFixture {
 protected:
  // The record of requested draws is emptied here; tests that expect no draws, such as the
  // refusals, check that it is still empty after the key press.
  void SetUp() override {
    LoadSounds();
    random.requested.clear();
    StartDuel(Difficulty::Intermediate);
  }

  // The computer answers by loading its gun and arming the suspense: proof that the turn passed.
  void ScriptComputerLoads() {
    // Each Expect gives the lower bound, the upper bound and the value to hand back; these three
    // must be asked for in this order once the turn reaches the computer.
    random.Expect(0, 20, 0);
    random.Expect(0, 5, 1);
    random.Expect(500, 1500, 900);
  }
  // The suspense timer being enabled is the only sign these tests use that the computer's turn
  // began.
  bool ComputerTookTurn() const { return session.Window().SuspenseTimer->Enabled(); }

  // Used in place of ScriptComputerLoads when the move kills. The opponent never gets a turn, and
  // the queued Yes answers the end-of-game question so the session returns to the options form.
  void ScriptWinAndPlayAgain() {
    ScriptSilentRemark(random);  // the computer dies
    ScriptSilentRemark(random);  // after the end music
    shell.answers.push_back(MsgAnswer::Yes);
    ScriptSilentRemark(random);  // play again
  }

  // This is an ASSERT so that back() is never called on an empty list of boxes.
  void ExpectWonAndBackAtMenu() {
    ASSERT_FALSE(shell.boxes.empty());
    EXPECT_EQ(shell.boxes.back().title, "Game over!");
    EXPECT_FALSE(game.GameRunning);
    EXPECT_FALSE(ComputerTookTurn());
    EXPECT_TRUE(session.Forms().GameOptions.visible);
  }

  // Zero remaining means every scripted draw was consumed, so the move asked for neither fewer nor
  // extra draws.
  void ExpectAllDrawsUsed() const { EXPECT_EQ(random.Remaining(), 0u); }
};

// ---- Gun -------------------------------------------------------------------------------------

struct GunCase {
  // This becomes the test's name through PrintTo and the name generator of the suite.
  const char* name;
  // This is cast to Difficulty and passed to StartDuel. The cases use 3, and 6 for the
  // "Impossible" cases.
  int32_t difficulty;
  bool neverMiss;
  // The value returned for the gun's 0..15 draw.
  int32_t draw;
  int32_t damage;  // 0: a miss
  // The player's points before the shot; pointsAfter is the expected result.
  int32_t pointsBefore;
  int32_t pointsAfter;
  // Picks "her" or "his" in the last sentence of the hit box.
  bool femaleOpponent;
};
// Lets gtest print a case by its name rather than by its raw bytes.
void PrintTo(const GunCase& c, std::ostream* os) {
  *os << c.name;
}

class GunShot : public PlayerMoves, public ::testing::WithParamInterface<GunCase> {};

TEST_P(GunShot, ReportsScoresAndPassesTheTurn) {
  const GunCase& c = GetParam();
  // Restarts the duel at the case's difficulty, replacing the Intermediate duel from SetUp.
  StartDuel(static_cast<Difficulty>(c.difficulty));
  game.NeverMiss = c.neverMiss;
  // The gun must be loaded, or '1' is refused without any draw; see the FireWithAnEmptyGun
  // refusal.
  game.Player.GunLoaded = true;
  game.Player.Points = c.pointsBefore;
  game.Opponent.IsFemale = c.femaleOpponent;
  const bool hit = c.damage > 0;

  // This first draw decides hit or miss and the damage. Every later draw depends on its outcome.
  random.Expect(0, 15, c.draw);
  // Scripts the narration's draws for a hit or a miss of this damage and returns the text the box
  // must start with.
  const std::string narration = ScriptNarration(session, random, true, true, c.damage);
  // Only a hit asks for a 1..33 draw. The 17 returned here selects "userhit17.ogg", which is
  // checked below.
  if (hit) random.Expect(1, 33, 17);
  ScriptSilentRemark(random);
  // The opponent survives every case, so the computer's answer must be scripted.
  ScriptComputerLoads();
  shell.PressKey('1');

  ExpectAllDrawsUsed();
  EXPECT_EQ(game.Player.Points, c.pointsAfter);
  EXPECT_FALSE(game.Player.GunLoaded);
  EXPECT_FALSE(game.PlayerTurn);
  EXPECT_TRUE(ComputerTookTurn());
  // Exactly one box appears: the shot's own box, with no title and only an Ok button. The
  // computer's load adds no box.
  ASSERT_EQ(shell.boxes.size(), 1u);
  EXPECT_EQ(shell.boxes[0].title, "");
  EXPECT_EQ(shell.boxes[0].buttons, MsgButtons::Ok);
  // The computer's two log lines always follow the player's own line.
  const std::vector<std::string> computerLines = {"It's the computer's turn to try fire yo ass!",
                                                  "Computer loads gun!"};
  if (hit) {
    // The opponent starts at 100, so for HitForTen the box reads "abba now has 90% health
    // remaining. you took off 10% of his original health."
    const int32_t left = 100 - c.damage;
    EXPECT_EQ(game.Opponent.Health, left);
    EXPECT_EQ(shell.boxes[0].text,
              narration + "\r\nabba now has " + N(left) + "% health remaining. you took off " + N(c.damage) +
                  (c.femaleOpponent ? "% of her original health." : "% of his original health."));
    std::vector<std::string> lines = {"You fire and hit at abba. You took off " + N(c.damage) +
                                      "% health, leaving " + N(left) + "."};
    lines.insert(lines.end(), computerLines.begin(), computerLines.end());
    EXPECT_EQ(LogLines(), lines);
    EXPECT_TRUE(InOrder(audio.events, {"play usergun.ogg", "play userhit17.ogg", "play computerload.ogg"}));
    // A hit must not also play the miss sound.
    EXPECT_EQ(CountOf(audio.events, "play miss.ogg"), 0u);
  } else {
    EXPECT_EQ(game.Opponent.Health, 100);
    // A miss box holds only the narration, with no health sentence.
    EXPECT_EQ(shell.boxes[0].text, narration);
    std::vector<std::string> lines = {"You fired but missed!"};
    lines.insert(lines.end(), computerLines.begin(), computerLines.end());
    EXPECT_EQ(LogLines(), lines);
    EXPECT_TRUE(InOrder(audio.events, {"play usergun.ogg", "play miss.ogg", "play computerload.ogg"}));
  }
}

// These draws mark the edges. Draw 4 misses and draw 5 hits for 5, so below 5 is a miss and from 5
// up the damage equals the draw. On difficulty 6 a miss takes a point, 0 becoming -1. With
// NeverMiss a draw of 0 becomes a hit for 5, while a hitting draw of 12 is kept.
INSTANTIATE_TEST_SUITE_P(Draws, GunShot,
                         ::testing::Values(GunCase{"HitForTen", 3, false, 10, 10, 0, 1, false},
                                           GunCase{"LowestHit", 3, false, 5, 5, 0, 1, false},
                                           GunCase{"HitOnAWoman", 3, false, 15, 15, 2, 3, true},
                                           GunCase{"HighestMiss", 3, false, 4, 0, 4, 4, false},
                                           GunCase{"ImpossibleMissTakesAPointFromZero", 6, false, 0, 0, 0, -1,
                                                   false},
                                           GunCase{"ImpossibleHitStillScores", 6, false, 9, 9, -1, 0, false},
                                           GunCase{"NeverMissLiftsAMissToFive", 3, true, 0, 5, 0, 1, false},
                                           GunCase{"NeverMissKeepsAHit", 3, true, 12, 12, 0, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The narration values are pushed without bounds. The gun draw of 7 leaves 100 - 7 = 93, which
// appears in the exact text.
TEST_F(PlayerMoves, GunHitBoxReadsWordForWord) {
  game.Player.GunLoaded = true;
  random.Expect(0, 15, 7);
  random.Push({3, 0, 0, 2, 1});  // the narration: landing, dodge, verb, damage phrase, the bullet's end
  random.Expect(1, 33, 4);
  ScriptSilentRemark(random);
  ScriptComputerLoads();
  shell.PressKey('1');
  ExpectAllDrawsUsed();
  EXPECT_EQ(
      shell.BoxTexts(),
      std::vector<std::string>{
          "You attack abba. The bullet struck the opponent which, as a result, has split open the casing.The "
          "bullet is on the floor by the opponent\r\nabba now has 93% health remaining. you took off 7% of "
          "his "
          "original health."});
}

// At 10 health a 15-point hit leaves -5, with no clamping at zero. The shot still scores a point,
// 0 becoming 1. A second box follows, titled "Game over!", and the computer gets no turn.
TEST_F(PlayerMoves, GunHitThatKillsStillScoresAndWinsWithoutAComputerTurn) {
  game.Player.GunLoaded = true;
  game.Opponent.Health = 10;
  random.Expect(0, 15, 15);
  const std::string narration = ScriptNarration(session, random, true, true, 15);
  random.Expect(1, 33, 1);
  ScriptSilentRemark(random);
  ScriptWinAndPlayAgain();
  shell.PressKey('1');

  ExpectAllDrawsUsed();
  EXPECT_EQ(game.Player.Points, 1);
  EXPECT_EQ(game.Opponent.Health, -5);
  EXPECT_FALSE(game.Player.GunLoaded);
  ASSERT_EQ(shell.boxes.size(), 2u);
  EXPECT_EQ(shell.boxes[0].text,
            narration + "\r\nabba now has -5% health remaining. you took off 15% of his original health.");
  ExpectWonAndBackAtMenu();
}

// At 35 health two 5-point hits leave 30, then 25. The low-health sound must still be heard only
// once.
TEST_F(PlayerMoves, GunHitSoundsTheOpponentsLowHealthOnce) {
  game.Opponent.Health = 35;
  for (int shot = 0; shot < 2; ++shot) {
    game.Player.GunLoaded = true;
    // The turn and the suspense timer are reset by hand so that the second press is taken as a
    // fresh player move.
    game.PlayerTurn = true;
    session.Window().SuspenseTimer->SetEnabled(false);
    random.Expect(0, 15, 5);
    ScriptNarration(session, random, true, true, 5);
    random.Expect(1, 33, 2);
    ScriptSilentRemark(random);
    ScriptComputerLoads();
    shell.PressKey('1');
  }
  ExpectAllDrawsUsed();
  EXPECT_EQ(game.Opponent.Health, 25);
  EXPECT_EQ(CountOf(audio.events, "play computerhealth30.ogg"), 1u);
}

// ---- Whip ------------------------------------------------------------------------------------

struct WhipCase {
  const char* name;
  bool neverMiss;
  // The value returned for the whip's 0..8 draw.
  int32_t draw;
  // A nonzero damage equals the draw. With NeverMiss a draw of 0 becomes 1.
  int32_t damage;  // 0: a miss
};
void PrintTo(const WhipCase& c, std::ostream* os) {
  *os << c.name;
}

class WhipLash : public PlayerMoves, public ::testing::WithParamInterface<WhipCase> {};

TEST_P(WhipLash, ReportsScoresAndPassesTheTurn) {
  const WhipCase& c = GetParam();
  game.NeverMiss = c.neverMiss;
  // Gives the whip sound a length of 400 so that the loop's clock shows whether the move waited
  // for it.
  audio.durations["userwhip.ogg"] = 400;
  const bool hit = c.damage > 0;

  // Unlike the gun, a lash has no hit-sound draw; after the narration and the remark it goes
  // straight to the computer.
  random.Expect(0, 8, c.draw);
  const std::string narration = ScriptNarration(session, random, true, false, c.damage);
  ScriptSilentRemark(random);
  ScriptComputerLoads();
  shell.PressKey('2');

  ExpectAllDrawsUsed();
  EXPECT_TRUE(ComputerTookTurn());
  EXPECT_FALSE(game.PlayerTurn);
  EXPECT_EQ(CountOf(audio.events, "play userwhip.ogg"), 1u);
  ASSERT_EQ(shell.boxes.size(), 1u);
  if (hit) {
    const int32_t left = 100 - c.damage;
    EXPECT_EQ(game.Opponent.Health, left);
    // A lash that hits scores one point; a miss scores none.
    EXPECT_EQ(game.Player.Points, 1);
    EXPECT_EQ(shell.boxes[0].text, narration + "\r\nabba now has " + N(left) +
                                       "% health remaining. you took off " + N(c.damage) +
                                       "% of his original health.");
    EXPECT_EQ(LogLines().front(), "You lashed, and it hit home! It took off " + N(c.damage) +
                                      "% health, leaving " + N(left) + ".");
    EXPECT_EQ(loop.Now(), 0) << "a lash that hits does not wait for its sound";
  } else {
    EXPECT_EQ(game.Opponent.Health, 100);
    EXPECT_EQ(game.Player.Points, 0);
    EXPECT_EQ(shell.boxes[0].text, narration);
    EXPECT_EQ(LogLines().front(), "You do a fantastic whip crack, but I'm afraid it ain't hit your target!");
    EXPECT_EQ(loop.Now(), 400) << "a missed lash is heard to its end";
  }
}

// The edges of the 0..8 range. 8 and 1 hit for their own value, 0 misses, and NeverMiss lifts 0 to
// a hit of 1.
INSTANTIATE_TEST_SUITE_P(Draws, WhipLash,
                         ::testing::Values(WhipCase{"HardestLash", false, 8, 8},
                                           WhipCase{"LightestLash", false, 1, 1},
                                           WhipCase{"Miss", false, 0, 0},
                                           WhipCase{"NeverMissLiftsToOne", true, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// At 5 health an 8-point lash leaves -3. Unlike the killing gun shot, it leaves the points at 0.
TEST_F(PlayerMoves, LashThatKillsScoresNothingAndWins) {
  game.Opponent.Health = 5;
  random.Expect(0, 8, 8);
  const std::string narration = ScriptNarration(session, random, true, false, 8);
  ScriptSilentRemark(random);
  ScriptWinAndPlayAgain();
  shell.PressKey('2');

  ExpectAllDrawsUsed();
  EXPECT_EQ(game.Player.Points, 0);
  EXPECT_EQ(game.Opponent.Health, -3);
  EXPECT_EQ(shell.boxes[0].text,
            narration + "\r\nabba now has -3% health remaining. you took off 8% of his original health.");
  ExpectWonAndBackAtMenu();
}

// ---- Refusals keep the turn ------------------------------------------------------------------

struct RefusalCase {
  const char* name;
  // The key pressed, as a character code.
  int key;
  // A captureless lambda that spoils one precondition of the move.
  void (*setup)(GameState&);
  // The exact text of the only box expected.
  const char* text;
};
void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

class Refusal : public PlayerMoves, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, ShowsWhyAndKeepsTheTurn) {
  const RefusalCase& c = GetParam();
  // Health below 100 and two bombs, so that restore and bomb are refused only for the reason each
  // case sets up.
  game.Player.Health = 60;
  game.Player.Bombs = 2;
  c.setup(game);
  // A copy taken before the press, so that every counter can be compared afterwards.
  const CombatantRecord before = game.Player;
  shell.PressKey(c.key);

  ASSERT_EQ(shell.BoxTexts(), std::vector<std::string>{c.text});
  EXPECT_TRUE(game.PlayerTurn);
  // A refusal asks for no draws, writes no log line, plays no sound and keeps the turn.
  EXPECT_TRUE(random.requested.empty());
  EXPECT_TRUE(LogLines().empty());
  EXPECT_TRUE(audio.events.empty());
  EXPECT_EQ(game.Player.Health, before.Health);
  EXPECT_EQ(game.Player.Bullets, before.Bullets);
  EXPECT_EQ(game.Player.Bombs, before.Bombs);
  EXPECT_EQ(game.Player.Restores, before.Restores);
  EXPECT_EQ(game.Player.GunLoaded, before.GunLoaded);
  EXPECT_EQ(game.Opponent.Health, 100);
  EXPECT_FALSE(ComputerTookTurn());
}

// The last case shows that a negative bomb count, here -2, is refused just like zero.
INSTANTIATE_TEST_SUITE_P(
    Moves, Refusal,
    ::testing::Values(
        RefusalCase{"FireWithAnEmptyGun", '1', [](GameState& g) { g.Player.GunLoaded = false; },
                    "alert! your gun isn't loaded. please reload it by pressing 3."},
        RefusalCase{"LoadWithNoBullets", '3', [](GameState& g) { g.Player.Bullets = 0; },
                    "alert! you have no more bullets in your stack! you will have to try and fight with your "
                    "remaining weapon ... your bullwhip! good luck!"},
        RefusalCase{"LoadALoadedGun", '3', [](GameState& g) { g.Player.GunLoaded = true; },
                    "alert! you already have a bullet loaded in your gun."},
        RefusalCase{"RestoreWithNoneLeft", '7', [](GameState& g) { g.Player.Restores = 0; },
                    "You do not have any health restores left."},
        RefusalCase{"RestoreAtFullHealth", '7', [](GameState& g) { g.Player.Health = 100; },
                    "You cannot currently restore any health, as you already have 100%."},
        RefusalCase{"BombWithNoneLeft", '9', [](GameState& g) { g.Player.Bombs = 0; },
                    "You have no bombs to fire."},
        RefusalCase{"BombCountPushedBelowZero", '9', [](GameState& g) { g.Player.Bombs = -2; },
                    "You have no bombs to fire."}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Loading and the status keep the turn ----------------------------------------------------

TEST_F(PlayerMoves, LoadingTakesABulletUnlessUnlimited) {
  struct Case {
    int32_t difficulty;
    int32_t before;
    int32_t after;
  };
  // On difficulty 1 the bullet count of -1 stays -1 after loading. Elsewhere one bullet is taken,
  // so 10 becomes 9 and 1 becomes 0.
  for (const Case c : {Case{1, -1, -1}, Case{3, 10, 9}, Case{5, 1, 0}}) {
    SCOPED_TRACE("difficulty " + N(c.difficulty));
    StartDuel(static_cast<Difficulty>(c.difficulty));
    // Each StartDuel is followed by clearing the log and the audio, so that each pass checks only
    // its own load.
    game.GameLog.clear();
    audio.events.clear();
    game.Player.Bullets = c.before;
    shell.PressKey('3');
    EXPECT_TRUE(game.Player.GunLoaded);
    EXPECT_EQ(game.Player.Bullets, c.after);
    // Loading keeps the player's turn: no box, no draw and no computer answer.
    EXPECT_TRUE(game.PlayerTurn);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"You load that all too fatal gun!"});
    EXPECT_EQ(audio.events, std::vector<std::string>{"play userload.ogg"});
  }
  EXPECT_TRUE(shell.boxes.empty());
  EXPECT_TRUE(random.requested.empty());
}

// On this difficulty the status reads "unlimited" for bullets and restores. The sentence about the
// bullet in the gun appears only because the gun is loaded.
TEST_F(PlayerMoves, StatusOnCowardReadsUnlimitedAndTheLoadedGun) {
  StartDuel(Difficulty::Coward);
  game.Player.GunLoaded = true;
  shell.PressKey('4');
  EXPECT_EQ(
      shell.BoxTexts(),
      std::vector<std::string>{
          "your status: you currently have 0 points and 100% health remaining. you have unlimited bullets "
          "left "
          "on your person, and unlimited lashes with your bullwhip. You have unlimited health restores. You "
          "have 0 bombs. Your full name for this game is ivonne abdi. you currently have a bullet loaded in "
          "your gun."});
  EXPECT_EQ(LogLines(), std::vector<std::string>{"you check your status."});
  EXPECT_TRUE(game.PlayerTurn);
}

// Negative points are written with their sign. The bullet count of 5 is not set here; it comes
// from StartDuel at this difficulty. With the gun empty, no gun sentence is added.
TEST_F(PlayerMoves, StatusWritesCountsAndNegativePoints) {
  StartDuel(Difficulty::Impossible);
  game.Player.Points = -3;
  game.Player.Health = 42;
  game.Player.Restores = 2;
  game.Player.Bombs = 1;
  shell.PressKey('4');
  EXPECT_EQ(
      shell.BoxTexts(),
      std::vector<std::string>{
          "your status: you currently have -3 points and 42% health remaining. you have 5 bullets left on "
          "your person, and unlimited lashes with your bullwhip. You have 2 health restores. You have 1 "
          "bombs. Your full name for this game is ivonne abdi."});
}

// ---- Restore ---------------------------------------------------------------------------------

struct RestoreCase {
  const char* name;
  int32_t difficulty;
  // The player's health before the restore.
  int32_t health;
  int32_t highestGain;  // the draw's upper bound
  int32_t draw;
  int32_t gain;
  // The restores left afterwards; -1 is the unlimited count, which stays unchanged.
  int32_t restoresAfter;
  // The track that must be looping after the restore, chosen by the new health.
  const char* music;
};
void PrintTo(const RestoreCase& c, std::ostream* os) {
  *os << c.name;
}

class Restore : public PlayerMoves, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(Restore, GainsWithinTheRoomLeftAndPassesTheTurn) {
  const RestoreCase& c = GetParam();
  StartDuel(static_cast<Difficulty>(c.difficulty));
  game.Player.Health = c.health;
  // Gives the restore sound a length of 250 so that the clock proves the move waited for it.
  audio.durations["userrestore.ogg"] = 250;
  // The draw runs from 1 up to a bound that the cases show is the smaller of 15 and the room left
  // below 100. At 86 the bound is 14, at 90 it is 10 and at 99 it is 1.
  random.Expect(1, c.highestGain, c.draw);
  ScriptComputerLoads();
  shell.PressKey('7');

  ExpectAllDrawsUsed();
  // For example 86 + 14 = 100. A restore never takes the player past 100.
  const int32_t now = c.health + c.gain;
  EXPECT_EQ(game.Player.Health, now);
  EXPECT_EQ(game.Player.Restores, c.restoresAfter);
  EXPECT_EQ(shell.BoxTexts(), std::vector<std::string>{"You have regained " + N(c.gain) +
                                                       "% health. You now have " + N(now) + "% health."});
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{
                "You have used a health restore, leaving you with " + N(c.restoresAfter) +
                    " restores remaining. You regained " + N(c.gain) + "% health, giving you " + N(now) + ".",
                "It's the computer's turn to try fire yo ass!", "Computer loads gun!"}));
  EXPECT_TRUE(InOrder(audio.events,
                      {"play userrestore.ogg", std::string("loop ") + c.music, "play computerload.ogg"}));
  EXPECT_EQ(loop.Now(), 250) << "the restore is heard to its end";
  EXPECT_TRUE(ComputerTookTurn());
}

// At 5 health a gain of 3 leaves 8, still low enough to switch to level3. Every other case ends
// above 30 and loops level1.
INSTANTIATE_TEST_SUITE_P(
    Health, Restore,
    ::testing::Values(RestoreCase{"FromHalf", 3, 50, 15, 7, 7, 9, "level1.ogg"},
                      RestoreCase{"UnlimitedOnCoward", 1, 50, 15, 15, 15, -1, "level1.ogg"},
                      RestoreCase{"AtEightyFiveStillFifteen", 3, 85, 15, 15, 15, 9, "level1.ogg"},
                      RestoreCase{"AtEightySixOnlyTheRoomLeft", 3, 86, 14, 14, 14, 9, "level1.ogg"},
                      RestoreCase{"AtNinetyUpToTen", 3, 90, 10, 10, 10, 9, "level1.ogg"},
                      RestoreCase{"AtNinetyNineExactlyOne", 5, 99, 1, 1, 1, 4, "level1.ogg"},
                      RestoreCase{"StillLowChangesTheMusic", 3, 5, 15, 3, 3, 9, "level3.ogg"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Bomb ------------------------------------------------------------------------------------

struct BombCase {
  const char* name;
  bool neverMiss;
  int32_t opponentHealth;
  // The value returned for the bomb's 0..10 draw. Rolls of 0, 2, 3 and 8 hit, while 9 and 10 miss.
  int32_t roll;
  // On a hit, a second draw in 15..50 gives this damage.
  int32_t damage;  // 0: a miss
};
void PrintTo(const BombCase& c, std::ostream* os) {
  *os << c.name;
}

class Bomb : public PlayerMoves, public ::testing::WithParamInterface<BombCase> {};

TEST_P(Bomb, HitsOrMissesAndPassesTheTurn) {
  const BombCase& c = GetParam();
  game.NeverMiss = c.neverMiss;
  // Two bombs, so a move that uses one leaves exactly 1.
  game.Player.Bombs = 2;
  game.Opponent.Health = c.opponentHealth;
  random.Expect(0, 10, c.roll);
  // A missed bomb asks for no damage draw.
  if (c.damage > 0) random.Expect(15, 50, c.damage);
  ScriptComputerLoads();
  shell.PressKey('9');

  ExpectAllDrawsUsed();
  EXPECT_EQ(game.Player.Bombs, 1);
  // Bombs never change the player's points, hit or miss.
  EXPECT_EQ(game.Player.Points, 0);
  EXPECT_TRUE(ComputerTookTurn());
  EXPECT_TRUE(InOrder(audio.events, {"play userbomb.ogg", "play computerload.ogg"}));
  const int32_t left = c.opponentHealth - c.damage;
  EXPECT_EQ(game.Opponent.Health, left);
  if (c.damage > 0) {
    EXPECT_EQ(shell.BoxTexts(),
              std::vector<std::string>{"You fire a bomb, and it hits abba, who now has " + N(left) +
                                       "% health. It took off " + N(c.damage) + "% health."});
    EXPECT_EQ(LogLines().front(), "My oh my! You're using a bomb! It took off " + N(c.damage) +
                                      "% of the computer's health, leaving it with " + N(left) + "!");
  } else {
    EXPECT_EQ(shell.BoxTexts(), std::vector<std::string>{"You fired a bomb at abba, but it missed."});
    EXPECT_EQ(
        LogLines().front(),
        "What a waste of bomb! It missed! I wouldn't be surprised if it burnt down next door's garden!");
  }
}

// Roll 10 misses even with NeverMiss, so that setting does not reach bombs. At 51 health a
// 50-point hit leaves 1, and the duel goes on.
INSTANTIATE_TEST_SUITE_P(Rolls, Bomb,
                         ::testing::Values(BombCase{"HitForFifty", false, 100, 0, 50},
                                           BombCase{"HighestHitRoll", false, 100, 8, 15},
                                           BombCase{"MissAtNine", false, 100, 9, 0},
                                           BombCase{"NeverMissDoesNotHelpBombs", true, 100, 10, 0},
                                           BombCase{"HitThatLeavesOnePercent", false, 51, 2, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

// A hit that leaves exactly 0 health ends the duel as a win, so no computer turn is scripted.
TEST_F(PlayerMoves, BombForFiftyOnFiftyWinsWithoutAComputerTurn) {
  game.Player.Bombs = 1;
  game.Opponent.Health = 50;
  random.Expect(0, 10, 3);
  random.Expect(15, 50, 50);
  ScriptWinAndPlayAgain();
  shell.PressKey('9');

  ExpectAllDrawsUsed();
  EXPECT_EQ(game.Opponent.Health, 0);
  EXPECT_EQ(shell.boxes[0].text,
            "You fire a bomb, and it hits abba, who now has 0% health. It took off 50% health.");
  ExpectWonAndBackAtMenu();
}

// In an online game the bomb key is ignored completely: the count stays at 3 and nothing is shown,
// played or drawn.
TEST_F(PlayerMoves, BombInAnOnlineGameDoesNothingAtAll) {
  game.OnlineGame = true;
  game.Player.Bombs = 3;
  shell.PressKey('9');
  EXPECT_EQ(game.Player.Bombs, 3);
  EXPECT_TRUE(game.PlayerTurn);
  EXPECT_TRUE(shell.boxes.empty());
  EXPECT_TRUE(audio.events.empty());
  EXPECT_TRUE(random.requested.empty());
}

// ---- Music by health -------------------------------------------------------------------------

struct MusicCase {
  int32_t health;
  bool online;
  bool musicOff;
  // The exact audio events, in order, that the health check must produce.
  std::vector<std::string> events;
};
// The music cases have no name field, so the printed name is built from the inputs.
void PrintTo(const MusicCase& c, std::ostream* os) {
  *os << "health " << c.health << (c.online ? " online" : "") << (c.musicOff ? " music off" : "");
}

class HealthMusic : public PlayerMoves, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(HealthMusic, FollowsThePlayersHealth) {
  const MusicCase& c = GetParam();
  game.Player.Health = c.health;
  game.OnlineGame = c.online;
  game.MusicOff = c.musicOff;
  // Called directly, with no key press, so that only the music changes are recorded.
  CheckPlayerHealth(session);
  EXPECT_EQ(audio.events, c.events);
  // None of these positive healths ends the game.
  EXPECT_TRUE(game.GameRunning);
}

// Each band stops the other two offline tracks and their two online tracks, then loops its own.
const std::vector<std::string> kLevel1 = {"stop level2.ogg", "stop level3.ogg", "stop level2o.ogg",
                                          "stop level3o.ogg", "loop level1.ogg"};
const std::vector<std::string> kLevel2 = {"stop level1.ogg", "stop level3.ogg", "stop level1o.ogg",
                                          "stop level3o.ogg", "loop level2.ogg"};
const std::vector<std::string> kLevel3 = {"stop level1.ogg", "stop level2.ogg", "stop level1o.ogg",
                                          "stop level2o.ogg", "loop level3.ogg"};

// The bands, tested at their edges: above 30 is level1, 16 to 30 is level2 and 15 or below is
// level3. Online games loop the tracks with "o" in the name. With music off nothing is played or
// stopped.
INSTANTIATE_TEST_SUITE_P(
    Bands, HealthMusic,
    ::testing::Values(MusicCase{100, false, false, kLevel1}, MusicCase{31, false, false, kLevel1},
                      MusicCase{30, false, false, kLevel2}, MusicCase{16, false, false, kLevel2},
                      MusicCase{15, false, false, kLevel3}, MusicCase{1, false, false, kLevel3},
                      MusicCase{50,
                                true,
                                false,
                                {"stop level2.ogg", "stop level3.ogg", "stop level2o.ogg", "stop level3o.ogg",
                                 "loop level1o.ogg"}},
                      MusicCase{20,
                                true,
                                false,
                                {"stop level1.ogg", "stop level3.ogg", "stop level1o.ogg", "stop level3o.ogg",
                                 "loop level2o.ogg"}},
                      MusicCase{50, false, true, {}}, MusicCase{5, false, true, {}}));

// ---- A vanished peer abandons the move -------------------------------------------------------

struct LostPeerCase {
  const char* name;
  int key;
  int32_t lo, hi, draw;  // the move's own draw, lo > hi for none
  bool missNarrated;     // the move got as far as its miss narration and remark
  // The values expected once the move has been abandoned.
  int32_t opponentHealth, playerHealth, bullets, restores;
  // Whether the gun is still loaded afterwards.
  bool gunLoaded;
};
void PrintTo(const LostPeerCase& c, std::ostream* os) {
  *os << c.name;
}

class LostPeer : public PlayerMoves, public ::testing::WithParamInterface<LostPeerCase> {};

TEST_P(LostPeer, AbandonsTheMoveWithoutAComputerTurn) {
  const LostPeerCase& c = GetParam();
  game.OnlineGame = true;
  game.Player.Health = 50;
  // The gun is loaded only for the fire key, so that '1' is not refused before reaching the lost
  // peer.
  game.Player.GunLoaded = c.key == '1';
  // The Load case uses lo 1 and hi 0, so no draw is scripted for it.
  if (c.lo <= c.hi) random.Expect(c.lo, c.hi, c.draw);
  if (c.missNarrated) {
    ScriptNarration(session, random, true, true, 0);
    ScriptSilentRemark(random);
  }
  ScriptSilentRemark(random);  // the remark of the lost connection
  // Losing the peer must not throw out of the key press; it ends with the offline-mode box.
  EXPECT_NO_THROW(shell.PressKey(c.key));
  EXPECT_EQ(shell.boxes.back().text,
            "looks like your opponent was forcefully disconnected. Switching to offline mode.");

  ExpectAllDrawsUsed();
  EXPECT_EQ(game.Opponent.Health, c.opponentHealth);
  EXPECT_EQ(game.Player.Health, c.playerHealth);
  EXPECT_EQ(game.Player.Bullets, c.bullets);
  EXPECT_EQ(game.Player.Restores, c.restores);
  EXPECT_EQ(game.Player.GunLoaded, c.gunLoaded);
  EXPECT_FALSE(ComputerTookTurn());
  for (const char* sound :
       {"play userhit17.ogg", "play userload.ogg", "play userwhip.ogg", "play userrestore.ogg"}) {
    EXPECT_EQ(CountOf(audio.events, sound), 0u) << sound;
  }
}

// Gun, lash and load leave the opponent at 100 and the bullets at 10, and a fired gun stays
// loaded. Only the restore takes effect before the move stops: 50 + 7 = 57 health and 10 - 1 = 9
// restores.
INSTANTIATE_TEST_SUITE_P(
    Moves, LostPeer,
    ::testing::Values(LostPeerCase{"GunHit", '1', 0, 15, 10, false, 100, 50, 10, 10, true},
                      LostPeerCase{"GunMiss", '1', 0, 15, 2, true, 100, 50, 10, 10, true},
                      LostPeerCase{"Lash", '2', 0, 8, 6, false, 100, 50, 10, 10, false},
                      LostPeerCase{"Load", '3', 1, 0, 0, false, 100, 50, 10, 10, false},
                      LostPeerCase{"Restore", '7', 1, 15, 7, false, 100, 57, 10, 9, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gv::test
