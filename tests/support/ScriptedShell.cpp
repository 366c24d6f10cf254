/*
 * Implements the scripted test shell. Every box, form change and main-window change is appended to
 * public logs in call order. Yes/No boxes and input boxes take answers from the front of their
 * queues. Key presses and close requests go to whatever handlers the code under test registered. A
 * missing scripted answer throws std::logic_error, so the test fails at the box that needed it.
 */
#include "support/ScriptedShell.h"

#include <algorithm>
#include <stdexcept>

namespace gv::test {

MsgAnswer ScriptedShell::MessageBox(const std::string& text, const std::string& title, MsgButtons buttons,
                                    MsgIcon icon) {
  // The box is recorded before whileOpen runs and before any answer is taken, so the callback sees
  // it as boxes.back() and a box that then throws is still logged.
  boxes.push_back({text, title, buttons, icon});
  if (whileOpen) whileOpen(boxes.back());
  if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
  if (answers.empty()) throw std::logic_error("ScriptedShell: no answer scripted for the box: " + text);
  const MsgAnswer answer = answers.front();
  answers.pop_front();
  return answer;
}

std::optional<std::string> ScriptedShell::InputBox(const std::string& prompt, const std::string&,
                                                   const std::string&) {
  if (inputs.empty()) throw std::logic_error("ScriptedShell: no input scripted for: " + prompt);
  auto answer = inputs.front();
  inputs.pop_front();
  return answer;
}

void ScriptedShell::ShowForm(Form& form) {
  events.push_back("show " + form.caption);
  // Each call adds a "show" event, but a form already shown is listed in visibleForms only once.
  if (std::find(visibleForms.begin(), visibleForms.end(), &form) == visibleForms.end())
    visibleForms.push_back(&form);
}

void ScriptedShell::HideForm(Form& form) {
  events.push_back("hide " + form.caption);
  visibleForms.erase(std::remove(visibleForms.begin(), visibleForms.end(), &form), visibleForms.end());
}

void ScriptedShell::FormChanged(Form& form) {
  events.push_back("changed " + form.caption);
}

void ScriptedShell::SetMainWindowVisible(bool visible) {
  mainVisible = visible;
  events.push_back(visible ? "main shown" : "main hidden");
}

void ScriptedShell::SetMainWindowCaption(const std::string& caption) {
  mainCaption = caption;
  events.push_back("caption " + caption);
}

void ScriptedShell::PressKey(int keyCode, int shift) {
  if (keyHandler_) keyHandler_(keyCode, shift);
}

void ScriptedShell::CloseMainWindow() {
  if (closeHandler_) closeHandler_();
}

std::vector<std::string> ScriptedShell::BoxTexts() const {
  std::vector<std::string> texts;
  for (const auto& box : boxes) texts.push_back(box.text);
  return texts;
}

}  // namespace gv::test
