/*
 * Builds the three session forms and routes every handler through the session's AtBoundary
 * wrapper. Each form keeps a loaded flag and a visible flag. Showing or hiding a form loads it
 * first, so its onLoad runs on whichever call comes first. Unloading hides the form through the
 * shell, clears loaded and then runs onUnload.
 */
#include "game/forms/GameForms.h"

#include "game/GameSession.h"

namespace gv {

Form FormAtBoundary(GameSession& session, Form form) {
  for (Control& control : form.controls) {
    control.onClick = session.AtBoundary(std::move(control.onClick));
    control.onChange = session.AtBoundary(std::move(control.onChange));
  }
  form.onLoad = session.AtBoundary(std::move(form.onLoad));
  form.onUnload = session.AtBoundary(std::move(form.onUnload));
  return form;
}

// The members are built in declaration order: GameOptions, then Difficulty, then PlayerInfo.
GameForms::GameForms(GameSession& session)
    : GameOptions(FormAtBoundary(session, MakeGameOptionsForm(session))),
      Difficulty(FormAtBoundary(session, MakeDifficultyForm(session))),
      PlayerInfo(FormAtBoundary(session, MakePlayerInfoForm(session))) {}

void LoadForm(GameSession& session, Form& form) {
  if (form.loaded) return;
  // Loaded is set before onLoad runs, so an onLoad that shows or hides its own form returns early
  // at the check above instead of recursing.
  form.loaded = true;
  // Closing the window from the shell unloads the form, which runs its onUnload.
  form.onCloseRequest = [&session, &form] { UnloadForm(session, form); };
  if (form.onLoad) form.onLoad();
}

void ShowForm(GameSession& session, Form& form) {
  LoadForm(session, form);
  form.visible = true;
  session.Svc().shell->ShowForm(form);
}

void HideForm(GameSession& session, Form& form) {
  LoadForm(session, form);
  form.visible = false;
  session.Svc().shell->HideForm(form);
}

void UnloadForm(GameSession& session, Form& form) {
  if (!form.loaded) return;
  form.visible = false;
  session.Svc().shell->HideForm(form);
  // Loaded is cleared before onUnload runs, so a second UnloadForm from inside that handler does
  // nothing.
  form.loaded = false;
  if (form.onUnload) form.onUnload();
}

}  // namespace gv
