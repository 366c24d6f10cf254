/*
 * Finds a form's controls by name and reads their captions, where "&" marks the access letter and
 * "&&" stands for a literal ampersand.
 */
#include "platform/Form.h"

#include <cctype>
#include <stdexcept>

namespace gv {

namespace {
// A linear search: with duplicate names the first one wins, and a missing name throws
// out_of_range. One template serves both the const and the non-const lookup.
template <typename FormT>
auto& FindControl(FormT& form, const std::string& controlName) {
  for (auto& control : form.controls) {
    if (control.name == controlName) return control;
  }
  throw std::out_of_range("form " + form.name + " has no control " + controlName);
}
}  // namespace

Control MakeControl(std::string name, ControlKind kind, std::string caption, std::function<void()> onClick) {
  Control control;
  control.name = std::move(name);
  control.kind = kind;
  control.caption = std::move(caption);
  control.onClick = std::move(onClick);
  return control;
}

Control& Form::operator[](const std::string& controlName) {
  return FindControl(*this, controlName);
}
const Control& Form::operator[](const std::string& controlName) const {
  return FindControl(*this, controlName);
}

// "E&xit" gives 'x'. "&&Save" skips the pair and gives 0. A "&" as the last character is ignored.
char AcceleratorOf(const std::string& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[i + 1])));
  }
  return 0;
}

// Without a marked letter, falls back to the first plain letter: "Save" gives 's', while "&&Save"
// gives 0 because its plain text starts with "&".
char ButtonLetter(const std::string& caption) {
  if (const char letter = AcceleratorOf(caption)) return letter;
  const std::string plain = PlainCaption(caption);
  if (plain.empty() || !std::isalpha(static_cast<unsigned char>(plain[0]))) return 0;
  return static_cast<char>(std::tolower(static_cast<unsigned char>(plain[0])));
}

// "E&xit" becomes "Exit" and "a&&b" becomes "a&b"; a "&" as the last character is kept.
std::string PlainCaption(const std::string& caption) {
  std::string plain;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    plain += caption[i];
  }
  return plain;
}

}  // namespace gv
