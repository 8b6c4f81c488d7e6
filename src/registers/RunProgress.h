#pragma once

#include "payrecords/BatchProgress.h"

#include <QString>

#include <memory>

class PrintProgress;

// The progress window of a run over persons, when the program has one
// (printServices().makeProgress): shown with its title and maximum while the
// object lives, gone when it goes, however the run ends.
class RunProgress
{
public:
    RunProgress(const QString &title, int max);
    ~RunProgress();
    RunProgress(const RunProgress &) = delete;
    RunProgress &operator=(const RunProgress &) = delete;

    void step();
    // The count starts again from 0 towards a new maximum.
    void restart(int max);
    // The same window on to the next phase of the run: another title and maximum.
    void retitle(const QString &title, int max);
    // The window as a batch reports to it; valid while this object lives.
    BatchProgress batch();

private:
    std::unique_ptr<PrintProgress> m_window;
};
