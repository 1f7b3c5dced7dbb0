// The window tests: one application, every test class in turn.
#include "app/ui/Application.h"
#include "app/ui/Program.h"
#include "support/QtStateInHome.h"

int RunProgramTests(int argc, char** argv);
int RunWindowTests(int argc, char** argv);
int RunGuideGridsTests(int argc, char** argv);
int RunInboxUpdateTests(int argc, char** argv);
int RunConversionTests(int argc, char** argv);
int RunPrintMenuTests(int argc, char** argv);
int RunFailuresTests(int argc, char** argv);
int RunEncodingTests(int argc, char** argv);
int RunSpellingsTests(int argc, char** argv);
int RunNearMissesTests(int argc, char** argv);

int main(int argc, char** argv) {
  const vexa::test::TPrivateHome home;
  vexa::test::KeepQtStateInHome(home);
  zelvano::ui::TZelvanoApplication application(argc, argv);
  zelvano::ui::ConfigureApplication(application);
  int failures = RunProgramTests(argc, argv);
  failures += RunWindowTests(argc, argv);
  failures += RunGuideGridsTests(argc, argv);
  failures += RunInboxUpdateTests(argc, argv);
  failures += RunConversionTests(argc, argv);
  failures += RunPrintMenuTests(argc, argv);
  failures += RunFailuresTests(argc, argv);
  failures += RunEncodingTests(argc, argv);
  failures += RunSpellingsTests(argc, argv);
  failures += RunNearMissesTests(argc, argv);
  return failures;
}
