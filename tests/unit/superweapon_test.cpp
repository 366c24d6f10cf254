// The power weapon on the virtual clock: charging, ready, running out, and key 6.
#include "game/special/Superweapon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/special/BonusRound.h"
#include "support/GameFixture.h"
#include "unit/duel_script.h"

namespace gv::test {
namespace {

// One charge tick comes each 1000 ms, so after 89,999 ms the count is 89 and the 90th tick makes
// the weapon ready.
constexpr int64_t kCharge = 90 * 1000;
// The ready clock ticks every 60 s: two ticks by just under 3 minutes, and the third runs the
// weapon out.
constexpr int64_t kReady = 3 * 60 * 1000;

class SuperweaponTest : public GameFixture {
 protected:
  void SetUp() override {
    LoadSounds();
    StartDuel(Difficulty::Intermediate);
    // The charge sound needs a length here; the silent-charge test sets it to 0 and then expects
    // no setpos.
    audio.durations["userweaponrun.ogg"] = 303 * 1000;
    // As start-up sets the weapon's clocks.
    session.Window().WCTimer->SetInterval(1000);
    session.Window().WRTimer->SetInterval(60000);
  }

  // A full charge, then the recorded sounds, announcements and log are cleared, so a test checks
  // only what the shot does. The ASSERT here returns only from this helper, not from the test.
  void ChargeUntilReady() {
    StartSuperweaponCharge(session);
    loop.Advance(kCharge);
    ASSERT_TRUE(game.SuperweaponReady);
    audio.events.clear();
    shell.announcements.clear();
    game.GameLog.clear();
  }

  // The computer answers by loading and aiming its gun, and waits there.
  void ScriptComputerAims() {
    // The draws must be scripted in the order the game makes them; each test checks that none are
    // left over.
    random.Expect(0, 20, 0);
    random.Expect(0, 5, 1);
    random.Expect(500, 1500, 1500);
  }

  void ScriptShot(int32_t draw, int32_t damage = 0) {
    // This draw picks the outcome through SuperweaponOutcomeFor; the damage draw, from 15 to 50,
    // is scripted only for hits and backfires.
    random.Expect(0, 5, draw);
    if (damage > 0) random.Expect(15, 50, damage);
  }

  // The remarks of a game end and the answer to the play-again question.
  void ScriptGameEnd() {
    ScriptSilentRemark(random);
    ScriptSilentRemark(random);
    shell.answers.push_back(MsgAnswer::Yes);
    ScriptSilentRemark(random);
  }

  // Both weapon clocks stopped is the state after a shot or a run-out.
  bool TimersOff() const {
    return !session.Window().WCTimer->Enabled() && !session.Window().WRTimer->Enabled();
  }
};

TEST_F(SuperweaponTest, ChargesFor90SecondsThenStaysReadyFor3Minutes) {
  StartSuperweaponCharge(session);
  EXPECT_TRUE(game.SuperweaponCharging);
  EXPECT_EQ(audio.events, (std::vector<std::string>{"play userweaponrun.ogg"}));
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"The super weapon starts its charge phase!"}));

  loop.Advance(kCharge - 1);
  EXPECT_TRUE(game.SuperweaponCharging);
  EXPECT_FALSE(game.SuperweaponReady);
  EXPECT_EQ(game.ChargeTicks, 89);
  loop.Advance(1);
  EXPECT_FALSE(game.SuperweaponCharging);
  EXPECT_TRUE(game.SuperweaponReady);
  EXPECT_EQ(game.ChargeTicks, 0);
  EXPECT_FALSE(session.Window().WCTimer->Enabled());
  EXPECT_TRUE(session.Window().WRTimer->Enabled());
  EXPECT_EQ(audio.events.back(), "play userweaponready.ogg");
  EXPECT_EQ(LogLines().back(), "The superweapon is now ready to run and attack!");

  loop.Advance(kReady - 1);
  EXPECT_TRUE(game.SuperweaponReady);
  EXPECT_EQ(game.RunTicks, 2);
  loop.Advance(1);
  EXPECT_FALSE(game.SuperweaponReady);
  EXPECT_TRUE(game.SuperweaponUsed);
  EXPECT_TRUE(TimersOff());
  EXPECT_EQ(game.RunTicks, 0);
  EXPECT_EQ(audio.events.back(), "play userweaponpowerdown.ogg");
  EXPECT_EQ(LogLines().back(), "It is now too late to use the power weapon.");
  EXPECT_EQ(shell.announcements,
            (std::vector<std::string>{"The power weapon is charging.", "The power weapon is ready: press 6.",
                                      "The power weapon has run out."}));
  EXPECT_TRUE(shell.boxes.empty());

  // Run out, it stays used: key 6 does nothing, and no new charge starts.
  shell.PressKey('6');
  // The player still has the turn and no draw was used, so key 6 fired nothing.
  EXPECT_TRUE(game.PlayerTurn);
  StartSuperweaponCharge(session);
  EXPECT_FALSE(game.SuperweaponCharging);
  EXPECT_EQ(random.Remaining(), 0u);
}

TEST_F(SuperweaponTest, TheClockRunsThroughBoxes) {
  StartSuperweaponCharge(session);
  // The virtual clock moves on while the box is open, so the charge finishes inside the modal box.
  shell.whileOpen = [this](const BoxRecord&) { loop.Advance(kCharge); };
  session.ShowMessage("a box the player takes a minute and a half to read");
  EXPECT_TRUE(game.SuperweaponReady);
}

TEST_F(SuperweaponTest, Key6DoesNothingWhileChargingOrOnTheComputersTurn) {
  StartSuperweaponCharge(session);
  loop.Advance(kCharge / 2);
  shell.PressKey('6');
  EXPECT_TRUE(game.PlayerTurn);
  EXPECT_TRUE(game.SuperweaponCharging);

  loop.Advance(kCharge / 2);
  // Giving the computer the turn with the weapon ready; key 6 must not make a single sound.
  game.PlayerTurn = false;
  audio.events.clear();
  shell.PressKey('6');
  EXPECT_TRUE(game.SuperweaponReady);
  EXPECT_TRUE(audio.events.empty());

  game.PlayerTurn = true;
  // An online game blocks key 6 in the same way.
  game.OnlineGame = true;
  shell.PressKey('6');
  EXPECT_TRUE(game.SuperweaponReady);
  EXPECT_EQ(random.Remaining(), 0u);
}

TEST_F(SuperweaponTest, AcceptingAgainWhileChargingDoesNotRestartTheCharge) {
  StartSuperweaponCharge(session);
  loop.Advance(30 * 1000);
  game.SuperweaponUsed = false;  // as the bonus round's offer does
  StartSuperweaponCharge(session);
  // The second start is ignored: one run sound, one log line, and the weapon is ready 90 s after
  // the first start.
  EXPECT_EQ(CountOf(audio.events, "play userweaponrun.ogg"), 1u);
  EXPECT_EQ(CountOf(LogLines(), "The super weapon starts its charge phase!"), 1u);
  loop.Advance(kCharge - 30 * 1000);
  EXPECT_TRUE(game.SuperweaponReady);
}

TEST_F(SuperweaponTest, AHitTakesOffTheDamageAndTheComputerAnswers) {
  // A female opponent gives "She" and "her" in the box.
  game.Opponent.IsFemale = true;
  ChargeUntilReady();
  ScriptShot(1, 20);
  ScriptComputerAims();
  shell.PressKey('6');

  // Draw 1 hits at every level: 100 - 20 = 80.
  EXPECT_EQ(game.Opponent.Health, 80);
  EXPECT_TRUE(game.SuperweaponUsed);
  EXPECT_FALSE(game.SuperweaponReady);
  EXPECT_TRUE(TimersOff());
  EXPECT_FALSE(game.PlayerTurn);
  // The enabled suspense timer means the computer's answer is on its way.
  EXPECT_TRUE(session.Window().SuspenseTimer->Enabled());
  ASSERT_EQ(shell.boxes.size(), 1u);
  EXPECT_EQ(
      shell.boxes[0].text,
      "abba got hit by the power weapon! She now has 80% health remaining! It took off 20% of her original "
      "health!");
  EXPECT_EQ(LogLines()[0], "You used the superweapon, and it hit, taking off 20% health, leaving 80.");
  // These sounds must occur in this order.
  EXPECT_TRUE(InOrder(audio.events, {"setpos userweaponrun.ogg 13230000", "play userweaponattack.ogg",
                                     "stop level1.ogg", "stop level3.ogg", "play dr.ogg",
                                     "play userweaponhit.ogg", "loop level1.ogg", "play computerload.ogg"}));
  EXPECT_EQ(random.Remaining(), 0u);
}

TEST_F(SuperweaponTest, ABackfireHurtsThePlayerAndAFailureMisses) {
  ChargeUntilReady();
  ScriptShot(2, 30);  // Intermediate: draw 2 backfires
  ScriptComputerAims();
  shell.PressKey('6');
  EXPECT_EQ(game.Player.Health, 70);
  EXPECT_EQ(game.Opponent.Health, 100);
  ASSERT_EQ(shell.boxes.size(), 1u);
  EXPECT_EQ(
      shell.boxes[0].text,
      "As you activate the weapon, abba manages a very powerful defense, and the attack backfires back to "
      "you. It took off 30% of your original health, leaving you with 70% left.");
  EXPECT_EQ(
      LogLines()[0],
      "Ouch, That must have bloody well hurt! You used the superweapon, which backfired at you. It took off "
      "30% health, leaving you with 70.");
  EXPECT_EQ(audio.events.back(), "play computerload.ogg");
  EXPECT_TRUE(InOrder(audio.events, {"play userweaponhit.ogg", "loop level1.ogg"}));

  // A failure, in a later game with the weapon ready again.
  session.Window().SuspenseTimer->SetEnabled(false);
  // Clearing the used flag lets a new charge start.
  game.SuperweaponUsed = false;
  game.PlayerTurn = true;
  shell.boxes.clear();
  game.GameLog.clear();
  ChargeUntilReady();
  // Draw 0 fails at every level, so no damage is scripted and both health values stay as they
  // were.
  ScriptShot(0);
  ScriptComputerAims();
  shell.PressKey('6');
  EXPECT_EQ(game.Player.Health, 70);
  EXPECT_EQ(game.Opponent.Health, 100);
  ASSERT_EQ(shell.boxes.size(), 1u);
  EXPECT_EQ(shell.boxes[0].text,
            "Gees! What a waste of time powering up that all amazing weapon! Um, it missed.");
  EXPECT_EQ(LogLines()[0], "Well. Let's be straight. You used the superweapon, but what a failure that was!");
  EXPECT_FALSE(InOrder(audio.events, {"play userweaponhit.ogg"}));
  EXPECT_EQ(random.Remaining(), 0u);
}

TEST_F(SuperweaponTest, NeverMissTurnsTheFailingDrawIntoAHit) {
  game.NeverMiss = true;
  ChargeUntilReady();
  // With never-miss, draw 0 hits, and 100 - 15 = 85.
  ScriptShot(0, 15);
  ScriptComputerAims();
  shell.PressKey('6');
  EXPECT_EQ(game.Opponent.Health, 85);
  EXPECT_EQ(random.Remaining(), 0u);
}

TEST_F(SuperweaponTest, WithMusicOffNoDrumRollAndNoMusicAfterwards) {
  game.MusicOff = true;
  ChargeUntilReady();
  ScriptShot(1, 20);
  ScriptComputerAims();
  shell.PressKey('6');
  // With the music off there is no drum roll, and no level music comes back afterwards.
  EXPECT_FALSE(InOrder(audio.events, {"play dr.ogg"}));
  EXPECT_FALSE(InOrder(audio.events, {"loop level1.ogg"}));
}

TEST_F(SuperweaponTest, AHitToZeroWinsAtOnceAndABackfireToZeroLoses) {
  game.Opponent.Health = 20;
  ChargeUntilReady();
  ScriptShot(1, 20);
  ScriptGameEnd();
  shell.PressKey('6');
  // 20 - 20 = 0 ends the game at once: the hit's box, then the game-over box.
  EXPECT_EQ(game.Opponent.Health, 0);
  ASSERT_EQ(shell.boxes.size(), 2u);
  EXPECT_EQ(shell.boxes[1].title, "Game over!");
  EXPECT_FALSE(game.GameRunning);
  EXPECT_TRUE(game.SuperweaponUsed) << "used until the next offline start";
  EXPECT_FALSE(session.Window().SuspenseTimer->Enabled()) << "the computer takes no turn";

  StartDuel(Difficulty::Intermediate);
  game.Player.Health = 25;
  game.SuperweaponUsed = false;
  shell.boxes.clear();
  ChargeUntilReady();
  ScriptShot(2, 25);
  ScriptGameEnd();
  shell.PressKey('6');
  EXPECT_EQ(game.Player.Health, 0);
  ASSERT_EQ(shell.boxes.size(), 2u);
  // The title of the losing box starts with a lower-case letter, unlike the winning one.
  EXPECT_EQ(shell.boxes[1].title, "game over!");
  EXPECT_FALSE(session.Window().SuspenseTimer->Enabled());
  EXPECT_EQ(random.Remaining(), 0u);
}

TEST_F(SuperweaponTest, AGameEndWithTheChargeSilentLeavesTheNextChargeAtItsStart) {
  audio.durations["userweaponrun.ogg"] = 0;
  // With a charge sound of length 0 there is no setpos, and the weapon still ends up used.
  StopSuperweapon(session, true);
  EXPECT_FALSE(InOrder(audio.events, {"setpos userweaponrun.ogg 13230000"}));
  EXPECT_TRUE(game.SuperweaponUsed);
}

TEST_F(SuperweaponTest, TheChargeRunsOnThroughABonusRound) {
  StartSuperweaponCharge(session);
  // The charge is 2 s from done when the bonus round starts; the 3 s that follow finish both the
  // charge and the round.
  loop.Advance(kCharge - 2000);
  StartBonusRound(session);
  random.Expect(0, 20, 0);
  random.Expect(0, 5, 1);
  random.Expect(500, 1500, 1500);
  loop.Advance(3000);  // the round ends with nothing marked, and the computer aims
  EXPECT_TRUE(game.SuperweaponReady);
  EXPECT_EQ(random.Remaining(), 0u);
}

}  // namespace
}  // namespace gv::test
