/*
 * Checks the GTK key translation against the key map: each GDK key value with its modifier state
 * must give the same key code and shift bits the terminal would. It also checks how menu captions
 * become GTK mnemonic labels and how text is cleaned before it is shown.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Shell.h"
#include "platform/VirtualKeys.h"
#include "shell/gtk/GtkKeys.h"

namespace gv {
namespace {

// Modifier masks named for the table rows; GDK_MOD1_MASK is the one read as Alt.
constexpr auto kNone = static_cast<GdkModifierType>(0);
constexpr auto kShiftMask = GDK_SHIFT_MASK;
constexpr auto kCtrlMask = GDK_CONTROL_MASK;
constexpr auto kAltMask = GDK_MOD1_MASK;

// Or-ing two GdkModifierType values yields an int, so the result is cast back to fit the row's
// state field.
GdkModifierType Both(GdkModifierType a, GdkModifierType b) {
  return static_cast<GdkModifierType>(a | b);
}

// One table row: a description for the failure message, the GDK input, and the expected key code
// and shift bits, combined from kShift, kCtrl and kAlt.
struct KeyCase {
  const char* what;
  guint keyval;
  GdkModifierType state;
  int keyCode;
  int shift;
};

// The window delivers what the terminal delivers for the same key: the key map's code and shift on
// a United Kingdom keyboard, whatever layout typed the character.
TEST(GtkKeys, TranslatesGdkKeysAsTheKeyMapReadsThem) {
  const KeyCase cases[] = {
      {"digit", GDK_KEY_1, kNone, '1', 0},
      {"keypad digit", GDK_KEY_KP_7, kNone, '7', 0},
      {"letter", GDK_KEY_a, kNone, 'A', 0},
      {"capital letter", GDK_KEY_A, kShiftMask, 'A', kShift},
      {"Caps Lock letter is not Shift", GDK_KEY_A, GDK_LOCK_MASK, 'A', 0},
      {"Ctrl+S", GDK_KEY_s, kCtrlMask, 'S', kCtrl},
      {"Ctrl+R", GDK_KEY_r, kCtrlMask, 'R', kCtrl},
      {"Ctrl+C", GDK_KEY_c, kCtrlMask, 'C', kCtrl},
      {"Alt+F", GDK_KEY_f, kAltMask, 'F', kAlt},
      {"Enter", GDK_KEY_Return, kNone, kVkEnter, 0},
      {"keypad Enter", GDK_KEY_KP_Enter, kNone, kVkEnter, 0},
      {"Escape", GDK_KEY_Escape, kNone, kVkEscape, 0},
      {"Backspace", GDK_KEY_BackSpace, kNone, kVkBackspace, 0},
      {"Space", GDK_KEY_space, kNone, kVkSpace, 0},
      {"Shift+Space", GDK_KEY_space, kShiftMask, kVkSpace, kShift},
      {"Page Up", GDK_KEY_Page_Up, kNone, kVkPageUp, 0},
      {"Page Down", GDK_KEY_Page_Down, kNone, kVkPageDown, 0},
      {"Left", GDK_KEY_Left, kNone, kVkLeft, 0},
      {"Right", GDK_KEY_Right, kNone, kVkRight, 0},
      {"Shift+Tab", GDK_KEY_ISO_Left_Tab, kShiftMask, kVkTab, kShift},
      {"F8", GDK_KEY_F8, kNone, kVkF8, 0},
      {"Ctrl+Shift+F8", GDK_KEY_F8, Both(kCtrlMask, kShiftMask), kVkF8, kShift | kCtrl},
      {"Ctrl+F8", GDK_KEY_F8, kCtrlMask, kVkF8, kCtrl},
      {"exclamation mark", GDK_KEY_exclam, kShiftMask, '1', kShift},
      {"double quote", GDK_KEY_quotedbl, kShiftMask, '2', kShift},
      {"pound sign", GDK_KEY_sterling, kShiftMask, '3', kShift},
      {"minus", GDK_KEY_minus, kNone, 189, 0},
      {"underscore", GDK_KEY_underscore, kShiftMask, 189, kShift},
      {"full stop", GDK_KEY_period, kNone, 190, 0},
      {"apostrophe", GDK_KEY_apostrophe, kNone, 192, 0},
      {"at sign, even typed with a US layout's Shift+2", GDK_KEY_at, kShiftMask, 192, kShift},
      {"hash", GDK_KEY_numbersign, kNone, 222, 0},
      {"tilde", GDK_KEY_asciitilde, kShiftMask, 222, kShift},
      {"back-tick", GDK_KEY_grave, kNone, 223, 0},
      {"not sign", GDK_KEY_notsign, kShiftMask, 223, kShift},
      {"backslash", GDK_KEY_backslash, kNone, 220, 0},
      {"a letter no key types", GDK_KEY_eacute, kNone, 0, 0},
      {"a bare modifier", GDK_KEY_Shift_L, kShiftMask, 0, 0},
  };
  for (const KeyCase& c : cases) {
    const KeyPress key = TranslateKey(c.keyval, c.state);
    EXPECT_EQ(key.keyCode, c.keyCode) << c.what;
    // A key code of 0 means no key is delivered, so shift bits are compared only for delivered
    // keys.
    if (key.keyCode != 0) {
      EXPECT_EQ(key.shift, c.shift) << c.what;
    }
  }
}

// A single & becomes _ and marks the next character as the mnemonic, && becomes a literal &, an
// existing _ is doubled so GTK shows it, and a trailing & with nothing after it is kept as is.
TEST(GtkKeys, CaptionsBecomeMnemonicLabels) {
  const std::pair<std::string, std::string> cases[] = {
      {"Play o&ffline", "Play o_ffline"},
      {"E&xit", "E_xit"},
      {"&Coward: 512KB RAM, 1MHZ processor", "_Coward: 512KB RAM, 1MHZ processor"},
      {"Salt && pepper", "Salt & pepper"},
      {"snake_case", "snake__case"},
      {"No letter", "No letter"},
      {"Trailing &", "Trailing &"},
  };
  for (const auto& [caption, label] : cases) EXPECT_EQ(MnemonicLabel(caption), label) << caption;
}

// CR LF and a lone CR both become LF, control bytes such as bell and escape are dropped while the
// characters after them stay, and a Latin-1 byte is re-encoded as UTF-8.
TEST(GtkKeys, DisplayTextKeepsLinesAndDropsControlCharacters) {
  EXPECT_EQ(DisplayText("first\r\nsecond"), "first\nsecond");
  EXPECT_EQ(DisplayText("a\rb\nc"), "a\nb\nc");
  EXPECT_EQ(DisplayText("bell\a and\x1b[2J escape"), "bell and[2J escape");
  EXPECT_EQ(DisplayText("caf\xe9"), "caf\xc3\xa9");  // Latin-1 from a file, shown as UTF-8
  EXPECT_EQ(DisplayText(""), "");
}

}  // namespace
}  // namespace gv
