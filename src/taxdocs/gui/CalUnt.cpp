#include "taxdocs/gui/CalUnt.h"

#include "foundation/gui/BoxDeclaration.h"
#include "payrecords/PersonEdits.h"

#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/gui/AmountBox.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"
#include "foundation/gui/MesUnt.h"
#include "foundation/gui/UiUtil.h"
#include "payrecords/PaySettings.h"
#include "payrecords/PersonEdits.h"
#include "payrecords/gui/BatchProgressWindow.h"
#include "taxdocs/FundRecompute.h"
#include "taxdocs/gui/WindowParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TCalFrm *CalFrm = nullptr;

TCalFrm::TCalFrm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("CalFrm"));
    setWindowTitle(QStringLiteral("คำนวณเงินสะสมใหม่"));
    resize(420, 190);

    Panel1 = CreateRunStrip(this, QStringLiteral("Panel1"), BitBtn1, BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    Panel2 = new HeadingPanel(QStringLiteral("ปรับปรุงเงินสะสม .-"), 13, this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *label1 = new QLabel(QStringLiteral("เลือกเดือนที่จะคำนวณใหม่"), Panel2);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(16, 34, 170, 24);
    ComboBox1 = new QComboBox(Panel2);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(190, 34, 150, 24);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    CheckBox1 = new QCheckBox(QStringLiteral("นำเงินจ่ายควบมารวมด้วยกรณีพนักงานราชการ"), Panel2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(16, 68, 380, 24);
    auto *label2 = new QLabel(QStringLiteral("กรณีพนักงานราชการวงเงินไม่เกิน"), Panel2);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setGeometry(16, 102, 190, 24);
    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DeclareAmountBox(Edit1, AmountRule{});
    Edit1->setGeometry(210, 102, 110, 24);
    label2->setBuddy(Edit1);
    auto *label3 = new QLabel(QStringLiteral("บาท"), Panel2);
    label3->setObjectName(QStringLiteral("Label3"));
    label3->setGeometry(328, 102, 40, 24);
    MoveFocusOnEnter(this, {ComboBox1, CheckBox1, Edit1});
    FormCreate();
    CalFrm = this;
}

TCalFrm::~TCalFrm()
{
    if (CalFrm == this)
        CalFrm = nullptr;
}

void TCalFrm::FormCreate()
{
    SetRoundedCorners(this);
}

void TCalFrm::Execute()
{
    FillMonthCombo(ComboBox1, 1);
    ComboBox1->setCurrentIndex(-1);
    CheckBox1->setChecked(CfgGoven2Flag);
    Edit1->setText(PlainMoneyText(CfgGovenRate));
    ComboBox1Change();
    CentreOnScreen(this);
    exec();
}

void TCalFrm::ComboBox1Change()
{
    BitBtn1->setEnabled(!ComboBox1->currentText().isEmpty());
}

void TCalFrm::BitBtn1Click()
{
    if (ComboBox1->currentIndex() < 0) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้เลือกเดือนที่ต้องการคำนวณ"));
        return;
    }
    // The ceiling caps the wage of everybody's contribution: one that is no
    // number or negative is refused before the question.  0 is no ceiling; a
    // blank box is refused rather than taken for one.
    const std::optional<Currency> ceiling = ReadDeclaredAmount(Edit1);
    if (!ceiling)
        return;
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะให้คำนวณเงินสะสมใหม่ จำนวน ")
                              + QString::number(PersonCount(DatFrm->ZConnect)) + QStringLiteral(" ราย ใช่หรือไม่ ?")))
        return;
    const RecomputeChoice choice{ComboBox1->currentIndex() + 1, CheckBox1->isChecked(), *ceiling};
    QStringList changes;
    int changed = 0;
    {
        BatchProgressWindow window(this);
        const BatchProgress progress = window.progress();
        progress.title(QStringLiteral("คำนวนใหม่"));
        changes = RecomputeContributions(DatFrm->ZConnect, choice, PaySettings::FromGlobals(DatFrm->PayMonth), progress,
                                         &changed);
    }
    if (changes.size() > 2) {
        TMesFrm list(this);
        list.ShowList(changes);
    }
    DatFrm->RefreshSalTbl();
    InfoBox(this, changed > 0 ? QStringLiteral("ดำเนินการเสร็จแล้ว เปลี่ยนเงินสะสม จำนวน ") + QString::number(changed)
                                    + QStringLiteral(" ราย")
                              : QStringLiteral("ดำเนินการเสร็จแล้ว ไม่มีเงินสะสมของผู้ใดเปลี่ยน (0 ราย)"));
}

void TCalFrm::BitBtn2Click()
{
    reject();
}

void TCalFrm::resizeEvent(QResizeEvent *event)
{
    PlaceStripDialog(this, Panel2, Panel1, BitBtn1, BitBtn2);
    QDialog::resizeEvent(event);
}
