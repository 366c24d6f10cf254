// The computer's turn: taunts, the action roll, every action's texts and sounds, the suspense
// before a shot, and the opponent status report.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/duel/ComputerOpponent.h"
#include "game/forms/GameForms.h"
#include "game/session/MainWindow.h"
#include "support/GameFixture.h"
#include "unit/duel_script.h"

namespace gv::test {
namespace {

// Decimal text of a number, spliced into the expected box and log texts wherever health, damage or
// a level appears.
std::string N(int32_t value) {
  return std::to_string(value);
}

// Each computer turn logs this line first, and any taunt, load or action line follows it, as each
// log expectation below shows.
const std::string kTurnLine = "It's the computer's turn to try fire yo ass!";

// Fixture for the computer's turn. Each test scripts the random draws in the exact order the turn
// asks for them, runs the turn, and then checks the log, the sounds, the boxes and the timing on
// the virtual loop.
class ComputerTurns : public GameFixture {
 protected:
  // Runs before each test. It leaves an Intermediate duel in which the computer is due to act,
  // with no draws queued.
  void SetUp() override {
    LoadSounds();
    // Clears the record of requested draws so that any count a test takes covers only the draws
    // made after this point.
    random.requested.clear();
    StartDuel(Difficulty::Intermediate);
    game.PlayerTurn = false;  // the player's move has just ended
    // Records the virtual time at which each box opens. This lets the tests tell whether a box
    // waited for a taunt, a shot, a scream or a restore sound to finish playing.
    shell.whileOpen = [this](const BoxRecord&) { boxTimes.push_back(loop.Now()); };
  }

  // The window's suspense timer. The gun action arms it with the drawn pause, and the shot comes
  // when it fires, so the turn goes on inside the timer and not inside ComputerTurn.
  Timer& Suspense() { return *session.Window().SuspenseTimer; }

  // After an action on Beginner and above: a bonus roll that offers no round.
  void ScriptNoBonus() {
    // The lowest difficulty makes no bonus roll, so nothing is scripted there. A draw of 0 starts
    // no bonus round and hands the turn back, whereas the bonus test's draw of 8 does start one.
    if (game.Difficulty >= Difficulty::Beginner) random.Expect(0, 10, 0);
  }

  // The computer arms its gun: no taunt, a gun roll and the pause.
  void ScriptGunTurn(int32_t pause) {
    // A taunt draw of 0 is silent for either sex. An action draw of 1 picks the gun at full
    // health. The third draw becomes the suspense interval in milliseconds, so ActionRoll's 600
    // reads back as Interval 600.
    random.Expect(0, 20, 0);
    random.Expect(0, 5, 1);
    random.Expect(500, 1500, pause);
  }

  // Passes only when the turn took every scripted draw, which checks that the code asked for the
  // draws in the scripted number and order.
  void ExpectAllDrawsUsed() const { EXPECT_EQ(random.Remaining(), 0u); }

  std::vector<int64_t> boxTimes;  // the virtual time at which each box opened
};

// ---- Taunts ----------------------------------------------------------------------------------

struct TauntCase {
  const char* name;
  bool female;
  // The 0..20 taunt draw, made before the action draw.
  int32_t roll;
  const char* sound;  // nullptr: no taunt
  const char* log;
  // True when the taunt's log line is written before its sound has finished, and false when it is
  // written once the sound ends.
  bool logFirst;
};

// Lets gtest name a failing parameter by its case name instead of dumping the struct's bytes.
void PrintTo(const TauntCase& c, std::ostream* os) {
  *os << c.name;
}

class Taunts : public ComputerTurns, public ::testing::WithParamInterface<TauntCase> {};

// Gives the taunt sound a 100 ms length and samples the log halfway through it. The shot itself is
// never reached, because the 500 ms pause is left to the suspense timer.
TEST_P(Taunts, PlayTheirSoundToTheEndAndLogInTheirOrder) {
  const TauntCase& c = GetParam();
  game.Opponent.IsFemale = c.female;
  size_t linesDuringSound = 0;
  std::unique_ptr<Timer> probe;
  if (c.sound != nullptr) {
    audio.durations[c.sound] = 100;
    // One-shot probe. It disables itself on its first tick, so the log is counted once, at the 50
    // ms mark, while the sound is still playing. The lambda captures probe by reference, so the
    // unique_ptr must still be alive when the timer ticks.
    probe = loop.CreateTimer([&] {
      linesDuringSound = LogLines().size();
      probe->SetEnabled(false);
    });
    probe->SetInterval(50);
    probe->SetEnabled(true);
  }
  // Taunt draw first, then the gun action and its pause. The same three draws run for every row,
  // so only the taunt part varies.
  random.Expect(0, 20, c.roll);
  random.Expect(0, 5, 1);
  random.Expect(500, 1500, 500);
  ComputerTurn(session);

  ExpectAllDrawsUsed();
  if (c.sound == nullptr) {
    EXPECT_EQ(LogLines(), (std::vector<std::string>{kTurnLine, "Computer loads gun!"}));
    EXPECT_EQ(audio.events, std::vector<std::string>{"play computerload.ogg"});
    return;
  }
  EXPECT_EQ(LogLines(), (std::vector<std::string>{kTurnLine, c.log, "Computer loads gun!"}));
  EXPECT_EQ(audio.events,
            (std::vector<std::string>{std::string("play ") + c.sound, "play computerload.ogg"}));
  // At 50 ms, a line written before the sound shows two log lines (the turn line and the taunt
  // line). A line written after the sound shows only the turn line.
  EXPECT_EQ(linesDuringSound, c.logFirst ? 2u : 1u)
      << "log line written " << (c.logFirst ? "before" : "after") << " the sound";
  // Virtual time stops at the sound's length. ComputerTurn therefore blocked until the taunt
  // ended, but it did not wait out the 500 ms gun pause.
  EXPECT_EQ(loop.Now(), 100) << "the taunt is heard to its end";
}

constexpr const char* kLaugh = "The computer laughed at you!";
constexpr const char* kStuff = "The computer said stuff you!";
constexpr const char* kBeast = "The computer called you a beast!";
constexpr const char* kArse = "The computer told you to kiss the fairy rotten arse - or plug socket?";

// Male taunts sit on draws 1 to 6 and female taunts on draws 1 to 8. A laugh draw picks the sound
// with the same number, so a female draw of 5 plays laughf5.ogg. Only male laughs log before their
// sound.
INSTANTIATE_TEST_SUITE_P(
    Rolls, Taunts,
    ::testing::Values(TauntCase{"MaleSilentAtZero", false, 0, nullptr, nullptr, false},
                      TauntCase{"MaleLaughOne", false, 1, "laughm1.ogg", kLaugh, true},
                      TauntCase{"MaleLaughThree", false, 3, "laughm3.ogg", kLaugh, true},
                      TauntCase{"MaleStuff", false, 4, "stuff.ogg", kStuff, false},
                      TauntCase{"MaleBeast", false, 5, "beast.ogg", kBeast, false},
                      TauntCase{"MaleArse", false, 6, "arse.ogg", kArse, false},
                      TauntCase{"MaleSilentAtSeven", false, 7, nullptr, nullptr, false},
                      TauntCase{"MaleSilentAtTwenty", false, 20, nullptr, nullptr, false},
                      TauntCase{"FemaleSilentAtZero", true, 0, nullptr, nullptr, false},
                      TauntCase{"FemaleLaughOne", true, 1, "laughf1.ogg", kLaugh, false},
                      TauntCase{"FemaleLaughFive", true, 5, "laughf5.ogg", kLaugh, false},
                      TauntCase{"FemaleStuff", true, 6, "stuff.ogg", kStuff, false},
                      TauntCase{"FemaleBeast", true, 7, "beast.ogg", kBeast, false},
                      TauntCase{"FemaleArse", true, 8, "arse.ogg", kArse, false},
                      TauntCase{"FemaleSilentAtNine", true, 9, nullptr, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The action roll -------------------------------------------------------------------------

enum class Action { Bomb, Restore, Whip, Gun };

struct ActionCase {
  const char* name;
  int32_t difficulty;
  int32_t health;
  // The 0..5 action draw. Each row sets the health and stock that decide which action that draw
  // selects.
  int32_t roll;
  Action action;
  int32_t bombs = 0;
  // A value of -1 is the stock the offline status report calls unlimited. 0 is an empty stack.
  int32_t bullets = -1;
  bool loaded = false;
  // As with bullets, -1 is unlimited restores. A positive count is spent one restore at a time.
  int32_t restores = -1;
};

void PrintTo(const ActionCase& c, std::ostream* os) {
  *os << c.name;
}

class ActionRoll : public ComputerTurns, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ActionRoll, PicksTheAction) {
  const ActionCase& c = GetParam();
  // Restarts the duel at the row's level. This is why the turn has to be handed back to the
  // computer again on the next line, just as SetUp does.
  StartDuel(static_cast<Difficulty>(c.difficulty));
  game.PlayerTurn = false;
  CombatantRecord& computer = game.Opponent;
  computer.Health = c.health;
  computer.Bombs = c.bombs;
  computer.Bullets = c.bullets;
  computer.GunLoaded = c.loaded;
  computer.Restores = c.restores;

  // A silent taunt, then the row's action draw. Each branch below then scripts only the draws its
  // own action makes.
  random.Expect(0, 20, 0);
  random.Expect(0, 5, c.roll);
  switch (c.action) {
    case Action::Bomb:
      // A bomb draw of 0 is below the 15 that ComputerBombs shows is needed to hurt. The bomb
      // misses and asks for no remark draws.
      random.Expect(0, 50, 0);
      ScriptNoBonus();
      break;
    case Action::Restore:
      // Restore amount 1, then sound variant 1, so health rises by exactly one point.
      random.Expect(1, 15, 1);
      random.Expect(1, 4, 1);
      ScriptNoBonus();
      break;
    case Action::Whip:
      // A whip draw of 0 without NeverMiss is a miss. The narration and the silent remark still
      // consume their draws.
      random.Expect(0, 8, 0);
      ScriptNarration(session, random, false, false, 0);
      ScriptSilentRemark(random);
      ScriptNoBonus();
      break;
    case Action::Gun:
      // Only the pause is drawn. The turn goes on in the suspense timer, so no bonus roll comes
      // yet.
      random.Expect(500, 1500, 600);
      break;
  }
  ComputerTurn(session);

  ExpectAllDrawsUsed();
  const std::vector<std::string> lines = LogLines();
  switch (c.action) {
    case Action::Bomb:
      EXPECT_TRUE(
          InOrder(lines, {"Gees my friend! abba really wants to get rid of you, as a bomb was fired!"}));
      EXPECT_EQ(computer.Bombs, c.bombs - 1);
      break;
    case Action::Restore:
      EXPECT_EQ(computer.Health, c.health + 1);
      // Unlimited (-1) restores stay at -1, and a positive count drops by one.
      EXPECT_EQ(computer.Restores, c.restores > 0 ? c.restores - 1 : c.restores);
      break;
    case Action::Whip:
      EXPECT_TRUE(InOrder(lines, {"Computer lashes and misses!"}));
      break;
    case Action::Gun:
      EXPECT_TRUE(Suspense().Enabled());
      EXPECT_EQ(Suspense().Interval(), 600);
      EXPECT_TRUE(computer.GunLoaded);
      // A gun that is already loaded fires its kept bullet without logging a load.
      EXPECT_EQ(CountOf(lines, "Computer loads gun!"), c.loaded ? 0u : 1u);
      EXPECT_FALSE(game.PlayerTurn) << "the turn ends with the shot";
      return;
  }
  // Bomb, restore and whip finish inside ComputerTurn. They leave the suspense timer off and, with
  // no bonus round, give the turn to the player.
  EXPECT_FALSE(Suspense().Enabled());
  EXPECT_TRUE(game.PlayerTurn);
}

// Each health band pairs with the lowest action draw that restores there. For example, one level
// restores at health 20 on a draw of 3 but shoots on a draw of 2. Health above a level's top band
// always shoots. A bomb beats the gun on draws of 2 and above, and a draw of 0 lashes before any
// other check.
INSTANTIATE_TEST_SUITE_P(
    Table, ActionRoll,
    ::testing::Values(ActionCase{"CowardNeverRestores", 1, 1, 5, Action::Gun},
                      ActionCase{"BeginnerAtTenAboveThree", 2, 10, 4, Action::Restore},
                      ActionCase{"BeginnerAtTenNotAboveThree", 2, 10, 3, Action::Gun},
                      ActionCase{"BeginnerAtThirtyAboveFour", 2, 30, 5, Action::Restore},
                      ActionCase{"BeginnerAtThirtyNotAboveFour", 2, 30, 4, Action::Gun},
                      ActionCase{"BeginnerAboveItsBands", 2, 31, 5, Action::Gun},
                      ActionCase{"IntermediateAtTwentyFive", 3, 25, 4, Action::Restore},
                      ActionCase{"IntermediateAtTwentyFiveTooLow", 3, 25, 3, Action::Gun},
                      ActionCase{"IntermediateAtForty", 3, 40, 5, Action::Restore},
                      ActionCase{"IntermediateAboveItsBands", 3, 41, 5, Action::Gun},
                      ActionCase{"AdvancedAtTwenty", 4, 20, 3, Action::Restore},
                      ActionCase{"AdvancedAtTwentyTooLow", 4, 20, 2, Action::Gun},
                      ActionCase{"AdvancedAtThirtyFive", 4, 35, 4, Action::Restore},
                      ActionCase{"AdvancedAtFifty", 4, 50, 5, Action::Restore},
                      ActionCase{"AdvancedAtFiftyTooLow", 4, 50, 4, Action::Gun},
                      ActionCase{"AdvancedAboveItsBands", 4, 51, 5, Action::Gun},
                      ActionCase{"ExpertAtThirty", 5, 30, 2, Action::Restore},
                      ActionCase{"ExpertAtThirtyTooLow", 5, 30, 1, Action::Gun},
                      ActionCase{"ExpertAtFortyFive", 5, 45, 3, Action::Restore},
                      ActionCase{"ExpertAtSixty", 5, 60, 4, Action::Restore},
                      ActionCase{"ExpertAtSixtyTooLow", 5, 60, 3, Action::Gun},
                      ActionCase{"ExpertAboveItsBands", 5, 61, 5, Action::Gun},
                      ActionCase{"ImpossibleAtSeventyFive", 6, 75, 1, Action::Restore},
                      ActionCase{"ImpossibleAtSeventyFiveRollZeroLashes", 6, 75, 0, Action::Whip},
                      ActionCase{"ImpossibleAtEighty", 6, 80, 3, Action::Restore},
                      ActionCase{"ImpossibleAtEightyTooLow", 6, 80, 2, Action::Gun},
                      ActionCase{"ImpossibleAtEightyFive", 6, 85, 4, Action::Restore},
                      ActionCase{"ImpossibleAtEightyFiveTooLow", 6, 85, 3, Action::Gun},
                      ActionCase{"NobodyRestoresAboveEightyFive", 6, 86, 5, Action::Gun},
                      ActionCase{"ImpossibleBelowZeroStillRestores", 6, -5, 1, Action::Restore},
                      ActionCase{"BombOnTwo", 3, 100, 2, Action::Bomb, 1},
                      ActionCase{"BombOnFive", 3, 100, 5, Action::Bomb, 1},
                      ActionCase{"BombHolderBelowTwoShoots", 3, 100, 1, Action::Gun, 1},
                      ActionCase{"BombHolderRestoresOnlyWhereTheThresholdIsZero", 6, 50, 1, Action::Restore,
                                 1},
                      ActionCase{"BombHolderAtAdvancedThresholdTwoShoots", 4, 20, 1, Action::Gun, 1},
                      ActionCase{"BombHolderRollZeroLashes", 6, 50, 0, Action::Whip, 1},
                      ActionCase{"EmptyUnloadedGunLashes", 3, 100, 5, Action::Whip, 0, 0, false},
                      ActionCase{"EmptyButLoadedGunFires", 3, 100, 5, Action::Gun, 0, 0, true},
                      ActionCase{"LimitedBulletsLoad", 3, 100, 5, Action::Gun, 0, 3, false},
                      ActionCase{"RestoreComesBeforeTheEmptyGun", 6, 10, 3, Action::Restore, 0, 0, false},
                      ActionCase{"NoRestoresLeftShoots", 6, 10, 5, Action::Gun, 0, -1, false, 0},
                      ActionCase{"LimitedRestoresRunDown", 6, 10, 5, Action::Restore, 0, -1, false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A limited stack of 3 drops to 2 when the computer loads, and the load sound plays.
TEST_F(ComputerTurns, LoadingTakesOneOfALimitedStock) {
  game.Opponent.Bullets = 3;
  ScriptGunTurn(500);
  ComputerTurn(session);
  EXPECT_EQ(game.Opponent.Bullets, 2);
  EXPECT_TRUE(InOrder(audio.events, {"play computerload.ogg"}));
}

// ---- The gun, after the suspense -------------------------------------------------------------

struct ShotCase {
  const char* name;
  int32_t difficulty;
  // Two rows draw accuracy from 4 upward rather than 0. Those rows can only miss on an exact 4.
  int32_t lowest;  // the bottom of the accuracy draw
  int32_t draw;
  int32_t damage;  // 0: a miss
  // With NeverMiss on, a draw that would miss is lifted to the lowest hit, 5 damage.
  bool neverMiss = false;
  bool screamsOff = false;
  bool malePlayer = false;
};

void PrintTo(const ShotCase& c, std::ostream* os) {
  *os << c.name;
}

class Shot : public ComputerTurns, public ::testing::WithParamInterface<ShotCase> {};

// Checks that nothing fires until the drawn 700 ms pause is over. At that point the shot resolves,
// with box timing that depends on which sound is awaited.
TEST_P(Shot, FiresWhenTheSuspenseIsOver) {
  const ShotCase& c = GetParam();
  StartDuel(static_cast<Difficulty>(c.difficulty));
  game.PlayerTurn = false;
  game.NeverMiss = c.neverMiss;
  game.ScreamsOff = c.screamsOff;
  game.Player.IsFemale = !c.malePlayer;
  // The gun sound lasts 300 ms and each scream 200 ms. These lengths make the box times below tell
  // which sound the box waited for.
  audio.durations = {{"computergun.ogg", 300}, {"computerhitf2.ogg", 200}, {"computerhitm7.ogg", 200}};
  ScriptGunTurn(700);
  ComputerTurn(session);
  // One millisecond short of the pause, so the suspense timer must still be armed and no box open.
  loop.Advance(699);
  EXPECT_TRUE(shell.boxes.empty()) << "nothing happens before the pause is over";
  EXPECT_TRUE(Suspense().Enabled());

  const bool hit = c.damage > 0;
  // A second 0..5 draw once the suspense ends. A draw of 1 keeps the gun, whereas 0 would switch
  // to the whip, as ChangeOfMind shows.
  random.Expect(0, 5, 1);
  // Accuracy draw. On a hit, the draw is the damage.
  random.Expect(c.lowest, 15, c.draw);
  std::string scream;
  if (hit && !c.screamsOff) {
    if (c.malePlayer) {
      // A male player's scream is drawn from 1..8 and a female player's from 1..4. The drawn
      // number names the sound file.
      random.Expect(1, 8, 7);
      scream = "play computerhitm7.ogg";
    } else {
      random.Expect(1, 4, 2);
      scream = "play computerhitf2.ogg";
    }
  }
  const std::string narration = ScriptNarration(session, random, false, true, c.damage);
  ScriptSilentRemark(random);
  ScriptNoBonus();
  // The final millisecond fires the suspense timer, and the whole shot, box and music check run
  // inside that tick.
  loop.Advance(1);

  ExpectAllDrawsUsed();
  EXPECT_FALSE(Suspense().Enabled());
  EXPECT_FALSE(game.Opponent.GunLoaded);
  EXPECT_TRUE(game.PlayerTurn);
  ASSERT_EQ(shell.boxes.size(), 1u);
  // The gun sound is stopped before it is played again, so a still-playing earlier shot is
  // restarted rather than overlapped.
  EXPECT_TRUE(InOrder(audio.events, {"stop computergun.ogg", "play computergun.ogg"}));
  if (!hit) {
    EXPECT_EQ(game.Player.Health, 100);
    EXPECT_EQ(shell.boxes[0].text, "abba missed. " + narration);
    EXPECT_EQ(LogLines().back(), "Computer fires and misses.");
    EXPECT_TRUE(InOrder(audio.events, {"play computergun.ogg", "play miss.ogg"}));
    // A miss opens its box at once, at 700 ms, without waiting for the gun sound.
    EXPECT_EQ(boxTimes[0], 700);
    return;
  }
  const int32_t left = 100 - c.damage;
  EXPECT_EQ(game.Player.Health, left);
  EXPECT_EQ(game.Opponent.Points, 1);
  EXPECT_EQ(shell.boxes[0].text, narration + "\r\nyou now have " + N(left) + "% remaining. abba took off " +
                                     N(c.damage) + "% of your original health.");
  EXPECT_EQ(LogLines().back(),
            "Computer fired and took off " + N(c.damage) + "% health, leaving you with " + N(left) + ".");
  if (c.screamsOff) {
    EXPECT_EQ(boxTimes[0], 1000) << "without a scream the shot is heard to its end";
    for (const std::string& event : audio.events)
      EXPECT_EQ(event.rfind("play computerhit", 0), std::string::npos);
  } else {
    EXPECT_TRUE(InOrder(audio.events, {"play computergun.ogg", scream}));
    // 700 ms plus the 200 ms scream gives 900. With screams off, 700 plus the 300 ms gun sound
    // gives the 1000 checked above.
    EXPECT_EQ(boxTimes[0], 900) << "the scream, not the shot, is waited for";
  }
  EXPECT_TRUE(InOrder(audio.events, {"loop level1.ogg"})) << "the health check sets the music";
}

// From a bottom of 0, draws of 4 and below miss and 5 upward hit for the draw. From a bottom of 4,
// only 4 misses.
INSTANTIATE_TEST_SUITE_P(
    Draws, Shot,
    ::testing::Values(ShotCase{"HitForTen", 3, 0, 10, 10}, ShotCase{"LowestHit", 3, 0, 5, 5},
                      ShotCase{"MissAtFour", 3, 0, 4, 0}, ShotCase{"MissAtZero", 4, 0, 0, 0},
                      ShotCase{"ExpertMissesOnlyAtFour", 5, 4, 4, 0},
                      ShotCase{"ImpossibleHitsHard", 6, 4, 15, 15},
                      ShotCase{"NeverMissLiftsToFive", 3, 0, 0, 5, true},
                      ShotCase{"ScreamsOffWaitsForTheShot", 3, 0, 8, 8, false, true},
                      ShotCase{"MalePlayerScreamsLikeAMan", 3, 0, 12, 12, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComputerTurns, ShotBoxReadsWordForWord) {
  ScriptGunTurn(500);
  ComputerTurn(session);
  // A draw of 2 is not 0, so the computer keeps the gun. The accuracy draw of 7 then takes 100
  // down to 93, and scream variant 1 follows.
  random.Expect(0, 5, 2);
  random.Expect(0, 15, 7);
  random.Expect(1, 4, 1);
  random.Push({3, 0, 0, 2, 1});  // the narration: landing, dodge, verb, damage phrase, the bullet's end
  ScriptSilentRemark(random);
  ScriptNoBonus();
  loop.Advance(500);
  ExpectAllDrawsUsed();
  EXPECT_EQ(
      shell.BoxTexts(),
      std::vector<std::string>{
          "abba attacks You. The bullet struck the opponent which, as a result, has split open the head.The "
          "bullet is on the floor by the opponent\r\nyou now have 93% remaining. abba took off 7% of your "
          "original health."});
}

// ---- The change of mind ----------------------------------------------------------------------

struct MindCase {
  const char* name;
  int32_t draw;
  int32_t damage;  // 0: a miss
  bool neverMiss;
};

void PrintTo(const MindCase& c, std::ostream* os) {
  *os << c.name;
}

class ChangeOfMind : public ComputerTurns, public ::testing::WithParamInterface<MindCase> {};

// The 0 draw after the suspense turns the shot into a lash. The loaded bullet is not fired, and it
// is still there on the next gun turn.
TEST_P(ChangeOfMind, LashesInsteadAndKeepsTheBulletForLater) {
  const MindCase& c = GetParam();
  game.NeverMiss = c.neverMiss;
  // A limited stack makes the single load visible: 3 becomes 2 on the first turn and stays 2
  // afterwards.
  game.Opponent.Bullets = 3;
  ScriptGunTurn(500);
  ComputerTurn(session);

  random.Expect(0, 5, 0);
  random.Expect(0, 8, c.draw);
  // The scream draw comes only on a hit. A draw of 4 plays computerhitf4.ogg.
  if (c.damage > 0) random.Expect(1, 4, 4);
  const std::string narration = ScriptNarration(session, random, false, false, c.damage);
  ScriptSilentRemark(random);
  ScriptNoBonus();
  loop.Advance(500);

  ExpectAllDrawsUsed();
  // The gun stays loaded, so the second gun action below skips loading.
  EXPECT_TRUE(game.Opponent.GunLoaded);
  EXPECT_TRUE(game.PlayerTurn);
  EXPECT_EQ(CountOf(audio.events, "play computergun.ogg"), 0u);
  std::vector<std::string> lines = {kTurnLine, "Computer loads gun!",
                                    "Computer opponent changed its mind and used the whip instead."};
  if (c.damage > 0) {
    const int32_t left = 100 - c.damage;
    lines.push_back("abba's stroke hit you with a loud crack! It took off " + N(c.damage) +
                    "% health, leaving you with " + N(left) + ".");
    EXPECT_EQ(shell.BoxTexts(), std::vector<std::string>{narration + "\r\nYou now have " + N(left) +
                                                         "% health remaining. abba took off " + N(c.damage) +
                                                         "% of your health."});
    EXPECT_TRUE(InOrder(audio.events, {"play computerwhip.ogg", "play computerhitf4.ogg"}));
  } else {
    lines.push_back("Computer opponent missed.");
    EXPECT_EQ(shell.BoxTexts(), std::vector<std::string>{narration});
    EXPECT_TRUE(InOrder(audio.events, {"play computerwhip.ogg"}));
  }
  EXPECT_EQ(LogLines(), lines);

  // The next gun action fires the kept bullet without loading.
  game.PlayerTurn = false;
  ScriptGunTurn(800);
  ComputerTurn(session);
  // Still one load sound, the one from the first turn, and the stack is unchanged. The kept bullet
  // is used, and the suspense timer is armed again for the 800 ms pause.
  EXPECT_EQ(CountOf(audio.events, "play computerload.ogg"), 1u);
  EXPECT_EQ(game.Opponent.Bullets, 2);
  EXPECT_TRUE(Suspense().Enabled());
}

// NeverMiss lifts a missed lash to 1 damage. A missed shot, by contrast, is lifted to 5.
INSTANTIATE_TEST_SUITE_P(Draws, ChangeOfMind,
                         ::testing::Values(MindCase{"Hit", 5, 5, false}, MindCase{"Miss", 0, 0, false},
                                           MindCase{"NeverMissLiftsToOne", 0, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The whip --------------------------------------------------------------------------------

struct LashCase {
  const char* name;
  int32_t draw;
  int32_t damage;  // 0: a miss
  bool neverMiss = false;
  bool screamsOff = false;
};

void PrintTo(const LashCase& c, std::ostream* os) {
  *os << c.name;
}

class Lash : public ComputerTurns, public ::testing::WithParamInterface<LashCase> {};

// The player starts at 20 health, so the music level chosen after a hit depends on how deep the
// lash cuts.
TEST_P(Lash, HitsOrMissesAndHandsTheTurnBack) {
  const LashCase& c = GetParam();
  game.NeverMiss = c.neverMiss;
  game.ScreamsOff = c.screamsOff;
  game.Player.Health = 20;
  random.Expect(0, 20, 0);
  random.Expect(0, 5, 0);
  random.Expect(0, 8, c.draw);
  // A scream is drawn only for a hit with screams on. A draw of 3 plays computerhitf3.ogg.
  if (c.damage > 0 && !c.screamsOff) random.Expect(1, 4, 3);
  const std::string narration = ScriptNarration(session, random, false, false, c.damage);
  ScriptSilentRemark(random);
  ScriptNoBonus();
  ComputerTurn(session);

  ExpectAllDrawsUsed();
  EXPECT_TRUE(game.PlayerTurn);
  if (c.damage == 0) {
    EXPECT_EQ(LogLines(), (std::vector<std::string>{kTurnLine, "Computer lashes and misses!"}));
    EXPECT_EQ(shell.BoxTexts(), std::vector<std::string>{narration});
    EXPECT_EQ(audio.events, std::vector<std::string>{"play computerwhip.ogg"});
    EXPECT_EQ(game.Opponent.Points, 0);
    return;
  }
  const int32_t left = 20 - c.damage;
  EXPECT_EQ(game.Player.Health, left);
  EXPECT_EQ(game.Opponent.Points, 1);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{
                            kTurnLine, "abba's stroke hit you with a loud crack! It took off " + N(c.damage) +
                                           "% health, leaving you with " + N(left) + "."}));
  EXPECT_EQ(shell.BoxTexts(), std::vector<std::string>{narration + "\r\nYou now have " + N(left) +
                                                       "% health remaining. abba took off " + N(c.damage) +
                                                       "% of your health."});
  EXPECT_EQ(CountOf(audio.events, "play computerhitf3.ogg"), c.screamsOff ? 0u : 1u);
  // Remaining health above 15 keeps level2. The hardest lash, 20 - 8 = 12, drops to level3.
  EXPECT_TRUE(
      InOrder(audio.events, {"play computerwhip.ogg", left > 15 ? "loop level2.ogg" : "loop level3.ogg"}));
}

// The whip's 0..8 draw is the damage, and 0 is the only miss.
INSTANTIATE_TEST_SUITE_P(Draws, Lash,
                         ::testing::Values(LashCase{"HardestLash", 8, 8}, LashCase{"LightLash", 2, 2},
                                           LashCase{"Miss", 0, 0},
                                           LashCase{"NeverMissLiftsToOne", 0, 1, true},
                                           LashCase{"NoScreamWithScreamsOff", 4, 4, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Restore and bomb ------------------------------------------------------------------------

TEST_F(ComputerTurns, RestoreIsHeardReportedAndWarnsOfLowHealth) {
  // The computer starts at 8 health. An action draw of 5 at that level picks a restore.
  StartDuel(Difficulty::Impossible);
  game.PlayerTurn = false;
  game.Opponent.Health = 8;
  audio.durations["computerrestore3.ogg"] = 250;
  random.Expect(0, 20, 0);
  random.Expect(0, 5, 5);
  // A restore amount of 7 takes health from 8 to 15. The sound variant of 3 then plays
  // computerrestore3.ogg.
  random.Expect(1, 15, 7);
  random.Expect(1, 4, 3);
  ScriptNoBonus();
  ComputerTurn(session);

  ExpectAllDrawsUsed();
  EXPECT_EQ(game.Opponent.Health, 15);
  // -1 means unlimited and is not spent. The log still prints it as "-1 restores".
  EXPECT_EQ(game.Opponent.Restores, -1);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{
                            kTurnLine,
                            "Computer used a health restore, leaving -1 restores. abba regained 7% health, "
                            "giving 15."}));
  EXPECT_EQ(shell.BoxTexts(), std::vector<std::string>{"abba restored 7% health, health now at 15%"});
  EXPECT_EQ(audio.events,
            (std::vector<std::string>{"play computerrestore3.ogg", "play computerhealth15.ogg"}));
  // The box waits for the 250 ms restore sound.
  EXPECT_EQ(boxTimes[0], 250);
  EXPECT_TRUE(game.PlayerTurn);
}

struct BombCase {
  const char* name;
  int32_t draw;
  bool hurts;
};

void PrintTo(const BombCase& c, std::ostream* os) {
  *os << c.name;
}

class ComputerBombs : public ComputerTurns, public ::testing::WithParamInterface<BombCase> {};

// With bombs in stock, an action draw of 3 fires one. The 0..50 draw is the damage, and a hit
// still scores no point.
TEST_P(ComputerBombs, HurtFromFifteenUpAndDrawNoRemark) {
  const BombCase& c = GetParam();
  game.Opponent.Bombs = 2;
  game.Player.Health = 60;
  random.Expect(0, 20, 0);
  random.Expect(0, 5, 3);
  random.Expect(0, 50, c.draw);
  ScriptNoBonus();
  ComputerTurn(session);

  ExpectAllDrawsUsed();
  EXPECT_EQ(game.Opponent.Bombs, 1);
  EXPECT_EQ(game.Opponent.Points, 0);
  EXPECT_TRUE(game.PlayerTurn);
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{
                kTurnLine, "Gees my friend! abba really wants to get rid of you, as a bomb was fired!"}));
  EXPECT_TRUE(InOrder(audio.events, {"play computerbomb.ogg"}));
  if (c.hurts) {
    const int32_t left = 60 - c.draw;
    EXPECT_EQ(game.Player.Health, left);
    EXPECT_EQ(
        shell.BoxTexts(),
        std::vector<std::string>{"abba fired a bomb at you, and I'm afraid that it hurt you. It took off " +
                                 N(c.draw) + "% of your health, leaving you with " + N(left) + "."});
  } else {
    EXPECT_EQ(game.Player.Health, 60);
    EXPECT_EQ(shell.BoxTexts(), std::vector<std::string>{"abba fired a bomb at you, but it missed."});
  }
}

// 15 is the lowest draw that hurts and 14 the highest that misses. Both ends of each range are
// covered.
INSTANTIATE_TEST_SUITE_P(Draws, ComputerBombs,
                         ::testing::Values(BombCase{"LowestHurt", 15, true},
                                           BombCase{"HighestHurt", 50, true},
                                           BombCase{"HighestMiss", 14, false},
                                           BombCase{"LowestMiss", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One bomb with a draw of 30 takes the player from 20 to -10. The game ends inside the computer's
// turn.
TEST_F(ComputerTurns, FatalBlowLeavesTheTurnWithNobodyAndOffersNoBonus) {
  game.Opponent.Bombs = 1;
  game.Player.Health = 20;
  random.Expect(0, 20, 0);
  random.Expect(0, 5, 2);
  random.Expect(0, 50, 30);
  ScriptSilentRemark(random);  // the player dies
  ScriptSilentRemark(random);  // after the end music
  // Answers yes to playing again, which brings back the game options form.
  shell.answers.push_back(MsgAnswer::Yes);
  ScriptSilentRemark(random);  // play again
  ComputerTurn(session);

  ExpectAllDrawsUsed();
  EXPECT_EQ(game.Player.Health, -10);
  EXPECT_EQ(shell.boxes.back().title, "game over!");
  EXPECT_TRUE(session.Forms().GameOptions.visible);
  EXPECT_FALSE(game.PlayerTurn) << "between games nobody has the turn";
}

// ---- The end of every action -----------------------------------------------------------------

TEST_F(ComputerTurns, BonusRollOnlyFromBeginnerUpAndWhileTheGameRuns) {
  // A difficulty level, whether the game is still running, and whether a bonus roll is expected.
  struct Case {
    int32_t difficulty;
    bool running;
    bool rolls;
  };
  // The lowest level and a finished game make no roll. Beginner and above do roll while the game
  // runs.
  for (const Case c :
       {Case{1, true, false}, Case{2, true, true}, Case{6, true, true}, Case{3, false, false}}) {
    SCOPED_TRACE("difficulty " + N(c.difficulty) + (c.running ? " running" : " ended"));
    StartDuel(static_cast<Difficulty>(c.difficulty));
    game.GameRunning = c.running;
    game.PlayerTurn = false;
    game.BonusActive = false;
    // Cleared per case so that only the draw made by ComputerActionEnding is counted.
    random.requested.clear();
    // A draw of 8 is one that starts the bonus round.
    if (c.rolls) random.Expect(0, 10, 8);
    ComputerActionEnding(session);
    EXPECT_EQ(random.requested.size(), c.rolls ? 1u : 0u);
    // A winning roll starts the bonus round, which holds the turn until the computer acts again.
    EXPECT_EQ(game.BonusActive, c.rolls);
    EXPECT_EQ(game.PlayerTurn, c.running && !c.rolls);
  }
}

// Warnings fire on entering a band, either 30 or below, or 15 or below. They stay quiet while
// health remains in the band already warned of.
TEST_F(ComputerTurns, LowHealthWarningsSoundOncePerEpisode) {
  struct Step {
    int32_t health;
    std::vector<std::string> heard;
  };
  // 30 warns and 16 stays quiet in the same band. 15 warns and -3 stays in it. 31 resets the
  // state. From 45, a drop straight to 12 plays only the 15 warning. Rising from 12 to 25 warns of
  // 30 again.
  const std::vector<Step> steps = {
      {31, {}},
      {30, {"play computerhealth30.ogg"}},
      {16, {}},
      {15, {"play computerhealth15.ogg"}},
      {-3, {}},
      {31, {}},
      {20, {"play computerhealth30.ogg"}},
      {45, {}},
      {12, {"play computerhealth15.ogg"}},
      {25, {"play computerhealth30.ogg"}},
  };
  // Events are cleared per step, so each step shows only what that one health check played.
  for (const Step& step : steps) {
    SCOPED_TRACE("health " + N(step.health));
    audio.events.clear();
    game.Opponent.Health = step.health;
    OpponentHealthWarning(session);
    EXPECT_EQ(audio.events, step.heard);
  }
}

// ---- The opponent status report --------------------------------------------------------------

struct StatusCase {
  const char* name;
  bool online;
  bool female;
  int32_t points, health, bullets, restores, bombs;
  // Whether a bullet is in the gun. Only the online report mentions it, and only when it is
  // loaded.
  bool loaded;
  const char* text;
};

void PrintTo(const StatusCase& c, std::ostream* os) {
  *os << c.name;
}

class OpponentStatus : public ComputerTurns, public ::testing::WithParamInterface<StatusCase> {};

// The '5' key opens the opponent report. Its wording depends on whether the game is online and on
// the opponent's sex.
TEST_P(OpponentStatus, ReadsInItsOwnForm) {
  const StatusCase& c = GetParam();
  game.OnlineGame = c.online;
  game.PlayerTurn = !c.online;  // online the key answers on either side's turn
  CombatantRecord& opponent = game.Opponent;
  opponent.IsFemale = c.female;
  opponent.Points = c.points;
  opponent.Health = c.health;
  opponent.Bullets = c.bullets;
  opponent.Restores = c.restores;
  opponent.Bombs = c.bombs;
  opponent.GunLoaded = c.loaded;
  // Opens the report, which is one box and one log line.
  shell.PressKey('5');
  EXPECT_EQ(shell.BoxTexts(), std::vector<std::string>{c.text});
  EXPECT_EQ(LogLines(), std::vector<std::string>{"You checked abba's status."});
  EXPECT_EQ(game.PlayerTurn, !c.online) << "the report does not change the turn";
}

// Offline, -1 reads as "unlimited" and bombs are listed. Online, counts are printed as stored,
// including -1, bombs are left out, and the whip is always unlimited.
INSTANTIATE_TEST_SUITE_P(
    Forms, OpponentStatus,
    ::testing::Values(
        StatusCase{
            "OfflineUnlimited", false, false, 0, 100, -1, -1, 0, true,
            "status for abba: 0 points, along with 100% health. He has an unlimited number of bullets in his "
            "stack, and unlimited health restores. He has 0 bombs. His full name for this game is abba zorro "
            "adams."},
        StatusCase{
            "OfflineLimitedWoman", false, true, 3, 45, 2, 1, 1, false,
            "status for abba: 3 points, along with 45% health. She has 2 bullets in her stack, and 1 health "
            "restores. She has 1 bombs. Her full name for this game is abba zorro adams."},
        StatusCase{
            "OfflineEmptyAndBelowZero", false, false, -2, -4, 0, 0, 0, false,
            "status for abba: -2 points, along with -4% health. He has 0 bullets in his stack, and 0 health "
            "restores. He has 0 bombs. His full name for this game is abba zorro adams."},
        StatusCase{"OnlinePrintsCountsAsStored", true, false, 0, 100, -1, -1, 3, true,
                   "abba's status: he currently has 0 points and 100% health remaining. He has -1 bullets "
                   "left on his "
                   "person, and unlimited lashes with his bullwhip. His full name for this game is abba "
                   "zorro adams. "
                   "He has -1 health restores. He currently has a bullet loaded in his gun."},
        StatusCase{"OnlineWomanUnloaded", true, true, 2, 30, 4, 0, 0, false,
                   "abba's status: she currently has 2 points and 30% health remaining. She has 4 bullets "
                   "left on her "
                   "person, and unlimited lashes with her bullwhip. Her full name for this game is abba "
                   "zorro adams. "
                   "She has 0 health restores."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gv::test
