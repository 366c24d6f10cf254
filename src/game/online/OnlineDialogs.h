#pragma once
// The dialogs that take a player from "Play online" to an open connection, and the two side
// channels of a running online game (chat and taunts), built for one session.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Form.h"

namespace gv {

class GameSession;

Form MakeOnlineMenuForm(GameSession& session);
Form MakeIPBoxForm(GameSession& session);
Form MakeEnterIPForm(GameSession& session);
Form MakeMessageHandlerForm(GameSession& session);
Form MakeSoundsForm(GameSession& session);

// A port answer read as a whole number: blanks around an optional sign and digits. None when it is
// not a number at all; a negative number or one of more than five digits reads as 0 (no port).
std::optional<int> ReadPortAnswer(std::string_view answer);

}  // namespace gv
