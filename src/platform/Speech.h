#pragma once
// A voice for the lines the game prints, for players who want the game to speak for itself instead
// of through a screen reader.
#include <string_view>

namespace gv {

class Speech {
 public:
  virtual ~Speech() = default;
  // Says a printed line, after what is still being said.
  virtual void Say(std::string_view line) = 0;
  // Says a character the player typed into a line of text.
  virtual void SayCharacter(std::string_view character) = 0;
  // A new box begins: what is still being said of the last one is cut off.
  virtual void Interrupt() = 0;
};

}  // namespace gv
