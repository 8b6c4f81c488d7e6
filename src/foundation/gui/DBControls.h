#pragma once

// moc cannot read the C++20 library headers behind BoxKind; it needs none of them.
#ifndef Q_MOC_RUN
#include "foundation/reading/BoxKind.h"
#endif
#include "foundation/db/DataSource.h"
#include "foundation/db/DbTypes.h"
#include "foundation/gui/RefusedBoxGuard.h"
#include "foundation/reading/BoxReaders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <cstdint>
#include <memory>
#include <optional>

class Currency;

namespace db {
class DataLink;
class Field;
} // namespace db

// Data-aware controls: each shows one field of the current row of a data source
// and, where the user can type, writes into that field, putting the dataset into
// Edit on its own as a form does.
//
// A value is written into the field while it is being typed, as soon as it reads
// as a value of the box's kind, so that calculated fields follow the typing and
// a post from anywhere (a button, a move to another row) stores what is on the
// screen.  While the text is one the box's reader refuses ("-", "1.2.", "18,00",
// a citizen ID one digit short) the field holds what it held before the typing,
// never a reading of some keystroke on the way; the text is refused when the
// user leaves the control, and any post or move of the row meanwhile is
// refused in the box's words (db::EditRefusedError).
//
// The field name is the designer property DataField; the data source is set in
// code, since it lives in the data module and not on the window.

// What the four controls share: the data source, the field and when to show the
// value again.  A control shows a calculated field again after any change of the
// row, since it follows the stored fields it is computed from.
class FieldControlLink
{
public:
    explicit FieldControlLink(QWidget *control);
    ~FieldControlLink();
    FieldControlLink(const FieldControlLink &) = delete;
    FieldControlLink &operator=(const FieldControlLink &) = delete;

    void setDataSource(db::DataSource *source);
    db::DataSource *dataSource() const;
    void setFieldName(const QString &name);
    QString fieldName() const;

    // The field while the dataset is open and has it; null otherwise.
    db::Field *field() const;
    bool canModify() const;
    QString displayText() const;
    QString text() const;
    // Starts Edit when allowed and writes the value; false when it cannot.
    bool write(const db::Value &value);
    bool edit();
    // The characters the field's column holds (text fields); 0 for no limit.
    int textLength() const;

    // Called whenever the control should show the value again.
    std::function<void()> onRefresh;
    // Called when the row is about to be stored or left: the control writes
    // what it holds, or tells why it cannot (db::DataSource::updateData).
    std::function<void(db::EditRefusal &)> onUpdateData;
    // True while this control is writing, so that it does not show the value it
    // has just written back over what the user is typing.
    bool writing() const { return m_writing; }

private:
    void sourceChanged(const QString &field);

    QWidget *m_control;
    std::unique_ptr<db::DataLink> m_link;
    QPointer<db::DataSource> m_source;
    QMetaObject::Connection m_any;
    bool m_writing = false;
};

class TDBEdit : public QLineEdit, public RefusableBox
{
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(bool FieldReadOnly READ FieldReadOnly WRITE SetFieldReadOnly)

public:
    explicit TDBEdit(QWidget *parent = nullptr);
    ~TDBEdit() override;

    db::DataSource *DataSource() const;
    void SetDataSource(db::DataSource *source);
    QString DataField() const;
    void SetDataField(const QString &name);
    // The control's own read-only setting; a field that cannot be written makes
    // the control read-only as well.
    bool FieldReadOnly() const { return m_readOnly; }
    void SetFieldReadOnly(bool readOnly);

    // An amount beyond limit (either way) is held back as text that is no
    // number is, and refused on leaving with a message naming the box: for
    // the boxes of a column whose amount goes further than its own column
    // holds.  No limit but the column's by default.
    void SetAmountLimit(const std::optional<Currency> &limit);
    // A negative amount is refused the same way, for the boxes of a column
    // whose imports refuse one.  A fraction is always refused for a column of
    // whole numbers: rounding it away would store a number nobody typed.
    void SetRefuseNegative(bool refuse) { m_refuseNegative = refuse; }

    // Writes text still waiting to become a number; false, writing nothing, when
    // it is none or an amount beyond the box's limit.
    bool UpdateRecord();
    // Typed text not yet written into the field.
    bool HasPendingText() const { return m_pending; }
    // Why the text waiting to be written cannot be (the box's refusal, as
    // leaving the box tells it); empty when nothing waits or it can.
    QString PendingRefusal() const override { return m_pending ? refusal(text()) : QString(); }
    // Escape: the field's value shown again, the refused text dropped.
    void GiveBackStored() override { showValue(); }
    // What the box holds, from its field's column: an amount under the box's
    // rule (a count for a column of whole numbers), a code or a year the
    // column holds (StoredColumnKind), or free text; nothing while it has no
    // field.
    std::optional<BoxDeclaration> FieldDeclaration() const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showValue();
    void textTyped(const QString &text);
    // The row is about to be stored or left: the text waiting is written, or
    // refused in refusal.
    void updateData(db::EditRefusal &refusal);
    // The field given back what it held before the typing.
    void restoreBefore();
    bool numeric() const;
    // Why typed text cannot become the field's number; empty when it can.
    QString refusal(const QString &typed) const;
    // The refusal's words for a problem the box's reading found.
    QString refusalText(const QString &problem) const;
    // The words naming the box in a refusal.
    QString caption() const;
    AmountRule rule() const;
    // A text field's box that holds more than free text (a code of digits),
    // declared on the box or by its column (StoredColumnKind): its
    // declaration; nothing otherwise.
    std::optional<BoxDeclaration> typedDeclaration() const;
    // What the field's column holds when it is more than free text.
    std::optional<BoxDeclaration> columnKind() const;
    // The field's value from what the box read: the amount (or count) itself,
    // never its text to be read again; a blank box empties the field.
    db::Value valueOf(const BoxAmount &read) const;

    FieldControlLink m_link;
    std::optional<std::int64_t> m_amountLimit; // Currency's raw ten-thousandths: moc cannot read Currency.h
    bool m_refuseNegative = false;
    bool m_readOnly = false;
    bool m_pending = false;
    // The field's text before the user began typing into the box, so that text
    // refused on leaving puts back the value it had.
    std::optional<QString> m_before;
};

// A read-only text of a field (LCL's TDBText).
class TDBText : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)

public:
    explicit TDBText(QWidget *parent = nullptr);
    ~TDBText() override;

    db::DataSource *DataSource() const;
    void SetDataSource(db::DataSource *source);
    QString DataField() const;
    void SetDataField(const QString &name);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    FieldControlLink m_link;
};

// A combo box whose text is the field's text: choosing an item writes the item's
// text, and typing writes what was typed.  A combo declared to hold a code
// (DeclareCodeBox) takes what is typed by the code's reader: an item whose
// code it is ("๐๐๖" chooses "006 - KTB - …"), else the digits read; a text
// the reader refuses leaves the field as it was before the typing, and a
// post or a move of the row meanwhile is refused in the combo's words.
class TDBComboBox : public QComboBox, public RefusableBox
{
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)

public:
    explicit TDBComboBox(QWidget *parent = nullptr);
    ~TDBComboBox() override;

    db::DataSource *DataSource() const;
    void SetDataSource(db::DataSource *source);
    QString DataField() const;
    void SetDataField(const QString &name);
    // Shows the field's text again, after the items were refilled.
    void Refresh() { showValue(); }
    // Free text, as its field keeps what was typed or chosen; nothing while
    // it has no field.
    std::optional<BoxDeclaration> FieldDeclaration() const;
    // Why the text typed cannot be written (the combo's refusal); empty when
    // nothing waits.
    QString PendingRefusal() const override;
    // Escape: the field's value shown again, the refused text dropped.
    void GiveBackStored() override { showValue(); }
    // A combo of list items (a staff type, a pension type) holds one of its
    // items and nothing else: what is typed is read as the item it names, by
    // the whole item or its name, by its code in Arabic or Thai digits ("2"
    // and "๒" are "2..พนักงานราชการ") or by the start of one item alone, so that the field
    // holds what choosing that item writes; a text that names no item is
    // refused naming the combo.  Off by default (a list of proposals).
    void SetItemsOnly(bool itemsOnly) { m_itemsOnly = itemsOnly; }
    bool ItemsOnly() const { return m_itemsOnly; }

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showValue();
    void textChosen(const QString &text);
    void textTyped(const QString &text);
    void updateData(db::EditRefusal &refusal);
    // What typed reads as under the combo's code: the item of that code, the
    // digits read, or the refusal's problem.
    TypedValue readTyped(const QString &typed) const;
    // What typed reads as in a combo of list items: the item it names, or
    // the problem.
    TypedValue readItem(const QString &typed) const;

    FieldControlLink m_link;
    bool m_itemsOnly = false;
    bool m_pending = false;
    std::optional<QString> m_before;
};

// A check box over a field that holds ValueChecked when ticked and ValueUnchecked
// otherwise ("1" and "0" by default).  Another value shows the box unticked.
class TDBCheckBox : public QCheckBox
{
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(QString ValueChecked READ ValueChecked WRITE SetValueChecked)
    Q_PROPERTY(QString ValueUnchecked READ ValueUnchecked WRITE SetValueUnchecked)

public:
    explicit TDBCheckBox(QWidget *parent = nullptr);
    ~TDBCheckBox() override;

    db::DataSource *DataSource() const;
    void SetDataSource(db::DataSource *source);
    QString DataField() const;
    void SetDataField(const QString &name);
    QString ValueChecked() const { return m_checked; }
    void SetValueChecked(const QString &value) { m_checked = value; }
    QString ValueUnchecked() const { return m_unchecked; }
    void SetValueUnchecked(const QString &value) { m_unchecked = value; }

private:
    void showValue();
    void userToggled(bool checked);

    FieldControlLink m_link;
    QString m_checked = QStringLiteral("1");
    QString m_unchecked = QStringLiteral("0");
};
