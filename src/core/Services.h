#pragma once
// The platform behind the game: real implementations in the program, doubles in the tests.
#include "platform/AudioLibrary.h"
#include "platform/MessageLoop.h"
#include "platform/RandomSource.h"
#include "platform/Shell.h"
#include "platform/System.h"

namespace gv {

struct Services {
  MessageLoop* loop = nullptr;
  Shell* shell = nullptr;
  RandomSource* random = nullptr;
  System* system = nullptr;
  AudioLibrary* audio = nullptr;
  Beeper* beeper = nullptr;
  MidiOutput* midi = nullptr;
};

Services& Svc();

// Message boxes as the game shows them: an empty title is the application's own.
MsgAnswer ShowMessage(const std::string& text, const std::string& title = "",
                      MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None);
// A line for the front end to say beside the sounds (see Shell::Announce).
void Announce(const std::string& text);

// Forms load on first use (running their Form_Load), as windows do.
void LoadForm(Form& form);
void ShowForm(Form& form);
void HideForm(Form& form);
// Closes the form for good: runs its Form_Unload.
void UnloadForm(Form& form);

// Numbers in texts: plain decimal with a leading "-" when negative.
std::string Num(int64_t value);
// A count as texts write it: "unlimited" when negative.
std::string CountText(int32_t value);

}  // namespace gv
