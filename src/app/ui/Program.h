#pragma once

#include <filesystem>

class QWidget;

namespace zelvano::ui {

class TZelvanoApplication;

// The program's look and language (its name, the fonts, Qt's own Portuguese (Brazil) texts) and
// its heap, one arena for every thread.
void ConfigureApplication(TZelvanoApplication& application);

// Offers the report that a crash of an earlier run left at pendingFile once the window's event
// loop runs; nothing when none is there (what is no report of the program's is none).
void OfferPendingCrashReport(QWidget& window, const std::filesystem::path& pendingFile);

// Creates the main window and runs the event loop until it closes.
int RunProgram(TZelvanoApplication& application);

}  // namespace zelvano::ui
