// zezoveduroz: the desktop program.
#include "app/ui/Application.h"
#include "app/ui/Program.h"

int main(int argc, char** argv) {
  // Must exist before the two calls below, and is destroyed after RunProgram returns.
  zelvano::ui::TZelvanoApplication application(argc, argv);
  zelvano::ui::ConfigureApplication(application);
  return zelvano::ui::RunProgram(application);
}
