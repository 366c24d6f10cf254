#pragma once
// The game's sounds: the sound table loaded once at start-up, the stop-everything routine, the
// music keys, and the waiting idiom, over the session's audio player.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/sound/AudioPlayer.h"
#include "platform/Services.h"

namespace gv {

struct SoundRow;

inline constexpr const char* kPackFile = "awsp10.gvn";
inline constexpr const char* kPackKey = "tinker_lantern";

class GameSounds {
 public:
  explicit GameSounds(const Services& services);

  AudioPlayer& Audio();  // created on first use

  void AudioSetup();
  // Loads the whole table, then silences it.
  void LoadAllSounds();
  int32_t LoadPackedSound(const std::string& fileName, bool asStream);
  int32_t LoadSoundFile(const std::string& path);
  // endSuperweapon, when given, deals with the superweapon's charge sound instead of stopping it.
  void StopAllSounds(const std::function<void()>& endSuperweapon = nullptr);
  void StopLettersAndNumbers();
  void MusicQuieter();
  void MusicLouder();
  // Where the music keys have left the music, from 0 (the quietest they reach) to 100.
  int32_t MusicVolumePercent();
  // The music switch's silencing, in its order.
  void StopMusic();
  void ReleaseAllSounds();
  // Lets the loop run until the sound has stopped.
  void WaitForSound(int32_t handle);

  // The handle of a sound of the table by its file name ("level1.ogg", "userhit17.ogg"); 0 for a
  // name the table does not hold or a sound not loaded yet.
  int32_t SoundHandle(const std::string& fileName) const;
  int32_t LetterSound(int32_t n) const;  // 1 "a" to 26 "z"
  int32_t DigitSound(int32_t d) const;   // 0 to 9

  // Shorthands over the audio player, by sound name.
  void PlaySound(const std::string& fileName, bool loop = false);
  void StopSound(const std::string& fileName);
  void PlayAndWait(const std::string& fileName);

  static constexpr int kLetters = 26;
  static constexpr int kDigits = 10;

 private:
  void LoadPacked(const std::string& name, bool asStream);
  void LoadRows(std::span<const SoundRow> rows);
  int32_t LoadSpoken(const std::string& folder, const std::string& name);
  void LoadLettersAndDigits();
  void StopEach(std::span<const char* const> names);
  void StopSet(const char* prefix, int count);
  template <typename AtLimit>
  bool AnyMusicAt(AtLimit atLimit);
  void MoveMusicVolume(int32_t step);

  const Services& services_;
  std::unique_ptr<AudioPlayer> audio_;
  std::map<std::string, int32_t, std::less<>> byName_;  // the pack sounds
  std::array<int32_t, kLetters + 1> letters_{};         // 1 to 26
  std::array<int32_t, kDigits> digits_{};
  std::vector<int32_t> loadOrder_;  // every handle, letters and digits included
};

// Member n of a numbered set: SetMember("userhit", 17) is "userhit17.ogg".
std::string SetMember(const std::string& prefix, int32_t n);

}  // namespace gv
