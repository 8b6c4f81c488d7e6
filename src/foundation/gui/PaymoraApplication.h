#pragma once

#include <QApplication>

// The application object.  An error raised inside an event handler (a failed
// database statement, a date that cannot be converted) ends that command only:
// the user sees one Thai message and the program goes on, as a finance officer
// expects of a desktop program.  A value the engine refused to store is named
// by the box that holds it.  The interface is set up for a Thai office desktop
// (ThaiInterface.h).
class PaymoraApplication : public QApplication
{
public:
    PaymoraApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The message shown for an exception that ended a command.
    static QString errorText(const std::exception &error);
};
