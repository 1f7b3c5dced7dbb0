/*
 * Records validator events as text lines in arrival order, each an event name followed by its
 * state flags, so tests can compare whole sequences.
 */
#include "ControllerTestSupport.h"

namespace zelvano::test {

std::string FlagsText(TFileStateFlags flags) {
  // Indexed by the flag's numeric value, so the order must match the enum from sfAberto to
  // sfInvalido.
  static const char* const kNames[] = {"Aberto",   "Modificado", "Validando",
                                       "Validado", "Valido",     "Invalido"};
  std::string text;
  for (int flag = sfAberto; flag <= sfInvalido; ++flag) {
    if (!flags.Contains(static_cast<TFileStateFlag>(flag))) continue;
    // Comma only between names: two flags give "[Aberto,Validado]", none gives "[]".
    if (!text.empty()) text += ",";
    text += kNames[flag];
  }
  return "[" + text + "]";
}

TEventLog::TEventLog(TValidatorEvents& events) {
  // The handlers capture this, so the log must stay at the same address while events can still
  // fire.
  events.OnStateChange().Attach([this](const TStateChangeArgs& args) {
    Lines.push_back("State" + FlagsText(args.FileStateFlags()));
  });
  events.OnFileOpen().Attach([this](const TFileOpenArgs& args) {
    Lines.push_back("Open" + FlagsText(args.FileStateFlags()));
  });
  events.OnFileSave().Attach([this](const TFileSaveArgs& args) {
    Lines.push_back("Save" + FlagsText(args.FileStateFlags()));
  });
  events.OnFileClose().Attach([this](TFileCloseArgs& args) {
    Lines.push_back("Close" + FlagsText(args.FileStateFlags()));
  });
  events.OnValidate().Attach([this](const TValidateArgs& args) {
    Lines.push_back("Validate" + FlagsText(args.FileStateFlags()));
    // Grows in step with the "Validate" lines, so the nth entry belongs to the nth such line.
    Published.push_back(args.ValidationMessages());
  });
}

}  // namespace zelvano::test
