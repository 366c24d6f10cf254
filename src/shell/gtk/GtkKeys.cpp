/*
 * Turns GDK key events into the KeyPress the game's key map reads, as if typed on a United Kingdom
 * layout, and cleans captions and text for GTK widgets. Named keys come from a table, function
 * keys from an offset, and any other key from the character it types, read as a letter or looked
 * up through UkKeyFor.
 */
#include "shell/gtk/GtkKeys.h"

#include "platform/Shell.h"
#include "platform/UkKeyboard.h"
#include "platform/VirtualKeys.h"
#include "shell/ShellText.h"

namespace gv {
namespace {

// Keys that type nothing, by their GDK name.
struct NamedKey {
  guint keyval;
  int keyCode;
};

// Keypad variants share the main key's code, so the game cannot tell them apart; only Space
// carries text.
constexpr NamedKey kNamedKeys[] = {
    {GDK_KEY_Return, kVkEnter},
    {GDK_KEY_KP_Enter, kVkEnter},
    {GDK_KEY_ISO_Enter, kVkEnter},
    {GDK_KEY_Escape, kVkEscape},
    {GDK_KEY_BackSpace, kVkBackspace},
    {GDK_KEY_Tab, kVkTab},
    {GDK_KEY_ISO_Left_Tab, kVkTab},
    {GDK_KEY_space, kVkSpace},
    {GDK_KEY_KP_Space, kVkSpace},
    {GDK_KEY_Page_Up, kVkPageUp},
    {GDK_KEY_KP_Page_Up, kVkPageUp},
    {GDK_KEY_Page_Down, kVkPageDown},
    {GDK_KEY_KP_Page_Down, kVkPageDown},
    {GDK_KEY_End, kVkEnd},
    {GDK_KEY_KP_End, kVkEnd},
    {GDK_KEY_Home, kVkHome},
    {GDK_KEY_KP_Home, kVkHome},
    {GDK_KEY_Left, kVkLeft},
    {GDK_KEY_KP_Left, kVkLeft},
    {GDK_KEY_Up, kVkUp},
    {GDK_KEY_KP_Up, kVkUp},
    {GDK_KEY_Right, kVkRight},
    {GDK_KEY_KP_Right, kVkRight},
    {GDK_KEY_Down, kVkDown},
    {GDK_KEY_KP_Down, kVkDown},
    {GDK_KEY_Insert, kVkInsert},
    {GDK_KEY_KP_Insert, kVkInsert},
    {GDK_KEY_Delete, kVkDelete},
    {GDK_KEY_KP_Delete, kVkDelete},
};

int ShiftOf(GdkModifierType state) {
  return ((state & GDK_SHIFT_MASK) ? kShift : 0) | ((state & GDK_CONTROL_MASK) ? kCtrl : 0) |
         ((state & GDK_MOD1_MASK) ? kAlt : 0);
}

std::string Utf8Of(gunichar character) {
  char buffer[8] = {};
  const int length = g_unichar_to_utf8(character, buffer);
  return std::string(buffer, static_cast<size_t>(length));
}

bool IsLetter(gunichar character) {
  return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

// The United Kingdom key that types a printed character; key code 0 when none does.
KeyPress KeyForCharacter(gunichar character) {
  const std::string text = Utf8Of(character);
  if (IsLetter(character)) {
    const auto upper = static_cast<int>(g_unichar_toupper(character));
    // A letter's code is its upper-case form and an upper-case character implies Shift: 'a' gives
    // 65 with no Shift, 'A' gives 65 with kShift, though TranslateKey then takes Shift from the
    // modifiers.
    return KeyPress{upper, character == static_cast<gunichar>(upper) ? kShift : 0, text};
  }
  if (const auto key = UkKeyFor(text)) return KeyPress{key->keyCode, key->shift, text};
  return KeyPress{0, 0, text};
}

}  // namespace

KeyPress TranslateKey(guint keyval, GdkModifierType state) {
  const int modifiers = ShiftOf(state);
  for (const NamedKey& key : kNamedKeys) {
    if (key.keyval == keyval) return KeyPress{key.keyCode, modifiers, key.keyCode == kVkSpace ? " " : ""};
  }
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12) {
    // F5 gives kVkF1 + 4, counting from GDK_KEY_F1.
    return KeyPress{kVkF1 + static_cast<int>(keyval - GDK_KEY_F1), modifiers, ""};
  }
  const gunichar character = gdk_keyval_to_unicode(keyval);
  // Control characters and keyvals with no character (gdk_keyval_to_unicode gives 0) yield the
  // empty KeyPress, key code 0.
  if (character < 0x20 || character == 0x7F) return KeyPress{};
  KeyPress key = KeyForCharacter(character);
  // A letter's Shift is the Shift key's, as with Caps Lock on; punctuation keeps the Shift its
  // United Kingdom key needs, whatever layout typed it.
  const int shift = IsLetter(character) ? (modifiers & kShift) : key.shift;
  key.shift = shift | (modifiers & (kCtrl | kAlt));
  // With Ctrl or Alt held the press types nothing, so a shortcut never reaches a field as a
  // character.
  if (key.shift & (kCtrl | kAlt)) key.text.clear();
  return key;
}

std::string MnemonicLabel(const std::string& caption) {
  std::string label;
  for (size_t i = 0; i < caption.size(); ++i) {
    const char c = caption[i];
    // An underscore is literal in the caption but a marker in GTK, so "Save_as" becomes
    // "Save__as"; "&&" gives "&", "&x" gives "_x", and a trailing "&" is kept as it is.
    if (c == '_') {
      label += "__";
    } else if (c == '&' && i + 1 < caption.size()) {
      label += caption[i + 1] == '&' ? "&" : "_";
      if (caption[i + 1] == '&') ++i;
    } else {
      label += c;
    }
  }
  return label;
}

std::string DisplayText(const std::string& text) {
  std::string shown;
  size_t start = 0;
  // The loop may run once with start equal to the size, so "a\r\n" becomes "a\n" and an empty text
  // gives an empty result.
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    if (start > 0) shown += '\n';
    shown += PrintableText(std::string_view(text).substr(start, end - start));
    if (end == text.size()) break;
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return shown;
}

}  // namespace gv
