#pragma once

#include "foundation/datepicker/DateFieldLink.h"

#include <QString>

#include <memory>
#include <optional>

namespace db {
class DataLink;
class DataSource;
} // namespace db

// Binds a data-aware date picker to a text field of a db::DataSource.
//
// The dataset posts, and moves to another row, without asking its controls for
// changes they still hold; so a change the user makes is written into the field at
// once rather than when it is confirmed.  Undoing (Escape) writes back what the field
// held before the edit began, as long as that edit was not confirmed or posted.
class DataSourceDateLink : public DateFieldLink
{
public:
    DataSourceDateLink();
    ~DataSourceDateLink() override;

    db::DataSource *DataSource() const;
    void SetDataSource(db::DataSource *source);
    QString DataField() const;
    void SetDataField(const QString &name);

    bool Active() const override;
    bool HasField() const override;
    bool CanModify() const override;
    bool FieldIsNull() const override;
    QString FieldText() const override;
    void SetFieldText(const QString &text) override;
    void ClearField() override;
    bool Edit() override;

    void Modified() override;
    void Reset() override;
    void UpdateRecord() override;

private:
    std::unique_ptr<db::DataLink> m_link;
    // The field's value before the current edit; empty when no edit is under way.
    std::optional<std::optional<QString>> m_before;
};
