// Every box an officer types into says what it holds, holds what it says, and
// is read by what it says.  The program's window tour opens every window (the
// prompts on the way, the print preview, the grids' cell editors); for each
// line edit, editable combo box, spin box and date picker found:
//   - it carries a declared kind, and the kind agrees with a table of what
//     each column and each box holds (a data box by its column, any other by
//     tests/app/data/box-kinds.tsv), so that a year box declared text fails;
//   - every box that is not free text is typed into by key events, a valid
//     value of its kind (a code in its longest form, dashes and all) and a
//     refused one, and the value the window's own read gives (the field of a
//     data box, the declaration's reader of any other) is checked: the
//     valid one taken whole, the refused one refused in words naming the box,
//     a data box's field keeping what it held;
//   - no source file of the program takes a declared box's bare text, by any
//     way it has to the box (BoxUses: an alias, a list of boxes, a capture,
//     a function it is handed to), not only a literal "ui->Edit1->text()".
// The walk's list (window, box, kind, caption) is printed.

#include "banking/KtoRowsModel.h"
#include "foundation/reading/BoxKind.h"
#include "foundation/EditableTableModel.h"
#include "foundation/ThaiDate.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/Field.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DBControls.h"
#include "foundation/gui/datepicker/PlioDateTimePicker.h"
#include "tools/WindowTour.h"

#include "TourOffice.h"
#include "support/BoxUses.h"
#include "support/KeyTyping.h"
#include "support/TestSupport.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <set>

namespace {

using windowtour::WindowLine;
using windowtour::windowTable;

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// ---------------------------------------------------------------- what each box holds

// What the stored columns hold, independently of the program's own table:
// the citizen IDs, the person's account, tax number and postcode are codes, a
// salary card's year is a year; any other text column free text, a number
// column an amount.
QString columnKind(const QString &table, const QString &column, bool numeric)
{
    const QString c = column.toUpper();
    if (c == u("PID") || (table == u("TB_SALARY") && (c == u("BID") || c == u("TID") || c == u("POSTCODE"))))
        return u("code");
    if (c == u("CYEAR"))
        return u("year");
    return numeric ? u("amount") : u("text");
}

// window \t box \t kind, for every box not bound to a column whose kind is
// not free text.
std::map<std::pair<QString, QString>, QString> expectedKinds()
{
    std::map<std::pair<QString, QString>, QString> kinds;
    QFile file(QDir(testsupport::sourceDir()).filePath(u("tests/app/data/box-kinds.tsv")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "no table of the boxes' kinds";
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char('\t'));
        EXPECT_EQ(parts.size(), 3) << line.toStdString();
        if (parts.size() == 3)
            kinds[{parts[0], parts[1]}] = parts[2];
    }
    return kinds;
}

// ---------------------------------------------------------------- the boxes of a window

// The line edit the officer types into: the box itself, a combo's or a spin
// box's own.
QLineEdit *lineEditOf(QWidget *box)
{
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        return edit;
    if (auto *combo = qobject_cast<QComboBox *>(box))
        return combo->lineEdit();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(box))
        return spin->findChild<QLineEdit *>();
    return nullptr;
}

bool insideAnother(QWidget *w, QWidget *window)
{
    for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QCalendarWidget *>(p)
            || qobject_cast<QFileDialog *>(p) || qobject_cast<TCustomPlioDateTimePicker *>(p)
            || qobject_cast<QAbstractItemView *>(p))
            return true;
    return false;
}

// The boxes of window an officer types into: line edits that are not read
// only (a data box always: its field says whether it can be written),
// editable combo boxes, spin boxes and date pickers; not the line edit inside
// a combo or a spin box, a grid's editor (walked with its grid), nor the
// editors of Qt's own file dialogs and calendars.
QList<QWidget *> typedBoxes(QWidget *window)
{
    QList<QWidget *> boxes;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (insideAnother(w, window))
            continue;
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            if (!edit->isReadOnly() || qobject_cast<TDBEdit *>(edit))
                boxes << w;
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (combo->isEditable())
                boxes << w;
        } else if (qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<TCustomPlioDateTimePicker *>(w)) {
            boxes << w;
        }
    }
    return boxes;
}

// ---------------------------------------------------------------- typed values

// A value of a kind as the officer types it and what must come of it.
struct Typing
{
    QString typed;
    // Taken: the value's text (TypedValue::text), for a data box what its
    // field holds.  Empty for a text to be refused.
    QString value;
};

QString thaiDigits(const QString &digits)
{
    QString out = digits;
    for (QChar &c : out)
        if (c.isDigit())
            c = QChar(0x0E50 + (c.unicode() - u'0'));
    return out;
}

// The longest way a code of rule is typed: its most digits (the first in Thai),
// with dashes between the first digits until it is as long as its rule lets
// it be typed.
Typing longestCode(const CodeRule &rule)
{
    const int digits = rule.most > 0 ? rule.most : std::max(rule.least, 5);
    QString arabic;
    for (int i = 0; i < digits; ++i)
        arabic += QChar(u'1' + i % 9);
    QString typed = arabic;
    if (rule.dashes) {
        const int longest = TypedCodeLength(rule) > 0 ? TypedCodeLength(rule) : 2 * digits - 1;
        QString dashed;
        int room = longest - digits;
        for (int i = 0; i < digits; ++i) {
            dashed += arabic[i];
            if (room > 0 && i + 1 < digits) {
                dashed += QLatin1Char('-');
                --room;
            }
        }
        typed = dashed;
    }
    Typing t;
    t.typed = thaiDigits(typed.left(1)) + typed.mid(1);
    t.value = rule.dashes && rule.keepDashes ? typed : arabic;
    return t;
}

// A valid value of the box's kind and a refused one.
std::pair<Typing, Typing> typingsOf(const BoxDeclaration &d)
{
    switch (d.kind) {
    case BoxKind::Amount: {
        const AmountRule &r = d.rule.amount;
        if (r.whole)
            return {{u("๑๒"), u("12")}, {u("2.5"), {}}};
        const int decimals = std::clamp(r.decimals, 0, 4);
        if (decimals == 0)
            return {{u("๑๒"), u("12")}, {u("1,23"), {}}};
        // Thousands and a decimal where the box holds that much.
        if (r.limit >= Currency::fromRaw(12345000))
            return {{u("๑,๒๓๔.๕"), QString::fromStdString(Currency::fromRaw(12345000).toString(decimals))},
                    {u("1,23"), {}}};
        return {{u("๑๒.๕"), QString::fromStdString(Currency::fromRaw(125000).toString(decimals))}, {u("1,23"), {}}};
    }
    case BoxKind::Count: {
        const std::int64_t value = std::max<std::int64_t>(d.rule.count.least, 1);
        return {{thaiDigits(QString::number(value)), QString::number(value)}, {u("2.5"), {}}};
    }
    case BoxKind::Year: return {{u("๒๕๖๖"), u("2566")}, {u("68"), {}}};
    case BoxKind::Month: return {{u("๑๒"), u("12")}, {u("13"), {}}};
    case BoxKind::Date: return {{u("๑๕ มกราคม ๒๕๖๘"), u("15 มกราคม 2568")}, {u("30 กุมภาพันธ์ 2568"), {}}};
    case BoxKind::Code: {
        const CodeRule &r = d.rule.code;
        const Typing valid = longestCode(r);
        QString shortOne;
        for (int i = 0; i + 1 < r.least; ++i)
            shortOne += QChar(u'1' + i % 9);
        return {valid, {r.least > 1 ? shortOne : u("1a"), {}}};
    }
    case BoxKind::Text: break;
    }
    return {};
}

// What a data box's field holds, as the value's text would be written.
QString fieldValue(QWidget *box, const BoxDeclaration &d)
{
    db::DataSource *source = nullptr;
    QString name;
    if (auto *edit = qobject_cast<TDBEdit *>(box)) {
        source = edit->DataSource();
        name = edit->DataField();
    } else if (auto *combo = qobject_cast<TDBComboBox *>(box)) {
        source = combo->DataSource();
        name = combo->DataField();
    }
    db::Dataset *dataset = source ? source->dataset() : nullptr;
    const db::Field *field = dataset && dataset->isOpen() ? dataset->findField(name) : nullptr;
    if (!field || field->isNull())
        return {};
    if (field->type() == db::FieldType::Text)
        return field->asString();
    const int decimals = d.rule.amount.whole ? 0 : std::clamp(d.rule.amount.decimals, 0, 4);
    if (field->type() == db::FieldType::Integer)
        return QString::number(field->asInteger());
    return QString::fromStdString(field->asCurrency().toString(decimals));
}

bool isDataBox(QWidget *box)
{
    return (qobject_cast<TDBEdit *>(box) && !qobject_cast<TDBEdit *>(box)->DataField().isEmpty())
           || (qobject_cast<TDBComboBox *>(box) && !qobject_cast<TDBComboBox *>(box)->DataField().isEmpty());
}

db::Dataset *datasetOf(QWidget *box)
{
    db::DataSource *source = nullptr;
    if (auto *edit = qobject_cast<TDBEdit *>(box))
        source = edit->DataSource();
    else if (auto *combo = qobject_cast<TDBComboBox *>(box))
        source = combo->DataSource();
    return source ? source->dataset() : nullptr;
}

// The two values typed into box by key events, and what the window's own read
// made of each: the misreadings found.
QStringList typedReadings(QWidget *box, const BoxDeclaration &d)
{
    QStringList found;
    QLineEdit *edit = lineEditOf(box);
    if (!edit || edit->isReadOnly() || !box->isEnabled())
        return found;
    const auto [valid, refused] = typingsOf(d);
    const QString caption = DeclaredCaption(box);
    if (isDataBox(box)) {
        db::Dataset *dataset = datasetOf(box);
        if (!dataset || !dataset->isOpen() || dataset->isEmpty())
            return found;
        const QString before = fieldValue(box, d);
        testsupport::typeKeys(edit, refused.typed);
        if (fieldValue(box, d) != before)
            found << QStringLiteral("\"%1\" typed, the field holds \"%2\" where it held \"%3\"")
                         .arg(refused.typed, fieldValue(box, d), before);
        // A save meanwhile is refused in the box's words.
        try {
            if (!dataset->isEditing())
                throw std::runtime_error("the row is not in edit");
            dataset->post();
            found << QStringLiteral("\"%1\" typed, the row was stored").arg(refused.typed);
        } catch (const db::EditRefusedError &e) {
            if (!e.userText().contains(caption))
                found << QStringLiteral("\"%1\" refused without naming the box: %2").arg(refused.typed, e.userText());
        } catch (const std::exception &e) {
            found << QStringLiteral("\"%1\" typed, the save failed otherwise: %2").arg(refused.typed,
                                                                                     QString::fromUtf8(e.what()));
        }
        testsupport::typeKeys(edit, valid.typed);
        if (fieldValue(box, d) != valid.value)
            found << QStringLiteral("\"%1\" typed, the field holds \"%2\", not \"%3\"")
                         .arg(valid.typed, fieldValue(box, d), valid.value);
        dataset->cancel();
        return found;
    }
    const QString shown = edit->text();
    testsupport::typeKeys(edit, valid.typed);
    const TypedValue taken = ReadDeclaredText(box, TypedTextOf(box));
    if (!taken.taken() || taken.text != valid.value)
        found << QStringLiteral("\"%1\" typed, the box reads \"%2\" (%3), not \"%4\"")
                     .arg(valid.typed, TypedTextOf(box), taken.taken() ? taken.text : taken.problem, valid.value);
    testsupport::typeKeys(edit, refused.typed);
    const TypedValue refusedRead = ReadDeclaredText(box, TypedTextOf(box));
    if (refusedRead.taken())
        found << QStringLiteral("\"%1\" typed, taken as \"%2\"").arg(refused.typed, refusedRead.text);
    else if (caption.trimmed().isEmpty() || !refusedRead.problem.contains(caption))
        found << QStringLiteral("\"%1\" refused without naming the box: %2").arg(refused.typed, refusedRead.problem);
    // The window goes on with what it showed.
    edit->setText(shown);
    return found;
}

// Thai digits typed into a date picker's day move it as the Arabic ones do.
QStringList pickerReadings(TCustomPlioDateTimePicker *picker)
{
    QStringList found;
    // A picker that takes no typing (disabled, or over a table with no row
    // to change) has no reading to check.
    if (!picker->isEnabled() || picker->Model().EffectiveReadOnly())
        return found;
    const TDateTime shown = picker->DateTime();
    // A day other than the 15th, so that typing it shows.
    const TDateTime start = QDateOf(shown).day() == 15 ? shown - 1 : shown;
    const auto typed = [&](const QString &keys) {
        picker->SetDateTime(start);
        picker->Model().SelectPartKind(dtpDay);
        // The keyboard gives a digit, Thai or Arabic, the key of its value
        // with the character typed as its text.
        for (const QChar c : keys) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(picker, &press);
        }
        return picker->DateTime();
    };
    const TDateTime arabic = typed(u("15"));
    const TDateTime thai = typed(u("๑๕"));
    picker->SetDateTime(shown);
    // Both move the day, not merely agree: a picker deaf to digits gives the
    // same date for each.
    if (QDateOf(arabic).day() != 15)
        found << QStringLiteral("\"15\" typed leaves the day at %1").arg(QDateOf(arabic).day());
    if (QDateOf(thai).day() != 15)
        found << QStringLiteral("\"๑๕\" typed leaves the day at %1").arg(QDateOf(thai).day());
    if (thai != arabic)
        found << QStringLiteral("\"๑๕\" typed gives another date than \"15\"");
    return found;
}

// ---------------------------------------------------------------- the walk

struct WalkedBox
{
    QString window;
    QString name;
    std::optional<BoxDeclaration> declared;
    QString caption;
    QString expected; // the table's kind
    QStringList misreadings;
    bool picker = false;
    bool data = false;
    int maxLength = 0;
};

QString kindName(const std::optional<BoxDeclaration> &d, bool picker)
{
    if (!d)
        return u("NONE");
    if (picker)
        return u("date");
    return BoxKindName(d->kind);
}

struct Walk
{
    std::vector<WalkedBox> boxes;
    std::set<std::pair<QString, QString>> met;
    std::map<std::pair<QString, QString>, QString> table = expectedKinds();

    void box(const QString &cls, QWidget *box, const QString &name)
    {
        if (!met.insert({cls, name}).second)
            return;
        WalkedBox b{cls, name, DeclarationOf(box), DeclaredCaption(box), {}, {}, false, isDataBox(box), 0};
        if (QLineEdit *edit = lineEditOf(box))
            b.maxLength = edit->maxLength();
        // A picker holds a date by what it is: its day, month and year fields
        // take digits alone, and its value is a date.
        if (auto *picker = qobject_cast<TCustomPlioDateTimePicker *>(box)) {
            b.declared = BoxDeclaration{BoxKind::Date, {}, {}};
            b.picker = true;
            b.misreadings = pickerReadings(picker);
        }
        if (b.data) {
            auto *edit = qobject_cast<TDBEdit *>(box);
            auto *combo = qobject_cast<TDBComboBox *>(box);
            db::Dataset *dataset = datasetOf(box);
            const QString field = edit ? edit->DataField() : combo->DataField();
            const db::Field *f = dataset && dataset->isOpen() ? dataset->findField(field) : nullptr;
            b.expected = f ? columnKind(dataset->updateTable().toUpper(), field, f->type() != db::FieldType::Text)
                           : u("?");
            // A combo of the program's items is free text whatever its column.
            if (combo && b.expected == u("amount"))
                b.expected = u("text");
            if (combo && table.count({cls, name}))
                b.expected = table.at({cls, name});
        } else if (b.picker) {
            b.expected = u("date");
        } else {
            const auto found = table.find({cls, name});
            b.expected = found != table.end() ? found->second : u("text");
        }
        if (b.declared && b.declared->kind != BoxKind::Text && !b.picker)
            b.misreadings = typedReadings(box, *b.declared);
        boxes.push_back(b);
    }

    // Every editable cell of the first row of each grid, its editor opened as
    // the officer opens it.
    void grids(const QString &cls, QWidget *window)
    {
        for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
            // The KTB Online list starts empty: one row of Krung Thai's to open.
            if (auto *list = qobject_cast<KtoRowsModel *>(view->model()); list && list->rowCount() == 0) {
                TransferRow row;
                row[KtoBank] = u("006");
                list->append({row});
            }
            auto *model = qobject_cast<EditableTableModel *>(view->model());
            if (!model || model->rowCount() == 0 || view->editTriggers() == QAbstractItemView::NoEditTriggers)
                continue;
            for (int c = 0; c < model->columnCount(); ++c) {
                const QModelIndex cell = model->index(0, c);
                if (!(model->flags(cell) & Qt::ItemIsEditable))
                    continue;
                view->setCurrentIndex(cell);
                view->edit(cell);
                QLineEdit *editor = nullptr;
                for (QLineEdit *e : view->viewport()->findChildren<QLineEdit *>())
                    if (e->isVisible())
                        editor = e;
                if (!editor)
                    continue;
                const QString name = view->objectName() + QStringLiteral("[%1]").arg(
                                                              model->headerData(c, Qt::Horizontal).toString());
                // Only what the editor reads is checked: it is not committed.
                box(cls, editor, name);
                QTest::keyClick(editor, Qt::Key_Escape);
            }
        }
    }

    void window(QWidget *w)
    {
        const QString cls = windowtour::classOf(w);
        // A prompt's box is named by what it asks.
        const auto *prompt = qobject_cast<QInputDialog *>(w);
        for (QWidget *b : typedBoxes(w))
            box(cls, b, prompt ? b->objectName() + QStringLiteral("[%1]").arg(prompt->labelText()) : b->objectName());
        grids(cls, w);
    }
};

// ---------------------------------------------------------------- the program's source

struct SourceText
{
    QString path;
    QString text;
};

const std::vector<SourceText> &programSources()
{
    static const std::vector<SourceText> files = [] {
        std::vector<SourceText> out;
        const QString src = QDir(testsupport::sourceDir()).filePath(u("src"));
        QDirIterator it(src, {u("*.cpp"), u("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                out.push_back({QDir(src).relativeFilePath(path), QString::fromUtf8(f.readAll())});
        }
        return out;
    }();
    return files;
}

int lineOf(const QString &text, qsizetype at)
{
    return int(text.left(at).count(QLatin1Char('\n'))) + 1;
}

// Reads of a box's bare text the one reader of a kind may make: the readers
// themselves, which every window goes through.
bool isReader(const QString &path)
{
    return path == u("foundation/gui/BoxDeclaration.cpp") || path == u("foundation/gui/AmountBox.cpp")
           || path == u("foundation/gui/DBControls.cpp");
}

// Boxes read by their text on purpose, each with its reason: every way to
// the box in that file, or only the way whose line holds use.
struct BareRead
{
    const char *file;
    const char *box;
    const char *reason;
    const char *use = nullptr;
};
const BareRead AllowedBareReads[] = {
    {"foundation/gui/DayUnt.cpp", "DEdit",
     "the month prompt's day is read with its month and year by CheckDayPrompt and CancelledDayPrompt, "
     "by the rules the boxes are declared with (DayOfMonthRule, ReadBuddhistYear), a day checked against its month"},
    {"foundation/gui/DayUnt.cpp", "YEdit", "the month prompt's year, read with its day as above"},
    {"taxdocs/gui/VatUnt.cpp", "Edit3",
     "the years box is compared with the text the window put into it, never read by it: a box left as it "
     "was shown stores nothing; what was typed is read by its declaration on the next line",
     "TypedTextOf(ui->Edit3) == m_yearsShown"},
    {"dataexchange/gui/AskUnt.cpp", "m_oneAmount",
     "the inquiry's amount is read by the rule of the column chosen on the page (InquiryTypedAmount, the one "
     "reader of an inquiry's amount, naming the column and the person), not the rule the box holds for every "
     "column",
     "InquiryTypedAmount(ColumnName, TypedTextOf(box), person)"},
    {"dataexchange/gui/AskUnt.cpp", "m_everyAmount", "the inquiry's amount for everybody, read as above",
     "InquiryTypedAmount(ColumnName, TypedTextOf(box), person)"},
    {"banking/gui/SljWorkbooks.cpp", "ComboBox5",
     "a code the box's declaration refuses is kept as typed beside its refusal, which stops whatever would "
     "take it (DirectPayChoices::entryProblem): the officer is told what was typed",
     "*entry = read.taken() ? read.text : TypedTextOf(box);"},
    {"banking/gui/SljWorkbooks.cpp", "ComboBox6", "the province's code, kept as above",
     "*entry = read.taken() ? read.text : TypedTextOf(box);"},
    {"payrecords/gui/OptUnt.cpp", "Edit4",
     "an office number an older program stored, which its box would refuse, is compared with the stored "
     "text the window put into the box: left as it was shown it is kept as stored (the start told it) so the "
     "other settings still save; anything typed is read by the box's declaration on the next lines",
     "unread && *unread == TypedTextOf(boxes[k])"},
    {"payrecords/gui/OptUnt.cpp", "Edit7",
     "the office's number compared with its stored text, as above",
     "unread && *unread == TypedTextOf(boxes[k])"},
    {"payrecords/gui/OptUnt.cpp", "Edit8",
     "the office's number compared with its stored text, as above",
     "unread && *unread == TypedTextOf(boxes[k])"},
    {"payrecords/gui/OptUnt.cpp", "Edit9",
     "the office's number compared with its stored text, as above",
     "unread && *unread == TypedTextOf(boxes[k])"},
    {"payrecords/gui/OptUnt.cpp", "Edit10",
     "the office's number compared with its stored text, as above",
     "unread && *unread == TypedTextOf(boxes[k])"},
};

bool allowed(const QString &file, const QString &expression)
{
    for (const BareRead &a : AllowedBareReads)
        if (!a.use && file == u(a.file) && (expression == u(a.box) || expression == u("ui->") + u(a.box)))
            return true;
    return false;
}

// A finding ("file:line: source   <- why") of a way allowed on its line.
bool allowedUse(const QString &file, const QString &expression, const QString &finding)
{
    for (const BareRead &a : AllowedBareReads)
        if (a.use && file == u(a.file) && (expression == u(a.box) || expression == u("ui->") + u(a.box))
            && finding.contains(u(a.use)))
            return true;
    return false;
}

// Every way a source file has to a declared box's widget that takes its text
// past its declaration (BoxUses): of each box the walk met that holds more
// than free text, in the files of its window's class, from where the file
// names it ("ui->Edit9", "Edit9"); and of each box a source file declares so,
// in that file, from the expression it was declared with ("edit(20)").
QStringList declaredBoxReads(const std::vector<WalkedBox> &walked)
{
    std::set<QString> found;
    std::map<QString, std::set<QString>> namesByClass;
    for (const WalkedBox &b : walked)
        if (b.declared && b.declared->kind != BoxKind::Text && !b.picker && !b.name.contains(QLatin1Char('[')))
            namesByClass[b.window].insert(b.name);
    static const QRegularExpression declared(
        u(R"(Declare(?:Amount|Count|Code|Year)Box\(\s*([A-Za-z_][\w]*(?:->[A-Za-z_]\w*)*(?:\(\d+\))?)\s*,)"
          R"(|DeclareBox\(\s*([A-Za-z_][\w]*(?:->[A-Za-z_]\w*)*(?:\(\d+\))?)\s*,\s*BoxKind::(?!Text)\w+)"));
    std::vector<std::pair<QString, QString>> files;
    QStringList readers;
    for (const SourceText &file : programSources()) {
        files.push_back({file.path, file.text});
        if (isReader(file.path))
            readers << file.path;
    }
    testsupport::BoxUses uses(files, readers);
    for (const SourceText &file : programSources()) {
        if (isReader(file.path))
            continue;
        std::set<QString> expressions;
        for (const auto &[cls, names] : namesByClass)
            if (file.text.contains(cls + u("::")))
                for (const QString &name : names)
                    expressions.insert({u("ui->") + name, name});
        for (auto m = declared.globalMatch(file.text); m.hasNext();) {
            const auto hit = m.next();
            expressions.insert(hit.captured(1).isEmpty() ? hit.captured(2) : hit.captured(1));
        }
        for (const QString &expression : expressions)
            if (!allowed(file.path, expression))
                for (const QString &use : uses.unsafeUses(file.path, expression))
                    if (!allowedUse(file.path, expression, use))
                        found.insert(use);
    }
    return QStringList(found.begin(), found.end());
}

// Every prompt of the program is asked through the one typed prompt, whose box
// is declared; a prompt of Qt's own would take any text.
QStringList undeclaredPrompts()
{
    QStringList found;
    static const QRegularExpression prompt(u(R"(QInputDialog\s*(?:::\s*get\w+\s*\(|\w+\s*[({;]))"));
    for (const SourceText &file : programSources()) {
        if (file.path == u("foundation/gui/TypedPrompt.cpp"))
            continue;
        for (auto m = prompt.globalMatch(file.text); m.hasNext();) {
            const auto hit = m.next();
            found << QStringLiteral("%1:%2: %3").arg(file.path).arg(lineOf(file.text, hit.capturedStart())).arg(hit.captured());
        }
    }
    return found;
}

using BoxKinds = TourOffice;

TEST_F(BoxKinds, EveryBoxOfEveryWindowSaysWhatItHoldsAndIsReadByIt)
{
    Walk walk;
    // The main window's own boxes, then every window of the tour.
    walk.window(MainFrm);
    for (const WindowLine &line : windowTable()) {
        const windowtour::Opening opening = windowtour::open(line, [&](QWidget *w) { walk.window(w); });
        EXPECT_TRUE(opening.seen) << line.window << " did not open";
    }

    QStringList undeclared, wrongKind, misread, cut;
    std::map<QString, int> kinds;
    for (const WalkedBox &b : walk.boxes) {
        const QString kind = kindName(b.declared, b.picker);
        std::cout << qPrintable(b.window) << '\t' << qPrintable(b.name) << '\t' << qPrintable(kind) << '\t'
                  << qPrintable(b.caption) << '\n';
        ++kinds[kind];
        const QString where = b.window + QLatin1Char(' ') + b.name;
        if (!b.declared)
            undeclared << where;
        else if (kind != b.expected)
            wrongKind << where + QStringLiteral(": declared %1, holds %2").arg(kind, b.expected);
        for (const QString &m : b.misreadings)
            misread << where + QStringLiteral(": ") + m;
        // The longest form of a code fits its box.
        if (b.declared && b.declared->kind == BoxKind::Code && !b.picker) {
            const int longest = longestCode(b.declared->rule.code).typed.size();
            if (b.maxLength < longest)
                cut << where + QStringLiteral(": takes %1 characters, the code is typed in %2").arg(b.maxLength).arg(longest);
        }
    }
    for (const auto &[kind, count] : kinds)
        std::cout << qPrintable(kind) << ": " << count << '\n';
    EXPECT_GT(walk.boxes.size(), 200u);
    EXPECT_TRUE(undeclared.isEmpty()) << "boxes without a kind:\n" << undeclared.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(wrongKind.isEmpty()) << "boxes of another kind than they hold:\n"
                                     << wrongKind.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(cut.isEmpty()) << "codes the box cuts:\n" << cut.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(misread.isEmpty()) << misread.join(QLatin1Char('\n')).toStdString();

    // The source checks below read the program's files: none found would pass
    // them all.
    const std::vector<SourceText> &sources = programSources();
    ASSERT_FALSE(sources.empty()) << "no source files under " << testsupport::sourceDir().toStdString();
    EXPECT_TRUE(std::any_of(sources.begin(), sources.end(),
                            [](const SourceText &f) { return f.path == u("foundation/gui/TypedPrompt.cpp"); }))
        << "the typed prompt's source is not among the files read";
    const QStringList reads = declaredBoxReads(walk.boxes);
    EXPECT_TRUE(reads.isEmpty()) << "declared boxes reached past their kind's reader:\n"
                                 << reads.join(QLatin1Char('\n')).toStdString();
    const QStringList prompts = undeclaredPrompts();
    EXPECT_TRUE(prompts.isEmpty()) << "prompts whose box says nothing of what it holds:\n"
                                   << prompts.join(QLatin1Char('\n')).toStdString();
}

} // namespace
