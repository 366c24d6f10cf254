#pragma once
// What the window front end makes of GDK's key events and of the forms' captions: pure functions,
// so that they are tested without a display.
#include <gdk/gdk.h>

#include <string>

#include "shell/KeyPress.h"

namespace gv {

// A key press as the game's key map reads it: the Windows virtual-key code and the KeyShift bits,
// on a United Kingdom layout, as the terminal delivers it. Key code 0 for keys the game has no
// code for (a bare modifier, a letter no United Kingdom key types).
KeyPress TranslateKey(guint keyval, GdkModifierType state);

// A caption with "&" marking its accelerator letter, as a GTK mnemonic label ("_" marks it).
std::string MnemonicLabel(const std::string& caption);

// Text as a GTK label may show it: valid UTF-8 without control characters, every line break
// (CR LF, CR or LF) a single LF.
std::string DisplayText(const std::string& text);

}  // namespace gv
