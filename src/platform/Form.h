#pragma once
// A dialog window as a model: a caption and controls, with handlers that the shell calls. The
// shell decides how to present it (the terminal prints it line by line).
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace gv {

enum class ControlKind { Label, TextBox, DropDown, ListBox, Button };

struct Control {
  std::string name;
  ControlKind kind = ControlKind::Label;
  std::string caption;             // labels and buttons; "&" marks the accelerator letter
  std::string text;                // a text box's contents
  std::vector<std::string> items;  // a list's or drop-down's entries
  int listIndex = -1;              // the chosen entry, -1 for none
  bool locked = false;             // a locked text box cannot be edited
  std::function<void()> onClick;   // buttons
  std::function<void()> onChange;  // text boxes: after every edit
};

// The one way the forms build their controls.
Control MakeControl(std::string name, ControlKind kind, std::string caption = "",
                    std::function<void()> onClick = nullptr);

struct Form {
  Form() = default;
  Form(std::string formName, std::string formCaption)
      : name(std::move(formName)), caption(std::move(formCaption)) {}

  std::string name;
  std::string caption;
  std::vector<Control> controls;
  std::function<void()> onLoad;    // Form_Load: once, when first loaded
  std::function<void()> onUnload;  // Form_Unload: when closed or unloaded
  bool loaded = false;
  bool visible = false;
  // Called by the shell when the player closes the window (Escape, Ctrl+C).
  std::function<void()> onCloseRequest;

  Control& operator[](const std::string& controlName);
  const Control& operator[](const std::string& controlName) const;
};

// The accelerator letter of a caption ("Play o&nline" -> 'n'), lower case; 0 when there is none.
char AcceleratorOf(const std::string& caption);
// The letter that presses a button at a keyboard: its accelerator, else (for a caption such as "OK"
// or "Cancel", which a window presses with Enter or Escape) the first letter of its caption.
char ButtonLetter(const std::string& caption);
// The caption as read aloud, without its "&" markers ("&&" stands for one "&").
std::string PlainCaption(const std::string& caption);

}  // namespace gv
