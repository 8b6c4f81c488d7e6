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

ReportProgress::~ReportProgress() = default;

void ReportProgress::step()
{
    if (m_window)
        m_window->stepIt();
}
