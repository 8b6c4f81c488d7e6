#pragma once

#include "foundation/gui/ProUnt.h"
#include "payrecords/BatchProgress.h"

#include <QPointer>

#include <memory>

// The progress window of a batch that may find nothing to do: it appears with
// the batch's first title and goes with this object.
class BatchProgressWindow
{
public:
    explicit BatchProgressWindow(QWidget *owner) : m_owner(owner) {}
    BatchProgressWindow(const BatchProgressWindow &) = delete;
    BatchProgressWindow &operator=(const BatchProgressWindow &) = delete;

    BatchProgress progress()
    {
        return BatchProgress{[this](const QString &title) { window().SetTitle(title); },
                             [this](int count) { window().SetMax(count); }, [this] { window().StepIt(); }};
    }

private:
    TProFrm &window()
    {
        if (!m_window) {
            m_window = std::make_unique<TProFrm>(m_owner);
            m_window->show();
        }
        return *m_window;
    }

    QPointer<QWidget> m_owner;
    std::unique_ptr<TProFrm> m_window;
};
