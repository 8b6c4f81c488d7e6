#pragma once

#include "foundation/datepicker/DateFieldLink.h"
#include "foundation/datepicker/DatePickerModel.h"

#include <memory>

// The date picker bound to a "YYYYMMDD" text field (Buddhist-era year) of a dataset:
// it shows the current row's date, puts the dataset into the edit state when the user
// changes the date, and writes the date back when the change is confirmed or the
// dataset posts.  Unbound, it is empty and read-only.
class DBDatePickerModel : public DatePickerModel, private DateFieldLink::Listener
{
    Q_OBJECT

public:
    explicit DBDatePickerModel(QObject *parent = nullptr);
    ~DBDatePickerModel() override;

    DateFieldLink *Link() const { return m_link.get(); }
    // Binds the picker to another field; null unbinds it.
    void SetLink(std::unique_ptr<DateFieldLink> link);

    // The picker's own read-only setting; the field or dataset may make it read-only too.
    bool ReadOnly() const override { return m_ownReadOnly; }
    void SetReadOnly(bool on) override;

    void CommitEdit() override;
    void RevertEdit() override;
    void Change() override;

    // Read-only and emptiness follow the link's state.
    void SyncReadOnly();

signals:
    // The field holds a date text that cannot be read; the picker shows no date.
    void FieldUnreadable(const QString &message);

private:
    void ActiveChanged() override;
    void DataChange() override;
    void UpdateData() override;

    std::unique_ptr<DateFieldLink> m_link;
    bool m_ownReadOnly = false;
    int m_dataChanging = 0;
    int m_inChange = 0;
};
