#pragma once
// Speech through speech-dispatcher (libspeechd), at the address it is usually found at, or the one in
// SPEECHD_ADDRESS.
#include <functional>
#include <memory>
#include <string>

#include "platform/Speech.h"

namespace gv {

// Connects to speech-dispatcher. Null when it cannot be reached, after one line said through report;
// report also says once when the connection is lost during the game, which then goes on silently.
std::unique_ptr<Speech> ConnectSpeechDispatcher(std::function<void(const std::string&)> report);

}  // namespace gv
