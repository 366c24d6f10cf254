/*
 * Checks the game's sound bank against a recording audio library: which sounds load, in what order
 * and as static sound or stream, how stop-all, the music volume keys and the music and screams
 * switches act, and how sounds are released and waited for. ExpectedLoads rebuilds the whole load
 * table with TableBuilder, and the stop-list helpers rebuild the exact order StopAllSounds stops
 * in, both as text lines compared with what the fake recorded. Most tests load the sounds first,
 * and several clear the fake's records so that only the calls under test are compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/duel/PlayerMoves.h"
#include "game/names/NameEntry.h"
#include "game/sound/GameSounds.h"
#include "support/GameFixture.h"
#include "support/TracingAudioLibrary.h"

namespace gv::test {
namespace {

using Lines = std::vector<std::string>;

// The sound table in load order, as "static name" or "stream name".
class TableBuilder {
 public:
  TableBuilder& Static(const std::string& name) { return Add("static ", name); }
  TableBuilder& Stream(const std::string& name) { return Add("stream ", name); }
  // Members 1 to count, of the given kind except those listed.
  TableBuilder& Set(const std::string& prefix, int count, bool stream, const std::set<int>& otherKind = {}) {
    for (int n = 1; n <= count; ++n) {
      // The kind flips for listed members, since stream != contains(n) is an exclusive or:
      // Set("computerhitm", 8, false, {3, 5, 6, 8}) gives static for 1, 2, 4 and 7 and stream for
      // 3, 5, 6 and 8.
      Add(stream != otherKind.contains(n) ? "stream " : "static ", prefix + std::to_string(n) + ".ogg");
    }
    return *this;
  }
  // Each entry is "static " or "stream " followed by the file name; both prefixes are seven
  // characters long, which the release test relies on when it cuts them off with substr(7).
  Lines lines;

 private:
  TableBuilder& Add(const char* kind, const std::string& name) {
    lines.push_back(kind + name);
    return *this;
  }
};

// The full table in the order LoadAllSounds must load it. Its stream entries total 71, the count
// the prebuffer test expects; for example 28 of the 33 userhit sounds and 4 of the 8 computerhitm
// sounds are streams.
Lines ExpectedLoads() {
  TableBuilder table;
  table.Stream("computerstart.ogg").Stream("computerrun.ogg").Stream("computerstop.ogg");
  table.Static("itemclick.ogg").Static("itemclock.ogg").Stream("itemtimeout.ogg");
  table.Set("computerrestore", 4, true).Stream("userrestore.ogg");
  table.Set("computerhitm", 8, false, {3, 5, 6, 8}).Set("computerhitf", 4, false);
  table.Set("userhit", 33, true, {4, 6, 17, 22, 31});
  table.Static("miss.ogg").Stream("dog.ogg");
  for (char letter = 'a'; letter <= 'z'; ++letter) table.Static(std::string("alphabet/") + letter + ".ogg");
  for (int digit = 0; digit <= 9; ++digit) table.Static("numbers/" + std::to_string(digit) + ".ogg");
  table.Set("laughm", 3, false).Set("laughf", 5, false).Stream("userbomb.ogg").Stream("computerbomb.ogg");
  table.Set("note", 13, false).Static("stuff.ogg").Static("arse.ogg").Static("beast.ogg");
  for (const char* name : {"level1.ogg", "level2.ogg", "level3.ogg", "level1o.ogg", "level2o.ogg",
                           "level3o.ogg", "dr.ogg", "connecting.ogg", "end.ogg", "exit.ogg", "win.ogg",
                           "wino.ogg", "die.ogg", "dieo.ogg", "computergun.ogg", "usergun.ogg"}) {
    table.Stream(name);
  }
  table.Static("computerwhip.ogg").Stream("computerhealth30.ogg").Stream("computerhealth15.ogg");
  table.Static("userwhip.ogg").Stream("computerdie.ogg").Stream("userdie.ogg");
  table.Static("enterch.ogg").Static("type.ogg").Static("select.ogg").Static("error.ogg");
  table.Stream("computerload.ogg").Stream("userload.ogg").Static("exitch.ogg");
  for (const char* name : {"userweaponrun.ogg", "userweaponready.ogg", "userweaponpowerdown.ogg",
                           "userweaponhit.ogg", "userweaponattack.ogg"}) {
    table.Stream(name);
  }
  return table.lines;
}

// Turns names into the "stop name" events the recording library logs for each stopped sound.
Lines Stops(const Lines& names) {
  Lines stops;
  for (const std::string& name : names) stops.push_back("stop " + name);
  return stops;
}

Lines SetMembers(const std::string& prefix, int count) {
  Lines names;
  for (int n = 1; n <= count; ++n) names.push_back(prefix + std::to_string(n) + ".ogg");
  return names;
}

// Concatenates the parts in the order given, so an expected event list reads in the same sequence
// the code must produce it.
Lines Joined(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// StopAllSounds up to and including the sounds before the superweapon's charge.
Lines StopsBeforeTheCharge() {
  Lines speech;
  for (char letter = 'a'; letter <= 'z'; ++letter)
    speech.push_back(std::string("alphabet/") + letter + ".ogg");
  for (int digit = 0; digit <= 9; ++digit) speech.push_back("numbers/" + std::to_string(digit) + ".ogg");
  // The stop order differs from the load order: letters and digits come first, then music, deaths,
  // hit sounds and menu sounds, and the comparison requires this sequence exactly.
  return Stops(Joined(
      {speech,
       {"level1.ogg", "level2.ogg", "level3.ogg", "level1o.ogg", "level2o.ogg", "level3o.ogg", "die.ogg",
        "dieo.ogg", "computerdie.ogg", "userdie.ogg"},
       SetMembers("computerhitm", 8),
       SetMembers("computerhitf", 4),
       {"enterch.ogg", "error.ogg", "select.ogg", "exitch.ogg", "type.ogg", "computergun.ogg", "usergun.ogg"},
       SetMembers("userhit", 33),
       {"userwhip.ogg", "computerwhip.ogg", "win.ogg", "wino.ogg", "userload.ogg", "computerload.ogg",
        "end.ogg", "connecting.ogg", "dr.ogg", "exit.ogg"}}));
}

// The four superweapon sounds stopped after its charge; userweaponrun.ogg is the charge itself,
// which sits between these and StopsBeforeTheCharge.
const Lines kStopsAfterTheCharge =
    Stops({"userweaponready.ogg", "userweaponpowerdown.ogg", "userweaponhit.ogg", "userweaponattack.ogg"});

// The fourteen music sounds the volume keys move together; MusicVolumes and MusicAt both report
// them in this order so the two lists compare entry by entry.
const Lines kMusic = {"level1.ogg",  "level2.ogg", "level3.ogg",     "level1o.ogg", "level2o.ogg",
                      "level3o.ogg", "win.ogg",    "die.ogg",        "wino.ogg",    "dieo.ogg",
                      "end.ogg",     "exit.ogg",   "connecting.ogg", "dr.ogg"};

// The fixture supplies the session and its fakes; these helpers read the current music volumes
// from the fake and count the volume calls made since the last Clear.
class GameSoundsTest : public GameFixture {
 protected:
  Lines MusicVolumes() const {
    Lines volumes;
    for (const std::string& name : kMusic)
      volumes.push_back(name + " " + std::to_string(audio.VolumeOf(name)));
    return volumes;
  }
  Lines MusicAt(int32_t volume) const {
    Lines volumes;
    for (const std::string& name : kMusic) volumes.push_back(name + " " + std::to_string(volume));
    return volumes;
  }
  size_t VolumeChanges() const {
    return std::count_if(audio.calls.begin(), audio.calls.end(),
                         [](const std::string& call) { return call.starts_with("Sw_SetVolume"); });
  }
};

// AudioSetup's calls are cleared first so that only LoadAllSounds is compared; loading ends with
// the same stop sequence a bare StopAllSounds gives, charge included.
TEST_F(GameSoundsTest, LoadAllSoundsLoadsTheTableInOrderAndKind) {
  session.Sounds().AudioSetup();
  audio.Clear();
  session.Sounds().LoadAllSounds();
  EXPECT_EQ(audio.loads, ExpectedLoads());
  EXPECT_EQ(audio.events,
            Joined({StopsBeforeTheCharge(), Stops({"userweaponrun.ogg"}), kStopsAfterTheCharge}))
      << "everything stopped once loaded";
}

TEST_F(GameSoundsTest, EveryStreamIsPrebufferedRightAfterItsLoad) {
  session.Sounds().AudioSetup();
  session.Sounds().LoadAllSounds();
  int streams = 0;
  // Every stream load must be followed at once by the prebuffer of the same name, and every
  // prebuffer must follow a stream load, so none stands alone or elsewhere.
  for (size_t i = 0; i < audio.calls.size(); ++i) {
    const bool stream = audio.calls[i].starts_with("Sw_Stream_LoadFromPack ");
    const bool prebuffer = audio.calls[i].starts_with("Sw_PrebufferStream ");
    if (stream) {
      ++streams;
      const std::string name = audio.calls[i].substr(std::string("Sw_Stream_LoadFromPack ").size());
      ASSERT_LT(i + 1, audio.calls.size());
      EXPECT_EQ(audio.calls[i + 1], "Sw_PrebufferStream " + name);
    }
    if (prebuffer) {
      EXPECT_TRUE(i > 0 && audio.calls[i - 1].starts_with("Sw_Stream_LoadFromPack ")) << i;
    }
  }
  EXPECT_EQ(streams, 71);
}

// Handles are found by file name, by the name SetMember builds, by letter numbered from 1 (3 is c,
// 26 is z) and by digit from 0 to 9; unknown names and out-of-range numbers give 0.
TEST_F(GameSoundsTest, SoundsAreFoundByNameLetterAndDigit) {
  LoadSounds();
  EXPECT_NE(session.Sounds().SoundHandle("userhit17.ogg"), 0);
  EXPECT_EQ(session.Sounds().SoundHandle("userhit17.ogg"), audio.HandleOf("userhit17.ogg"));
  EXPECT_EQ(session.Sounds().SoundHandle(SetMember("userhit", 18)), audio.HandleOf("userhit18.ogg"));
  EXPECT_EQ(session.Sounds().LetterSound(3), audio.HandleOf("alphabet/c.ogg"));
  EXPECT_EQ(session.Sounds().LetterSound(26), audio.HandleOf("alphabet/z.ogg"));
  EXPECT_EQ(session.Sounds().DigitSound(0), audio.HandleOf("numbers/0.ogg"));
  EXPECT_EQ(session.Sounds().DigitSound(9), audio.HandleOf("numbers/9.ogg"));
  EXPECT_EQ(session.Sounds().SoundHandle("nosuch.ogg"), 0);
  EXPECT_EQ(session.Sounds().LetterSound(0), 0);
  EXPECT_EQ(session.Sounds().DigitSound(10), 0);
}

// A tracing library stands in so the first three calls can be checked: init, open the device, set
// the decryption key. Packed sounds come from the pack file in the game folder and speech from
// speech\alphabet and speech\numbers under the same folder, a stream load taking one more argument
// than a sound load.
TEST_F(GameSoundsTest, SetupOpensTheLibraryAndSoundsComeFromThePackAndTheSpeechFolders) {
  TracingAudioLibrary trace;
  Services traced = Platform();
  traced.audio = &trace;
  GameSession tracedSession(traced);
  tracedSession.Sounds().AudioSetup();
  tracedSession.Sounds().LoadAllSounds();
  const std::string& folder = system.folder;
  ASSERT_GE(trace.calls.size(), 3u);
  EXPECT_EQ(Lines(trace.calls.begin(), trace.calls.begin() + 3),
            (Lines{"Sw_Init", "Sw_OpenDevice out 0 0 44100 0", "Sw_SetDecryptionKey tinker_lantern"}));
  const auto made = [&](const std::string& call) {
    return std::find(trace.calls.begin(), trace.calls.end(), call) != trace.calls.end();
  };
  EXPECT_TRUE(made("Sw_Stream_LoadFromPack out " + folder + "\\awsp10.gvn level1.ogg 0 500"));
  EXPECT_TRUE(made("Sw_Sound_LoadFromPack out " + folder + "\\awsp10.gvn miss.ogg 0"));
  EXPECT_TRUE(made("Sw_Sound_LoadFromFile out " + folder + "\\speech\\alphabet\\c.ogg 0"));
  EXPECT_TRUE(made("Sw_Sound_LoadFromFile out " + folder + "\\speech\\numbers\\0.ogg 0"));
}

TEST_F(GameSoundsTest, TheCaptionIsSetAndTheStartUpRemarkDismissedBeforeAnythingLoads) {
  random.Push(99);  // a start-up remark that shows a box
  // 99 is a sentinel: if the box never opened, the count stays 99 and the zero check below fails.
  size_t loadedWhileOpen = 99;
  std::string captionWhileOpen;
  shell.whileOpen = [&](const BoxRecord&) {
    loadedWhileOpen = audio.loads.size();
    captionWhileOpen = shell.mainCaption;
  };
  CompleteStartup(session);
  ASSERT_EQ(shell.BoxTexts(), (Lines{"Wonder what mishaps are gonna happen in this game?"}));
  EXPECT_EQ(captionWhileOpen, "Gorvane!");
  EXPECT_EQ(loadedWhileOpen, 0u);
  EXPECT_EQ(audio.loads.size(), ExpectedLoads().size());
}

// With only the charge flag set, StopAllSounds stops the charge sound itself and leaves the flag
// as it was.
TEST_F(GameSoundsTest, StopAllSoundsWithoutEndingTheSuperweaponStopsItsCharge) {
  LoadSounds();
  game.SuperweaponCharging = true;
  session.Sounds().StopAllSounds();
  EXPECT_EQ(audio.events,
            Joined({StopsBeforeTheCharge(), Stops({"userweaponrun.ogg"}), kStopsAfterTheCharge}));
  EXPECT_TRUE(game.SuperweaponCharging);
}

// Given a callback, StopAllSounds calls it once in the charge's place, between the earlier stops
// and the last four, instead of stopping userweaponrun.ogg.
TEST_F(GameSoundsTest, StopAllSoundsEndingTheSuperweaponLeavesItsChargeToIt) {
  LoadSounds();
  int ended = 0;
  session.Sounds().StopAllSounds([&] {
    ++ended;
    audio.events.push_back("the superweapon ends");
  });
  EXPECT_EQ(ended, 1);
  const Lines before = StopsBeforeTheCharge();
  ASSERT_GE(audio.events.size(), before.size() + kStopsAfterTheCharge.size());
  EXPECT_EQ(Lines(audio.events.begin(), audio.events.begin() + before.size()), before);
  EXPECT_EQ(Lines(audio.events.end() - kStopsAfterTheCharge.size(), audio.events.end()),
            kStopsAfterTheCharge);
  EXPECT_EQ(audio.events[before.size()], "the superweapon ends") << "in place of stopping the charge";
}

// These five sounds are outside the stop list, so looping them and then stopping all must leave
// each one still playing.
TEST_F(GameSoundsTest, StopAllSoundsLeavesTheOtherSoundsPlaying) {
  LoadSounds();
  for (const char* name : {"computerrun.ogg", "itemclock.ogg", "laughm2.ogg", "note7.ogg", "dog.ogg"}) {
    session.Sounds().PlaySound(name, true);
  }
  session.Sounds().StopAllSounds();
  for (const char* name : {"computerrun.ogg", "itemclock.ogg", "laughm2.ogg", "note7.ogg", "dog.ogg"}) {
    EXPECT_TRUE(audio.IsPlaying(name)) << name;
  }
}

// Each press sets all fourteen music sounds by 200 with one call each, in the order listed here
// rather than kMusic's. From 0, 45 presses reach -9000 (45 × 200) and the 46th does nothing; 45
// louder presses return to 0, and sounds outside the music set stay at 0 throughout.
TEST_F(GameSoundsTest, MusicKeysMoveTheWholeSetInStepsOf200BetweenSilenceAndFull) {
  LoadSounds();
  session.Sounds().MusicQuieter();
  Lines firstPress;
  for (const char* name :
       {"level1.ogg", "level2.ogg", "level3.ogg", "level1o.ogg", "level2o.ogg", "level3o.ogg", "win.ogg",
        "wino.ogg", "die.ogg", "dieo.ogg", "exit.ogg", "end.ogg", "connecting.ogg", "dr.ogg"}) {
    firstPress.push_back(std::string("Sw_SetVolume ") + name + " -200");
  }
  EXPECT_EQ(audio.calls, firstPress);

  for (int press = 2; press <= 45; ++press) session.Sounds().MusicQuieter();
  EXPECT_EQ(MusicVolumes(), MusicAt(-9000));
  audio.Clear();
  session.Sounds().MusicQuieter();
  EXPECT_EQ(VolumeChanges(), 0u) << "a 46th press changes nothing";

  for (int press = 1; press <= 45; ++press) session.Sounds().MusicLouder();
  EXPECT_EQ(MusicVolumes(), MusicAt(0));
  audio.Clear();
  session.Sounds().MusicLouder();
  EXPECT_EQ(VolumeChanges(), 0u);
  EXPECT_EQ(audio.VolumeOf("userhit1.ogg"), 0);
  EXPECT_EQ(audio.VolumeOf("computerrun.ogg"), 0);
}

// Each case puts the music at -400 and one sound at or past a limit; that single sound blocks the
// press for the whole set, including values outside the -9000 to 0 range such as -9400 and 150.
TEST_F(GameSoundsTest, OneMusicSoundAtALimitHoldsTheWholeSet) {
  struct Case {
    const char* sound;
    int32_t volume;
    void (GameSounds::*press)();
  };
  const Case cases[] = {
      {"dr.ogg", -9000, &GameSounds::MusicQuieter},
      {"exit.ogg", -9400, &GameSounds::MusicQuieter},
      {"wino.ogg", 0, &GameSounds::MusicLouder},
      {"level3o.ogg", 150, &GameSounds::MusicLouder},
  };
  LoadSounds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sound);
    for (const std::string& name : kMusic) audio.Sw_SetVolume(audio.HandleOf(name), -400);
    audio.Sw_SetVolume(audio.HandleOf(c.sound), c.volume);
    audio.Clear();
    (session.Sounds().*c.press)();
    EXPECT_EQ(VolumeChanges(), 0u);
  }
}

// Turning music off stops all fourteen music sounds in this order and logs; turning it back on
// only clears the flag and logs, with no box shown.
TEST_F(GameSoundsTest, TheMusicSwitchStopsTheMusicAndTurnsItBackOn) {
  StartDuel(Difficulty::Intermediate);
  LoadSounds();
  session.Sounds().PlaySound("level1.ogg", true);
  audio.Clear();
  ToggleMusic(session);
  EXPECT_EQ(audio.events, Stops({"level1.ogg", "level2.ogg", "level3.ogg", "level1o.ogg", "level2o.ogg",
                                 "level3o.ogg", "dr.ogg", "connecting.ogg", "exit.ogg", "end.ogg", "win.ogg",
                                 "die.ogg", "wino.ogg", "dieo.ogg"}));
  EXPECT_TRUE(game.MusicOff);
  EXPECT_FALSE(audio.IsPlaying("level1.ogg"));
  EXPECT_EQ(LogLines(), (Lines{"you turned off music."}));

  ToggleMusic(session);
  EXPECT_FALSE(game.MusicOff);
  EXPECT_EQ(LogLines(), (Lines{"you turned off music.", "you turned on music."}));
  EXPECT_TRUE(shell.boxes.empty());
}

// The screams switch makes no audio call at all, in either direction.
TEST_F(GameSoundsTest, TheScreamsSwitchOnlyFlipsTheFlagAndLogs) {
  StartDuel(Difficulty::Intermediate);
  LoadSounds();
  ToggleScreams(session);
  EXPECT_TRUE(game.ScreamsOff);
  ToggleScreams(session);
  EXPECT_FALSE(game.ScreamsOff);
  EXPECT_EQ(LogLines(), (Lines{"you turned screams off.", "you turned screams on."}));
  EXPECT_TRUE(audio.calls.empty());
  EXPECT_TRUE(shell.boxes.empty());
}

// Release closes each sound in load order, substr(7) cutting the kind prefix from each table line,
// then closes the device and frees the library.
TEST_F(GameSoundsTest, ReleaseClosesEverySoundInTableOrderThenFrees) {
  LoadSounds();
  session.Sounds().ReleaseAllSounds();
  Lines expected;
  for (const std::string& load : ExpectedLoads()) expected.push_back("Sw_CloseSound " + load.substr(7));
  expected.push_back("Sw_CloseDevice 1");
  expected.push_back("Sw_Free");
  EXPECT_EQ(audio.calls, expected);
}

// exit.ogg lasts 3000 ms on the fake clock and the 700 ms timer fires at 700, 1400, 2100 and 2800
// during the wait, so four ticks. A second wait returns at once; PlayAndWait then adds win.ogg's
// 1500 ms, reaching 4500.
TEST_F(GameSoundsTest, WaitForSoundReturnsAtTheEndAndLetsTimersFire) {
  LoadSounds();
  audio.durations["exit.ogg"] = 3000;
  int ticks = 0;
  auto timer = loop.CreateTimer([&] { ++ticks; });
  timer->SetInterval(700);
  timer->SetEnabled(true);
  session.Sounds().PlaySound("exit.ogg");
  session.Sounds().WaitForSound(session.Sounds().SoundHandle("exit.ogg"));
  EXPECT_EQ(loop.Now(), 3000);
  EXPECT_EQ(ticks, 4);
  EXPECT_FALSE(audio.IsPlaying("exit.ogg"));

  session.Sounds().WaitForSound(session.Sounds().SoundHandle("exit.ogg"));
  EXPECT_EQ(loop.Now(), 3000) << "a sound that is not playing is not waited for";

  audio.durations["win.ogg"] = 1500;
  session.Sounds().PlayAndWait("win.ogg");
  EXPECT_EQ(loop.Now(), 4500);
  EXPECT_EQ(audio.events, (Lines{"play exit.ogg", "play win.ogg"}));
}

}  // namespace
}  // namespace gv::test
