/*
 * Shows a modal window where the user ticks the expense columns that must not be dropped. Execute
 * loads the stored ticks into the list afresh on each call, runs the window and returns whether a
 * save took place. Ticking only updates the count shown; nothing is stored until the save button
 * writes all ticks at once, and cancelling leaves the settings alone. The list position ties a row
 * to its column, so the rows must stay in the order in which they were filled.
 */
#include "deductions/gui/CelUnt.h"

#include "deductions/ReductionSettings.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"
#include "foundation/gui/Utility.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

TConfig &settings()
{
    // The configuration belongs to the global data module, so a missing module is reported here
    // rather than dereferenced.
    if (!DatFrm)
        throw std::logic_error("the never-drop window needs the data module");
    return DatFrm->Config();
}

} // namespace

TCelFrm::TCelFrm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CelFrm"));
    setWindowTitle(QStringLiteral("กำหนดยอดหนี้ไม่ให้ยกหนี้ออก"));
    resize(420, 520);

    Panel1 = new HeadingPanel(QStringLiteral("ทำเครื่องหมายหน้ารายการที่ไม่ยกหนี้ออก .-"), 13, this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *column = new QVBoxLayout(Panel1);
    column->setContentsMargins(8, 34, 8, 8);
    column->setSpacing(6);
    CList = new QListWidget(Panel1);
    CList->setObjectName(QStringLiteral("CList"));
    column->addWidget(CList, 1);
    auto *note = new QLabel(QStringLiteral("กรณีมีผู้โอนต่ำกว่าที่กำหนด ให้ทำเครื่องหมายหน้าช่องที่ไม่ต้องการให้ยกหนี้ออก "
                                           "เช่น กยศ. กรอ. หรือ กบข.ตกเบิก ฯลฯ"),
                            Panel1);
    note->setObjectName(QStringLiteral("Label1"));
    note->setWordWrap(true);
    column->addWidget(note);
    auto *countRow = new QHBoxLayout;
    auto *chosen = new QLabel(QStringLiteral("เลือกไว้แล้ว"), Panel1);
    chosen->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(QStringLiteral("0"), Panel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setStyleSheet(QStringLiteral("QLabel { color: blue; font-weight: bold; }"));
    auto *unit = new QLabel(QStringLiteral("รายการ"), Panel1);
    unit->setObjectName(QStringLiteral("Label4"));
    countRow->addWidget(chosen);
    countRow->addWidget(Label3);
    countRow->addWidget(unit);
    countRow->addStretch();
    column->addLayout(countRow);

    Panel2 = CreateButtonStrip(this, QStringLiteral("Panel2"));
    SpeedButton1 = CreateStripButton(Panel2, QStringLiteral("SpeedButton1"), QStringLiteral("บันทึก"), 0);
    SpeedButton2 = CreateStripButton(Panel2, QStringLiteral("SpeedButton2"), QStringLiteral("ยกเลิก"), 0);
    // Runs last because it sets glyphs, connects signals and places buttons, and so needs the list
    // and both buttons to exist.
    FormCreate();
}

void TCelFrm::FormCreate()
{
    SetGlyph(30, SpeedButton1);
    SetGlyph(29, SpeedButton2);
    // itemChanged fires for changes made by code as well as by the user, which is why Execute
    // silences the list while filling it.
    connect(CList, &QListWidget::itemChanged, this, [this] { CListClickCheck(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    Panel2Resize();
}

bool TCelFrm::Execute()
{
    // Reset on each call; otherwise a cancelled window would still report the save of an earlier
    // one.
    m_saved = false;
    const OneBased<bool, 34> neverDrop = ReadNeverDrop(settings());
    {
        // Without the blocker each check state set here would trigger a recount of a half-filled
        // list. The inner block lifts it before the window opens, so the user's ticks are counted.
        const QSignalBlocker quiet(CList);
        CList->clear();
        for (int n = 6; n <= 34; ++n) {
            auto *item = new QListWidgetItem(QString::number(n) + QStringLiteral(" - ") + ExpenseCaptions[n], CList);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(neverDrop[n] ? Qt::Checked : Qt::Unchecked);
        }
    }
    // The fill raised no signals, so the count is brought up to date once by hand.
    CListClickCheck();
    CentreOnScreen(this);
    exec();
    return m_saved;
}

void TCelFrm::CListClickCheck()
{
    int ticked = 0;
    for (int i = 0; i < CList->count(); ++i)
        ticked += CList->item(i)->checkState() == Qt::Checked ? 1 : 0;
    Label3->setText(QString::number(ticked));
}

void TCelFrm::SpeedButton1Click()
{
    OneBased<bool, 34> neverDrop;
    // Row 0 is column 6 and row 28 is column 34; the bound of 29 keeps the index within the array.
    for (int i = 0; i < CList->count() && i < 29; ++i)
        neverDrop[i + 6] = CList->item(i)->checkState() == Qt::Checked;
    // The write comes first: if it throws, m_saved stays false and the window is not accepted.
    WriteNeverDrop(settings(), neverDrop);
    m_saved = true;
    accept();
}

void TCelFrm::SpeedButton2Click()
{
    reject();
}

void TCelFrm::Panel2Resize()
{
    // The cancel button is placed first, since the save button takes its position from it. In a
    // strip 420 wide with buttons 80 wide, they land at 336 and 252.
    SpeedButton2->move(Panel2->width() - SpeedButton2->width() - 4, SpeedButton2->y());
    SpeedButton1->move(SpeedButton2->x() - SpeedButton1->width() - 4, SpeedButton1->y());
}

void TCelFrm::resizeEvent(QResizeEvent *event)
{
    // The strip keeps its height at the bottom and Panel1 takes the rest. The buttons follow
    // afterwards because their places depend on the strip's new width.
    Panel2->setGeometry(0, height() - Panel2->height(), width(), Panel2->height());
    Panel1->setGeometry(0, 0, width(), height() - Panel2->height());
    Panel2Resize();
    QDialog::resizeEvent(event);
}
