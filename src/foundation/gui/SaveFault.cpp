#include "foundation/gui/SaveFault.h"

#include "foundation/ColumnCatalogue.h"
#include "foundation/db/DataSource.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/DbTypes.h"
#include "foundation/db/Field.h"
#include "foundation/gui/DBControls.h"
#include "foundation/gui/DBGrid.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/RefusedBoxGuard.h"
#include "foundation/gui/UiUtil.h"

#include <QAbstractItemView>

#include <optional>

namespace {

// The message for a box whose value does not fit its column; empty when it fits.
template <typename Box>
QString misfit(Box *box)
{
    db::DataSource *source = box->DataSource();
    db::Dataset *dataset = source ? source->dataset() : nullptr;
    if (!dataset || !dataset->isOpen() || !dataset->isEditing())
        return {};
    const db::Field *field = dataset->findField(box->DataField());
    const std::optional<db::ColumnInfo> column = field ? CatalogueColumn(*source, field->name()) : std::nullopt;
    if (!column || FitsColumn(*field, *column))
        return {};
    QString caption = BoxCaption(box);
    if (caption.isEmpty())
        caption = field->name();
    return RefusedValueText(caption, 0, TextTooLongProblem(column->length));
}

template <typename Box>
bool findMisfit(QWidget *window, SaveFault &fault)
{
    for (Box *box : window->findChildren<Box *>()) {
        const QString text = misfit(box);
        if (!text.isEmpty()) {
            fault.text = text;
            fault.box = box;
            return true;
        }
    }
    return false;
}

// A cell of the row being stored through a grid that edits in place whose
// value does not fit its column.
bool findCellMisfit(QWidget *window, SaveFault &fault)
{
    for (TDBGrid *grid : window->findChildren<TDBGrid *>()) {
        DatasetTableModel *model = grid->Model();
        db::DataSource *source = model->dataSource();
        db::Dataset *dataset = model->dataset();
        if (!model->editable() || !source || !dataset || !dataset->isOpen() || !dataset->isEditing())
            continue;
        const int row = model->currentGridRow();
        for (int c = 0; c < model->columnCount(); ++c) {
            const DatasetTableModel::Column &shown = model->columns()[static_cast<std::size_t>(c)];
            const db::Field *field = dataset->findField(shown.field);
            const std::optional<db::ColumnInfo> column =
                field ? CatalogueColumn(*source, field->name()) : std::nullopt;
            if (!column || FitsColumn(*field, *column))
                continue;
            fault.text = RefusedValueText(shown.title, row + 1, TextTooLongProblem(column->length));
            fault.box = grid;
            fault.cell = model->index(row, c);
            return true;
        }
    }
    return false;
}

} // namespace

SaveFault DescribeSaveFault(QWidget *window, const std::exception &error)
{
    const auto *dbError = dynamic_cast<const db::DbError *>(&error);
    if (!dbError || dbError->category() != db::ErrorCategory::Conversion)
        return {};
    SaveFault fault;
    // A box holding a text its reader refuses stopped the save: its own words,
    // and the box given back to the officer.
    if (const auto *refused = dynamic_cast<const db::EditRefusedError *>(&error)) {
        fault.text = refused->userText();
        fault.box = qobject_cast<QWidget *>(refused->control());
        return fault;
    }
    // A box or cell of the window whose value does not fit is named as the
    // officer sees it (its caption, its row); otherwise the error's own text,
    // which for a value refused before it was sent names the person and the
    // column's caption.
    if (window && (findMisfit<TDBEdit>(window, fault) || findMisfit<TDBComboBox>(window, fault)
                   || findCellMisfit(window, fault)))
        return fault;
    fault.text = dbError->userText();
    return fault;
}

void ShowSaveFault(QWidget *window, const SaveFault &fault)
{
    // The box's pages in front, so that the officer sees what is refused: a
    // page the command was leaving comes back.
    if (fault.box && fault.box->window() == window)
        ShowPageOf(fault.box);
    // A box that still holds the text refused says how to give it up.
    const auto *refusable = dynamic_cast<const RefusableBox *>(fault.box.data());
    const bool held = refusable && !refusable->PendingRefusal().isEmpty();
    ErrorBox(window, held ? RefusedBoxGuard::WithEscapeHint(fault.text) : fault.text);
    if (!fault.box || !fault.box->isVisible())
        return;
    if (auto *view = qobject_cast<QAbstractItemView *>(fault.box.data()); view && fault.cell.isValid())
        view->setCurrentIndex(fault.cell);
    fault.box->setFocus(Qt::OtherFocusReason);
}
