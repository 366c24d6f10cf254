#pragma once
// The user interface as the game sees it: modal boxes, forms and the main window's keys.
#include <functional>
#include <optional>
#include <string>

#include "platform/Form.h"

namespace gv {

enum class MsgButtons { Ok, YesNo };
enum class MsgIcon { None, Information, Question, Critical, Exclamation };
enum class MsgAnswer { Ok, Yes, No };

// Shift state bits of a key press, as the key map reads them.
enum KeyShift : int { kShift = 1, kCtrl = 2, kAlt = 4 };

class Shell {
 public:
  virtual ~Shell() = default;
  // Modal: keeps the message loop running until answered. An empty title means the
  // application's own title.
  virtual MsgAnswer MessageBox(const std::string& text, const std::string& title, MsgButtons buttons,
                               MsgIcon icon) = 0;
  // Modal; an empty optional is Cancel.
  virtual std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                              const std::string& defaultText) = 0;
  // Forms are modeless: showing one returns at once, and its handlers run later from the loop.
  virtual void ShowForm(Form& form) = 0;
  virtual void HideForm(Form& form) = 0;
  // The game changed a shown form's controls (a text, a list, a lock): the shell shows it anew.
  virtual void FormChanged(Form& form) = 0;
  virtual void SetMainWindowVisible(bool visible) = 0;
  virtual void SetMainWindowCaption(const std::string& caption) = 0;
  // Key presses for the main window: Windows virtual-key code and KeyShift bits. Delivered only
  // while the main window is shown and no modal box or form holds the keys.
  virtual void SetKeyHandler(std::function<void(int keyCode, int shift)> handler) = 0;
  // The player closes the main window (Ctrl+C, SIGTERM, SIGHUP in the terminal).
  virtual void SetCloseHandler(std::function<void()> handler) = 0;
  // One short line that tells what a sound alone tells (the power weapon is ready, a bonus round
  // runs, what the cheat prompt took). It adds to the boxes and never stands in for one; a front
  // end that has nowhere to say it may leave it unsaid.
  virtual void Announce(const std::string& /*text*/) {}
  // Whose turn it is, as one short line ("Your turn.", or empty while no duel runs), told after
  // every event the game has handled. A front end says it when the keys have come back to the main
  // window (a box or a form closed) or when it changed while they were there.
  virtual void TurnCue(const std::string& /*cue*/) {}
};

}  // namespace gv
