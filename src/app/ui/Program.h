#pragma once

namespace zelvano::ui {

class TZelvanoApplication;

// The program's look and language: its name, the fonts, Qt's own Portuguese (Brazil) texts.
void ConfigureApplication(TZelvanoApplication& application);

// Creates the main window and runs the event loop until it closes.
int RunProgram(TZelvanoApplication& application);

}  // namespace zelvano::ui
