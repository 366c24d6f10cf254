/*
 * Checks AudioPlayer against fakes: a tracing audio library that logs each call as text and
 * answers from values set on it, the fixture's recording library that keeps per-sound state, and
 * fake MIDI and beeper outputs. Most tests build a table of cases, clear the relevant log before
 * each case, run one player operation and compare the log and the result. Two players share the
 * same MIDI, beeper and loop. traced checks exact call text and arithmetic. recorded checks
 * behaviour over time, such as playing chains of files while the loop's Now() advances.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/sound/AudioPlayer.h"
#include "rules/RuntimeError.h"
#include "support/GameFixture.h"
#include "support/TracingAudioLibrary.h"

namespace gv::test {
namespace {

using Calls = std::vector<std::string>;

// Stands in for the MIDI output, logging each call as text and answering from its public fields,
// so a test can make any call fail or return chosen values.
class FakeMidi : public MidiOutput {
 public:
  uint32_t devices = 2;
  // A non-zero value makes midiOutGetDevCaps fail and leave the name untouched, so
  // MIDIGetOutputDevicename yields an empty string.
  uint32_t capsResult = 0;
  std::string productName = "Gorvane Synth";
  int32_t openedHandle = 0;  // what midiOutOpen writes; 0 writes nothing
  // Returned by midiOutOpen; together with openedHandle 0 it models an open that fails without
  // writing a handle.
  uint32_t openResult = 0;
  Calls calls;

  uint32_t midiOutGetNumDevs() override { return devices; }
  uint32_t midiOutGetDevCaps(uint32_t deviceId, std::string& name) override {
    calls.push_back("caps " + std::to_string(deviceId));
    if (capsResult == 0) name = productName;
    return capsResult;
  }
  uint32_t midiOutOpen(int32_t& handle, int32_t deviceId) override {
    calls.push_back("open " + std::to_string(deviceId));
    // Leaving the handle alone when openedHandle is 0 lets the test see what the player held
    // before the call, which is 0.
    if (openedHandle != 0) handle = openedHandle;
    return openResult;
  }
  uint32_t midiOutClose(int32_t handle) override {
    calls.push_back("close " + std::to_string(handle));
    return 0;
  }
  uint32_t midiOutShortMsg(int32_t handle, uint32_t message) override {
    calls.push_back("msg " + std::to_string(handle) + " " + std::to_string(message));
    return 0;
  }
};

// Records each beep as a frequency and duration pair, in call order.
class FakeBeeper : public Beeper {
 public:
  std::vector<std::pair<int32_t, int32_t>> beeps;
  void Beep(int32_t frequency, int32_t durationMs) override { beeps.emplace_back(frequency, durationMs); }
};

// Builds both players over fakes owned by the fixture, so each test can read back what every
// output was asked to do.
class AudioPlayerTest : public GameFixture {
 protected:
  // A sound of the recording library, loaded through the player.
  int32_t Load(const std::string& name) { return recorded.SoundOpenFile(name); }
  // The temporary stream closes at the end of the statement, so the file holds all size bytes
  // before the path is returned; tests use it to sit on either side of the size at which
  // IsFileSupported switches to streaming.
  std::string WriteBytes(const std::string& name, size_t size) {
    const std::string path = system.folder + "/" + name;
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
    return path;
  }

  // Declared before the players, so these are constructed first and are still alive when the
  // players take references to them.
  FakeMidi midi;
  FakeBeeper beeper;
  TracingAudioLibrary trace;
  // traced answers from fixed values on trace and logs call text; recorded runs on the fixture's
  // audio library, which tracks per-sound state and time.
  AudioPlayer traced{trace, &midi, &beeper, loop};
  AudioPlayer recorded{audio, &midi, &beeper, loop};
};

// Booleans convert to 1 or 0 on the way in, so flag results compare as "1" and "0".
std::string Text(int32_t value) {
  return std::to_string(value);
}

// The trace answers out parameters with 37, so most getters expect "37", while SoundGetLoop and
// SecurityGetForceEncryption expect "0" because they are true only for exactly 1. The three info
// getters each make the same Sw_GetInfo call and pick 16 bits, 2 channels or 44100 Hz from it.
// SoundPlay always writes the loop flag before playing.
TEST_F(AudioPlayerTest, EachOperationMakesItsLibraryCallWithItsArguments) {
  struct Case {
    const char* operation;
    std::function<std::string(AudioPlayer&)> run;  // gives the result as text, "" for none
    Calls calls;
    std::string result;
  };
  const Case cases[] = {
      {"SoundIsPlaying",
       [](AudioPlayer& p) { return Text(p.SoundIsPlaying(7)); },
       {"Sw_IsPlaying 7 out"},
       "1"},
      {"DeviceCount", [](AudioPlayer& p) { return Text(p.DeviceCount()); }, {"Sw_GetDeviceCount out"}, "37"},
      {"DeviceName",
       [](AudioPlayer& p) { return p.DeviceName(2); },
       {"Sw_GetDeviceName 2 buffer 255"},
       "Speakers"},
      {"SoundOpenFile",
       [](AudioPlayer& p) { return Text(p.SoundOpenFile("speech\\a.ogg")); },
       {"Sw_Sound_LoadFromFile out speech\\a.ogg 0"},
       "37"},
      {"SoundOpenStream",
       [](AudioPlayer& p) { return Text(p.SoundOpenStream("long.ogg", 250)); },
       {"Sw_Stream_LoadFromFile out long.ogg 0 250"},
       "37"},
      {"SoundClone",
       [](AudioPlayer& p) { return Text(p.SoundClone(7)); },
       {"Sw_CloneStaticSound 7 out"},
       "37"},
      {"SoundOpenPackedFile",
       [](AudioPlayer& p) { return Text(p.SoundOpenPackedFile("game\\awsp10.gvn", "miss.ogg")); },
       {"Sw_Sound_LoadFromPack out game\\awsp10.gvn miss.ogg 0"},
       "37"},
      {"SoundOpenPackedStream",
       [](AudioPlayer& p) { return Text(p.SoundOpenPackedStream("game\\awsp10.gvn", "dog.ogg", 500)); },
       {"Sw_Stream_LoadFromPack out game\\awsp10.gvn dog.ogg 0 500"},
       "37"},
      {"SoundClose", [](AudioPlayer& p) { return p.SoundClose(7), ""; }, {"Sw_CloseSound 7"}, ""},
      {"SoundPrebufferStream",
       [](AudioPlayer& p) { return p.SoundPrebufferStream(7), ""; },
       {"Sw_PrebufferStream 7"},
       ""},
      {"SoundPlay once by default",
       [](AudioPlayer& p) { return p.SoundPlay(7), ""; },
       {"Sw_SetLoop 7 0", "Sw_Play 7"},
       ""},
      {"SoundPlay looped",
       [](AudioPlayer& p) { return p.SoundPlay(7, true), ""; },
       {"Sw_SetLoop 7 1", "Sw_Play 7"},
       ""},
      {"SoundStop", [](AudioPlayer& p) { return p.SoundStop(7), ""; }, {"Sw_Stop 7"}, ""},
      {"SoundPause", [](AudioPlayer& p) { return p.SoundPause(7), ""; }, {"Sw_Pause 7"}, ""},
      {"SoundSetPan", [](AudioPlayer& p) { return p.SoundSetPan(7, -300), ""; }, {"Sw_SetPan 7 -300"}, ""},
      {"SoundGetPan", [](AudioPlayer& p) { return Text(p.SoundGetPan(7)); }, {"Sw_GetPan 7 out"}, "37"},
      {"SoundSetVolume",
       [](AudioPlayer& p) { return p.SoundSetVolume(7, -2400), ""; },
       {"Sw_SetVolume 7 -2400"},
       ""},
      {"SoundGetVolume",
       [](AudioPlayer& p) { return Text(p.SoundGetVolume(7)); },
       {"Sw_GetVolume 7 out"},
       "37"},
      {"SoundSetPitch",
       [](AudioPlayer& p) { return p.SoundSetPitch(7, 88200), ""; },
       {"Sw_SetPitch 7 88200"},
       ""},
      {"SoundGetPitch", [](AudioPlayer& p) { return Text(p.SoundGetPitch(7)); }, {"Sw_GetPitch 7 out"}, "37"},
      {"DeviceSetMasterVolume",
       [](AudioPlayer& p) { return p.DeviceSetMasterVolume(-500), ""; },
       {"Sw_SetMasterVolume -500"},
       ""},
      {"DeviceGetMasterVolume",
       [](AudioPlayer& p) { return Text(p.DeviceGetMasterVolume()); },
       {"Sw_GetMasterVolume out"},
       "37"},
      {"SoundGetLoop", [](AudioPlayer& p) { return Text(p.SoundGetLoop(7)); }, {"Sw_GetLoop 7 out"}, "0"},
      {"SecuritySetDecryptionKey",
       [](AudioPlayer& p) { return p.SecuritySetDecryptionKey("tinker_lantern"), ""; },
       {"Sw_SetDecryptionKey tinker_lantern"},
       ""},
      {"SecuritySetForceEncryption on",
       [](AudioPlayer& p) { return p.SecuritySetForceEncryption(true), ""; },
       {"Sw_SetForceEncryption 1"},
       ""},
      {"SecuritySetForceEncryption off",
       [](AudioPlayer& p) { return p.SecuritySetForceEncryption(false), ""; },
       {"Sw_SetForceEncryption 0"},
       ""},
      {"SecurityGetForceEncryption",
       [](AudioPlayer& p) { return Text(p.SecurityGetForceEncryption()); },
       {"Sw_getForceEncryption out"},
       "0"},
      {"SoundSetPosition",
       [](AudioPlayer& p) { return p.SoundSetPosition(7, 1234), ""; },
       {"Sw_SetPos 7 1234"},
       ""},
      {"SoundGetPosition",
       [](AudioPlayer& p) { return Text(p.SoundGetPosition(7)); },
       {"Sw_GetPos 7 out"},
       "37"},
      {"SoundGetBitsPerSample",
       [](AudioPlayer& p) { return Text(p.SoundGetBitsPerSample(7)); },
       {"Sw_GetInfo 7 out out out"},
       "16"},
      {"SoundGetChannels",
       [](AudioPlayer& p) { return Text(p.SoundGetChannels(7)); },
       {"Sw_GetInfo 7 out out out"},
       "2"},
      {"SoundGetSampleRate",
       [](AudioPlayer& p) { return Text(p.SoundGetSampleRate(7)); },
       {"Sw_GetInfo 7 out out out"},
       "44100"},
      {"SoundGetLength",
       [](AudioPlayer& p) { return Text(p.SoundGetLength(7)); },
       {"Sw_GetLength 7 out"},
       "37"},
      {"Init opens device 0 at 44100 Hz",
       [](AudioPlayer& p) { return p.Init(), ""; },
       {"Sw_Init", "Sw_OpenDevice out 0 0 44100 0"},
       ""},
  };
  // Clearing before each case limits the log to that one operation, so an extra or missing call
  // shows up.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    trace.calls.clear();
    EXPECT_EQ(c.run(traced), c.result);
    EXPECT_EQ(trace.calls, c.calls);
  }
}

// Init keeps the handle that Sw_OpenDevice wrote (12). Changing out to 99 afterwards shows that
// Free closes that stored handle rather than asking again, and that it closes the device before
// Sw_Free.
TEST_F(AudioPlayerTest, FreeClosesTheDeviceThatInitOpened) {
  trace.out = 12;
  traced.Init();
  trace.out = 99;
  trace.calls.clear();
  traced.Free();
  EXPECT_EQ(trace.calls, (Calls{"Sw_CloseDevice 12", "Sw_Free"}));
}

// With 2 and -1, SoundGetLoop and SecurityGetForceEncryption give false but SoundIsPlaying gives
// true, since only the playing check treats any non-zero state as true.
TEST_F(AudioPlayerTest, FlagsAreTrueOnlyForExactlyOneButPlayingIsAnyNonZeroState) {
  for (const int32_t flag : {0, 1, 2, -1}) {
    SCOPED_TRACE(flag);
    trace.out = flag;
    EXPECT_EQ(traced.SoundGetLoop(7), flag == 1);
    EXPECT_EQ(traced.SecurityGetForceEncryption(), flag == 1);
    EXPECT_EQ(traced.SoundIsPlaying(7), flag != 0);
  }
}

// SoundPlay with no flag writes loop off, so the second call with true must switch it on; the
// events list records the play and then the loop change.
TEST_F(AudioPlayerTest, PlayOnceOrLoopedIsHeardSo) {
  const int32_t sound = Load("shot.ogg");
  recorded.SoundPlay(sound);
  EXPECT_FALSE(recorded.SoundGetLoop(sound));
  recorded.SoundPlay(sound, true);
  EXPECT_TRUE(recorded.SoundGetLoop(sound));
  EXPECT_TRUE(recorded.SoundIsPlaying(sound));
  EXPECT_EQ(audio.events, (Calls{"play shot.ogg", "loop shot.ogg"}));
}

// The buffer is 255 bytes: a name with an embedded NUL ends there, giving 10 characters, and a
// 300-character name comes back cut to 255.
TEST_F(AudioPlayerTest, DeviceNameStopsAtTheFirstNulOrTheBufferEnd) {
  trace.deviceName = std::string("Headphones\0junk", 15);
  EXPECT_EQ(traced.DeviceName(1), "Headphones");
  trace.deviceName = std::string(300, 'x');
  EXPECT_EQ(traced.DeviceName(1), std::string(255, 'x'));
}

// Pan is (obj - listener) × panFactor and volume is -|obj - listener| × volFactor, with no clamp.
// Listener 0, obj 100 with factors 300 and 150 gives 30000 and -15000; listener 10, obj 7 gives -3
// × 200 = -600 for both.
TEST_F(AudioPlayerTest, PositionOnALineSetsPanThenVolumeWithoutClamping) {
  struct Case {
    int32_t listener, obj;
    double panFactor, volFactor;
    Calls calls;
  };
  // Rounding examples: obj 3 at 0.5 gives 1.5, which becomes pan 2 and volume -2; obj -5 gives
  // -2.5, which becomes -2; obj 1 gives 0.5, which becomes 0.
  const Case cases[] = {
      {5, 5, 0.3, 999, {"Sw_SetPan 7 0", "Sw_SetVolume 7 0"}},  // on the listener, whatever the factors
      {10, 7, 200, 200, {"Sw_SetPan 7 -600", "Sw_SetVolume 7 -600"}},
      {7, 10, 200, 200, {"Sw_SetPan 7 600", "Sw_SetVolume 7 -600"}},
      {0, 100, 300, 150, {"Sw_SetPan 7 30000", "Sw_SetVolume 7 -15000"}},
      // Products are stored as whole numbers, halves going to the even neighbour.
      {0, 1, 0.5, 0.5, {"Sw_SetPan 7 0", "Sw_SetVolume 7 0"}},
      {0, 3, 0.5, 0.5, {"Sw_SetPan 7 2", "Sw_SetVolume 7 -2"}},
      {0, -5, 0.5, 0.5, {"Sw_SetPan 7 -2", "Sw_SetVolume 7 -2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.listener << " " << c.obj);
    trace.calls.clear();
    traced.SoundPosition(7, c.listener, c.obj, c.panFactor, c.volFactor);
    EXPECT_EQ(trace.calls, c.calls);
  }
  trace.calls.clear();
  // Called without factors, obj 3 must give the same 600 and -600 as factors of 200.
  traced.SoundPosition(7, 0, 3);
  EXPECT_EQ(trace.calls, (Calls{"Sw_SetPan 7 600", "Sw_SetVolume 7 -600"})) << "default factors of 200";
}

// 20000000 × 200 is 4,000,000,000, above the 2,147,483,647 an int32 holds, so the player raises
// RuntimeError 6. The empty log shows the check runs before any library call, so no pan is written
// first.
TEST_F(AudioPlayerTest, APanTooLargeForALongIsAnOverflowError) {
  try {
    traced.SoundPosition(7, 0, 20000000);
    FAIL() << "no error raised";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Number(), 6);
    EXPECT_STREQ(error.what(), "Overflow");
  }
  EXPECT_TRUE(trace.calls.empty());
}

// SoundPosition3D takes the pan from the x offset and the volume drop from |dx| + |dy|, clamps
// both to ±10000, and writes each only when it differs from the sound's current value. Listener
// (10,10) and obj (7,6) give pan -600 and volume -(3+4) × 200 = -1400; obj (60,10) gives 12000 and
// -14000, clamped to 10000 and -10000.
TEST_F(AudioPlayerTest, PositionOnAPlaneClampsAndWritesOnlyWhatChanged) {
  struct Case {
    const char* what;
    int32_t pan, volume;  // the sound's values before
    int32_t listenerX, listenerY, objX, objY;
    double panFactor, volFactor;
    Calls calls;
  };
  const Case cases[] = {
      {"60 right, 10 below",
       0,
       0,
       0,
       0,
       60,
       10,
       200,
       200,
       {"Sw_SetPan s.ogg 10000", "Sw_SetVolume s.ogg -10000"}},
      {"already there", 10000, -10000, 0, 0, 60, 10, 200, 200, {}},
      {"pan already there", 10000, 0, 0, 0, 60, 10, 200, 200, {"Sw_SetVolume s.ogg -10000"}},
      {"far left", 0, 0, 0, 0, -80, 0, 200, 200, {"Sw_SetPan s.ogg -10000", "Sw_SetVolume s.ogg -10000"}},
      {"left and above: distances add up",
       0,
       0,
       10,
       10,
       7,
       6,
       200,
       200,
       {"Sw_SetPan s.ogg -600", "Sw_SetVolume s.ogg -1400"}},
      {"straight below: no pan", 0, 0, 0, 0, 0, -4, 200, 200, {"Sw_SetVolume s.ogg -800"}},
      {"straight below, pan put back",
       500,
       0,
       0,
       0,
       0,
       -4,
       200,
       200,
       {"Sw_SetPan s.ogg 0", "Sw_SetVolume s.ogg -800"}},
      {"on the listener, already centred", 0, 0, 5, 5, 5, 5, 200, 200, {}},
      {"on the listener", 300, -200, 5, 5, 5, 5, 200, 200, {"Sw_SetPan s.ogg 0", "Sw_SetVolume s.ogg 0"}},
      // Each step is stored as a whole number: -0.5 rounds to 0 twice rather than -1 once.
      {"half steps", 0, 0, 0, 0, 1, 1, 1, 0.5, {"Sw_SetPan s.ogg 1"}},
      {"default factors", 0, 0, 0, 0, 2, 1, 200, 200, {"Sw_SetPan s.ogg 400", "Sw_SetVolume s.ogg -600"}},
  };
  const int32_t sound = Load("s.ogg");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Sets the sound's starting pan and volume directly on the library, then clears its log so
    // only the player's writes remain.
    audio.Sw_SetPan(sound, c.pan);
    audio.Sw_SetVolume(sound, c.volume);
    audio.Clear();
    // Cases with both factors at 200 go through the default arguments, which checks that the
    // defaults are 200.
    if (c.panFactor == 200 && c.volFactor == 200) {
      recorded.SoundPosition3D(sound, c.listenerX, c.listenerY, c.objX, c.objY);
    } else {
      recorded.SoundPosition3D(sound, c.listenerX, c.listenerY, c.objX, c.objY, c.panFactor, c.volFactor);
    }
    EXPECT_EQ(audio.calls, c.calls);
  }
}

// The position is sample rate × seconds, rounded half to even: 44100 × 1.5 = 66150 here. On the
// trace, 2 × 1.25 = 2.5 gives 2, 2 × 1.75 = 3.5 gives 4, -2.5 gives -2 and 0.51 gives 1.
TEST_F(AudioPlayerTest, SetTimeRoundsRateTimesSecondsHalvesToEven) {
  const int32_t sound = Load("music.ogg");
  recorded.SoundSetTime(sound, 1.5);
  EXPECT_EQ(audio.events, (Calls{"setpos music.ogg 66150"}));

  struct Case {
    int32_t rate;
    double seconds;
    int32_t position;
  };
  for (const Case& c : {Case{2, 1.25, 2}, Case{2, 1.75, 4}, Case{1, 0.5, 0}, Case{1, -2.5, -2},
                        Case{3, 0.5, 2}, Case{1, 0.51, 1}}) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.seconds << " s");
    trace.sampleRate = c.rate;
    trace.calls.clear();
    traced.SoundSetTime(7, c.seconds);
    // Each call reads the rate through Sw_GetInfo first, then writes the position.
    EXPECT_EQ(trace.calls, (Calls{"Sw_GetInfo 7 out out out", "Sw_SetPos 7 " + Text(c.position)}));
  }
}

// A time is the frame count divided by the sample rate, and each getter reads its own rate: 22050
// / 44100 = 0.5 s. With a rate of 0 the result is 0 instead of a division by zero. On the
// recording library, 11025 frames give 0.25 s.
TEST_F(AudioPlayerTest, TimesAreFramesOverTheRateAndZeroWithoutARate) {
  trace.out = 22050;
  EXPECT_DOUBLE_EQ(traced.SoundGetTime(7), 0.5);
  EXPECT_DOUBLE_EQ(traced.SoundGetLengthTime(7), 0.5);
  EXPECT_EQ(trace.calls, (Calls{"Sw_GetPos 7 out", "Sw_GetInfo 7 out out out", "Sw_GetLength 7 out",
                                "Sw_GetInfo 7 out out out"}));
  trace.sampleRate = 0;
  EXPECT_EQ(traced.SoundGetTime(7), 0.0);
  EXPECT_EQ(traced.SoundGetLengthTime(7), 0.0);

  const int32_t sound = Load("music.ogg");
  recorded.SoundSetPosition(sound, 11025);
  EXPECT_DOUBLE_EQ(recorded.SoundGetTime(sound), 0.25);
}

// The status byte is 0x90 or 0x80 plus the channel, the note goes in the second byte and the
// velocity in the third. Note 60 (0x3C) at velocity 100 (0x64) on channel 0 gives 0x643C90 =
// 6569104. Note off carries no velocity. A program change is 0xC0 plus channel 9 with program 5,
// giving 0x05C9.
TEST_F(AudioPlayerTest, MidiNotesAreOneShortMessageEach) {
  struct Case {
    const char* what;
    std::function<void(AudioPlayer&)> run;
    uint32_t message;
  };
  const Case cases[] = {
      {"note on", [](AudioPlayer& p) { p.MIDIStartNote(5, 60, 0, 100); }, 6569104},
      {"note on, top values", [](AudioPlayer& p) { p.MIDIStartNote(5, 127, 15, 127); }, 0x7F7F9F},
      {"note off", [](AudioPlayer& p) { p.MIDIStopNote(5, 60, 0); }, 0x3C80},
      {"note off, channel 3", [](AudioPlayer& p) { p.MIDIStopNote(5, 64, 3); }, 0x4083},
      {"program change", [](AudioPlayer& p) { p.MIDIUpdateInstrument(5, 5, 9); }, 0x05C9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    midi.calls.clear();
    c.run(traced);
    EXPECT_EQ(midi.calls, (Calls{"msg 5 " + std::to_string(c.message)}));
  }
}

// Opening defaults to device -1 and closing to handle -1. A failed open that writes nothing
// returns 0, the handle's value before the call.
TEST_F(AudioPlayerTest, MidiDevicesOpenAndCloseAsAsked) {
  EXPECT_EQ(traced.MIDIGetOutputDeviceCount(), 2);
  midi.openedHandle = 41;
  EXPECT_EQ(traced.MIDIOpenDevice(), 41);
  EXPECT_EQ(traced.MIDIOpenDevice(1), 41);
  midi.openedHandle = 0;
  midi.openResult = 4;  // an open that fails and writes no handle
  EXPECT_EQ(traced.MIDIOpenDevice(), 0);
  traced.MIDICloseDevice();
  traced.MIDICloseDevice(41);
  EXPECT_EQ(midi.calls, (Calls{"open -1", "open 1", "open -1", "close -1", "close 41"}));
}

// The name comes back as the full 32-character field. A 13-character name is padded with 19 NULs,
// a 40-character one is cut to 31 plus a NUL, and a failed caps call gives an empty string.
TEST_F(AudioPlayerTest, MidiDeviceNameIsTheWholeNulPaddedField) {
  EXPECT_EQ(traced.MIDIGetOutputDevicename(1), "Gorvane Synth" + std::string(19, '\0'));
  midi.productName = std::string(40, 'n');
  EXPECT_EQ(traced.MIDIGetOutputDevicename(1), std::string(31, 'n') + '\0');
  midi.capsResult = 2;
  EXPECT_EQ(traced.MIDIGetOutputDevicename(1), "");
  EXPECT_EQ(midi.calls, (Calls{"caps 1", "caps 1", "caps 1"}));
}

// With null MIDI and beeper, every MIDI and beep call does nothing and returns zero or empty, and
// none of them reaches the audio library.
TEST_F(AudioPlayerTest, WithoutMidiOrBeeperEverythingIsQuiet) {
  AudioPlayer bare{trace, nullptr, nullptr, loop};
  EXPECT_EQ(bare.MIDIGetOutputDeviceCount(), 0);
  EXPECT_EQ(bare.MIDIGetOutputDevicename(0), "");
  EXPECT_EQ(bare.MIDIOpenDevice(), 0);
  bare.MIDIStartNote(1, 60, 0, 100);
  bare.BleepNote(10, 100);
  EXPECT_TRUE(trace.calls.empty());
}

// Notes 0 and 1 both give 262 Hz, and 13 and 25 give 524 and 1048. Anything past 36, including -1
// and 1000, gives 2096. The duration passes through unchanged, and Bleep hands its frequency to
// the beeper as given.
TEST_F(AudioPlayerTest, BleepNoteSoundsTheScale) {
  const std::pair<int32_t, int32_t> notes[] = {{0, 262},   {1, 262},   {2, 276},    {10, 440},  {12, 496},
                                               {13, 524},  {24, 992},  {25, 1048},  {35, 1872}, {36, 1984},
                                               {37, 2096}, {-1, 2096}, {1000, 2096}};
  for (const auto& [note, frequency] : notes) {
    SCOPED_TRACE(note);
    beeper.beeps.clear();
    traced.BleepNote(note, 150);
    EXPECT_EQ(beeper.beeps, (std::vector<std::pair<int32_t, int32_t>>{{frequency, 150}}));
  }
  beeper.beeps.clear();
  traced.Bleep(440, 80);
  EXPECT_EQ(beeper.beeps, (std::vector<std::pair<int32_t, int32_t>>{{440, 80}}));
}

// Missing paths and folders answer false without a library call. From 174080 bytes up the file
// opens as a stream with 500, and below that as a static sound. A handle of 0 is not closed, and
// the answer is whether the status is 0. The backslash path still passes the size check while the
// library receives it as written.
TEST_F(AudioPlayerTest, IsFileSupportedStreamsLongFilesAndAnswersFromTheStatus) {
  const std::string big = WriteBytes("big.ogg", 174080);
  const std::string small = WriteBytes("small.ogg", 174079);
  struct Case {
    const char* what;
    std::string file;
    int32_t handle, status;
    Calls calls;
    bool supported;
  };
  const Case cases[] = {
      {"missing", system.folder + "/none.ogg", 37, 0, {}, false},
      {"a folder", system.folder, 37, 0, {}, false},
      {"174080 bytes",
       big,
       37,
       0,
       {"Sw_Stream_LoadFromFile out " + big + " 0 500", "Sw_CloseSound 37"},
       true},
      {"174079 bytes", small, 37, 0, {"Sw_Sound_LoadFromFile out " + small + " 0", "Sw_CloseSound 37"}, true},
      {"Windows-style path",
       system.folder + "\\small.ogg",
       37,
       0,
       {"Sw_Sound_LoadFromFile out " + system.folder + "\\small.ogg 0", "Sw_CloseSound 37"},
       true},
      {"refused with a handle",
       small,
       37,
       5,
       {"Sw_Sound_LoadFromFile out " + small + " 0", "Sw_CloseSound 37"},
       false},
      {"refused without one", big, 0, 5, {"Sw_Stream_LoadFromFile out " + big + " 0 500"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    trace.out = c.handle;
    trace.status = c.status;
    trace.calls.clear();
    EXPECT_EQ(traced.IsFileSupported(c.file), c.supported);
    EXPECT_EQ(trace.calls, c.calls);
  }
}

// An empty list opens nothing.
TEST_F(AudioPlayerTest, PlaySplitStringWithNothingDoesNothing) {
  recorded.PlaySplitString("", "speech");
  EXPECT_TRUE(audio.calls.empty());
}

// Each piece is joined to the folder with a slash, played to its end and closed; the loop's clock
// advances by the 400 ms length while the player waits.
TEST_F(AudioPlayerTest, PlaySplitStringPlaysASingleFileToItsEnd) {
  audio.durations["speech/one.ogg"] = 400;
  recorded.PlaySplitString("one.ogg", "speech");
  EXPECT_EQ(audio.calls, (Calls{"Sw_Sound_LoadFromFile speech/one.ogg", "Sw_Play speech/one.ogg",
                                "Sw_CloseSound speech/one.ogg"}));
  EXPECT_EQ(loop.Now(), 400);
}

// The next piece is loaded while the current one plays, and each piece closes only after its
// successor has loaded: a closes once c is loaded, just before c plays. The clock total is 1000 +
// 2000 + 500.
TEST_F(AudioPlayerTest, PlaySplitStringLoadsAheadAndReleasesBehind) {
  audio.durations = {{"speech/a.ogg", 1000}, {"speech/b.ogg", 2000}, {"speech/c.ogg", 500}};
  recorded.PlaySplitString("a.ogg,b.ogg,c.ogg", "speech");
  EXPECT_EQ(audio.calls, (Calls{
                             "Sw_Sound_LoadFromFile speech/a.ogg",
                             "Sw_Play speech/a.ogg",
                             "Sw_Sound_LoadFromFile speech/b.ogg",
                             "Sw_Play speech/b.ogg",  // once a.ogg has ended
                             "Sw_Sound_LoadFromFile speech/c.ogg",
                             "Sw_CloseSound speech/a.ogg",
                             "Sw_Play speech/c.ogg",
                             "Sw_CloseSound speech/b.ogg",
                             "Sw_CloseSound speech/c.ogg",
                         }));
  EXPECT_EQ(loop.Now(), 3500) << "each piece waited for in turn";
}

// Only commas split the list, so the space before b.ogg stays in the name.
TEST_F(AudioPlayerTest, PlaySplitStringKeepsSpacesInNames) {
  recorded.PlaySplitString("a.ogg, b.ogg", "speech");
  EXPECT_EQ(audio.loads, (Calls{"static speech/a.ogg", "static speech/ b.ogg"}));
}

// The wait for the 1200 ms sound runs the loop, so a 500 ms timer fires at 500 and at 1000. The
// loop flag is set off before playing, and the sound is closed at the end.
TEST_F(AudioPlayerTest, QuickLoadPlaysToTheEndWhileTimersRun) {
  audio.durations["speech/hello.ogg"] = 1200;
  int ticks = 0;
  auto timer = loop.CreateTimer([&] { ++ticks; });
  timer->SetInterval(500);
  timer->SetEnabled(true);
  recorded.SoundQuickLoad("speech\\hello.ogg");
  EXPECT_EQ(audio.calls, (Calls{"Sw_Sound_LoadFromFile speech/hello.ogg", "Sw_SetLoop speech/hello.ogg 0",
                                "Sw_Play speech/hello.ogg", "Sw_CloseSound speech/hello.ogg"}));
  EXPECT_EQ(loop.Now(), 1200);
  EXPECT_EQ(ticks, 2);
}

// The player installs stopNotifier on the library when it is constructed; calling it, as happens
// when a sound ends by itself, must wake the loop exactly once.
TEST_F(AudioPlayerTest, ASoundEndingByItselfWakesTheLoop) {
  struct WakeCountingLoop : FakeLoop {
    int wakes = 0;
    void Wake() override { ++wakes; }
  } counting;
  TracingAudioLibrary library;
  AudioPlayer player{library, nullptr, nullptr, counting};
  ASSERT_TRUE(library.stopNotifier);
  library.stopNotifier();
  EXPECT_EQ(counting.wakes, 1);
}

}  // namespace
}  // namespace gv::test
