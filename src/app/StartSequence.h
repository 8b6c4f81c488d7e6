#pragma once

#include <QString>

class TDayFrm;
class TMainFrm;

// The month prompt of the run, third of the long-lived windows.
extern TDayFrm *DayFrm;

// The twelve windows that live for the whole run, created in their order: the
// main window (which touches no database), the data module (which opens it, with
// the pay calculation plugged in), the month prompt, and the windows of the
// later subsystems.  They are freed in the opposite order, so that the main
// window lets go of the data module's datasets before they go.
class ProgramWindows
{
public:
    // appDir: the program's folder; empty for the folder of the executable.
    explicit ProgramWindows(const QString &appDir = QString());
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows &) = delete;
    ProgramWindows &operator=(const ProgramWindows &) = delete;

    TMainFrm &Main() const;
};

// The program: its windows, the main window shown, the event loop until the
// main window closes.  Returns the loop's exit code.
int RunProgram();
