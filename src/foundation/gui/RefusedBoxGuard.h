#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <Qt>

class QWidget;

// A box that can hold a text its reader refuses ("18,00" over a salary, "กขค"
// over a bank): the data-aware edit and combo.
class RefusableBox
{
public:
    virtual ~RefusableBox() = default;
    // Why the text the box holds cannot be taken, in words naming the box;
    // empty when it can (or nothing waits).
    virtual QString PendingRefusal() const = 0;
    // The stored value shown again, the refused text dropped (Esc).
    virtual void GiveBackStored() = 0;
};

// While a box holds a text its reader refuses, the officer's click or key that
// would take the keyboard from it or run a command (a button, a tool button,
// a page tab, a list row, a menu, Tab or Enter, a shortcut) is not let
// through: the command does not run on a value nobody meant, the box keeps
// what was typed for the officer to mend, and the refusal names the box and
// says that Esc gives back the stored value.
//
// One filter on the application sees every window's events before any of
// them, so that no command needs a check of its own; the data-aware controls
// install it as the first of them is made.
class RefusedBoxGuard : public QObject
{
public:
    // Installs the one guard on the application (once; later calls do nothing).
    static void Install();

    // The refusal with the way back: "… กด Esc เพื่อคืนค่าที่บันทึกไว้".
    static QString WithEscapeHint(const QString &refusal);

    // The box that holds the keyboard with a refused text (or held it when a
    // menu took it); null when there is none.
    static QWidget *HeldBox();

    // Whether a box holding a refused text keeps it as the keyboard leaves
    // for reason: a click is refused by the guard, which gives the box the
    // keyboard back; another window or a menu taking the keyboard is no
    // leaving of the box.
    static bool KeepsTyping(Qt::FocusReason reason);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit RefusedBoxGuard(QObject *parent);
    QWidget *heldBox() const;
    // Blocks the event and tells the refusal once the event is over.
    bool refuse(QWidget *box, QEvent *event);

    // The refusable box that had the keyboard last: a menu open over it takes
    // the keyboard without the box being left.
    QPointer<QWidget> m_last;
    // The box a click has just taken the keyboard from, until the click comes.
    QPointer<QWidget> m_leftByClick;
    // The widget whose press was refused, whose release goes with it.
    QPointer<QWidget> m_pressRefused;
    bool m_telling = false;
};
