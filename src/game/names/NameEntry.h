#pragma once
// The player's name and gender: from mn.dat, at random, or asked in the name window.
#include <string>

namespace gv {

void StartupName();
void CompleteStartup();
void AskGender();
// Ctrl+S and Ctrl+R during the player's turn.
void SaveName(const std::string& fullName, const std::string& genderLetter);
void AlwaysRandomise();

// The reversible coding of mn.dat, on bytes.
std::string ReverseText(const std::string& text);
std::string MirrorLetters(const std::string& text);
std::string ShiftCodes(const std::string& text, int n);
std::string Encode(const std::string& text);
std::string Decode(const std::string& text);

}  // namespace gv
