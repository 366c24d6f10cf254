/*
 * Loads the game's sounds into one process-wide table that maps file names to audio handles, and
 * offers playing, stopping, waiting, music volume steps, music and scream switches, and the
 * release. The handles come from the pack beside the program and from the speech folders, which
 * hold the letters and digits. AudioSetup initialises the player and sets the pack key.
 * LoadAllSounds then rebuilds the table. ReleaseAllSounds walks the same table to close every
 * handle and then frees the player.
 */
#include "audio/AudioManagement.h"

#include <array>
#include <map>
#include <vector>

#include "core/GameState.h"
#include "core/Gorvane.h"
#include "core/PlayerData.h"
#include "core/Services.h"
#include "core/StatManager.h"
#include "opponent/ComedyMessages.h"
#include "special/Superweapon.h"

namespace gv {

namespace {

// Static or Stream decides whether LoadPackedSound opens a whole file or a 500 ms prebuffered
// stream.
enum class Kind { Static, Stream };

// One row of the sound table: a single sound, or a numbered set whose members are static
// except those listed in mixedStreams (or the reverse, for the mixed rows).
struct SoundRow {
  const char* name;  // a file name, or a set's prefix when count > 0
  int count;         // 0 for a single sound
  // The kind of a single sound, and of each set member not listed in otherKindMembers.
  Kind kind;
  std::vector<int> otherKindMembers;  // set members of the other kind
};

// Loaded first, ahead of the speech files. Example: the computerhitm row is Static with {3, 5, 6,
// 8}, so members 1, 2, 4 and 7 load static and 3, 5, 6 and 8 load as streams.
const std::vector<SoundRow>& PackRowsBeforeSpeech() {
  static const std::vector<SoundRow> rows = {
      {"computerstart.ogg", 0, Kind::Stream, {}},
      {"computerrun.ogg", 0, Kind::Stream, {}},
      {"computerstop.ogg", 0, Kind::Stream, {}},
      {"itemclick.ogg", 0, Kind::Static, {}},
      {"itemclock.ogg", 0, Kind::Static, {}},
      {"itemtimeout.ogg", 0, Kind::Stream, {}},
      {"computerrestore", 4, Kind::Stream, {}},
      {"userrestore.ogg", 0, Kind::Stream, {}},
      {"computerhitm", 8, Kind::Static, {3, 5, 6, 8}},
      {"computerhitf", 4, Kind::Static, {}},
      {"userhit", 33, Kind::Stream, {4, 6, 17, 22, 31}},
      {"miss.ogg", 0, Kind::Static, {}},
      {"dog.ogg", 0, Kind::Stream, {}},
  };
  return rows;
}

// Loaded after the letters and digits; their names follow the earlier rows in loadOrder.
const std::vector<SoundRow>& PackRowsAfterSpeech() {
  static const std::vector<SoundRow> rows = {
      {"laughm", 3, Kind::Static, {}},
      {"laughf", 5, Kind::Static, {}},
      {"userbomb.ogg", 0, Kind::Stream, {}},
      {"computerbomb.ogg", 0, Kind::Stream, {}},
      {"note", 13, Kind::Static, {}},
      {"stuff.ogg", 0, Kind::Static, {}},
      {"arse.ogg", 0, Kind::Static, {}},
      {"beast.ogg", 0, Kind::Static, {}},
      {"level1.ogg", 0, Kind::Stream, {}},
      {"level2.ogg", 0, Kind::Stream, {}},
      {"level3.ogg", 0, Kind::Stream, {}},
      {"level1o.ogg", 0, Kind::Stream, {}},
      {"level2o.ogg", 0, Kind::Stream, {}},
      {"level3o.ogg", 0, Kind::Stream, {}},
      {"dr.ogg", 0, Kind::Stream, {}},
      {"connecting.ogg", 0, Kind::Stream, {}},
      {"end.ogg", 0, Kind::Stream, {}},
      {"exit.ogg", 0, Kind::Stream, {}},
      {"win.ogg", 0, Kind::Stream, {}},
      {"wino.ogg", 0, Kind::Stream, {}},
      {"die.ogg", 0, Kind::Stream, {}},
      {"dieo.ogg", 0, Kind::Stream, {}},
      {"computergun.ogg", 0, Kind::Stream, {}},
      {"usergun.ogg", 0, Kind::Stream, {}},
      {"computerwhip.ogg", 0, Kind::Static, {}},
      {"computerhealth30.ogg", 0, Kind::Stream, {}},
      {"computerhealth15.ogg", 0, Kind::Stream, {}},
      {"userwhip.ogg", 0, Kind::Static, {}},
      {"computerdie.ogg", 0, Kind::Stream, {}},
      {"userdie.ogg", 0, Kind::Stream, {}},
      {"enterch.ogg", 0, Kind::Static, {}},
      {"type.ogg", 0, Kind::Static, {}},
      {"select.ogg", 0, Kind::Static, {}},
      {"error.ogg", 0, Kind::Static, {}},
      {"computerload.ogg", 0, Kind::Stream, {}},
      {"userload.ogg", 0, Kind::Stream, {}},
      {"exitch.ogg", 0, Kind::Static, {}},
      {"userweaponrun.ogg", 0, Kind::Stream, {}},
      {"userweaponready.ogg", 0, Kind::Stream, {}},
      {"userweaponpowerdown.ogg", 0, Kind::Stream, {}},
      {"userweaponhit.ogg", 0, Kind::Stream, {}},
      {"userweaponattack.ogg", 0, Kind::Stream, {}},
  };
  return rows;
}

// The music set, in the order the music keys read it.
constexpr std::array<const char*, 14> kMusic = {
    "level1.ogg", "level2.ogg", "level3.ogg", "level1o.ogg", "level2o.ogg", "level3o.ogg",    "win.ogg",
    "die.ogg",    "wino.ogg",   "dieo.ogg",   "end.ogg",     "exit.ogg",    "connecting.ogg", "dr.ogg"};
// The order in which the music keys change the volumes.
constexpr std::array<const char*, 14> kMusicChangeOrder = {
    "level1.ogg", "level2.ogg", "level3.ogg", "level1o.ogg", "level2o.ogg", "level3o.ogg",    "win.ogg",
    "wino.ogg",   "die.ogg",    "dieo.ogg",   "exit.ogg",    "end.ogg",     "connecting.ogg", "dr.ogg"};
// The order in which ToggleMusic stops the music when switching it off.
constexpr std::array<const char*, 14> kMusicSwitchOffOrder = {
    "level1.ogg",     "level2.ogg", "level3.ogg", "level1o.ogg", "level2o.ogg", "level3o.ogg", "dr.ogg",
    "connecting.ogg", "exit.ogg",   "end.ogg",    "win.ogg",     "die.ogg",     "wino.ogg",    "dieo.ogg"};
// With the step below, a volume of 0 reaches the floor after 45 quieter steps (45 × 200 = 9000);
// any further step is refused.
constexpr int32_t kMusicFloor = -9000;
constexpr int32_t kMusicStep = 200;

struct SoundTable {
  std::map<std::string, int32_t> byName;
  std::vector<std::string> loadOrder;  // pack sounds, for the release
  // Index 0 is never written, so it stays 0; LetterSound only reads 1 to 26.
  std::array<int32_t, 27> letters{};   // 1 to 26
  std::array<int32_t, 10> digits{};
};

// A function-local static, shared by every function here and replaced whole by LoadAllSounds.
SoundTable& Table() {
  static SoundTable table;
  return table;
}

AudioPlayer& Audio() {
  return Gorvane().Audio();
}

// A single row is stored under its own name. A set expands to prefix1.ogg up to prefixN.ogg, and a
// member's kind is flipped when it is listed. Example: userhit is Stream, member 4 is listed, so
// (true) != (true) gives false and it loads static.
void LoadRows(const std::vector<SoundRow>& rows) {
  for (const SoundRow& row : rows) {
    if (row.count == 0) {
      Table().byName[row.name] = LoadPackedSound(row.name, row.kind == Kind::Stream);
      Table().loadOrder.push_back(row.name);
      continue;
    }
    for (int n = 1; n <= row.count; ++n) {
      bool other = false;
      for (int member : row.otherKindMembers) other = other || member == n;
      const bool asStream = (row.kind == Kind::Stream) != other;
      const std::string name = SetMember(row.name, n);
      Table().byName[name] = LoadPackedSound(name, asStream);
      Table().loadOrder.push_back(name);
    }
  }
}

void StopSet(const char* prefix, int count) {
  for (int n = 1; n <= count; ++n) StopSound(SetMember(prefix, n));
}

// True when any music sound stands at the limit, which blocks the whole set.
bool AnyMusicAt(bool (*atLimit)(int32_t)) {
  for (const char* name : kMusic) {
    if (atLimit(Audio().SoundGetVolume(SoundHandle(name)))) return true;
  }
  return false;
}

// Adds the step to each current volume rather than setting a level, so the gaps between music
// volumes are kept.
void MoveMusicVolume(int32_t step) {
  for (const char* name : kMusicChangeOrder) {
    const int32_t handle = SoundHandle(name);
    Audio().SoundSetVolume(handle, Audio().SoundGetVolume(handle) + step);
  }
}

}  // namespace

std::string SetMember(const std::string& prefix, int32_t n) {
  return prefix + std::to_string(n) + ".ogg";
}

// A name that was never loaded gives 0 rather than a handle.
int32_t SoundHandle(const std::string& fileName) {
  const auto found = Table().byName.find(fileName);
  return found == Table().byName.end() ? 0 : found->second;
}

// Outside 1 to 26 (or 0 to 9 for digits) the result is 0.
int32_t LetterSound(int32_t n) {
  return n >= 1 && n <= 26 ? Table().letters[n] : 0;
}
int32_t DigitSound(int32_t d) {
  return d >= 0 && d <= 9 ? Table().digits[d] : 0;
}

void PlaySound(const std::string& fileName, bool loop) {
  Audio().SoundPlay(SoundHandle(fileName), loop);
}
void StopSound(const std::string& fileName) {
  Audio().SoundStop(SoundHandle(fileName));
}
void PlayAndWait(const std::string& fileName) {
  PlaySound(fileName);
  WaitForSound(SoundHandle(fileName));
}

// Each pass pumps the loop with blocking allowed, so other events are handled while the sound
// plays, and the check repeats after each wake-up.
void WaitForSound(int32_t handle) {
  while (Audio().SoundIsPlaying(handle)) Svc().loop->Pump(true);
}

void AudioSetup() {
  Audio().Init();
  Audio().SecuritySetDecryptionKey(kPackKey);
}

// The pack path is the program folder, a backslash and kPackFile. A stream gets a 500 ms buffer
// and is prebuffered right after it is opened.
int32_t LoadPackedSound(const std::string& fileName, bool asStream) {
  const std::string pack = Svc().system->ProgramFolder() + "\\" + kPackFile;
  if (!asStream) return Audio().SoundOpenPackedFile(pack, fileName);
  const int32_t handle = Audio().SoundOpenPackedStream(pack, fileName, 500);
  Audio().SoundPrebufferStream(handle);
  return handle;
}

int32_t LoadSoundFile(const std::string& path) {
  return Audio().SoundOpenFile(path);
}

// Sets the caption and makes a computer remark before loading. It then starts from an empty table
// and loads the first rows, the speech, and the later rows in that order. It ends by stopping
// every sound in the table.
void LoadAllSounds() {
  Gorvane().SetCaption("Gorvane!");
  ComputerRemark(1);
  Table() = SoundTable{};
  LoadRows(PackRowsBeforeSpeech());
  const std::string folder = Svc().system->ProgramFolder();
  for (int n = 1; n <= 26; ++n) {
    // 96 + n maps 1 to 'a' (97) and 26 to 'z' (122).
    Table().letters[n] = LoadSoundFile(folder + "\\speech\\alphabet\\" + static_cast<char>(96 + n) + ".ogg");
  }
  for (int d = 0; d <= 9; ++d) {
    Table().digits[d] = LoadSoundFile(folder + "\\speech\\numbers\\" + std::to_string(d) + ".ogg");
  }
  LoadRows(PackRowsAfterSpeech());
  StopAllSounds(false);
}

void StopLettersAndNumbers() {
  for (int n = 1; n <= 26; ++n) Audio().SoundStop(Table().letters[n]);
  for (int d = 0; d <= 9; ++d) Audio().SoundStop(Table().digits[d]);
}

// With endSuperweapon set, userweaponrun.ogg is left to StopSuperweapon(true) instead of being
// stopped directly.
void StopAllSounds(bool endSuperweapon) {
  StopLettersAndNumbers();
  for (const char* name : {"level1.ogg", "level2.ogg", "level3.ogg", "level1o.ogg", "level2o.ogg",
                           "level3o.ogg", "die.ogg", "dieo.ogg", "computerdie.ogg", "userdie.ogg"}) {
    StopSound(name);
  }
  StopSet("computerhitm", 8);
  StopSet("computerhitf", 4);
  for (const char* name : {"enterch.ogg", "error.ogg", "select.ogg", "exitch.ogg", "type.ogg",
                           "computergun.ogg", "usergun.ogg"}) {
    StopSound(name);
  }
  StopSet("userhit", 33);
  for (const char* name : {"userwhip.ogg", "computerwhip.ogg", "win.ogg", "wino.ogg", "userload.ogg",
                           "computerload.ogg", "end.ogg", "connecting.ogg", "dr.ogg", "exit.ogg"}) {
    StopSound(name);
  }
  if (endSuperweapon) {
    StopSuperweapon(true);
  } else {
    StopSound("userweaponrun.ogg");
  }
  for (const char* name :
       {"userweaponready.ogg", "userweaponpowerdown.ogg", "userweaponhit.ogg", "userweaponattack.ogg"}) {
    StopSound(name);
  }
}

void MusicQuieter() {
  // Refused while any music volume is at or below -9000.
  if (AnyMusicAt([](int32_t volume) { return volume <= kMusicFloor; })) return;
  MoveMusicVolume(-kMusicStep);
}

void MusicLouder() {
  // Refused while any music volume is at 0 or above. Example: from -200, one step reaches 0 and
  // the next call does nothing.
  if (AnyMusicAt([](int32_t volume) { return volume >= 0; })) return;
  MoveMusicVolume(kMusicStep);
}

void ToggleMusic() {
  GameState& game = Game();
  if (!game.MusicOff) {
    // Switching off stops the music at once and logs it. Switching on only clears the flag and
    // calls CheckPlayerHealth.
    for (const char* name : kMusicSwitchOffOrder) StopSound(name);
    game.MusicOff = true;
    LogEvent("you turned off music.");
    return;
  }
  game.MusicOff = false;
  CheckPlayerHealth();
  LogEvent("you turned on music.");
}

void ToggleScreams() {
  GameState& game = Game();
  // Flips the flag and logs which way it now stands.
  game.ScreamsOff = !game.ScreamsOff;
  LogEvent(game.ScreamsOff ? "you turned screams off." : "you turned screams on.");
}

void ReleaseAllSounds() {
  // Pack sounds are closed by looking their names up again in loadOrder. The letters and digits
  // follow, and Free comes last, after every handle is closed.
  for (const std::string& name : Table().loadOrder) Audio().SoundClose(SoundHandle(name));
  for (int n = 1; n <= 26; ++n) Audio().SoundClose(Table().letters[n]);
  for (int d = 0; d <= 9; ++d) Audio().SoundClose(Table().digits[d]);
  Audio().Free();
}

}  // namespace gv
