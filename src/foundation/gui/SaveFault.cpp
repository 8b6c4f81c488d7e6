#include "foundation/gui/SaveFault.h"

#include "foundation/ColumnCatalogue.h"
#include "foundation/db/DataSource.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/DbTypes.h"
#include "foundation/db/Field.h"
#include "foundation/gui/DBControls.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/UiUtil.h"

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
    return QStringLiteral("ข้อมูลในช่อง \"%1\" ยาวเกิน %2 ตัวอักษร ไม่สามารถบันทึกได้ "
                          "กรุณาแก้ไขแล้วบันทึกอีกครั้ง")
        .arg(caption)
        .arg(column->length);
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

} // namespace

SaveFault DescribeSaveFault(QWidget *window, const std::exception &error)
{
    const auto *dbError = dynamic_cast<const db::DbError *>(&error);
    if (!dbError || dbError->category() != db::ErrorCategory::Conversion)
        return {};
    SaveFault fault;
    if (window && (findMisfit<TDBEdit>(window, fault) || findMisfit<TDBComboBox>(window, fault)))
        return fault;
    fault.text = dbError->userText();
    return fault;
}

void ShowSaveFault(QWidget *window, const SaveFault &fault)
{
    ErrorBox(window, fault.text);
    if (fault.box && fault.box->isVisible())
        fault.box->setFocus(Qt::OtherFocusReason);
}
