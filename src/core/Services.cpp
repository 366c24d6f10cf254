/*
 * Holds the single, lazily created set of platform pointers, which all start null until something
 * assigns them. The helpers hand message boxes and announcements to the shell, and track a form's
 * loaded flag so its load and unload callbacks run once per cycle.
 */
#include "core/Services.h"

namespace gv {

Services& Svc() {
  static Services services;
  return services;
}

MsgAnswer ShowMessage(const std::string& text, const std::string& title, MsgButtons buttons, MsgIcon icon) {
  return Svc().shell->MessageBox(text, title, buttons, icon);
}

void Announce(const std::string& text) {
  Svc().shell->Announce(text);
}

// loaded is set before onLoad runs, so a LoadForm inside onLoad returns at once. The close
// callback captures the form by reference, so the form must outlive it.
void LoadForm(Form& form) {
  if (form.loaded) return;
  form.loaded = true;
  form.onCloseRequest = [&form] { UnloadForm(form); };
  if (form.onLoad) form.onLoad();
}

void ShowForm(Form& form) {
  LoadForm(form);
  form.visible = true;
  Svc().shell->ShowForm(form);
}

void HideForm(Form& form) {
  LoadForm(form);
  form.visible = false;
  Svc().shell->HideForm(form);
}

void UnloadForm(Form& form) {
  if (!form.loaded) return;
  form.visible = false;
  Svc().shell->HideForm(form);
  form.loaded = false;
  if (form.onUnload) form.onUnload();
}

std::string Num(int64_t value) {
  return std::to_string(value);
}

std::string CountText(int32_t value) {
  return value < 0 ? "unlimited" : std::to_string(value);
}

}  // namespace gv
