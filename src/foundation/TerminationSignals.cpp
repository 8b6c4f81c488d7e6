#include "foundation/TerminationSignals.h"

#include "foundation/db/Engine.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Written from a signal handler or the engine's thread, read on the window thread.
int s_pipe[2] = {-1, -1};

void notify()
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(s_pipe[1], &byte, 1);
    errno = saved;
}

void onSignal(int)
{
    notify();
}

} // namespace

TerminationSignals &TerminationSignals::Install()
{
    static TerminationSignals *instance = new TerminationSignals;
    return *instance;
}

TerminationSignals::TerminationSignals()
{
    if (::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);

    struct sigaction action{};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    // The engine installs its own handlers when it first starts; when it sees
    // one of these signals it now asks before shutting down and we answer.
    db::refuseSignalShutdown(&notify);
}

void TerminationSignals::readPipe()
{
    char bytes[64];
    bool any = false;
    while (::read(s_pipe[0], bytes, sizeof bytes) > 0)
        any = true;
    if (any)
        emit requested();
}
