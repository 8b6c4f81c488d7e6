/*
 * Lets print jobs drive the shared progress window through the PrintProgress interface, with a new
 * window made for each request.
 */
#include "printengine/gui/ProFrmProgress.h"

#include "foundation/gui/ProUnt.h"
#include "printengine/PrintServices.h"

#include <QApplication>

namespace {

class ProFrmProgress : public PrintProgress
{
public:
    ProFrmProgress() : m_window(QApplication::activeWindow()) {}

    void setTitle(const QString &title) override { m_window.SetTitle(title); }
    void setMax(int count) override { m_window.SetMax(count); }
    void setOnCancel(std::function<void()> handler) override
    {
        // The window hands itself to its handler, which the job's takes no part in, hence the
        // wrapper. An empty handler is not wrapped, since calling it would throw.
        if (handler)
            m_window.OnCancel = [handler](TProFrm *) { handler(); };
        else
            m_window.OnCancel = nullptr;
    }
    void show() override { m_window.show(); }
    void hide() override { m_window.hide(); }
    void stepIt() override { m_window.StepIt(); }

private:
    TProFrm m_window;
};

} // namespace

void InstallPrintProgressWindow()
{
    printServices().makeProgress = [] { return std::make_unique<ProFrmProgress>(); };
}
