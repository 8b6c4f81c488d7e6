#include "foundation/datepicker/DBDatePickerModel.h"

#include "foundation/ConvertError.h"
#include "foundation/datepicker/DateFieldText.h"

#include <QScopeGuard>

DBDatePickerModel::DBDatePickerModel(QObject *parent) : DatePickerModel(parent)
{
    SetDateTime(NullDate);
    SyncReadOnly();
}

DBDatePickerModel::~DBDatePickerModel()
{
    if (m_link)
        m_link->SetListener(nullptr);
}

void DBDatePickerModel::SetLink(std::unique_ptr<DateFieldLink> link)
{
    if (m_link)
        m_link->SetListener(nullptr);
    m_link = std::move(link);
    if (m_link)
        m_link->SetListener(this);
    SyncReadOnly();
    DataChange();
}

void DBDatePickerModel::SetReadOnly(bool on)
{
    if (on == m_ownReadOnly)
        return;
    m_ownReadOnly = on;
    SyncReadOnly();
}

void DBDatePickerModel::SyncReadOnly()
{
    if (m_link && m_link->Active() && m_link->HasField()) {
        DatePickerModel::SetReadOnly(m_ownReadOnly || !m_link->CanModify());
    } else {
        DatePickerModel::SetReadOnly(true);
        ProgramChangeScope program(*this);
        SetDateTime(NullDate);
    }
}

void DBDatePickerModel::ActiveChanged()
{
    SyncReadOnly();
}

void DBDatePickerModel::DataChange()
{
    if (m_inChange > 0)
        return;
    // Whether the row can be edited follows the row: none to edit, none to type into.
    SyncReadOnly();
    ++m_dataChanging;
    const auto done = qScopeGuard([this] { --m_dataChanging; });
    // Whatever the user was doing, a value taken from the field is the program's and is
    // confirmed at once.
    ProgramChangeScope program(*this);
    if (!m_link || !m_link->HasField() || m_link->FieldIsNull()) {
        SetDateTime(NullDate);
        return;
    }
    const QString text = m_link->FieldText();
    try {
        SetDateTimeUnclamped(StrYYYYMMDDToDate(text));
    } catch (const ConvertError &error) {
        // A stored date that cannot be read must not leave the previous row's date on
        // screen, where a later save would write it into this row.  The field itself
        // is left alone until the user enters a date.
        SetDateTime(NullDate);
        emit FieldUnreadable(error.message());
    }
}

void DBDatePickerModel::UpdateData()
{
    if (!m_link || !m_link->HasField())
        return;
    if (HasNullDate())
        m_link->ClearField();
    else
        m_link->SetFieldText(DateToStrYYYYMMDD(DateTime()));
}

void DBDatePickerModel::Change()
{
    if (m_dataChanging > 0 || !m_link)
        return;
    bool editing = false;
    {
        ++m_inChange;
        const auto done = qScopeGuard([this] { --m_inChange; });
        editing = m_link->Edit();
        if (editing) {
            m_link->Modified();
            DatePickerModel::Change();
        }
    }
    // Outside the guard, so that the field's value is shown again.
    if (!editing)
        m_link->Reset();
}

void DBDatePickerModel::CommitEdit()
{
    DatePickerModel::CommitEdit();
    if (!m_link)
        return;
    try {
        m_link->UpdateRecord();
    } catch (...) {
        emit FocusWanted();
        throw;
    }
}

void DBDatePickerModel::RevertEdit()
{
    if (m_link)
        m_link->Reset();
    DatePickerModel::RevertEdit();
}
