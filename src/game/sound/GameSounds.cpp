#include "game/sound/GameSounds.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "game/session/GameState.h"
#include "game/session/MainWindow.h"
#include "game/duel/PlayerMoves.h"
#include "game/session/Services.h"
#include "game/session/EventLog.h"
#include "game/duel/ComputerRemarks.h"
#include "game/special/Superweapon.h"

namespace gv {

namespace {

enum class Kind { Static, Stream };

// One row of the sound table: a single sound, or a numbered set counted from 1. The members listed
// in `otherKind` are of the other kind than the row's.
struct SoundRow {
  std::string_view name;  // a file name, or a set's prefix when count > 0
  int count;              // 0 for a single sound
  Kind kind;
  std::span<const int> otherKind = {};
};

// The two mixed sets: these screams are streamed though the rest of their set is held whole, and
// these hits are held whole though the rest of theirs are streamed.
constexpr int kMaleScreams = 8;
constexpr int kFemaleScreams = 4;
constexpr int kUserHits = 33;
constexpr int kStreamedMaleScreams[] = {3, 5, 6, 8};
constexpr int kWholeUserHits[] = {4, 6, 17, 22, 31};

// Loaded before the spoken letters and digits.
constexpr SoundRow kRowsBeforeSpeech[] = {
    {"computerstart.ogg", 0, Kind::Stream},
    {"computerrun.ogg", 0, Kind::Stream},
    {"computerstop.ogg", 0, Kind::Stream},
    {"itemclick.ogg", 0, Kind::Static},
    {"itemclock.ogg", 0, Kind::Static},
    {"itemtimeout.ogg", 0, Kind::Stream},
    {"computerrestore", 4, Kind::Stream},
    {"userrestore.ogg", 0, Kind::Stream},
    {"computerhitm", kMaleScreams, Kind::Static, kStreamedMaleScreams},
    {"computerhitf", kFemaleScreams, Kind::Static},
    {"userhit", kUserHits, Kind::Stream, kWholeUserHits},
    {"miss.ogg", 0, Kind::Static},
    {"dog.ogg", 0, Kind::Stream},
};

// Loaded after them.
constexpr SoundRow kRowsAfterSpeech[] = {
    {"laughm", 3, Kind::Static},
    {"laughf", 5, Kind::Static},
    {"userbomb.ogg", 0, Kind::Stream},
    {"computerbomb.ogg", 0, Kind::Stream},
    {"note", 13, Kind::Static},
    {"stuff.ogg", 0, Kind::Static},
    {"arse.ogg", 0, Kind::Static},
    {"beast.ogg", 0, Kind::Static},
    {"level1.ogg", 0, Kind::Stream},
    {"level2.ogg", 0, Kind::Stream},
    {"level3.ogg", 0, Kind::Stream},
    {"level1o.ogg", 0, Kind::Stream},
    {"level2o.ogg", 0, Kind::Stream},
    {"level3o.ogg", 0, Kind::Stream},
    {"dr.ogg", 0, Kind::Stream},
    {"connecting.ogg", 0, Kind::Stream},
    {"end.ogg", 0, Kind::Stream},
    {"exit.ogg", 0, Kind::Stream},
    {"win.ogg", 0, Kind::Stream},
    {"wino.ogg", 0, Kind::Stream},
    {"die.ogg", 0, Kind::Stream},
    {"dieo.ogg", 0, Kind::Stream},
    {"computergun.ogg", 0, Kind::Stream},
    {"usergun.ogg", 0, Kind::Stream},
    {"computerwhip.ogg", 0, Kind::Static},
    {"computerhealth30.ogg", 0, Kind::Stream},
    {"computerhealth15.ogg", 0, Kind::Stream},
    {"userwhip.ogg", 0, Kind::Static},
    {"computerdie.ogg", 0, Kind::Stream},
    {"userdie.ogg", 0, Kind::Stream},
    {"enterch.ogg", 0, Kind::Static},
    {"type.ogg", 0, Kind::Static},
    {"select.ogg", 0, Kind::Static},
    {"error.ogg", 0, Kind::Static},
    {"computerload.ogg", 0, Kind::Stream},
    {"userload.ogg", 0, Kind::Stream},
    {"exitch.ogg", 0, Kind::Static},
    {"userweaponrun.ogg", 0, Kind::Stream},
    {"userweaponready.ogg", 0, Kind::Stream},
    {"userweaponpowerdown.ogg", 0, Kind::Stream},
    {"userweaponhit.ogg", 0, Kind::Stream},
    {"userweaponattack.ogg", 0, Kind::Stream},
};

constexpr int kLetters = 26;
constexpr int kDigits = 10;
constexpr int32_t kStreamBufferLength = 500;

// What StopAllSounds silences, in its order, around the sets and the superweapon's charge.
constexpr const char* kStoppedMusicAndDeaths[] = {
    "level1.ogg",  "level2.ogg", "level3.ogg", "level1o.ogg",     "level2o.ogg",
    "level3o.ogg", "die.ogg",    "dieo.ogg",   "computerdie.ogg", "userdie.ogg"};
constexpr const char* kStoppedPromptAndGuns[] = {"enterch.ogg", "error.ogg",       "select.ogg", "exitch.ogg",
                                                 "type.ogg",    "computergun.ogg", "usergun.ogg"};
constexpr const char* kStoppedEndings[] = {"userwhip.ogg", "computerwhip.ogg", "win.ogg", "wino.ogg",
                                           "userload.ogg", "computerload.ogg", "end.ogg", "connecting.ogg",
                                           "dr.ogg",       "exit.ogg"};
constexpr const char* kStoppedSuperweaponRest[] = {"userweaponready.ogg", "userweaponpowerdown.ogg",
                                                   "userweaponhit.ogg", "userweaponattack.ogg"};

// The music set, in the order the music keys read it.
constexpr const char* kMusic[] = {"level1.ogg",  "level2.ogg", "level3.ogg",     "level1o.ogg", "level2o.ogg",
                                  "level3o.ogg", "win.ogg",    "die.ogg",        "wino.ogg",    "dieo.ogg",
                                  "end.ogg",     "exit.ogg",   "connecting.ogg", "dr.ogg"};
// The order in which the music keys change the volumes.
constexpr const char* kMusicChangeOrder[] = {
    "level1.ogg", "level2.ogg", "level3.ogg", "level1o.ogg", "level2o.ogg", "level3o.ogg",    "win.ogg",
    "wino.ogg",   "die.ogg",    "dieo.ogg",   "exit.ogg",    "end.ogg",     "connecting.ogg", "dr.ogg"};
// The order in which the music switch silences them.
constexpr const char* kMusicSwitchOffOrder[] = {
    "level1.ogg",     "level2.ogg", "level3.ogg", "level1o.ogg", "level2o.ogg", "level3o.ogg", "dr.ogg",
    "connecting.ogg", "exit.ogg",   "end.ogg",    "win.ogg",     "die.ogg",     "wino.ogg",    "dieo.ogg"};
constexpr int32_t kMusicFloor = -9000;
constexpr int32_t kMusicCeiling = 0;
constexpr int32_t kMusicStep = 200;

struct SoundTable {
  std::map<std::string, int32_t, std::less<>> byName;  // the pack sounds
  std::array<int32_t, kLetters + 1> letters{};         // 1 to 26
  std::array<int32_t, kDigits> digits{};
  std::vector<int32_t> loadOrder;  // every handle, letters and digits included
};

SoundTable& Table() {
  static SoundTable table;
  return table;
}

AudioPlayer& Audio() {
  return Gorvane().Audio();
}

bool IsListed(std::span<const int> members, int n) {
  return std::find(members.begin(), members.end(), n) != members.end();
}

void LoadPacked(const std::string& name, bool asStream) {
  const int32_t handle = LoadPackedSound(name, asStream);
  Table().byName[name] = handle;
  Table().loadOrder.push_back(handle);
}

void LoadRows(std::span<const SoundRow> rows) {
  for (const SoundRow& row : rows) {
    const bool stream = row.kind == Kind::Stream;
    if (row.count == 0) {
      LoadPacked(std::string(row.name), stream);
      continue;
    }
    for (int n = 1; n <= row.count; ++n) {
      LoadPacked(SetMember(std::string(row.name), n), stream != IsListed(row.otherKind, n));
    }
  }
}

int32_t LoadSpoken(const std::string& folder, const std::string& name) {
  const int32_t handle =
      LoadSoundFile(Svc().system->ResourceFolder() + "\\speech\\" + folder + "\\" + name + ".ogg");
  Table().loadOrder.push_back(handle);
  return handle;
}

void LoadLettersAndDigits() {
  for (int n = 1; n <= kLetters; ++n) {
    Table().letters[n] = LoadSpoken("alphabet", std::string(1, static_cast<char>('a' - 1 + n)));
  }
  for (int d = 0; d < kDigits; ++d) Table().digits[d] = LoadSpoken("numbers", std::to_string(d));
}

void StopEach(std::span<const char* const> names) {
  for (const char* name : names) StopSound(name);
}

void StopSet(const char* prefix, int count) {
  for (int n = 1; n <= count; ++n) StopSound(SetMember(prefix, n));
}

// True when any music sound stands at the limit, which holds the whole set where it is.
template <typename AtLimit>
bool AnyMusicAt(AtLimit atLimit) {
  for (const char* name : kMusic) {
    if (atLimit(Audio().SoundGetVolume(SoundHandle(name)))) return true;
  }
  return false;
}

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

int32_t SoundHandle(const std::string& fileName) {
  const auto found = Table().byName.find(fileName);
  return found == Table().byName.end() ? 0 : found->second;
}

int32_t LetterSound(int32_t n) {
  return n >= 1 && n <= kLetters ? Table().letters[n] : 0;
}
int32_t DigitSound(int32_t d) {
  return d >= 0 && d < kDigits ? Table().digits[d] : 0;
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

void WaitForSound(int32_t handle) {
  while (Audio().SoundIsPlaying(handle)) Svc().loop->Pump(true);
}

void AudioSetup() {
  Audio().Init();
  Audio().SecuritySetDecryptionKey(kPackKey);
}

int32_t LoadPackedSound(const std::string& fileName, bool asStream) {
  const std::string pack = Svc().system->ResourceFolder() + "\\" + kPackFile;
  if (!asStream) return Audio().SoundOpenPackedFile(pack, fileName);
  const int32_t handle = Audio().SoundOpenPackedStream(pack, fileName, kStreamBufferLength);
  Audio().SoundPrebufferStream(handle);
  return handle;
}

int32_t LoadSoundFile(const std::string& path) {
  return Audio().SoundOpenFile(path);
}

void LoadAllSounds() {
  Gorvane().SetCaption("Gorvane!");
  ComputerRemark(kRemarkSoundsLoaded);
  Table() = SoundTable{};
  LoadRows(kRowsBeforeSpeech);
  LoadLettersAndDigits();
  LoadRows(kRowsAfterSpeech);
  StopAllSounds(false);
}

void StopLettersAndNumbers() {
  for (int n = 1; n <= kLetters; ++n) Audio().SoundStop(Table().letters[n]);
  for (int d = 0; d < kDigits; ++d) Audio().SoundStop(Table().digits[d]);
}

void StopAllSounds(bool endSuperweapon) {
  StopLettersAndNumbers();
  StopEach(kStoppedMusicAndDeaths);
  StopSet("computerhitm", kMaleScreams);
  StopSet("computerhitf", kFemaleScreams);
  StopEach(kStoppedPromptAndGuns);
  StopSet("userhit", kUserHits);
  StopEach(kStoppedEndings);
  // Ending the superweapon deals with its charge sound, which it may need to move on rather than stop.
  if (endSuperweapon) {
    StopSuperweapon(true);
  } else {
    StopSound("userweaponrun.ogg");
  }
  StopEach(kStoppedSuperweaponRest);
}

void MusicQuieter() {
  if (AnyMusicAt([](int32_t volume) { return volume <= kMusicFloor; })) return;
  MoveMusicVolume(-kMusicStep);
}

void MusicLouder() {
  if (AnyMusicAt([](int32_t volume) { return volume >= kMusicCeiling; })) return;
  MoveMusicVolume(kMusicStep);
}

void ToggleMusic() {
  GameState& game = Game();
  if (!game.MusicOff) {
    StopEach(kMusicSwitchOffOrder);
    game.MusicOff = true;
    LogEvent("you turned off music.");
    return;
  }
  game.MusicOff = false;
  CheckPlayerHealth();  // starts the battle music that the player's health calls for
  LogEvent("you turned on music.");
}

void ToggleScreams() {
  GameState& game = Game();
  game.ScreamsOff = !game.ScreamsOff;
  LogEvent(game.ScreamsOff ? "you turned screams off." : "you turned screams on.");
}

void ReleaseAllSounds() {
  for (const int32_t handle : Table().loadOrder) Audio().SoundClose(handle);
  Audio().Free();
}

}  // namespace gv
