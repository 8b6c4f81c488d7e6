/*
 * Wraps the progress window so that a run can report its steps without asking whether there is
 * one. The constructor takes the window from the factory in printServices(); without a factory or
 * a window, every later call does nothing.
 */
#include "registers/RunProgress.h"

#include "printengine/PrintServices.h"

RunProgress::RunProgress(const QString &title, int max)
{
    if (printServices().makeProgress)
        m_window = printServices().makeProgress();
    if (!m_window)
        return;
    m_window->setTitle(title);
    m_window->setMax(max);
    m_window->show();
}

RunProgress::~RunProgress()
{
    if (m_window)
        m_window->hide();
}

void RunProgress::step()
{
    if (m_window)
        m_window->stepIt();
}

void RunProgress::restart(int max)
{
    if (m_window)
        m_window->setMax(max);
}

void RunProgress::retitle(const QString &title, int max)
{
    if (!m_window)
        return;
    m_window->setTitle(title);
    m_window->setMax(max);
}

BatchProgress RunProgress::batch()
{
    if (!m_window)
        return {};
    // The callbacks hold the bare pointer; m_window keeps the ownership.
    PrintProgress *window = m_window.get();
    return {[window](const QString &title) { window->setTitle(title); }, [window](int count) { window->setMax(count); },
            [window] { window->stepIt(); }};
}
