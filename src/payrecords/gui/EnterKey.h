#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <utility>

// Enter in a dialog's boxes moves on to the next box instead of pressing a
// button, as the office's dialogs have always done; the dialog says how it
// moves on (its focusNextChild).
class EnterMovesOn : public QObject
{
public:
    EnterMovesOn(QObject *owner, std::initializer_list<QWidget *> boxes, std::function<void()> next)
        : QObject(owner)
        , m_next(std::move(next))
    {
        for (QWidget *box : boxes)
            box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_next();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_next;
};
