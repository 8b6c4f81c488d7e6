/*
 * Builds a workbook from pairings the officer makes between two lists, which PairingLists holds
 * and this dialog drives. Showing the window refills the lists; pairs are then added one at a time
 * or all at once, and can be cleared. The export button takes the pairs as text lines, asks for
 * confirmation and a file name, and hands lines, tax box and path to WriteCustomExport under a
 * progress window. The pairs live in m_lists and nowhere else in the dialog, so the handlers all
 * work on that one list.
 */
#include "dataexchange/gui/ExcUnt.h"

#include "dataexchange/CustomExport.h"
#include "dataexchange/MergePairing.h"
#include "banking/gui/WalkProgress.h"
#include "dataexchange/gui/PairingLists.h"
#include "foundation/DatUnt.h"
#include "foundation/gui/DialogParts.h"
#include "payrecords/gui/BatchProgressWindow.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TExcFrm::TExcFrm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ExcFrm"));
    setWindowTitle(QStringLiteral("ส่งข้อมูลไป MS Excel . . ."));
    // An empty string from ChooseFile means the officer cancelled; a replacement put here must
    // keep to that.
    ChooseFile = [this] { return AskExcelFile(this, true); };
    FormCreate();
}

// Defined here, where PairingLists is a complete type: the header only declares it, and unique_ptr
// cannot delete an incomplete type.
TExcFrm::~TExcFrm() = default;

void TExcFrm::FormCreate()
{
    // $8C8724 is blue 0x8C, green 0x87, red 0x24.
    m_lists = std::make_unique<PairingLists>(this, "SList", "XList", "MList", QColor(0x24, 0x87, 0x8C),
                                             QStringLiteral("ดับเบิ้ลคลิ๊กรายการที่ต้องการลบ"));
    SpeedButton1 = NewWindowButton(this, "SpeedButton1", QStringLiteral("→"));
    SpeedButton1->setToolTip(QStringLiteral("จับคู่"));
    SpeedButton2 = NewWindowButton(this, "SpeedButton2", QStringLiteral("เลือกส่งทุกรายการ"));
    CheckBox1 = new QCheckBox(QStringLiteral("ส่งผู้รับรองภาษีด้วย"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    BitBtn3 = NewWindowButton(this, "BitBtn3", QStringLiteral("ล้างรายการ"));
    BitBtn1 = NewWindowButton(this, "BitBtn1", QStringLiteral("ส่งข้อมูล"));
    BitBtn2 = NewWindowButton(this, "BitBtn2", QStringLiteral("ยกเลิก"));

    // Panels takes the pairing button along with the lists, so both m_lists and SpeedButton1 must
    // have been created before this call.
    QHBoxLayout *lists = m_lists->Panels(SpeedButton1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(CheckBox1);
    buttons->addStretch();
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(lists);
    outer->addLayout(buttons);

    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

void TExcFrm::showEvent(QShowEvent *event)
{
    // Runs on each show event, not just the first, so the lists are filled again when the window
    // is reopened.
    QDialog::showEvent(event);
    FormActivate();
}

void TExcFrm::FormActivate()
{
    m_lists->Fill();
}

void TExcFrm::SpeedButton1Click()
{
    m_lists->PairChosen();
}

void TExcFrm::SpeedButton2Click()
{
    // An empty list skips the question; answering no leaves the existing pairs as they are.
    if (m_lists->Pairs->count() > 0
        && !ConfirmBox(this, QStringLiteral("มีรายการที่เลือกไว้แล้ว ต้องการยกเลิกก่อนใช่หรือไม่ ?")))
        return;
    const AllPairings all = PairEveryItem(m_lists->Catalogue());
    // The lines are set before the cut is reported, so the officer already sees the shortened list
    // when the message appears.
    m_lists->SetLines(all.lines);
    if (all.cut)
        ErrorBox(this, PairingsCutText());
}

void TExcFrm::MListDblClick()
{
    m_lists->RemoveCurrent();
}

void TExcFrm::BitBtn3Click()
{
    if (ConfirmBox(this, QStringLiteral("ยืนยันยกเลิกรายการที่จับคู่ไว้ทั้งหมดใช่หรือไม่ ?")))
        m_lists->Pairs->clear();
}

void TExcFrm::BitBtn1Click()
{
    // Read once, before the questions: the lines checked for being empty are the same ones that
    // are written.
    const QStringList lines = m_lists->Lines();
    if (lines.isEmpty()) {
        ErrorBox(this, QStringLiteral("ยังไม่มีรายการจับคู่ส่งข้อมูล"));
        return;
    }
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะสร้างไฟล์ Excel ใช่หรือไม่ ?")))
        return;
    const QString path = ChooseFile ? ChooseFile() : QString();
    if (path.isEmpty() || !DatFrm)
        return;
    // The progress window lives inside the lambda, so it is gone before the closing message
    // appears, and also when the export throws.
    const bool ok = RunShowingErrors(this, [&] {
        BatchProgressWindow window(this);
        const BatchProgress progress = window.progress();
        progress.title(QStringLiteral("สร้างไฟล์ Excel"));
        WriteCustomExport(*DatFrm, lines, CheckBox1->isChecked(), path, progress);
    });
    if (ok)
        InfoBox(this, CustomExportDoneText(path));
}

void TExcFrm::BitBtn2Click()
{
    close();
}
