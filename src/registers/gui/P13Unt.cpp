/*
 * Offers the income and expense columns in one list and collects the chosen lines in a second one.
 * Execute rebuilds the left list and empties the right one at each call, then runs the window
 * modally. SButtonClick moves lines across within the limit, and the two closing buttons set
 * m_print, which alone decides whether Execute hands the lines out.
 */
#include "registers/gui/P13Unt.h"

#include "ui_P13Unt.h"

#include "foundation/Globals.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingItemDelegate.h"
#include "foundation/gui/UiUtil.h"
#include "foundation/gui/Utility.h"
#include "registers/SubUnitSummary.h"

TP13Frm *P13Frm = nullptr;

namespace {

// The headings of the column list: TColor 7874966.
const QColor HeadingColour(150, 41, 120);

} // namespace

TP13Frm::TP13Frm(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TP13Frm)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("P13Frm"));
    FormCreate();
}

TP13Frm::~TP13Frm()
{
    delete ui;
}

void TP13Frm::FormCreate()
{
    SetGlyph(24, ui->BitBtn1);
    SetGlyph(29, ui->BitBtn2);
    SetGlyph(21, ui->SButton);
    // LBox1DrawItem: heading lines in the list's own colour.
    ui->LBox1->setItemDelegate(new HeadingItemDelegate(HeadingColour, ui->LBox1));
    connect(ui->SButton, &QToolButton::clicked, this, [this] { SButtonClick(); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

bool TP13Frm::Execute(QStringList &items)
{
    // The window is used again between runs, so the last answer is cleared first; closing by
    // Escape or the title bar then counts as a refusal.
    m_print = false;
    ui->LBox1->clear();
    ui->LBox1->addItem(QStringLiteral("    *** รายการรับ ***"));
    // Both tables are read from index 1. The suffix ties a line to its column whatever its place
    // in the list: income column 3 ends in ":@3" and expense column 3 in ":&3".
    for (int i = 1; i <= 11; ++i)
        ui->LBox1->addItem(IncomeColumns[i].Caption + QStringLiteral("  :@") + QString::number(i));
    ui->LBox1->addItem(QStringLiteral("     *** รายการจ่าย ***"));
    for (int j = 1; j <= 34; ++j)
        ui->LBox1->addItem(ExpenseCaptions[j] + QStringLiteral("  :&") + QString::number(j));
    ui->LBox2->clear();
    CentreOnScreen(this);
    exec();
    // After a cancel, items keeps what the caller had in it.
    if (m_print)
        items = ChosenLines();
    return m_print;
}

QStringList TP13Frm::ChosenLines() const
{
    QStringList lines;
    for (int i = 0; i < ui->LBox2->count(); ++i)
        lines << ui->LBox2->item(i)->text();
    return lines;
}

void TP13Frm::SButtonClick()
{
    // Tested before the selection, so a full list gives the same message whatever is picked on the
    // left.
    if (ui->LBox2->count() >= MaxSubUnitItems) {
        ErrorBox(this, QStringLiteral("จำนวนรายการเลือกได้ไม่เกิน 4 รายการ ไม่สามารถเพิ่มอีกได้"));
        return;
    }
    const QListWidgetItem *selected = ui->LBox1->currentItem();
    if (!selected || !selected->isSelected()) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้เลือกรายการที่ต้องการ"));
        return;
    }
    const QString line = selected->text();
    // Heading lines are padded with spaces, hence the trim; they are recognised by their leading
    // asterisks alone.
    if (line.trimmed().startsWith(QStringLiteral("**"))) {
        ErrorBox(this, QLatin1Char('"') + line.trimmed() + QStringLiteral("\" เป็นหัวข้อรายการเลือกไม่ได้"));
        return;
    }
    ui->LBox2->addItem(line);
    SelectListItem(ui->LBox2, ui->LBox2->count() - 1);
}

void TP13Frm::BitBtn1Click()
{
    if (ui->LBox2->count() == 0) {
        ErrorBox(this, QStringLiteral("ยังไม่มีการกำหนดรายการที่จะพิมพ์"));
        return;
    }
    m_print = true;
    accept();
}

void TP13Frm::BitBtn2Click()
{
    m_print = false;
    reject();
}
