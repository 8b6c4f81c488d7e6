#pragma once

// moc cannot read the C++20 library headers behind BoxKind; it needs none of them.
#ifndef Q_MOC_RUN
#include "foundation/reading/BoxKind.h"
#endif

#include <QAbstractTableModel>
#include <QPersistentModelIndex>
#include <QScopedValueRollback>
#include <QString>

#include <utility>

// A table the officer types into.  A value a cell cannot take is turned away
// here, before anything holds it: setData returns false and refused says why,
// in Thai, naming the cell and what it takes.  The cell and what was typed are
// kept until the grid opens the cell again (TakeOpenCell, KeepRefusedCellsOpen),
// so that a command or a close never goes on past it, even when the editor
// closed without the value (Enter, or the focus moving off).  setData never
// throws: an exception through an item view's commit would leave the view
// refusing every later commit.
class EditableTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    struct Refusal
    {
        QPersistentModelIndex cell;
        QString typed;
    };
    // The cell refused last and what was typed into it, forgotten as it is
    // taken; an invalid cell when there is none.
    Refusal takeRefusal() { return std::exchange(m_refusal, Refusal{}); }

    // True while a refusal is being told (refused's slots are running, a box
    // over the window): the commit that was refused is still under way below
    // them, in the view's commit of the editor, and the editor must stay as it
    // is until the officer has answered.
    bool telling() const { return m_telling > 0; }

    // While a window leaves by its cancel, a refusal is kept (takeRefusal)
    // but not told: the refused text goes with the window.
    void setQuiet(bool quiet) { m_quiet = quiet; }

    // What the officer types into cell holds, as a box's declaration says it:
    // free text unless the model says more.  The grid's editor is declared so
    // (DeclaredCellDelegate) and setData reads what was typed by it.
    virtual BoxDeclaration cellDeclaration(const QModelIndex &cell) const
    {
        Q_UNUSED(cell);
        return {};
    }

signals:
    void refused(const QString &reason);

protected:
    // Turns what was typed into cell away with the reason.
    void refuse(const QModelIndex &cell, const QString &typed, const QString &reason)
    {
        m_refusal = Refusal{QPersistentModelIndex(cell), typed};
        if (m_quiet)
            return;
        const QScopedValueRollback telling(m_telling, m_telling + 1);
        emit refused(reason);
    }

private:
    Refusal m_refusal;
    int m_telling = 0;
    bool m_quiet = false;
};
