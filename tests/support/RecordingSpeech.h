#pragma once
// A voice that writes down what it is asked to do, one entry per call: "say: line", "char: c" or
// "cancel".
#include <string>
#include <string_view>
#include <vector>

#include "platform/Speech.h"

namespace gv::test {

class RecordingSpeech : public Speech {
 public:
  void Say(std::string_view line) override { calls.push_back("say: " + std::string(line)); }
  void SayCharacter(std::string_view character) override {
    calls.push_back("char: " + std::string(character));
  }
  void Interrupt() override { calls.push_back("cancel"); }

  std::vector<std::string> calls;
};

}  // namespace gv::test
