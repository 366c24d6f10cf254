#pragma once
// The game's sounds: the sound table loaded once at start-up, the stop-everything routine, the
// music keys and switches, and the waiting idiom.
#include <cstdint>
#include <string>

namespace gv {

inline constexpr const char* kPackFile = "awsp10.gvn";
inline constexpr const char* kPackKey = "tinker_lantern";

void AudioSetup();
void LoadAllSounds();
int32_t LoadPackedSound(const std::string& fileName, bool asStream);
int32_t LoadSoundFile(const std::string& path);
void StopAllSounds(bool endSuperweapon);
void StopLettersAndNumbers();
void MusicQuieter();
void MusicLouder();
void ToggleMusic();
void ToggleScreams();
void ReleaseAllSounds();
// Lets the loop run until the sound has stopped.
void WaitForSound(int32_t handle);

// The handle of a sound of the table by its file name ("level1.ogg", "userhit17.ogg"); 0 for a
// name the table does not hold or a sound not loaded yet.
int32_t SoundHandle(const std::string& fileName);
// Member n of a numbered set: SetMember("userhit", 17) is "userhit17.ogg".
std::string SetMember(const std::string& prefix, int32_t n);
int32_t LetterSound(int32_t n);  // 1 "a" to 26 "z"
int32_t DigitSound(int32_t d);   // 0 to 9

// Shorthands over the main window's audio player, by sound name.
void PlaySound(const std::string& fileName, bool loop = false);
void StopSound(const std::string& fileName);
void PlayAndWait(const std::string& fileName);

}  // namespace gv
