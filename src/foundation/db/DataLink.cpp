/*
 * Binds a control to one named field of whatever dataset its data source shows. Notices come from
 * the dataset through the source and are emitted again here; reads and writes go the other way
 * through field(), which looks the field up by name on each call, so no field pointer is held
 * across a reopen.
 */
#include "foundation/db/DataLink.h"

#include "foundation/db/DataSource.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/Field.h"

namespace db {

DataLink::DataLink(QObject *parent)
    : QObject(parent)
{
}

void DataLink::setDataSource(DataSource *source)
{
    if (m_source == source)
        return;
    // Cuts every connection from the old source, or the control would go on hearing of a dataset
    // it no longer shows.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &DataSource::dataChange, this, &DataLink::onDataChange);
        connect(m_source, &DataSource::stateChange, this, &DataLink::stateChanged);
        connect(m_source, &DataSource::updateData, this, &DataLink::updateData);
        // The QPointer already reads null when destroyed is emitted, so a control that asks again
        // here finds no dataset.
        connect(m_source, &QObject::destroyed, this, [this] {
            emit stateChanged();
            emit dataChanged();
        });
    }
    emit stateChanged();
    emit dataChanged();
}

void DataLink::setFieldName(const QString &name)
{
    m_fieldName = name;
    emit dataChanged();
}

Dataset *DataLink::dataset() const
{
    return m_source ? m_source->dataset() : nullptr;
}

Field *DataLink::field() const
{
    Dataset *ds = dataset();
    if (!ds || !ds->isOpen() || m_fieldName.isEmpty())
        return nullptr;
    return ds->findField(m_fieldName);
}

bool DataLink::isActive() const
{
    const Dataset *ds = dataset();
    return ds && ds->isOpen();
}

bool DataLink::isEditing() const
{
    const Dataset *ds = dataset();
    return ds && ds->isEditing();
}

bool DataLink::canModify() const
{
    const Field *f = field();
    // A field is found only through an open dataset, so dataset() cannot be null past the first
    // test.
    if (!f || !f->isWritable() || dataset()->isReadOnly())
        return false;
    return isEditing() || (m_source->autoEdit() && !dataset()->isEmpty());
}

QString DataLink::displayText() const
{
    const Field *f = field();
    return f ? f->displayText() : QString();
}

QString DataLink::text() const
{
    const Field *f = field();
    return f ? f->asString() : QString();
}

bool DataLink::edit()
{
    // A control edits the row it shows.  With no row there is nothing to edit:
    // a new row comes only from an explicit insert, never from typing.
    if (!isEditing() && (!isActive() || dataset()->isEmpty()))
        return false;
    return m_source && m_source->edit();
}

bool DataLink::write(const Value &value)
{
    Field *f = field();
    // edit() is asked last, so a field that cannot be written does not start an Edit.
    if (!f || !f->isWritable() || !edit())
        return false;
    f->setValue(value);
    return true;
}

void DataLink::onDataChange(const QString &field)
{
    if (field.isEmpty() || field.compare(m_fieldName, Qt::CaseInsensitive) == 0)
        emit dataChanged();
}

} // namespace db
