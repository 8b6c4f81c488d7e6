#pragma once

// moc cannot read the C++20 library headers behind Value; it needs none of them.
#ifndef Q_MOC_RUN
#include "foundation/db/DbTypes.h"
#endif

#include "foundation/db/DataSource.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace db {

class Dataset;
class Field;

// What a data-aware control holds: its data source and field name. It tells the control
// when to show the value again and writes what the user typed, starting Edit on its own
// when the data source allows.
class DataLink : public QObject
{
    Q_OBJECT

public:
    explicit DataLink(QObject *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_source; }
    void setFieldName(const QString &name);
    QString fieldName() const { return m_fieldName; }

    Dataset *dataset() const;
    // The linked field while the dataset is open and has it; null otherwise.
    Field *field() const;
    bool isActive() const;
    bool isEditing() const;
    // A control may accept typing: the field is stored, the dataset not read-only and
    // either editing already or allowed to start on a row it has.
    bool canModify() const;

    // The value to show, and the text to put into an edit box.
    QString displayText() const;
    QString text() const;
    // Starts Edit on the current row if allowed (never an insert on an empty
    // dataset); true when the dataset is editing.
    bool edit();
    // Writes the value (text is converted to the field's type), starting Edit if
    // needed; false when the dataset cannot be edited.
    bool write(const Value &value);

signals:
    // Show the value again: the row changed or this field did.
    void dataChanged();
    void stateChanged();
    // The row is about to be stored or left (DataSource::updateData).
    void updateData(db::EditRefusal &refusal);

private:
    void onDataChange(const QString &field);

    QPointer<DataSource> m_source;
    QString m_fieldName;
};

} // namespace db
