#pragma once
// What the name set-up, the name window and the name keys share: the name file and the way a
// name is cut into words.
#include <filesystem>
#include <string>
#include <vector>

namespace gv {

class GameSession;
struct CombatantRecord;

// The first line of mn.dat holds Encode of this when every start picks a random name.
inline constexpr const char* kRandomMarker = "#randomRANDOM#";

// mn.dat in the program's folder.
std::filesystem::path NameFilePath(GameSession& session);

// The text cut at every separator: one piece more than there are separators, empty pieces kept.
std::vector<std::string> SplitAt(const std::string& text, char separator);

// The player's full name as given; the first name is its first space-separated word and the
// surname its last.
void SetPlayerName(GameSession& session, const std::string& fullName);

// "male" or "female", as the texts name a gender.
const char* GenderWord(bool isFemale);

// A random name and gender from the session's name tables.
void RandomName(GameSession& session, CombatantRecord& record);

}  // namespace gv
