// The bonus round on the virtual clock: the notes under the arrows and Space, the prizes they buy,
// and the computer acting next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/special/BonusRound.h"
#include "platform/VirtualKeys.h"
#include "support/GameFixture.h"
#include "unit/duel_script.h"

namespace gv::test {
namespace {

// This matches the note timer's 3000 ms interval checked below, so advancing the clock by this
// much runs out the round exactly once.
constexpr int64_t kNotePhase = 3000;

class BonusRoundTest : public GameFixture {
 protected:
  // Sounds are loaded so that plays and stops appear in audio.events. Clearing PlayerTurn sets up
  // the state in which the round normally begins, right after the computer's move.
  void SetUp() override {
    LoadSounds();
    StartDuel(Difficulty::Intermediate);
    game.PlayerTurn = false;  // the computer has just acted
  }

  // The start-up clock loop and announcement are cleared so that later checks see only what the
  // keys and the timeout produced.
  void Start() {
    StartBonusRound(session);
    audio.events.clear();
    shell.announcements.clear();
  }

  // Walks right to the note and marks it.
  void Mark(int32_t note) {
    while (game.BonusNoteIndex < note) shell.PressKey(kVkRight);
    while (game.BonusNoteIndex > note) shell.PressKey(kVkLeft);
    // Space toggles the mark, so calling Mark on a note that is already marked unmarks it.
    shell.PressKey(kVkSpace);
  }

  // This repeats the Intermediate draw order: first a category from 0 to 6, then a choice out of 2
  // for categories 3, 5 and 6, out of 4 for categories 1, 2 and 4, and no second draw for category
  // 0.
  void ScriptPrize(int32_t category, int32_t choice) {
    random.Expect(0, 6, category);
    if (category == 3 || category >= 5) {
      random.Expect(1, 2, choice);
    } else if (category > 0) {
      random.Expect(1, 4, choice);
    }
  }

  // The computer's turn after the round: it loads and aims, and waits there.
  void ScriptComputerAims() {
    // These ranges and values must match the computer's turn draw for draw, because every test
    // ends by checking that the script is used up.
    random.Expect(0, 20, 0);
    random.Expect(0, 5, 1);
    random.Expect(500, 1500, 1500);
  }
};

TEST_F(BonusRoundTest, TheRoundStartsWithTheClockAndNoBox) {
  // Stale values are set beforehand to show that starting the round clears the marks and the tally
  // and stops the game from running.
  game.GameRunning = true;
  game.BonusMarks[4] = true;
  game.BonusTally.PlayerPoints = 9;
  StartBonusRound(session);
  EXPECT_TRUE(game.BonusActive);
  EXPECT_FALSE(game.GameRunning);
  EXPECT_FALSE(game.PlayerTurn);
  EXPECT_EQ(game.BonusNoteIndex, 0);
  EXPECT_FALSE(game.BonusMarks[4]);
  EXPECT_EQ(game.BonusTally, BonusTallyRecord{});
  EXPECT_TRUE(session.Window().NoteTimer->Enabled());
  EXPECT_EQ(session.Window().NoteTimer->Interval(), 3000);
  EXPECT_EQ(audio.events, (std::vector<std::string>{"loop itemclock.ogg"}));
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"you received a chance to complete the bonus."}));
  EXPECT_TRUE(shell.boxes.empty());
  ASSERT_EQ(shell.announcements.size(), 1u);
  EXPECT_NE(shell.announcements[0].find("Bonus round"), std::string::npos);
}

TEST_F(BonusRoundTest, ArrowsWalkTheThirteenNotesAndSpaceMarksTheCurrentOne) {
  Start();
  // Index 0 is before any note, so Space has nothing to mark and Left has nowhere to go; neither
  // makes a sound.
  shell.PressKey(kVkSpace);  // before any arrow: no note to mark
  shell.PressKey(kVkLeft);   // and nothing to the left of the start
  EXPECT_EQ(game.BonusNoteIndex, 0);
  EXPECT_TRUE(audio.events.empty());
  EXPECT_EQ(CountMarks(game.BonusMarks), 0);

  shell.PressKey(kVkRight);
  EXPECT_EQ(game.BonusNoteIndex, 1);
  EXPECT_EQ(audio.events.back(), "play note1.ogg");
  // Left from note 1 stays on note 1, so once the walk has begun it never goes back to index 0.
  shell.PressKey(kVkLeft);
  EXPECT_EQ(game.BonusNoteIndex, 1);
  shell.PressKey(kVkSpace);
  EXPECT_TRUE(game.BonusMarks[1]);
  EXPECT_EQ(audio.events.back(), "play itemclick.ogg");

  // Fifteen presses to the right go past the end, and the index stops at 13.
  for (int i = 0; i < 15; ++i) shell.PressKey(kVkRight);
  EXPECT_EQ(game.BonusNoteIndex, 13);
  shell.PressKey(kVkSpace);
  shell.PressKey(kVkSpace);  // a second mark unmarks
  EXPECT_FALSE(game.BonusMarks[13]);
  // There are three clicks: marking 1, marking 13 and unmarking 13, so an unmark clicks as well.
  EXPECT_EQ(CountOf(audio.events, "play itemclick.ogg"), 3u);

  // Back on a marked note, its click follows the note; every other note was stopped first.
  audio.events.clear();
  for (int i = 0; i < 12; ++i) shell.PressKey(kVkLeft);
  EXPECT_EQ(game.BonusNoteIndex, 1);
  // The final step's fifteen events are thirteen stops, from note1 to note13, then the new note
  // and its click.
  const std::vector<std::string> tail(audio.events.end() - 15, audio.events.end());
  EXPECT_EQ(tail.front(), "stop note1.ogg");
  EXPECT_EQ(tail[12], "stop note13.ogg");
  EXPECT_EQ(tail[13], "play note1.ogg");
  EXPECT_EQ(tail[14], "play itemclick.ogg");
  EXPECT_EQ(shell.announcements.back(), "Note 1, marked.");
  // The round's keys handle themselves and never hand the turn to the player or restart the game.
  EXPECT_TRUE(game.PlayerTurn == false && game.GameRunning == false) << "the round's keys are not game keys";
}

TEST_F(BonusRoundTest, NothingMarkedGivesNothingAndTheComputerActsNext) {
  // Giving the timeout sound a length lets the whileOpen check below show that the result box
  // waits for that sound to finish.
  audio.durations["itemtimeout.ogg"] = 800;
  Start();
  // The box opens at 3000 + 800 ms, only after the timeout sound has played in full.
  shell.whileOpen = [this](const BoxRecord&) { EXPECT_EQ(loop.Now(), kNotePhase + 800); };
  ScriptComputerAims();
  loop.Advance(kNotePhase);

  EXPECT_TRUE(InOrder(audio.events, {"stop note1.ogg", "stop note13.ogg", "stop itemclock.ogg",
                                     "play itemtimeout.ogg", "play computerload.ogg"}));
  ASSERT_EQ(shell.boxes.size(), 1u);
  EXPECT_EQ(shell.boxes[0].text, "nothing.");
  EXPECT_EQ(shell.boxes[0].title, "");
  EXPECT_TRUE(InOrder(LogLines(), {"You received nothing in the bonus round.",
                                   "It's the computer's turn to try fire yo ass!"}));
  EXPECT_FALSE(game.BonusActive);
  EXPECT_TRUE(game.GameRunning);
  EXPECT_FALSE(game.PlayerTurn);
  // The computer's turn has begun and is waiting on the suspense timer, as scripted by
  // ScriptComputerAims.
  EXPECT_TRUE(session.Window().SuspenseTimer->Enabled());
  EXPECT_EQ(random.Remaining(), 0u);

  // Once the clock has run out the arrows do nothing.
  shell.PressKey(kVkRight);
  EXPECT_EQ(game.BonusNoteIndex, 0);
}

TEST_F(BonusRoundTest, OneMarkIsWorthOneAndOnlyMarksAtTheEndCount) {
  game.Player.Points = 4;
  Start();
  Mark(3);
  Mark(5);
  // Only the marks standing when the clock runs out count, so one mark means one prize draw, with
  // a stake of 1.
  shell.PressKey(kVkSpace);  // 5 unmarked again
  ScriptPrize(2, 1);
  ScriptComputerAims();
  loop.Advance(kNotePhase);

  // Category 2 with choice 1 gives the player the stake of 1 point: 4 + 1 = 5.
  EXPECT_EQ(game.Player.Points, 5);
  ASSERT_EQ(shell.boxes.size(), 1u);
  EXPECT_EQ(shell.boxes[0].text, "You have gained 1 points.\r\n");
  EXPECT_TRUE(InOrder(LogLines(), {"In the bonus round: ", "You marked 1 notes.", "You have gained 1 points.",
                                   "It's the computer's turn to try fire yo ass!"}));
  EXPECT_EQ(random.Remaining(), 0u);
}

TEST_F(BonusRoundTest, ThirteenMarksOfferTheWeaponFirstAndStakeNinetyOne) {
  for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
    SCOPED_TRACE(answer == MsgAnswer::Yes ? "accepted" : "declined");
    // Each pass starts a fresh duel, and setting SuperweaponUsed beforehand makes a reuse offer
    // possible.
    StartDuel(Difficulty::Intermediate);
    game.Player.Health = 50;
    game.SuperweaponUsed = true;
    shell.boxes.clear();
    game.GameLog.clear();
    Start();
    for (int32_t note = 1; note <= 13; ++note) Mark(note);
    // The answer is queued before the clock runs out, so the Yes/No offer box takes it; that box
    // comes before the prize box.
    shell.answers.push_back(answer);
    for (int32_t note = 1; note <= 13; ++note) ScriptPrize(1, 1);
    ScriptComputerAims();
    loop.Advance(kNotePhase);

    ASSERT_EQ(shell.boxes.size(), 2u);
    EXPECT_EQ(shell.boxes[0].text,
              "you have earned another shot with the superweapon! Would you like to accept?");
    EXPECT_EQ(shell.boxes[0].title, "Congratulations!");
    EXPECT_EQ(shell.boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(shell.boxes[0].icon, MsgIcon::Question);
    // The thirteen stakes give 91%, and 50 + 91 is held at 100.
    EXPECT_EQ(shell.boxes[1].text, "You have gained 91% health.\r\n");
    EXPECT_EQ(game.Player.Health, 100);
    const std::vector<std::string> lines = LogLines();
    if (answer == MsgAnswer::Yes) {
      EXPECT_TRUE(InOrder(lines, {"You received and accepted an offer to reuse the super weapon!",
                                  "The super weapon starts its charge phase!", "You marked 13 notes."}));
      EXPECT_TRUE(game.SuperweaponCharging);
    } else {
      EXPECT_TRUE(InOrder(
          lines, {"You received but declined an offer to reuse the super weapon.", "You marked 13 notes."}));
      EXPECT_FALSE(game.SuperweaponUsed) << "cleared even when declined";
    }
    EXPECT_EQ(random.Remaining(), 0u);
    // Switching off the suspense timer left by the computer's turn keeps it from firing during the
    // next pass's duel.
    session.Window().SuspenseTimer->SetEnabled(false);
  }
}

TEST_F(BonusRoundTest, PenaltiesStopThePlayersCountsAtZeroButNotTheComputers) {
  game.Player.Points = 1;
  game.Player.Bullets = 2;
  Start();
  Mark(1);
  Mark(2);
  Mark(3);
  ScriptPrize(2, 2);  // the player loses 1 point
  ScriptPrize(3, 2);  // and 2 bullets
  ScriptPrize(4, 4);  // the computer loses 3 bombs
  ScriptComputerAims();
  loop.Advance(kNotePhase);

  // The stakes grow by note: 1 point, 2 bullets and 3 bombs.
  EXPECT_EQ(shell.boxes.at(0).text,
            "You have lost 1 points.\r\nYou have lost 2 bullets.\r\nabba has lost 3 bombs.\r\n");
  // 1 - 1 = 0 and 2 - 2 = 0 for the player, while the computer's 0 - 3 = -3 stays negative.
  EXPECT_EQ(game.Player.Points, 0);
  EXPECT_EQ(game.Player.Bullets, 0);
  EXPECT_EQ(game.Opponent.Bombs, -3);
  EXPECT_EQ(random.Remaining(), 0u);
}

TEST_F(BonusRoundTest, PrizesThatCancelShowAnEmptyBoxAndLogTheHeaderOnly) {
  game.Player.Points = 7;
  Start();
  Mark(1);
  Mark(2);
  Mark(3);
  // The stakes 1, 2 and 3 cancel out: +1 + 2 - 3 = 0 points, so no prize line is written.
  ScriptPrize(2, 1);  // +1 point
  ScriptPrize(2, 1);  // +2 points
  ScriptPrize(2, 2);  // -3 points
  ScriptComputerAims();
  loop.Advance(kNotePhase);

  ASSERT_EQ(shell.boxes.size(), 1u);
  EXPECT_EQ(shell.boxes[0].text, "");
  EXPECT_EQ(game.Player.Points, 7);
  const std::vector<std::string> lines = LogLines();
  ASSERT_GE(lines.size(), 4u);
  // Skipping the first log line, the header and the mark count are followed by an empty line for
  // the empty prize text.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 4),
            (std::vector<std::string>{"In the bonus round: ", "You marked 3 notes.", ""}));
  EXPECT_EQ(random.Remaining(), 0u);
}

TEST_F(BonusRoundTest, AHealthPenaltyCanLoseTheGameAndTheComputerThenWaits) {
  game.Player.Health = 1;
  Start();
  Mark(1);
  // Category 1 with choice 2 takes the stake of 1 from the player's health: 1 - 1 = 0.
  ScriptPrize(1, 2);
  // Losing the game uses these silent remarks instead of the computer's turn, with a Yes answer
  // queued for the box that opens between the second and third.
  ScriptSilentRemark(random);
  ScriptSilentRemark(random);
  shell.answers.push_back(MsgAnswer::Yes);
  ScriptSilentRemark(random);
  loop.Advance(kNotePhase);

  EXPECT_EQ(game.Player.Health, 0);
  EXPECT_EQ(shell.boxes.back().title, "game over!");
  EXPECT_FALSE(game.GameRunning) << "the lost game is not taken up again";
  EXPECT_FALSE(game.BonusActive);
  // No computer turn is scripted, and the suspense timer stays off, so the computer does not act
  // after a lost game.
  EXPECT_FALSE(session.Window().SuspenseTimer->Enabled());
  EXPECT_EQ(random.Remaining(), 0u);
}

TEST_F(BonusRoundTest, AComputerDrivenToZeroStillTakesItsTurn) {
  game.Opponent.Health = 1;
  Start();
  Mark(1);
  // Choice 4 takes the stake of 1 from the computer: 1 - 1 = 0, yet the game keeps running and the
  // computer's turn is still scheduled.
  ScriptPrize(1, 4);
  ScriptComputerAims();
  loop.Advance(kNotePhase);
  EXPECT_EQ(game.Opponent.Health, 0);
  EXPECT_TRUE(game.GameRunning);
  EXPECT_TRUE(session.Window().SuspenseTimer->Enabled());
  EXPECT_EQ(random.Remaining(), 0u);
}

}  // namespace
}  // namespace gv::test
