/*
 * Builds the game's sound table and plays, stops and waits on its sounds by file name, through an
 * audio player that is created on first use. Sounds come from two constant row lists, loaded from
 * the pack as whole sounds or prebuffered streams, and from the speech folder for the spoken
 * letters and digits. Pack sounds are kept by name in byName_, letters and digits in their own
 * arrays, and every handle goes into loadOrder_ so ReleaseAllSounds can close them all.
 * LoadAllSounds must run before any name lookup returns a real handle; until then SoundHandle
 * gives 0.
 */
#include "game/sound/GameSounds.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <span>
#include <string_view>
#include <vector>

namespace gv {

namespace {
// LoadPackedSound opens a Static row with SoundOpenPackedFile, and opens a Stream row as a packed
// stream that it then prebuffers.
enum class Kind { Static, Stream };
}  // namespace

// One row of the sound table: a single sound, or a numbered set counted from 1. The members listed
// in `otherKind` are of the other kind than the row's.
struct SoundRow {
  // For a set, SetMember expands the prefix: "laughm" with count 3 yields laughm1.ogg, laughm2.ogg
  // and laughm3.ogg.
  std::string_view name;  // a file name, or a set's prefix when count > 0
  int count;              // 0 for a single sound
  Kind kind;
  // Member numbers count from 1, and each one listed flips that member's kind. The computerhitm
  // row is Static, yet its members 3, 5, 6 and 8 are streamed.
  std::span<const int> otherKind = {};
};

namespace {

// The two mixed sets: these screams are streamed though the rest of their set is held whole, and
// these hits are held whole though the rest of theirs are streamed.
constexpr int kMaleScreams = 8;
constexpr int kFemaleScreams = 4;
constexpr int kUserHits = 33;
// These numbers only take effect between 1 and the set's count, because LoadRows never asks about
// any other member number.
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

// Passed as the buffer length for every streamed pack sound.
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
// userweaponrun.ogg is left out because StopAllSounds handles it on its own, either through the
// callback or with a direct stop.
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
// Starting from 0, 45 quieter presses reach the floor, since 45 × 200 = 9000.
constexpr int32_t kMusicFloor = -9000;
constexpr int32_t kMusicCeiling = 0;
constexpr int32_t kMusicStep = 200;

// This is a linear search, which is enough because the otherKind lists hold at most five entries.
bool IsListed(std::span<const int> members, int n) {
  return std::find(members.begin(), members.end(), n) != members.end();
}

}  // namespace

GameSounds::GameSounds(const Services& services) : services_(services) {}

AudioPlayer& GameSounds::Audio() {
  if (!audio_) {
    audio_ =
        std::make_unique<AudioPlayer>(*services_.audio, services_.midi, services_.beeper, *services_.loop);
  }
  return *audio_;
}

// A repeated name overwrites its byName_ entry, but loadOrder_ keeps both handles, so
// ReleaseAllSounds still closes each one.
void GameSounds::LoadPacked(const std::string& name, bool asStream) {
  const int32_t handle = LoadPackedSound(name, asStream);
  byName_[name] = handle;
  loadOrder_.push_back(handle);
}

// A set member's kind is the row's kind XOR its listing. In userhit (Stream), n=4 is listed, so
// true != true gives false and it loads whole; n=5 is not listed, so true != false gives true and
// it streams.
void GameSounds::LoadRows(std::span<const SoundRow> rows) {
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

// The path is ResourceFolder\speech\folder\name.ogg, opened as a plain file outside the pack. It
// is not entered in byName_, so only LetterSound and DigitSound reach it.
int32_t GameSounds::LoadSpoken(const std::string& folder, const std::string& name) {
  const int32_t handle =
      LoadSoundFile(services_.system->ResourceFolder() + "\\speech\\" + folder + "\\" + name + ".ogg");
  loadOrder_.push_back(handle);
  return handle;
}

// For letters, n=1 gives 'a' and n=26 gives 'z', and letters_[0] stays 0. The digit files are
// named "0" to "9".
void GameSounds::LoadLettersAndDigits() {
  for (int n = 1; n <= kLetters; ++n) {
    letters_[n] = LoadSpoken("alphabet", std::string(1, static_cast<char>('a' - 1 + n)));
  }
  for (int d = 0; d < kDigits; ++d) digits_[d] = LoadSpoken("numbers", std::to_string(d));
}

void GameSounds::StopEach(std::span<const char* const> names) {
  for (const char* name : names) StopSound(name);
}

void GameSounds::StopSet(const char* prefix, int count) {
  for (int n = 1; n <= count; ++n) StopSound(SetMember(prefix, n));
}

// True when any music sound stands at the limit, which holds the whole set where it is.
template <typename AtLimit>
bool GameSounds::AnyMusicAt(AtLimit atLimit) {
  // A single music sound at the limit blocks the step for the whole set. This keeps the volume
  // gaps between the sounds as they are.
  for (const char* name : kMusic) {
    if (atLimit(Audio().SoundGetVolume(SoundHandle(name)))) return true;
  }
  return false;
}

// The step is added to each sound's own current volume. A sound at -400 moves to -600 on a quieter
// press.
void GameSounds::MoveMusicVolume(int32_t step) {
  for (const char* name : kMusicChangeOrder) {
    const int32_t handle = SoundHandle(name);
    Audio().SoundSetVolume(handle, Audio().SoundGetVolume(handle) + step);
  }
}

// Besides table loading and StopSet, the bonus round uses this for its "note" sounds.
std::string SetMember(const std::string& prefix, int32_t n) {
  return prefix + std::to_string(n) + ".ogg";
}

// Callers pass a 0 from a missing name straight on to the player.
int32_t GameSounds::SoundHandle(const std::string& fileName) const {
  const auto found = byName_.find(fileName);
  return found == byName_.end() ? 0 : found->second;
}

// The check starts at 1 because letters_[0] is never loaded.
int32_t GameSounds::LetterSound(int32_t n) const {
  return n >= 1 && n <= kLetters ? letters_[n] : 0;
}
int32_t GameSounds::DigitSound(int32_t d) const {
  return d >= 0 && d < kDigits ? digits_[d] : 0;
}

void GameSounds::PlaySound(const std::string& fileName, bool loop) {
  Audio().SoundPlay(SoundHandle(fileName), loop);
}
void GameSounds::StopSound(const std::string& fileName) {
  Audio().SoundStop(SoundHandle(fileName));
}
// The sound plays without looping, then the message loop runs until the player reports it is no
// longer playing.
void GameSounds::PlayAndWait(const std::string& fileName) {
  PlaySound(fileName);
  WaitForSound(SoundHandle(fileName));
}

// The lambda captures handle by reference. This holds only because WaitUntil runs inside this
// call.
void GameSounds::WaitForSound(int32_t handle) {
  WaitUntil(*services_.loop, [&] { return !Audio().SoundIsPlaying(handle); });
}

// Initialises the player and hands it the pack key, ahead of any packed load.
void GameSounds::AudioSetup() {
  Audio().Init();
  Audio().SecuritySetDecryptionKey(kPackKey);
}

int32_t GameSounds::LoadPackedSound(const std::string& fileName, bool asStream) {
  const std::string pack = services_.system->ResourceFolder() + "\\" + kPackFile;
  if (!asStream) return Audio().SoundOpenPackedFile(pack, fileName);
  const int32_t handle = Audio().SoundOpenPackedStream(pack, fileName, kStreamBufferLength);
  Audio().SoundPrebufferStream(handle);
  return handle;
}

int32_t GameSounds::LoadSoundFile(const std::string& path) {
  return Audio().SoundOpenFile(path);
}

// Every table is emptied first, so a repeat call starts from nothing. Speech loads between the two
// row lists, and loadOrder_ records handles in that same order.
void GameSounds::LoadAllSounds() {
  byName_.clear();
  letters_ = {};
  digits_ = {};
  loadOrder_.clear();
  LoadRows(kRowsBeforeSpeech);
  LoadLettersAndDigits();
  LoadRows(kRowsAfterSpeech);
  StopAllSounds();
}

// Letters are stopped from index 1, skipping the unused slot 0.
void GameSounds::StopLettersAndNumbers() {
  for (int n = 1; n <= kLetters; ++n) Audio().SoundStop(letters_[n]);
  for (int d = 0; d < kDigits; ++d) Audio().SoundStop(digits_[d]);
}

// The stop order is: letters and digits, music and deaths, male then female screams, prompts and
// guns, the 33 user hits, endings, the superweapon charge, then the rest of the superweapon
// sounds. Rows not named here, such as the laughs, notes and item sounds, are left playing.
void GameSounds::StopAllSounds(const std::function<void()>& endSuperweapon) {
  StopLettersAndNumbers();
  StopEach(kStoppedMusicAndDeaths);
  StopSet("computerhitm", kMaleScreams);
  StopSet("computerhitf", kFemaleScreams);
  StopEach(kStoppedPromptAndGuns);
  StopSet("userhit", kUserHits);
  StopEach(kStoppedEndings);
  // Ending the superweapon deals with its charge sound, which it may need to move on rather than stop.
  if (endSuperweapon) {
    endSuperweapon();
  } else {
    StopSound("userweaponrun.ogg");
  }
  StopEach(kStoppedSuperweaponRest);
}

// The step is refused outright when any music sound sits at or below -9000.
void GameSounds::MusicQuieter() {
  if (AnyMusicAt([](int32_t volume) { return volume <= kMusicFloor; })) return;
  MoveMusicVolume(-kMusicStep);
}

// The step is refused when any music sound is already at 0 or louder.
void GameSounds::MusicLouder() {
  if (AnyMusicAt([](int32_t volume) { return volume >= kMusicCeiling; })) return;
  MoveMusicVolume(kMusicStep);
}

void GameSounds::StopMusic() {
  StopEach(kMusicSwitchOffOrder);
}

// Closes each handle in the order it was loaded, then frees the library. byName_ and the letter
// and digit arrays still hold the closed handles afterwards.
void GameSounds::ReleaseAllSounds() {
  for (const int32_t handle : loadOrder_) Audio().SoundClose(handle);
  Audio().Free();
}

}  // namespace gv
