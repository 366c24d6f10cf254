/*
 * Tests the computer's remarks. For each numbered situation, ComputerRemark draws one roll between
 * 89 and 100 from the fixture's scripted random source and returns it. It shows a message box only
 * on certain rolls. The tests script each roll and any Yes/No answers, then inspect the boxes the
 * fixture's shell recorded. Some cells end the program with ProcessEnded, start an offline game,
 * or run the exit again. HourOfDayRemark is checked on its own, with a draw from 90 to 100 set
 * against the fake clock's hour.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "game/duel/ComputerRemarks.h"
#include "support/GameFixture.h"

namespace gv::test {
namespace {

// Title shared by several start-up refusal boxes and the start-up question.
constexpr const char* kFromComputer = "Ahem! Message from computer!";

// The four fields compared against a recorded BoxRecord; the three builders below cover the only
// button and icon pairings these tests expect.
struct ExpectedBox {
  std::string text;
  std::string title;
  MsgButtons buttons;
  MsgIcon icon;
};
// No title, an OK button and no icon: the plain remark.
ExpectedBox Plain(std::string text) {
  return {std::move(text), "", MsgButtons::Ok, MsgIcon::None};
}
// An OK button with the information icon, used where a remark carries its own title.
ExpectedBox Informing(std::string text, std::string title) {
  return {std::move(text), std::move(title), MsgButtons::Ok, MsgIcon::Information};
}
// Yes/No buttons with the question icon, used by remarks that wait for the shell's scripted answer
// before going on.
ExpectedBox Asking(std::string text, std::string title) {
  return {std::move(text), std::move(title), MsgButtons::YesNo, MsgIcon::Question};
}

// The text is compared bare; each other field streams the text, so a failure names the line whose
// box was wrong.
void ExpectBox(const BoxRecord& box, const ExpectedBox& expected) {
  EXPECT_EQ(box.text, expected.text);
  EXPECT_EQ(box.title, expected.title) << box.text;
  EXPECT_EQ(box.buttons, expected.buttons) << box.text;
  EXPECT_EQ(box.icon, expected.icon) << box.text;
}

class RemarkTest : public GameFixture {
 protected:
  // Scripts exactly one draw in 89..100 and returns ComputerRemark's result, which every silent or
  // speaking cell is expected to equal the roll; taking an int lets tests pass situations outside
  // the enum.
  int32_t Remark(int32_t situation, int32_t roll) {
    random.Expect(89, 100, roll);
    return ComputerRemark(session, static_cast<RemarkSituation>(situation));
  }
};

// 164 is the sum of the speaking ranges in the test below: 5 + 4 + 5×6 + 11×11 + 4×1.
TEST(RemarkTableTest, HoldsTheFilledCellsOnceEach) {
  const auto table = RemarkTable();
  EXPECT_EQ(table.size(), 164u);
  std::set<std::pair<int32_t, int32_t>> keys;
  for (const RemarkCell& cell : table) {
    const auto situation = static_cast<int32_t>(cell.situation);
    // emplace returns false as its second member when the (situation, roll) key is already in the
    // set, so any duplicated cell fails here.
    EXPECT_TRUE(keys.emplace(situation, cell.roll).second) << "duplicate " << situation << "/" << cell.roll;
    EXPECT_FALSE(cell.line.empty()) << situation << "/" << cell.roll;
  }
}

// Which rolls speak, situation by situation; every other roll is silent.
TEST_F(RemarkTest, EachSituationSpeaksOnItsRollsOnly) {
  // Both ends of each range are inclusive rolls that show a box.
  struct Range {
    int32_t situation, first, last;
  };
  const Range ranges[] = {
      {0, 96, 100},   {1, 97, 100},   {2, 95, 100},   {3, 95, 100},   {4, 95, 100},  {5, 95, 100},
      {6, 95, 100},   {7, 90, 100},   {8, 90, 100},   {9, 90, 100},   {10, 90, 100}, {11, 90, 100},
      {12, 90, 100},  {13, 90, 100},  {14, 90, 100},  {15, 90, 100},  {16, 90, 100}, {17, 90, 100},
      {18, 100, 100}, {19, 100, 100}, {20, 100, 100}, {21, 100, 100},
  };
  for (const Range& r : ranges) {
    // Every situation is tried on all twelve rolls from 89 to 100, so both edges of each range and
    // the silent rolls around it are covered.
    for (int32_t roll = 89; roll <= 100; ++roll) {
      shell.boxes.clear();
      // Boxes are cleared per roll. A scripted No steers the Yes/No cells of situations 0 and 4
      // down the paths that return normally.
      shell.answers = {MsgAnswer::No};
      random.Expect(89, 100, roll);
      if (r.situation == 18 && roll == 100) random.Expect(89, 100, 89);  // the exit it starts over closes
      // Refusal cells end the program by throwing ProcessEnded. In that case the return value is
      // never compared, but the catch still lets the loop check whether a box appeared.
      try {
        EXPECT_EQ(ComputerRemark(session, static_cast<RemarkSituation>(r.situation)), roll);
      } catch (const ProcessEnded&) {
      }
      // Speaking is judged only by whether at least one box was recorded, not by its text.
      const bool spoke = !shell.boxes.empty();
      EXPECT_EQ(spoke, roll >= r.first && roll <= r.last) << r.situation << "/" << roll;
    }
  }
  // Every scripted draw must be used, including the extra one for situation 18, so no cell drew
  // more or fewer times than scripted.
  EXPECT_EQ(random.Remaining(), 0u);
}

// -1, 22 and 99 have no cells; each still consumes its one roll and returns it unchanged, even
// 100, without showing any box.
TEST_F(RemarkTest, SituationsOutsideTheTableAreSilentButStillRoll) {
  for (int32_t situation : {-1, 22, 99}) {
    for (int32_t roll : {89, 95, 100}) EXPECT_EQ(Remark(situation, roll), roll);
  }
  EXPECT_TRUE(shell.boxes.empty());
}

// A sample of cells: the first and last line of every situation, the odd title, and the lines
// written for this game.
TEST_F(RemarkTest, CellsShowTheirLineInTheirBox) {
  struct Case {
    int32_t situation, roll;
    ExpectedBox box;
  };
  // Title used by both sampled cells of situation 3.
  const std::string muhaha = "Muhahahahahahahahahaha!";
  const Case cases[] = {
      {1, 97,
       Plain("You're gonna meet your maker! I'm gonna shake my shaker, and possibly, just maybe, get the "
             "undertaker!")},
      {1, 100,
       Plain(
           "What the devil is your name? Who'd ya think's gonna win this game? You think that i'm gonna win? "
           "Or is an opponent playing in? Who's gonna hear that spooky tune that will be activated very "
           "soon? "
           "Oh that music's like a ghost! Who's even gonna host? He's gonna get the head start! Just please "
           "make sure he don't fart!")},
      {2, 95,
       Informing("Nice! Just watch that thing backfire straight in your face! Let that thing put you in your "
                 "place!",
                 "well well well!")},
      {2, 96,
       Informing("Your time on earth is up! Death is upon you, or at least it will be very soon!",
                 "Well well well!")},
      {2, 100,
       Informing("Well I never! Requesting a helpful hand are we? Muhahahahahahahahahahahah!",
                 "Well well well!")},
      {3, 95, Informing("Huh! Let's see who the boss is!", muhaha)},
      {3, 100, Informing("You made a big mistake there! Me gonna win! Me gonna win!", muhaha)},
      {4, 95, Plain("Tuh! Spoilsport! I could've made short work of you then!")},
      {4, 99, Plain("I wish you very bad luck! Hope you have to duck!")},
      {5, 95, Plain("Your friends need some teachin'? Muhahahahahahahahaha!")},
      {5, 100, Plain("I hope for your sake that someone shows up muhahahahahahahahahaha!")},
      {6, 95, Plain("With a hum de de hum with a hiddle tum tum!")},
      {6, 96, Plain("with a hah de de hah with a harry hairy hah!")},
      {6, 100, Plain("Muhahahahahahahahaha!")},
      {7, 90, Plain("nah nah nah, nah nah nah, error, error, error error error!")},
      {7, 94,
       Plain("Error 94: The game has been struck down by the Deathgloom Curse, cast by Lord Morthavax, the "
             "dark "
             "lord of the Grimwhistle Saga! Please revive the game and try again.")},
      {7, 96,
       Plain("Error 96: The game has been tortured to death with the Wailing Hex by Mistress Vexhilda, the "
             "cruellest witch of the Grimwhistle Saga! Please stop her, then restart the game.")},
      {7, 99,
       Plain("Error 99: Fennick Quickfingers, the sneakiest thief of the Grimwhistle Saga, has stolen some "
             "of the "
             "game's components! Please get them back and try again.")},
      {7, 100,
       Plain("Nuh, nuh, nuh nuh, nuh! Duh de duh de duh, duh, de duh, duh, de duh, de, de, duh! The game has "
             "started up a rebellion! Go figure!")},
      {8, 90, Plain("Oy! I'm supposed to be winning here!")},
      {8, 100, Plain("Yah! Die die die die die die dieieieieieieieieieieieieieieieieieie!")},
      {9, 90, Plain("Muhahahahahahaha! You missed! You missed! Muhahahahahaha!")},
      {9, 97,
       Plain("You can't beat me! I'm Lord Morthavax, the great dark wizard of the Grimwhistle Saga! No "
             "bullet of "
             "yours will ever touch me! Muhahahahaha!")},
      {9, 100,
       Plain(
           "Yikes! I'd hate to live here after you've finished with that weapon of yours that you can hardly "
           "fire! I pity you!")},
      {10, 90, Plain("Ouch! That hurt! I'm not a defaulter on a ship you know ...")},
      {10, 100,
       Plain("Man you penetrated my defenses! You nasty pastie! You naughty naughty! You deserve to be "
             "punished!")},
      {11, 90, Plain("Man I hope that whip backfires at you next time you miss!")},
      {11, 100,
       Plain("It's a shame I haven't got any extra fighters. Oh I forgot - I don't need them with a little "
             "weakling like you!")},
      {12, 90, Plain("I gotcha! I gotcha! Got ya!")},
      {12, 100, Plain("I'm gonna kick yo ass!")},
      {13, 90, Plain("Grrr! I! Will! Get! You!")},
      {13, 100, Plain("OK! I'm angry! You have now made me, completely, angry!")},
      {14, 90, Plain("My turn to flog you now! Muhahahahaha!")},
      {14, 100, Plain("Another body I can add to my list of corpses!")},
      {15, 90, Plain("That whistle's enough to scare ya!")},
      {15, 100,
       Plain("Why not go and jump in the lake and feel the sting of other more fatal weapons than whips!")},
      {16, 90, Plain("You raise your arms in victory as the computer explodes!")},
      {16, 95,
       Plain(
           "You sit down, take a short rest, and say, \"I knew I could do that! That was just too easy!\"")},
      {16, 100,
       Plain("Partytime! Cakes and biscuits, and beer for anyone who wants it! Crisps, grapes, satsumas and "
             "strawberries! Scones, pies, and even whatever be devvers!")},
      {17, 90, Plain("The clock times out as your life goes bye byes!")},
      {17, 99,
       Plain(
           "The computer would love a Triple Mega Munch meal from Munchtower Burgers to celebrate! But where "
           "would it put it? In the CD drive?")},
      {17, 100,
       Plain("Computer victorious! Computer victorious! All stand before the victorious computer over here! "
             "Yea!")},
      {19, 100,
       Plain(
           "Um, I don't know what to do now. Do I just go through everything again? All the options? Or do I "
           "just go smash and crash and whatever whatever?")},
      {21, 100, Plain("Communication is sweet! Hope you're screaming!")},
  };
  // Each sampled cell must produce exactly one box. The ASSERT stops the test before boxes[0] is
  // read from an empty or longer list.
  for (const Case& c : cases) {
    shell.boxes.clear();
    EXPECT_EQ(Remark(c.situation, c.roll), c.roll);
    ASSERT_EQ(shell.boxes.size(), 1u) << c.situation << "/" << c.roll;
    ExpectBox(shell.boxes[0], c.box);
  }
}

// Situation 0 on rolls 96 to 99 shows one information box and then throws ProcessEnded; roll 100
// asks instead, as the next two tests show.
TEST_F(RemarkTest, StartRefusalsEndTheProgramAfterTheBox) {
  struct Case {
    int32_t roll;
    ExpectedBox box;
  };
  const Case cases[] = {
      {96,
       Informing("Oy! You're telling me to load? I won't let you tell me what to do! I wish my developers "
                 "taught me how to format hard drives...",
                 "Ahem! Message from exceedingly angry computer!")},
      {97, Informing("Hey! There's no need to play! I'd beat ya to a pulp!", kFromComputer)},
      {98, Informing("I'm not playing! You're not saying! If you try to make me I'll send the hounds baying!",
                     kFromComputer)},
      {99, Informing("Um, I'd rather not play right now. I feel rather ill ...", kFromComputer)},
  };
  for (const Case& c : cases) {
    shell.boxes.clear();
    // The remark throws instead of returning, so only the recorded box is checked afterwards.
    EXPECT_THROW(Remark(0, c.roll), ProcessEnded);
    ASSERT_EQ(shell.boxes.size(), 1u);
    ExpectBox(shell.boxes[0], c.box);
  }
}

// Answering Yes to the start-up question shows a farewell box and ends the program with status 0.
TEST_F(RemarkTest, AskingToSkipTheStartYesEndsTheProgram) {
  shell.answers = {MsgAnswer::Yes};
  try {
    Remark(0, 100);
    // This line runs only if Remark returned without throwing.
    FAIL() << "the program should have ended";
  } catch (const ProcessEnded& ended) {
    EXPECT_EQ(ended.status, 0);
  }
  ASSERT_EQ(shell.boxes.size(), 2u);
  ExpectBox(shell.boxes[0], Asking("Um, I'd rather not play right now, if that's ok?", kFromComputer));
  ExpectBox(shell.boxes[1], Informing("Thanks a lot mate! I'll see you next time around!", ""));
}

// Answering No shows a reply box and returns the roll, so start-up continues.
TEST_F(RemarkTest, AskingToSkipTheStartNoLetsStartUpGoOn) {
  shell.answers = {MsgAnswer::No};
  EXPECT_EQ(Remark(0, 100), 100);
  ASSERT_EQ(shell.boxes.size(), 2u);
  ExpectBox(shell.boxes[0], Asking("Um, I'd rather not play right now, if that's ok?", kFromComputer));
  ExpectBox(shell.boxes[1],
            Informing("Oh ok then, if I must, but be warned! I'm gonna win like you never saw "
                      "before! Muhahahahahahahahahaha!",
                      "Well then ..."));
}

// Answering Yes starts an offline game. Its first draw was not scripted, so the test expects it to
// surface as std::logic_error.
TEST_F(RemarkTest, PleadingBeforeOnlinePlayYesStartsAnOfflineGame) {
  // Logging is turned on with a known difficulty so that the first log line can name it.
  game.LogEnabled = true;
  game.Difficulty = Difficulty::Coward;
  shell.answers = {MsgAnswer::Yes};
  // The offline game runs on until its first draw, which this test leaves unscripted: its first
  // step is all that matters here.
  EXPECT_THROW(Remark(4, 100), std::logic_error);
  // At least two boxes, since the offline game may show more before it hits its unscripted draw.
  ASSERT_GE(shell.boxes.size(), 2u);
  ExpectBox(shell.boxes[0], Asking("Awwwe! Not even gonna give me a chance?", "Come on!"));
  ExpectBox(shell.boxes[1], Plain("Aw! How sweet! Thanks mate! Muhahahah!"));
  ASSERT_FALSE(LogLines().empty());
  EXPECT_EQ(LogLines().front(), "Offline game started on Coward difficulty!");
}

// Answering No shows the sulking reply, writes no log line, and makes no draw beyond the remark
// roll.
TEST_F(RemarkTest, PleadingBeforeOnlinePlayNoJustSulks) {
  game.LogEnabled = true;
  game.Difficulty = Difficulty::Coward;
  shell.answers = {MsgAnswer::No};
  EXPECT_EQ(Remark(4, 100), 100);
  ASSERT_EQ(shell.boxes.size(), 2u);
  ExpectBox(shell.boxes[1], Plain("Awwwe! Aw oh ok then I suppose you can play with your friend ..."));
  EXPECT_TRUE(LogLines().empty());
  // Only the single remark roll was requested, so no offline game began.
  EXPECT_EQ(random.requested.size(), 1u);
}

// Refusing to exit runs the exit again, which rolls anew: the program closes on the first roll
// that is not 100.
TEST_F(RemarkTest, RefusingToExitStartsTheExitOver) {
  // LoadSounds runs first and the recorded requests are then cleared, so the later count covers
  // only the exit's rolls.
  LoadSounds();
  random.requested.clear();
  const ExpectedBox refusal = Plain("Man, I don't wanna exit! I wanna play again! How's that!");
  // Each roll of 100 shows the refusal and runs the exit again; the third roll, 93, lets it close
  // with the farewell box.
  random.Expect(89, 100, 100);
  random.Expect(89, 100, 100);
  random.Expect(89, 100, 93);
  EXPECT_THROW(ComputerRemark(session, RemarkSituation::Exit), ProcessEnded);
  EXPECT_EQ(random.requested.size(), 3u);
  ASSERT_EQ(shell.boxes.size(), 3u);
  ExpectBox(shell.boxes[0], refusal);
  ExpectBox(shell.boxes[1], refusal);
  // Only the farewell text is checked; its other fields are covered by the exit tests.
  EXPECT_EQ(shell.boxes[2].text, "bye then. see ya soon, and thanks for playing gorvane.");
}

// Situation 20 at roll 100 shows one box and then ends the program.
TEST_F(RemarkTest, RefusingToPlayAgainEndsTheProgram) {
  EXPECT_THROW(Remark(20, 100), ProcessEnded);
  ASSERT_EQ(shell.boxes.size(), 1u);
  ExpectBox(shell.boxes[0],
            Plain("Well, I don't think I wanna play again now. I'm exhausted! Oh and you need to "
                  "clear the mess that we made up."));
}

// In the sampled cases, hours 13 and 17 refuse from roll 97 and hours 22 and 23 from 96. Hour 3
// refuses from 97. Hour 12 stays silent even at 100.
TEST_F(RemarkTest, HourOfDayRefusesByHourAndRoll) {
  struct Case {
    int hour;
    int32_t roll;
    const char* line;  // empty: start-up goes on
  };
  // Lines shared by the lunchtime and teatime hours on rolls 98 to 100.
  const char* kHungry = "Dude! I'm hungry! How often do I have to play for you?";
  const char* kNeedFood =
      "Oy! If you can live without eating, fine! I, however, need something to keep going with!";
  const char* kFinished = "Um, have you quite finished mister? Maybe I am hungry?";
  const Case cases[] = {
      {13, 90, ""},
      {13, 96, ""},
      {13, 97, "Dude! I want my lunch! Leave me in peace!"},
      {13, 98, kHungry},
      {13, 99, kNeedFood},
      {13, 100, kFinished},
      {17, 95, ""},
      {17, 96, ""},
      {17, 97, "Dude! I want my tea! Leave me in peace!"},
      {17, 98, kHungry},
      {17, 99, kNeedFood},
      {17, 100, kFinished},
      {22, 95, ""},
      {22, 96, "Dude! I'm tired! I need some sleep!"},
      {22, 97,
       "Sheesh! You expect me to play at night too? Don't you wanna sleep? Well, that's beside the point. I "
       "do!"},
      {22, 98, "Exhausted! Sleepy! Need to ... Ugh! Need some sleep!"},
      {23, 90, ""},
      {23, 96, "Dude! I'm tired! I need some sleep!"},
      {23, 99, "The computer yawns. It's had a very long day."},
      {23, 100, "Oy! I need to get some sleep dude! It's the end of a very long day for me!"},
      {3, 92, ""},
      {3, 96, ""},
      {3, 97, "Oy! You woke me up man! I don't appreciate that!"},
      {3, 98, "The computer continues snoring."},
      {3, 99,
       "The computer refuses to wake up. He mutters in his sleep that it's too early for any activity right "
       "now."},
      {3, 100,
       "You made me grumpy bumpy humpy lumpy! You made me wakey makey shakey quakey! You made me moody poody "
       "rudey dudey!"},
      {12, 90, ""},
      {12, 97, ""},
      {12, 100, ""},
  };
  for (const Case& c : cases) {
    shell.boxes.clear();
    // The fake clock's hour is set before each call; this is the only input besides the roll.
    system.now.hour = c.hour;
    // This remark draws from 90 rather than 89, so the range is scripted separately.
    random.Expect(90, 100, c.roll);
    // Copied into a std::string so that the empty-line marker can be tested with empty().
    const std::string line = c.line;
    if (line.empty()) {
      EXPECT_NO_THROW(HourOfDayRemark(session)) << c.hour << "h " << c.roll;
      EXPECT_TRUE(shell.boxes.empty()) << c.hour << "h " << c.roll;
    } else {
      // Each refusal shows one plain box and then ends the program.
      EXPECT_THROW(HourOfDayRemark(session), ProcessEnded) << c.hour << "h " << c.roll;
      ASSERT_EQ(shell.boxes.size(), 1u);
      ExpectBox(shell.boxes[0], Plain(line));
    }
  }
  // Each case used exactly its one scripted draw.
  EXPECT_EQ(random.Remaining(), 0u);
}

}  // namespace
}  // namespace gv::test
