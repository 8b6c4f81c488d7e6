#pragma once

#include <QString>

#include <memory>

class PrintProgress;

// The progress window of a report routine: shown from construction to
// destruction when the program has one (none in tests and benchmarks).
class ReportProgress
{
public:
    ReportProgress(const QString &title, int max);
    ~ReportProgress();
    ReportProgress(const ReportProgress &) = delete;
    ReportProgress &operator=(const ReportProgress &) = delete;

    void step();
    // The same window on to the next phase of the run: another title and maximum.
    void retitle(const QString &title, int max);

private:
    std::unique_ptr<PrintProgress> m_window;
};
