#include "foundation/gui/DBControls.h"

#include "foundation/ColumnCatalogue.h"
#include "foundation/reading/ColumnKinds.h"
#include "foundation/Config.h"
#include "foundation/Currency.h"
#include "foundation/StrUtil.h"
#include "foundation/ValueRefusal.h"
#include "foundation/reading/AmountText.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/UiUtil.h"
#include "foundation/workbook/SheetAmount.h"
#include "foundation/db/DataLink.h"
#include "foundation/db/DataSource.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/Field.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

// ---------------------------------------------------------------- FieldControlLink

FieldControlLink::FieldControlLink(QWidget *control)
    : m_control(control)
    , m_link(std::make_unique<db::DataLink>())
{
    // A box holding a refused text keeps the keyboard under every click.
    RefusedBoxGuard::Install();
    const auto refresh = [this] {
        if (!m_writing && onRefresh)
            onRefresh();
    };
    QObject::connect(m_link.get(), &db::DataLink::dataChanged, m_control, refresh);
    QObject::connect(m_link.get(), &db::DataLink::stateChanged, m_control, refresh);
    QObject::connect(m_link.get(), &db::DataLink::updateData, m_control, [this](db::EditRefusal &refusal) {
        if (onUpdateData)
            onUpdateData(refusal);
    });
}

FieldControlLink::~FieldControlLink()
{
    QObject::disconnect(m_any);
}

void FieldControlLink::setDataSource(db::DataSource *source)
{
    QObject::disconnect(m_any);
    m_source = source;
    if (source)
        m_any = QObject::connect(source, &db::DataSource::dataChange, m_control,
                                 [this](const QString &name) { sourceChanged(name); });
    m_link->setDataSource(source);
}

db::DataSource *FieldControlLink::dataSource() const
{
    return m_source;
}

void FieldControlLink::setFieldName(const QString &name)
{
    m_link->setFieldName(name);
}

QString FieldControlLink::fieldName() const
{
    return m_link->fieldName();
}

db::Field *FieldControlLink::field() const
{
    return m_link->field();
}

bool FieldControlLink::canModify() const
{
    return m_link->canModify();
}

QString FieldControlLink::displayText() const
{
    return m_link->displayText();
}

QString FieldControlLink::text() const
{
    return m_link->text();
}

bool FieldControlLink::edit()
{
    // Starting Edit makes every control show its value again; this one keeps
    // what the user has just typed into it.
    const QScopedValueRollback<bool> writing(m_writing, true);
    return m_link->edit();
}

bool FieldControlLink::write(const db::Value &value)
{
    if (!canModify())
        return false;
    const QScopedValueRollback<bool> writing(m_writing, true);
    return m_link->write(value);
}

int FieldControlLink::textLength() const
{
    const db::Field *f = field();
    if (!m_source || !f || f->type() != db::FieldType::Text)
        return 0;
    return CatalogueTextLength(*m_source, fieldName());
}

void FieldControlLink::sourceChanged(const QString &name)
{
    // Changes of the row as a whole and of this field come through the link.
    if (name.isEmpty() || m_writing || !onRefresh)
        return;
    const db::Field *f = field();
    if (f && f->isCalculated() && name.compare(fieldName(), Qt::CaseInsensitive) != 0)
        onRefresh();
}

// ---------------------------------------------------------------- TDBEdit

namespace {

// QLineEdit's own default: no limit worth the name.
constexpr int NoLengthLimit = 32767;

} // namespace

TDBEdit::TDBEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_link(this)
{
    m_link.onRefresh = [this] { showValue(); };
    m_link.onUpdateData = [this](db::EditRefusal &refusal) { updateData(refusal); };
    connect(this, &QLineEdit::textEdited, this, &TDBEdit::textTyped);
    showValue();
}

TDBEdit::~TDBEdit() = default;

db::DataSource *TDBEdit::DataSource() const
{
    return m_link.dataSource();
}

void TDBEdit::SetDataSource(db::DataSource *source)
{
    m_link.setDataSource(source);
    showValue();
}

QString TDBEdit::DataField() const
{
    return m_link.fieldName();
}

void TDBEdit::SetDataField(const QString &name)
{
    m_link.setFieldName(name);
    showValue();
}

void TDBEdit::SetFieldReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    showValue();
}

bool TDBEdit::numeric() const
{
    const db::Field *f = m_link.field();
    return f && f->type() != db::FieldType::Text;
}

void TDBEdit::showValue()
{
    // Shown again, the box starts over from what its field holds now.
    m_pending = false;
    m_before.reset();
    const bool modifiable = !m_readOnly && m_link.canModify();
    setReadOnly(!modifiable);
    // Text the column cannot hold is refused as it is typed, not when saving;
    // a number of digits takes the longest way it is written (dashes and
    // all), of which the field keeps what its rule keeps.
    const int limit = BoxTextLimit(typedDeclaration(), m_link.textLength());
    setMaxLength(limit > 0 ? limit : NoLengthLimit);
    // While the user works in the box it shows the plain value ("18000.00"); else
    // the field's display format ("18,000.00").
    const QString value = hasFocus() && modifiable ? m_link.text() : m_link.displayText();
    if (value != text())
        setText(value);
}

void TDBEdit::textTyped(const QString &typed)
{
    if (m_readOnly || !m_link.canModify()) {
        showValue();
        return;
    }
    if (!m_before)
        m_before = m_link.text();
    if (!numeric()) {
        // A code is written as the digits read (Arabic).
        if (const std::optional<BoxDeclaration> declared = typedDeclaration()) {
            const TypedValue read = ReadTypedText(declared->kind, declared->rule, typed);
            m_pending = !read.taken();
            if (m_pending)
                restoreBefore();
            else
                m_link.write(read.text);
            return;
        }
        m_link.write(typed);
        m_pending = false;
        return;
    }
    const BoxAmount read = ReadBoxAmount(typed, rule());
    m_pending = !read.problem.isEmpty();
    if (m_pending)
        restoreBefore();
    else
        m_link.write(valueOf(read));
}

void TDBEdit::restoreBefore()
{
    // The row is being edited even though the field waits for a text it can
    // take; it holds what it held before the typing, so that a save
    // meanwhile stores nothing read from a keystroke on the way ("18" of
    // "18,00").
    if (m_before && m_link.field())
        m_link.write(*m_before);
    else
        m_link.edit();
}

void TDBEdit::updateData(db::EditRefusal &refusal)
{
    if (!m_pending || UpdateRecord())
        return;
    if (refusal.text.isEmpty()) {
        refusal.text = this->refusal(text());
        refusal.control = this;
    }
}

void TDBEdit::SetAmountLimit(const std::optional<Currency> &limit)
{
    m_amountLimit = limit ? std::optional(limit->raw()) : std::nullopt;
}

AmountRule TDBEdit::rule() const
{
    const db::Field *f = m_link.field();
    AmountRule rule;
    rule.limit = m_amountLimit ? Currency::fromRaw(*m_amountLimit) : DeclaredAmountLimit(0, 0);
    rule.negativeAllowed = !m_refuseNegative;
    rule.whole = f && f->type() == db::FieldType::Integer;
    rule.decimals = f && f->type() == db::FieldType::Currency ? std::clamp(f->scale(), 0, 4) : 4;
    // A box cleared is the field emptied, which the pay counts as nothing.
    rule.blankAllowed = true;
    // The words of a refusal name what the box holds: the fund rate, a count of
    // the fixed-amount deductions, or an amount.
    const QString column = DataField().trimmed().toUpper();
    rule.kind = rule.whole                           ? AmountKind::Count
                : column == QLatin1String("SAVRATE") ? AmountKind::Rate
                                                     : AmountKind::Amount;
    return rule;
}

db::Value TDBEdit::valueOf(const BoxAmount &read) const
{
    if (read.blank)
        return QString();
    const db::Field *f = m_link.field();
    if (f && f->type() == db::FieldType::Integer)
        return read.amount.wholeBaht();
    return read.amount;
}

QString TDBEdit::refusal(const QString &typed) const
{
    const std::optional<BoxDeclaration> declared = typedDeclaration();
    const QString problem = declared ? ReadTypedText(declared->kind, declared->rule, typed).problem
                                     : ReadBoxAmount(typed, rule()).problem;
    return problem.isEmpty() ? QString() : refusalText(problem);
}

std::optional<BoxDeclaration> TDBEdit::typedDeclaration() const
{
    if (numeric())
        return std::nullopt;
    std::optional<BoxDeclaration> declared = DeclaredOnBox(this);
    if (!declared)
        declared = columnKind();
    if (!declared || declared->kind == BoxKind::Text)
        return std::nullopt;
    return declared;
}

std::optional<BoxDeclaration> TDBEdit::columnKind() const
{
    const db::Field *f = m_link.field();
    if (!f)
        return std::nullopt;
    std::optional<BoxDeclaration> kind = StoredColumnKind(f->dataset().updateTable(), DataField());
    if (kind)
        kind->caption = caption();
    return kind;
}

std::optional<BoxDeclaration> TDBEdit::FieldDeclaration() const
{
    if (!m_link.field())
        return std::nullopt;
    if (!numeric())
        return columnKind().value_or(BoxDeclaration{BoxKind::Text, {}, caption()});
    return BoxDeclaration{BoxKind::Amount, AmountBoxRule(rule()), caption()};
}

QString TDBEdit::refusalText(const QString &problem) const
{
    return RefusedValueText(caption(), 0, problem);
}

QString TDBEdit::caption() const
{
    const db::Field *f = m_link.field();
    const QString column = DataField().trimmed().toUpper();
    // A reduction box stands under its expense's label, which does not say
    // which part of the expense it holds; the stored caption does.
    QString caption = BoxCaption(this);
    if (f && (caption.isEmpty() || column.startsWith(QLatin1String("P_1")) || column.startsWith(QLatin1String("T_1"))))
        caption = StoredColumnCaption(f->dataset().updateTable(), DataField());
    if (caption.isEmpty())
        caption = DataField();
    return caption;
}

bool TDBEdit::UpdateRecord()
{
    if (!m_pending)
        return true;
    if (const std::optional<BoxDeclaration> declared = typedDeclaration()) {
        const TypedValue typed = ReadTypedText(declared->kind, declared->rule, text());
        if (!typed.taken())
            return false;
        m_link.write(typed.text);
        m_pending = false;
        return true;
    }
    const BoxAmount read = ReadBoxAmount(text(), rule());
    if (!read.problem.isEmpty())
        return false;
    m_link.write(valueOf(read));
    m_pending = false;
    return true;
}

void TDBEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (!m_pending)
        showValue();
}

void TDBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (m_pending && !UpdateRecord()) {
        // Another window taking the keyboard (a message, a menu, the question
        // before closing) is no leaving of the box, nor a click, which the
        // guard refuses: the refused typing waits for the officer.
        if (RefusedBoxGuard::KeepsTyping(event->reason()))
            return;
        // The field holds the value it had before the typing; say why the
        // typing was not taken.
        const QString refused = refusal(text());
        QPointer<TDBEdit> self(this);
        QTimer::singleShot(0, this, [self, refused] {
            if (self)
                QMessageBox::warning(self->window(), ProgramTitle(), refused);
        });
    }
    m_before.reset();
    showValue();
}

void TDBEdit::keyPressEvent(QKeyEvent *event)
{
    // Escape shows again what the field holds (what it held before the
    // typing), dropping text the box's reader refuses.
    if (event->key() == Qt::Key_Escape && m_pending) {
        showValue();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------- TDBText

TDBText::TDBText(QWidget *parent)
    : QLabel(parent)
    , m_link(this)
{
    m_link.onRefresh = [this] {
        const QString value = m_link.displayText();
        if (value != text())
            setText(value);
    };
}

TDBText::~TDBText() = default;

db::DataSource *TDBText::DataSource() const
{
    return m_link.dataSource();
}

void TDBText::SetDataSource(db::DataSource *source)
{
    m_link.setDataSource(source);
    m_link.onRefresh();
}

QString TDBText::DataField() const
{
    return m_link.fieldName();
}

void TDBText::SetDataField(const QString &name)
{
    m_link.setFieldName(name);
    m_link.onRefresh();
}

void TDBText::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLabel::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

// ---------------------------------------------------------------- TDBComboBox

TDBComboBox::TDBComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_link(this)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    m_link.onRefresh = [this] { showValue(); };
    m_link.onUpdateData = [this](db::EditRefusal &refusal) { updateData(refusal); };
    connect(this, &QComboBox::textActivated, this, &TDBComboBox::textChosen);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TDBComboBox::textTyped);
}

TDBComboBox::~TDBComboBox() = default;

db::DataSource *TDBComboBox::DataSource() const
{
    return m_link.dataSource();
}

void TDBComboBox::SetDataSource(db::DataSource *source)
{
    m_link.setDataSource(source);
    showValue();
}

QString TDBComboBox::DataField() const
{
    return m_link.fieldName();
}

void TDBComboBox::SetDataField(const QString &name)
{
    m_link.setFieldName(name);
    showValue();
}

std::optional<BoxDeclaration> TDBComboBox::FieldDeclaration() const
{
    if (!m_link.field())
        return std::nullopt;
    return BoxDeclaration{BoxKind::Text, {}, {}};
}

void TDBComboBox::showValue()
{
    m_pending = false;
    m_before.reset();
    const QSignalBlocker block(this);
    if (QLineEdit *edit = lineEdit()) {
        edit->setReadOnly(!m_link.canModify());
        // An item is longer than the code typed for it: the box takes either,
        // and any item where the column sets no limit.
        const int column = m_link.textLength();
        const int limit = column > 0 ? BoxTextLimit(DeclaredOnBox(this), column) : 0;
        edit->setMaxLength(limit > 0 ? limit : NoLengthLimit);
    }
    const QString value = m_link.text();
    const int index = findText(value);
    if (index != currentIndex())
        setCurrentIndex(index);
    if (isEditable() && currentText() != value)
        setEditText(value);
}

void TDBComboBox::textChosen(const QString &text)
{
    // An item of the list is the program's own text, taken as it stands.
    m_pending = false;
    m_before.reset();
    if (!m_link.canModify() || !m_link.write(text))
        showValue();
}

namespace {

// The text with its Thai digits made Arabic and the blanks around it gone.
QString arabicDigits(const QString &typed)
{
    QString text = typed.trimmed();
    for (QChar &c : text)
        if (const int digit = DigitValue(c); digit >= 0)
            c = QChar(u'0' + digit);
    return text;
}

// The code an item begins with: its leading digits ("2" of "2..พนักงานราชการ",
// "01" of "01#เบี้ยหวัด", "006" of "006 - KTB - …").
QString itemCode(const QString &item)
{
    qsizetype n = 0;
    while (n < item.size() && item.at(n).isDigit())
        ++n;
    return item.left(n);
}

} // namespace

TypedValue TDBComboBox::readItem(const QString &typed) const
{
    TypedValue read;
    const QString text = arabicDigits(typed);
    if (text.isEmpty()) {
        // A combo cleared is the field emptied, as choosing nothing leaves it.
        read.blank = true;
        return read;
    }
    const auto only = [&read](const QList<int> &found, const QComboBox *combo) {
        if (found.size() != 1)
            return false;
        read.text = combo->itemText(found.front());
        return true;
    };
    QList<int> whole, code, number, start;
    bool digits = !text.isEmpty();
    for (const QChar c : text)
        digits = digits && c.isDigit();
    for (int i = 0; i < count(); ++i) {
        const QString item = itemText(i);
        const QString itemNumber = itemCode(item);
        // The item whole, or its name without the code ("พนักงานราชการ").
        QString name = item.mid(itemNumber.size());
        while (!name.isEmpty() && (name.front() == u'.' || name.front() == u'#' || name.front() == u'-' || name.front().isSpace()))
            name.remove(0, 1);
        if (item == typed.trimmed() || item == text || (!itemNumber.isEmpty() && name == text))
            whole << i;
        if (digits && itemNumber == text)
            code << i;
        // "1" names "01#เบี้ยหวัด" where no item's code is "1" itself.
        if (digits && !itemNumber.isEmpty() && itemNumber.toLongLong() == text.toLongLong())
            number << i;
        if (item.startsWith(text, Qt::CaseInsensitive))
            start << i;
    }
    if (only(whole, this) || only(code, this) || (code.isEmpty() && only(number, this))
        || (!digits && only(start, this)))
        return read;
    read.problem = QStringLiteral("\"%1\" ไม่มีในรายการให้เลือก").arg(typed.trimmed());
    return read;
}

TypedValue TDBComboBox::readTyped(const QString &typed) const
{
    if (m_itemsOnly)
        return readItem(typed);
    const std::optional<BoxDeclaration> declared = DeclaredOnBox(this);
    if (!declared || declared->kind == BoxKind::Text || findText(typed) >= 0) {
        TypedValue value;
        value.text = typed;
        return value;
    }
    TypedValue read = ReadTypedText(declared->kind, declared->rule, typed);
    if (!read.taken() || read.blank || declared->kind != BoxKind::Code)
        return read;
    // The item whose code was typed: "006 - KTB - …" or "1..ข้าราชการ".
    for (int i = 0; i < count(); ++i) {
        const QString item = itemText(i);
        if (item.startsWith(read.text)
            && (item.size() == read.text.size() || !item.at(read.text.size()).isDigit())) {
            read.text = item;
            break;
        }
    }
    return read;
}

void TDBComboBox::textTyped(const QString &typed)
{
    if (!m_link.canModify()) {
        showValue();
        return;
    }
    if (!m_before)
        m_before = m_link.text();
    const TypedValue read = readTyped(typed);
    m_pending = !read.taken();
    if (!m_pending)
        m_link.write(read.text);
    else if (m_link.field())
        m_link.write(*m_before);
}

QString TDBComboBox::PendingRefusal() const
{
    if (!m_pending)
        return {};
    const TypedValue read = readTyped(currentText());
    return read.taken() ? QString() : ValueRefusalText({}, DeclaredCaption(this), 0, read.problem);
}

void TDBComboBox::updateData(db::EditRefusal &refusal)
{
    if (!m_pending)
        return;
    const TypedValue read = readTyped(currentText());
    if (read.taken()) {
        m_link.write(read.text);
        m_pending = false;
        return;
    }
    if (refusal.text.isEmpty()) {
        refusal.text = ValueRefusalText({}, DeclaredCaption(this), 0, read.problem);
        refusal.control = this;
    }
}

void TDBComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    if (!m_pending) {
        // What was typed ("๒") shows as the item the field now holds; the
        // combo's own list opening is no leaving.
        if (event->reason() == Qt::PopupFocusReason)
            m_before.reset();
        else
            showValue();
        return;
    }
    if (RefusedBoxGuard::KeepsTyping(event->reason()))
        return;
    // Leaving the combo with a text its reader refuses: the field holds what
    // it held; say why the typing was not taken.
    const QString refused = PendingRefusal();
    showValue();
    if (refused.isEmpty())
        return;
    QPointer<TDBComboBox> self(this);
    QTimer::singleShot(0, this, [self, refused] {
        if (self)
            QMessageBox::warning(self->window(), ProgramTitle(), refused);
    });
}

void TDBComboBox::keyPressEvent(QKeyEvent *event)
{
    // Escape shows again what the field holds, dropping a text the combo's
    // reader refuses.
    if (event->key() == Qt::Key_Escape && m_pending) {
        showValue();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

// ---------------------------------------------------------------- TDBCheckBox

TDBCheckBox::TDBCheckBox(QWidget *parent)
    : QCheckBox(parent)
    , m_link(this)
{
    m_link.onRefresh = [this] { showValue(); };
    connect(this, &QCheckBox::clicked, this, &TDBCheckBox::userToggled);
}

TDBCheckBox::~TDBCheckBox() = default;

db::DataSource *TDBCheckBox::DataSource() const
{
    return m_link.dataSource();
}

void TDBCheckBox::SetDataSource(db::DataSource *source)
{
    m_link.setDataSource(source);
    showValue();
}

QString TDBCheckBox::DataField() const
{
    return m_link.fieldName();
}

void TDBCheckBox::SetDataField(const QString &name)
{
    m_link.setFieldName(name);
    showValue();
}

void TDBCheckBox::showValue()
{
    const QSignalBlocker block(this);
    setChecked(m_link.text().trimmed() == m_checked);
}

void TDBCheckBox::userToggled(bool checked)
{
    if (!m_link.canModify() || !m_link.write(checked ? m_checked : m_unchecked))
        showValue();
}
