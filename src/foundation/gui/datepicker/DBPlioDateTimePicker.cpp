/*
 * Connects the date picker to a data source and field name, both kept in one link that is created
 * on first use, so the two can be set in either order.
 */
#include "foundation/gui/datepicker/DBPlioDateTimePicker.h"

#include "foundation/datepicker/DataSourceDateLink.h"

TDBPlioDateTimePicker::TDBPlioDateTimePicker(QWidget *parent)
    : TCustomPlioDateTimePicker(std::make_unique<DBDatePickerModel>(), parent)
{
    connect(&DBModel(), &DBDatePickerModel::FieldUnreadable, this, &TDBPlioDateTimePicker::FieldUnreadable);
}

// Returns the present link if it is a DataSourceDateLink; otherwise puts a new one in its place,
// which also replaces a link of another kind.
DataSourceDateLink *TDBPlioDateTimePicker::sourceLink()
{
    if (auto *link = dynamic_cast<DataSourceDateLink *>(Link()))
        return link;
    auto link = std::make_unique<DataSourceDateLink>();
    // The plain pointer is taken before the move empties the unique_ptr.
    DataSourceDateLink *result = link.get();
    SetLink(std::move(link));
    return result;
}

db::DataSource *TDBPlioDateTimePicker::DataSource() const
{
    // Reading creates no link; without a link of this kind the result is null.
    const auto *link = dynamic_cast<const DataSourceDateLink *>(Link());
    return link ? link->DataSource() : nullptr;
}

void TDBPlioDateTimePicker::SetDataSource(db::DataSource *source)
{
    sourceLink()->SetDataSource(source);
    // The field's state counts towards read-only, so it is worked out again after each change of
    // binding.
    DBModel().SyncReadOnly();
}

QString TDBPlioDateTimePicker::DataField() const
{
    const auto *link = dynamic_cast<const DataSourceDateLink *>(Link());
    return link ? link->DataField() : QString();
}

void TDBPlioDateTimePicker::SetDataField(const QString &name)
{
    sourceLink()->SetDataField(name);
    DBModel().SyncReadOnly();
}
