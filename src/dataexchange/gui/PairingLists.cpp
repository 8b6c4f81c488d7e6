/*
 * Builds the catalogue, column and pairing lists for a window and keeps the pairing lines as plain
 * text in Pairs. Fill loads the first two, PairChosen joins their current rows into a line, and
 * Lines and SetLines hand the lines out and put them back. The pairs have no second store, so
 * whatever is in the widget is what the window works with. The widgets belong to Qt parents, while
 * the object itself is held by the window.
 */
#include "dataexchange/gui/PairingLists.h"

#include "dataexchange/MergePairing.h"
#include "foundation/DatUnt.h"
#include "foundation/reading/DayPrompt.h"
#include "foundation/gui/DayUnt.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingItemDelegate.h"
#include "foundation/gui/HeadingPanel.h"

#include <QDate>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

QListWidget *newList(QWidget *owner, const char *name)
{
    auto *list = new QListWidget(owner);
    list->setObjectName(QLatin1String(name));
    list->setMinimumWidth(220);
    list->setMinimumHeight(320);
    return list;
}

// A list on a heading panel of its own, filling it below the caption tab.
QWidget *listPanel(QWidget *owner, const char *name, const QString &caption, int tag, QListWidget *list)
{
    auto *panel = new HeadingPanel(caption, tag, owner);
    panel->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(6, 34, 6, 6);
    layout->addWidget(list);
    return panel;
}

} // namespace

// The double-click handler captures this, so the object must stay at one address and live as long
// as the list can send the signal.
PairingLists::PairingLists(QWidget *owner, const char *items, const char *columns, const char *pairs,
                           const QColor &heading, const QString &pairsHint)
    : Items(newList(owner, items))
    , Columns(newList(owner, columns))
    , Pairs(newList(owner, pairs))
    , m_owner(owner)
{
    Items->setItemDelegate(new HeadingItemDelegate(heading, Items));
    Columns->setMaximumWidth(140);
    // Replaces the 220 minimum set by newList, which would exceed the 140 maximum above.
    Columns->setMinimumWidth(110);
    Pairs->setMinimumWidth(320);
    Pairs->setToolTip(pairsHint);
    QObject::connect(Pairs, &QListWidget::itemDoubleClicked, owner, [this] { RemoveCurrent(); });
    // The default prompt uses the shared DayFrm when there is one and a local window otherwise.
    // The month goes in as today's, 3 in March, and is read back after the prompt; a cancel leaves
    // the caller's month untouched.
    AskMonth = [owner](int &month) {
        std::uint16_t day = 0, m = static_cast<std::uint16_t>(QDate::currentDate().month()), year = 0;
        TDayFrm local(owner);
        TDayFrm &prompt = DayFrm ? *DayFrm : local;
        if (!prompt.Execute(QStringLiteral("กำหนดเดือน"), DayPromptMonth, day, m, year))
            return false;
        month = m;
        return true;
    };
}

void PairingLists::Fill()
{
    Items->clear();
    // Without DatFrm the catalogue is simply empty, and PairChosen then refuses for want of a
    // chosen item.
    Items->addItems(DatFrm ? DatFrm->MergeFieldLines() : QStringList());
    Columns->clear();
    Columns->addItems(SheetColumnLines());
    Pairs->clear();
}

// The refusals come before the prompt, so no month is asked for a pairing that cannot be made.
bool PairingLists::PairChosen()
{
    if (!Items->currentItem() || !Columns->currentItem()) {
        ErrorBox(m_owner, QStringLiteral("ยังไม่ได้เลือกการจับคู่ข้อมูล"));
        return false;
    }
    const QString item = Items->currentItem()->text();
    if (IsHeadingLine(item)) {
        ErrorBox(m_owner, QStringLiteral("รายการที่เลือกเป็นหัวข้อรายการ ไม่สามารถจับคู่ได้"));
        return false;
    }
    // Stays 0 for an item that is not a past-month one. For a past-month item an unset AskMonth
    // counts as a cancel.
    int month = 0;
    if (IsPastMonthItem(item) && !(AskMonth && AskMonth(month)))
        return false;
    Pairs->addItem(PairingLine(item, month, Columns->currentItem()->text()));
    Pairs->setCurrentRow(Pairs->count() - 1);
    return true;
}

void PairingLists::RemoveCurrent()
{
    QListWidgetItem *line = Pairs->currentItem();
    if (!line)
        return;
    // takeItem removes the line from the list and passes ownership to the caller, hence the
    // delete.
    if (ConfirmBox(m_owner, QStringLiteral("ต้องการลบ \"") + line->text() + QStringLiteral("\" ใช่หรือไม่ ?")))
        delete Pairs->takeItem(Pairs->row(line));
}

QStringList PairingLists::Lines() const
{
    QStringList lines;
    for (int i = 0; i < Pairs->count(); ++i)
        lines << Pairs->item(i)->text();
    return lines;
}

// Replaces the lines as given; none is checked against the catalogue or the columns.
void PairingLists::SetLines(const QStringList &lines)
{
    Pairs->clear();
    Pairs->addItems(lines);
}

QStringList PairingLists::Catalogue() const
{
    QStringList lines;
    for (int i = 0; i < Items->count(); ++i)
        lines << Items->item(i)->text();
    return lines;
}

// Adding a list to its panel's layout makes the panel its parent. The returned layout has no
// parent yet, so the caller must add it to its own. The stretches 3, 1 and 4 share out the width,
// with the columns held to their maximum.
QHBoxLayout *PairingLists::Panels(QPushButton *pair) const
{
    auto *lists = new QHBoxLayout;
    lists->addWidget(listPanel(m_owner, "Panel2", QStringLiteral("รายการข้อมูลในโปรแกรม .-"), 13, Items), 3);
    lists->addWidget(listPanel(m_owner, "Panel3", QStringLiteral("คอลัมน์ Excel .-"), 5, Columns), 1);
    lists->addWidget(pair);
    lists->addWidget(listPanel(m_owner, "Panel4", QStringLiteral("รายการที่จับคู่แล้ว .-"), 1, Pairs), 4);
    return lists;
}

QPushButton *NewWindowButton(QWidget *owner, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, owner);
    button->setObjectName(QLatin1String(name));
    return button;
}

QString AskExcelFile(QWidget *owner, bool save)
{
    QFileDialog dialog(owner, save ? QString() : QStringLiteral("Open Excel file"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (!save)
        dialog.setFileMode(QFileDialog::ExistingFile);
    // Applies when the typed name has no extension: "pay" becomes "pay.xls".
    dialog.setDefaultSuffix(QStringLiteral("xls"));
    dialog.setNameFilters({save ? QStringLiteral("MS Excel(s). (*.xls)") : QStringLiteral("MS Excel(s). (*.xls *.xlsx)"),
                           QStringLiteral("All File(s). (*)")});
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().constFirst()
                                                                                   : QString();
}
