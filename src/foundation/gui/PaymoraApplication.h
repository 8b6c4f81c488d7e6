#pragma once

#include <QApplication>

// The application object.  An error raised inside an event handler (a failed
// database statement, a date that cannot be converted) ends that command only:
// the user sees one Thai message and the program goes on, as a finance officer
// expects of a desktop program.
class PaymoraApplication : public QApplication
{
public:
    PaymoraApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The message shown for an exception that ended a command.
    static QString errorText(const std::exception &error);
};
