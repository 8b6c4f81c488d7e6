/*
 * Ties a progress window's life to an object, and turns exceptions from a piece of work into an
 * error box and a false result.
 */
#include "banking/gui/WalkProgress.h"

#include "foundation/gui/DialogParts.h"
#include "foundation/gui/PaymoraApplication.h"
#include "foundation/gui/ProUnt.h"

#include <exception>

WalkProgress::WalkProgress(QWidget *owner, const QString &title, int count)
    : m_window(std::make_unique<TProFrm>(owner))
{
    m_window->SetTitle(title);
    m_window->SetMax(count);
    m_window->show();
}

// Defined here, where TProFrm is a complete type, as unique_ptr needs to delete it.
WalkProgress::~WalkProgress() = default;

std::function<void()> WalkProgress::step()
{
    // The function holds a bare pointer, so it must not be called after this WalkProgress is gone.
    TProFrm *window = m_window.get();
    return [window] { window->StepIt(); };
}

bool RunShowingErrors(QWidget *window, const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const std::exception &error) {
        ErrorBox(window, PaymoraApplication::errorText(error));
        return false;
    }
}
