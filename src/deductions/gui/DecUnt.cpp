/*
 * Asks for an expense column and a minimum amount, then checks the payable persons for net pay
 * that is not positive. The constructor builds the widgets and FormCreate wires and places them;
 * each time the program shows the window, FormActivate resets both inputs. The action button reads
 * the amount, asks for confirmation and hands the work to CheckNegativeNet through the shared data
 * module. A finished check shows its lines and closes the window, while a failed one leaves it
 * open for another try.
 */
#include "deductions/gui/DecUnt.h"

#include "deductions/NegativeNetCheck.h"
#include "foundation/DatUnt.h"
#include "foundation/MoneyText.h"
#include "foundation/gui/AmountBox.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"
#include "foundation/gui/MesUnt.h"
#include "foundation/gui/PaymoraApplication.h"
#include "foundation/gui/ProUnt.h"
#include "foundation/gui/Utility.h"
#include "payrecords/PaySettings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>
#include <stdexcept>

namespace {

QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

// FormCreate has to run last, because it measures Panel2 and moves the buttons that are made here.
TDecFrm::TDecFrm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DecFrm"));
    setWindowTitle(QStringLiteral("ตรวจสอบเงินติดลบ . . ."));

    Panel2 = new HeadingPanel(QStringLiteral("ใส่รายละเอียดเพื่อตรวจสอบเงินติดลบ .-"), 13, this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *grid = new QGridLayout(Panel2);
    grid->setContentsMargins(10, 34, 10, 10);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    auto *columnLabel = label(QStringLiteral("Label1"), QStringLiteral("ยกเลิกในช่อง"), Panel2);
    columnLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(columnLabel, 0, 0);
    PCombo = new QComboBox(Panel2);
    PCombo->setObjectName(QStringLiteral("PCombo"));
    PCombo->setMaxVisibleItems(20);
    PCombo->setMinimumWidth(260);
    grid->addWidget(PCombo, 0, 1);
    grid->addWidget(label(QStringLiteral("Label2"),
                          QStringLiteral("(ระบุถ้าให้โปรแกรมยกเลิกเงินในช่องรายจ่ายสำหรับผู้ติดลบ)"), Panel2),
                    1, 1);
    auto *minimumLabel = label(QStringLiteral("Label3"), QStringLiteral("ยอดโอนต่ำสุด"), Panel2);
    minimumLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(minimumLabel, 2, 0);
    MEdit = new QLineEdit(Panel2);
    MEdit->setObjectName(QStringLiteral("MEdit"));
    MEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MEdit->setMaximumWidth(120);
    DeclareAmountBox(MEdit, AmountRule{});
    grid->addWidget(MEdit, 2, 1);
    grid->addWidget(label(QStringLiteral("Label4"), QStringLiteral("(ระบุยอดโอนต่ำสุดสำหรับผู้ติดลบ)"), Panel2), 3,
                    1);

    Panel1 = CreateButtonStrip(this, QStringLiteral("Panel1"));
    BitBtn1 = CreateStripButton(Panel1, QStringLiteral("BitBtn1"), QStringLiteral("ดำเนินการ"), 0);
    BitBtn2 = CreateStripButton(Panel1, QStringLiteral("BitBtn2"), QStringLiteral("ยกเลิก"), 0);
    FormCreate();
}

void TDecFrm::FormCreate()
{
    SetGlyph(10, BitBtn1);
    SetGlyph(29, BitBtn2);
    // Qt makes push buttons in a dialog auto-default, so Enter in the amount box could press one;
    // switching this off means the check starts only from the button itself.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    // A fixed border: the panel's own size and the strip below it.
    const QSize panel = Panel2->sizeHint();
    // The window is at least 420 wide: a hint of 380 gives 420, a hint of 500 stays 500.
    const int width = std::max(panel.width(), 420);
    Panel2->setGeometry(0, 0, width, panel.height());
    Panel1->setGeometry(0, panel.height(), width, Panel1->height());
    // BitBtn2 is placed first, since BitBtn1 is measured from its new position. With a width of
    // 420 and buttons 90 wide, BitBtn2 lands at 326 and BitBtn1 at 232.
    BitBtn2->move(width - BitBtn2->width() - 4, BitBtn2->y());
    BitBtn1->move(BitBtn2->x() - BitBtn1->width() - 4, BitBtn1->y());
    setFixedSize(width, panel.height() + Panel1->height());
}

void TDecFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimising;
    // resetting on those would wipe what the officer has typed.
    if (!event->spontaneous())
        FormActivate();
}

void TDecFrm::FormActivate()
{
    // The list is emptied first because this runs again on each show and would otherwise add the
    // items twice.
    PCombo->clear();
    PCombo->addItems(NegativeCheckColumnItems());
    PCombo->setCurrentIndex(0);
    MEdit->setText(QStringLiteral("0"));
    CentreOnScreen(this);
}

void TDecFrm::BitBtn1Click()
{
    // The box is read before the question: a refusal after "ใช่" would have
    // the officer confirm a value that is then turned away.
    const std::optional<Currency> typed = ReadDeclaredAmount(MEdit);
    if (!typed)
        return;
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะตรวจสอบเงินคงเหลือติดลบใช่หรือไม่ ?")))
        return;
    if (!DatFrm)
        throw std::logic_error("the negative net-pay check needs the data module");
    TDatFrm &dm = *DatFrm;
    const int index = PCombo->currentIndex();
    // Item 0, or no item, means list only and gives column 0. The items after it start at column
    // 6, so index 1 gives 6 and index 2 gives 7.
    const int column = index <= 0 ? 0 : index + 5;
    const Currency minimum = *typed;
    QStringList lines;
    try {
        // The progress window lives inside the try block, so it is gone before the error or result
        // message appears.
        TProFrm progress(this);
        progress.show();
        lines = CheckNegativeNet(dm.ZConnect, PaySettings::FromGlobals(dm.PayMonth), column, minimum,
                                 BatchProgress{[&progress](const QString &t) { progress.SetTitle(t); },
                                               [&progress](int n) { progress.SetMax(n); },
                                               [&progress] { progress.StepIt(); }});
    } catch (const std::exception &e) {
        ErrorBox(this, PaymoraApplication::errorText(e));
        return;
    }
    InfoBox(this, QStringLiteral("ตรวจสอบเสร็จเรียบร้อยแล้ว"));
    // A result of two lines or fewer counts as nothing found; only a longer one is listed.
    if (lines.size() <= 2) {
        InfoBox(this, QStringLiteral("ตรวจสอบไม่พบรายการใดมียอดคงเหลือติดลบ"));
    } else {
        TMesFrm list(this);
        list.ShowList(lines);
    }
    // With column 0 no expense column was chosen for cutting, so the salary table is not reloaded.
    if (column != 0)
        dm.RefreshSalTbl();
    accept();
}

void TDecFrm::BitBtn2Click()
{
    reject();
}
