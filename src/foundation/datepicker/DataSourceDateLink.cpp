#include "foundation/datepicker/DataSourceDateLink.h"

#include "foundation/db/DataLink.h"
#include "foundation/db/DataSource.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/Field.h"

DataSourceDateLink::DataSourceDateLink() : m_link(std::make_unique<db::DataLink>())
{
    QObject::connect(m_link.get(), &db::DataLink::dataChanged, m_link.get(), [this] { NotifyDataChange(); });
    QObject::connect(m_link.get(), &db::DataLink::stateChanged, m_link.get(), [this] {
        // Posted or cancelled: there is no edit left to undo.
        if (!m_link->isEditing())
            m_before.reset();
        NotifyActiveChanged();
    });
}

DataSourceDateLink::~DataSourceDateLink()
{
    SetListener(nullptr);
    QObject::disconnect(m_link.get(), nullptr, m_link.get(), nullptr);
}

db::DataSource *DataSourceDateLink::DataSource() const
{
    return m_link->dataSource();
}

void DataSourceDateLink::SetDataSource(db::DataSource *source)
{
    m_before.reset();
    m_link->setDataSource(source);
}

QString DataSourceDateLink::DataField() const
{
    return m_link->fieldName();
}

void DataSourceDateLink::SetDataField(const QString &name)
{
    m_before.reset();
    m_link->setFieldName(name);
}

bool DataSourceDateLink::Active() const
{
    return m_link->isActive();
}

bool DataSourceDateLink::HasField() const
{
    return m_link->field() != nullptr;
}

bool DataSourceDateLink::CanModify() const
{
    return m_link->canModify();
}

bool DataSourceDateLink::FieldIsNull() const
{
    const db::Field *field = m_link->field();
    return !field || field->isNull();
}

QString DataSourceDateLink::FieldText() const
{
    const db::Field *field = m_link->field();
    return field ? field->asString() : QString();
}

void DataSourceDateLink::SetFieldText(const QString &text)
{
    m_link->write(db::Value(text));
}

void DataSourceDateLink::ClearField()
{
    m_link->write(db::Value());
}

bool DataSourceDateLink::Edit()
{
    return m_link->edit();
}

void DataSourceDateLink::Modified()
{
    if (!m_before && HasField())
        m_before = FieldIsNull() ? std::optional<QString>() : std::optional<QString>(FieldText());
    DateFieldLink::Modified();
    DateFieldLink::UpdateRecord();
}

void DataSourceDateLink::Reset()
{
    if (m_before && m_link->isEditing()) {
        const std::optional<QString> before = *m_before;
        m_before.reset();
        if (before)
            SetFieldText(*before);
        else
            ClearField();
    }
    m_before.reset();
    DateFieldLink::Reset();
}

void DataSourceDateLink::UpdateRecord()
{
    DateFieldLink::UpdateRecord();
    m_before.reset();
}
