// Every box an officer types into says what it holds.  The program's window
// tour opens every window (and the prompts on the way); each line edit,
// editable combo box and spin box found must carry a declared kind, and the
// table of awkward texts must read through a box as the kind's grammar reads
// it, or be refused in words that name the box.  The walk's list (window, box,
// kind, caption) is printed.

#include "foundation/BoxKind.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DBControls.h"
#include "foundation/gui/datepicker/PlioDateTimePicker.h"
#include "tools/WindowTour.h"

#include "TourOffice.h"


#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>

namespace {

using windowtour::WindowLine;
using windowtour::windowTable;

// Texts that look like a number and are not all one: Thai digits, a blank
// and a zero-width space at the edges, commas in and out of place, a point,
// an exponent.
const QStringList &awkwardTexts()
{
    static const QStringList texts{QStringLiteral("๒๕๖๖"),     QStringLiteral(" 2566"), QStringLiteral("2566\u200B"),
                                   QStringLiteral("2,566"),    QStringLiteral("2566.0"), QStringLiteral("1,23"),
                                   QStringLiteral("1.5e3"),    QStringLiteral("๔๕๐"),    QStringLiteral("2.5")};
    return texts;
}

// The boxes of window an officer types into: line edits that are not read
// only (a data box always: its field says whether it can be written),
// editable combo boxes, spin boxes and date pickers; not the line edit inside
// a combo or a spin box, nor the editors of Qt's own file dialogs and
// calendars.
QList<QWidget *> typedBoxes(QWidget *window)
{
    QList<QWidget *> boxes;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        bool inner = false;
        for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p)
                || qobject_cast<QCalendarWidget *>(p) || qobject_cast<QFileDialog *>(p)
                || qobject_cast<TCustomPlioDateTimePicker *>(p))
                inner = true;
        if (inner)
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

struct WalkedBox
{
    QString window;
    QString name;
    std::optional<BoxDeclaration> declared;
    QString caption;
    QStringList misreadings;
    bool picker = false;
};

// Each text of the table through box's reader against the kind's grammar.
QStringList misreadings(QWidget *box, const BoxDeclaration &declared)
{
    QStringList found;
    const QString caption = DeclaredCaption(box);
    for (const QString &text : awkwardTexts()) {
        const TypedValue grammar = ReadTypedText(declared.kind, declared.rule, text);
        const TypedValue read = ReadDeclaredText(box, text);
        if (grammar.taken()) {
            if (!read.taken() || read.text != grammar.text || read.amount != grammar.amount
                || read.number != grammar.number)
                found << QStringLiteral("\"%1\" read as \"%2\" (%3), the grammar reads \"%4\"")
                             .arg(text, read.text, read.problem, grammar.text);
        } else if (read.taken() || caption.trimmed().isEmpty() || !read.problem.contains(caption)) {
            found << QStringLiteral("\"%1\" refused without naming the box: %2").arg(text, read.problem);
        }
    }
    return found;
}

using BoxKinds = TourOffice;

TEST_F(BoxKinds, EveryBoxOfEveryWindowSaysWhatItHolds)
{
    std::vector<WalkedBox> walked;
    std::set<std::pair<QString, QString>> met;
    const auto walk = [&](QWidget *window) {
        for (QWidget *box : typedBoxes(window)) {
            const QString cls = windowtour::classOf(window);
            if (!met.insert({cls, box->objectName()}).second)
                continue;
            WalkedBox b{cls, box->objectName(), DeclarationOf(box), DeclaredCaption(box), {}};
            // A picker holds a date by what it is: its day, month and year
            // fields take digits alone, and its value is a date.
            if (qobject_cast<TCustomPlioDateTimePicker *>(box)) {
                b.declared = BoxDeclaration{BoxKind::Date, {}, {}};
                b.picker = true;
            }
            if (b.declared && b.declared->kind != BoxKind::Text && !b.picker)
                b.misreadings = misreadings(box, *b.declared);
            walked.push_back(b);
        }
    };
    // The main window's own boxes, then every window of the tour.
    walk(MainFrm);
    for (const WindowLine &line : windowTable()) {
        const windowtour::Opening opening = windowtour::open(line, walk);
        EXPECT_TRUE(opening.seen) << line.window << " did not open";
    }

    QStringList undeclared, misread;
    std::map<QString, int> kinds;
    for (const WalkedBox &b : walked) {
        const QString kind = b.declared ? BoxKindName(b.declared->kind)
                                              + (b.declared->kind == BoxKind::Amount && b.declared->rule.amount.whole
                                                     ? QStringLiteral(" (whole)")
                                              : b.picker ? QStringLiteral(" (picker)")
                                                         : QString())
                                        : QStringLiteral("NONE");
        std::cout << qPrintable(b.window) << '\t' << qPrintable(b.name) << '\t' << qPrintable(kind) << '\t'
                  << qPrintable(b.caption) << '\n';
        ++kinds[kind];
        if (!b.declared)
            undeclared << b.window + QLatin1Char(' ') + b.name;
        for (const QString &m : b.misreadings)
            misread << b.window + QLatin1Char(' ') + b.name + QStringLiteral(": ") + m;
    }
    for (const auto &[kind, count] : kinds)
        std::cout << qPrintable(kind) << ": " << count << '\n';
    EXPECT_GT(walked.size(), 200u);
    EXPECT_TRUE(undeclared.isEmpty()) << "boxes without a kind:\n" << undeclared.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(misread.isEmpty()) << misread.join(QLatin1Char('\n')).toStdString();
}

} // namespace
