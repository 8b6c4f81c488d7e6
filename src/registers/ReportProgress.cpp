#include "registers/ReportProgress.h"

#include "printengine/PrintServices.h"

ReportProgress::ReportProgress(const QString &title, int max)
{
    if (!printServices().makeProgress)
        return;
    m_window = printServices().makeProgress();
    m_window->setTitle(title);
    m_window->setMax(max);
    m_window->show();
}

ReportProgress::~ReportProgress()
{
    // Hidden before it goes, also when the run ends in an exception: a window
    // service may keep its window beyond this object.
    if (m_window)
        m_window->hide();
}

void ReportProgress::step()
{
    if (m_window)
        m_window->stepIt();
}

void ReportProgress::retitle(const QString &title, int max)
{
    if (!m_window)
        return;
    m_window->setTitle(title);
    m_window->setMax(max);
}
