#pragma once

#include "foundation/datepicker/DBDatePickerModel.h"
#include "foundation/gui/datepicker/PlioDateTimePicker.h"

namespace db {
class DataSource;
}

class DataSourceDateLink;

// The date picker bound to a "YYYYMMDD" text field with the Buddhist-era year: it shows
// the current row's date and writes the edited date back.  Unbound it is empty and
// read-only; ReadOnly is its own setting, to which the field's state is added.
class TDBPlioDateTimePicker : public TCustomPlioDateTimePicker
{
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)

public:
    explicit TDBPlioDateTimePicker(QWidget *parent = nullptr);

    // The data source and the name of the field (EMPDATE, ST_DATE ...).
    db::DataSource *DataSource() const;
    void SetDataSource(db::DataSource *source);
    QString DataField() const;
    void SetDataField(const QString &name);

    DBDatePickerModel &DBModel() const { return static_cast<DBDatePickerModel &>(Model()); }
    DateFieldLink *Link() const { return DBModel().Link(); }
    // Binds the picker to a field through any link; null unbinds it.
    void SetLink(std::unique_ptr<DateFieldLink> link) { DBModel().SetLink(std::move(link)); }

signals:
    // The field holds a date text that cannot be read; the picker shows no date.
    void FieldUnreadable(const QString &message);

private:
    DataSourceDateLink *sourceLink();
};
