#pragma once

#include <QObject>

class QSocketNotifier;

// SIGINT and SIGTERM (a log-out, a shut-down, Ctrl+C in a terminal) reach the
// program as a Qt signal on the window thread, where it can settle the open edit
// and close the database before it ends.  The embedded engine would otherwise
// take both signals for itself and shut the database down under the program.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    // The one instance, set up on first use (the process's signal handlers and
    // the engine's shutdown question).  Call it from the window thread.
    static TerminationSignals &Install();

signals:
    // Once per signal received; the receiver decides what ending means.
    void requested();

private:
    TerminationSignals();
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
};
