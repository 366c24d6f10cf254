#pragma once
// The platform behind a game session: real implementations in the program, doubles in the tests.
#include "platform/AddressLookup.h"
#include "platform/AudioLibrary.h"
#include "platform/MessageLoop.h"
#include "platform/Network.h"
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
  Network* network = nullptr;
  AddressLookup* addresses = nullptr;
};

}  // namespace gv
