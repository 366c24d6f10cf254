/*
 * Shows the computer's remarks and carries out what each one leads to. ComputerRemark draws a
 * roll, looks up the cell for the situation and that roll, and shows it in a plain, information or
 * yes/no box. It then hands the box's answer to FollowUp, which may end the process, ask once
 * more, start an offline game or exit the program.
 */
#include "game/duel/ComputerRemarks.h"

#include <string>

#include "game/GameSession.h"
#include "game/duel/OfflineStart.h"
#include "game/session/Shutdown.h"

namespace gv {

namespace {

// The process stops here, as if killed: nothing is saved and no farewell is said.
void EndAtOnce(GameSession& session) {
  session.Svc().system->EndProcess(0);
}

void AskToSkipStart(GameSession& session, MsgAnswer answer) {
  if (answer == MsgAnswer::Yes) {
    session.ShowMessage("Thanks a lot mate! I'll see you next time around!", "", MsgButtons::Ok,
                        MsgIcon::Information);
    return EndAtOnce(session);
  }
  // A No answer only shows this warning and returns, so the caller goes on as before.
  session.ShowMessage(
      "Oh ok then, if I must, but be warned! I'm gonna win like you never saw before! "
      "Muhahahahahahahahahaha!",
      "Well then ...", MsgButtons::Ok, MsgIcon::Information);
}

void OfferOfflineGame(GameSession& session, MsgAnswer answer) {
  if (answer == MsgAnswer::Yes) {
    session.ShowMessage("Aw! How sweet! Thanks mate! Muhahahah!");
    StartOfflineGame(session);
  } else {
    session.ShowMessage("Awwwe! Aw oh ok then I suppose you can play with your friend ...");
  }
}

// The answer is read only by the two follow-ups that asked a question; the others ignore it.
void FollowUp(GameSession& session, RemarkFollowUp followUp, MsgAnswer answer) {
  switch (followUp) {
    case RemarkFollowUp::None:
      return;
    case RemarkFollowUp::EndAtOnce:
      return EndAtOnce(session);
    case RemarkFollowUp::AskToSkipStart:
      return AskToSkipStart(session, answer);
    case RemarkFollowUp::OfferOfflineGame:
      return OfferOfflineGame(session, answer);
    case RemarkFollowUp::ExitAgain:
      return ExitProgram(session);
  }
}

MsgAnswer Show(GameSession& session, const RemarkCell& cell) {
  const std::string line(cell.line);
  const std::string title(cell.title);
  switch (cell.box) {
    case RemarkBox::Plain:
      return session.ShowMessage(line);
    case RemarkBox::Information:
      return session.ShowMessage(line, title, MsgButtons::Ok, MsgIcon::Information);
    case RemarkBox::Question:
      return session.ShowMessage(line, title, MsgButtons::YesNo, MsgIcon::Question);
  }
  // Reached only if box holds none of the three named values; Ok is then returned so FollowUp
  // still gets an answer.
  return MsgAnswer::Ok;
}

}  // namespace

int32_t ComputerRemark(GameSession& session, RemarkSituation situation) {
  const int32_t roll = session.RandomBetween(kFirstRemarkRoll, kLastRemarkRoll);
  const RemarkCell* cell = FindRemark(situation, roll);
  // A roll with no cell for this situation shows nothing, but the roll is still returned.
  if (cell == nullptr) return roll;
  FollowUp(session, cell->followUp, Show(session, *cell));
  return roll;
}

void HourOfDayRemark(GameSession& session) {
  const int32_t roll = session.RandomBetween(kFirstHourRoll, kLastRemarkRoll);
  const std::string_view line = HourLine(session.Svc().system->Now().hour, roll);
  // An empty line means the computer plays along and start-up goes on; any other line is shown and
  // then the process ends at once.
  if (line.empty()) return;
  session.ShowMessage(std::string(line));
  EndAtOnce(session);
}

}  // namespace gv
