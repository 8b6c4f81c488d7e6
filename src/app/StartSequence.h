#pragma once

#include <QString>

#include <chrono>

class TMainFrm;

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

// What SIGINT and SIGTERM do once the windows exist: the person's pending edit is
// saved when valid and dropped when not, every window and box is taken off the
// screen (and none opened later shows), every event loop is told to end with
// status 0, and the database is closed once the loops have returned (at once
// when none runs), so that a command going on after its box still finds it.
// A grace above zero ends the process with status 0 after that time in case a
// command still holds it up.
void EndOnTerminationSignal(std::chrono::milliseconds grace);

// The program in appDir (empty: the folder of the executable): the folder
// taken (ProgramLock), the leftovers of an earlier run removed, its windows, the
// main window shown, the event loop until the main window closes.  Returns the
// loop's exit code, or 1 after saying so when another program holds the folder.
int RunProgram(const QString &appDir = QString());
