#pragma once

#include <QString>

// What a data-aware date picker needs from the dataset it is bound to: one text field
// of the current row, and the dataset's events.  A backend (the database layer's data
// source, or a test double) supplies the field access; the bookkeeping of a pending
// edit (modified, reset, record update) is the same for every backend and lives here.
class DateFieldLink
{
public:
    // The picker's side of the link.
    class Listener
    {
    public:
        // The dataset opened or closed, or the link's binding changed.
        virtual void ActiveChanged() = 0;
        // The row moved, the field's value changed, or the dataset opened.
        virtual void DataChange() = 0;
        // The link writes the control's value into the field.
        virtual void UpdateData() = 0;

    protected:
        ~Listener() = default;
    };

    virtual ~DateFieldLink() = default;

    void SetListener(Listener *listener) { m_listener = listener; }

    // Bound to an open dataset.
    virtual bool Active() const = 0;
    // The bound field exists in the dataset.
    virtual bool HasField() const = 0;
    // Neither the link, the field nor the dataset is read-only.
    virtual bool CanModify() const = 0;
    virtual bool FieldIsNull() const = 0;
    virtual QString FieldText() const = 0;
    virtual void SetFieldText(const QString &text) = 0;
    virtual void ClearField() = 0;
    // Puts the dataset into the edit state; false when it cannot be edited.
    virtual bool Edit() = 0;

    // The control holds a change the field does not have yet.
    virtual void Modified() { m_modified = true; }
    bool IsModified() const { return m_modified; }
    // Forget the control's change and show the field's value again.
    virtual void Reset()
    {
        m_modified = false;
        if (m_listener)
            m_listener->DataChange();
    }
    // Write a pending change into the field.  A failed write keeps the change pending.
    virtual void UpdateRecord()
    {
        if (!m_modified)
            return;
        if (m_listener && HasField())
            m_listener->UpdateData();
        m_modified = false;
    }

protected:
    // Backends call these when their dataset tells them.
    void NotifyActiveChanged()
    {
        if (m_listener)
            m_listener->ActiveChanged();
    }
    void NotifyDataChange()
    {
        if (m_listener)
            m_listener->DataChange();
    }

private:
    Listener *m_listener = nullptr;
    bool m_modified = false;
};
