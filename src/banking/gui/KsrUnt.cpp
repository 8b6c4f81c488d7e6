/*
 * Runs the window that calculates the Krungsri transfers and writes their file. Execute resets the
 * window, fills the boxes from the settings and blocks until it closes. The calculate button walks
 * SalTbl into a new AtpCalculation, which replaces m_last only on success and decides whether the
 * file button is enabled. The file button then reads the boxes, checks the entries, asks for a
 * path and walks SalTbl again to write the file.
 */
#include "banking/gui/KsrUnt.h"

#include "ui_KsrUnt.h"

#include "banking/AtpTransfer.h"
#include "banking/gui/WalkProgress.h"
#include "foundation/reading/CodeRules.h"
#include "foundation/DatUnt.h"
#include "foundation/MoneyText.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/MesUnt.h"
#include "foundation/gui/Utility.h"

#include <QFileDialog>
#include <QKeyEvent>

#include <stdexcept>

// m_last starts as a calculation without a fee, so TransferCount and TransferTotal can read it
// before anything has been calculated.
TKsrFrm::TKsrFrm(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TKsrFrm)
    , m_last(std::make_unique<AtpCalculation>(Currency()))
{
    ui->setupUi(this);
    // The bank's codes are digits of its own; the fee an amount, never below 0
    // (taken off the net pay it would pay every person more).
    DeclareCodeBox(ui->Edit1, KrungsriCodeRule(QStringLiteral("Branch Code")));
    DeclareCodeBox(ui->Edit2, KrungsriCodeRule(QStringLiteral("Company ID")));
    DeclareTextBox(ui->Edit3);
    DeclareCodeBox(ui->Edit4, KrungsriCodeRule(QStringLiteral("Ext. Code")));
    {
        AmountRule fee;
        // An empty fee box is accepted, so the officer need not type a 0 when nothing is taken
        // off.
        fee.blankAllowed = true;
        DeclareAmountBox(ui->Edit5, fee, QStringLiteral("หัก ค่าธรรมเนียม"));
    }
    setObjectName(QStringLiteral("KsrFrm"));
    FormCreate();
}

TKsrFrm::~TKsrFrm()
{
    // Only ui is deleted by hand: m_last belongs to its unique_ptr, and the save dialog is a child
    // of this window, which Qt deletes.
    delete ui;
}

int TKsrFrm::TransferCount() const
{
    return m_last->TransferCount;
}

Currency TKsrFrm::TransferTotal() const
{
    return m_last->TransferTotal;
}

void TKsrFrm::FormCreate()
{
    SetGlyph(7, ui->BitBtn1);
    SetGlyph(30, ui->BitBtn2);
    SetGlyph(29, ui->BitBtn3);
    m_sdd = new QFileDialog(this);
    m_sdd->setObjectName(QStringLiteral("Sdd"));
    m_sdd->setAcceptMode(QFileDialog::AcceptSave);
    m_sdd->setFileMode(QFileDialog::AnyFile);
    m_sdd->setDefaultSuffix(QStringLiteral("ATP"));
    m_sdd->setNameFilters({QStringLiteral("KrungSri Bank (*.atp)"), QStringLiteral("All File(s). (*.*)")});
    // The casts bring the different box types to one pointer type, which the braced list needs.
    // All of them share the Enter handling in eventFilter.
    for (QWidget *box : {static_cast<QWidget *>(ui->Edit1), static_cast<QWidget *>(ui->Edit2),
                         static_cast<QWidget *>(ui->Edit3), static_cast<QWidget *>(ui->Edit4),
                         static_cast<QWidget *>(ui->Date1), static_cast<QWidget *>(ui->Edit5)})
        box->installEventFilter(this);
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(ui->BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TDatFrm &TKsrFrm::data() const
{
    // A missing data module becomes an exception here, so callers can use the reference without a
    // test of their own.
    if (!DatFrm)
        throw std::logic_error("the Krungsri transfer window needs the data module");
    return *DatFrm;
}

void TKsrFrm::Execute()
{
    // The window can be executed more than once, so the earlier result, its labels and the right
    // to save are all reset before the boxes are filled.
    m_last = std::make_unique<AtpCalculation>(Currency());
    ui->BitBtn2->setEnabled(false);
    ui->Label12->setText(QStringLiteral("0.00"));
    ui->Label13->setText(QStringLiteral("0"));
    const AtpEntries settings = ReadKrungsriSettings(data().Config());
    ui->Edit1->setText(settings.branchCode);
    ui->Edit2->setText(settings.companyId);
    ui->Edit3->setText(settings.companyName);
    ui->Edit4->setText(settings.extCode);
    // Always shown with two decimals: a fee of 10 appears as "10.00".
    ui->Edit5->setText(FormatFloat(QStringLiteral("##0.00"), settings.fee));
    ui->Date1->SetDate(CurrentDate());
    CentreOnScreen(this);
    exec();
}

std::optional<AtpEntries> TKsrFrm::Entries(const QString &deed)
{
    std::optional<TypedValue> read[4];
    // The order fixes the indexes used below: 0 branch code, 1 company ID, 2 extension code, 3
    // fee. Edit3, the company name, is free text and is taken directly.
    QLineEdit *const boxes[] = {ui->Edit1, ui->Edit2, ui->Edit4, ui->Edit5};
    // Stops at the first refused box, so the officer is told of one problem at a time and no
    // half-filled entries are returned.
    for (int i = 0; i < 4; ++i)
        if (!(read[i] = ReadTypedBox(boxes[i], {}, deed)))
            return std::nullopt;
    AtpEntries e;
    e.branchCode = read[0]->text;
    e.companyId = read[1]->text;
    e.companyName = ui->Edit3->text();
    e.extCode = read[2]->text;
    e.fee = read[3]->amount;
    return e;
}

bool TKsrFrm::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the key from the box and the dialog; otherwise Enter could press the
    // dialog's default button instead of moving on.
    if (event->type() == QEvent::KeyPress && Edit1KeyPress(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool TKsrFrm::Edit1KeyPress(int key)
{
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    focusNextChild();
    return true;
}

void TKsrFrm::BitBtn1Click()
{
    const std::optional<TypedValue> fee = ReadTypedBox(ui->Edit5, {}, QStringLiteral("คำนวณ"));
    if (!fee)
        return;
    // Built apart from m_last: if the walk fails, the earlier result, its labels and the file
    // button stay as they were and still agree with each other.
    auto calc = std::make_unique<AtpCalculation>(fee->amount);
    const bool ok = RunShowingErrors(this, [&] {
        db::Dataset &persons = data().SalTbl;
        WalkProgress progress(this, QStringLiteral("กำลังคำนวณ"), persons.recordCount());
        ForEachTransferPerson(persons, progress.step(), [&calc](const TransferPerson &p) { calc->add(p); });
    });
    if (!ok)
        return;
    // From here on the new result is the current one, and the labels and the file button follow
    // it.
    m_last = std::move(calc);
    const AtpCalculation &last = *m_last;
    ui->Label12->setText(FormatFloat(QStringLiteral("###,###,###,##0.00"), last.TransferTotal));
    ui->Label13->setText(QString::number(last.TransferCount));
    TellDone(this, QStringLiteral("คำนวณเสร็จแล้ว"), last.ProblemList);
    ui->BitBtn2->setEnabled(last.SaveAllowed());
}

void TKsrFrm::BitBtn2Click()
{
    const std::optional<AtpEntries> entries = Entries(QStringLiteral("สร้างไฟล์"));
    if (!entries)
        return;
    // The boxes were read one by one above; this checks the entries together, before the officer
    // is asked for a file name.
    if (const QString problem = AtpEntriesProblem(*entries); !problem.isEmpty()) {
        ErrorBox(this, problem);
        return;
    }
    // The name the bank's codes give, as they were read.
    m_sdd->selectFile(AtpProposedName(entries->branchCode, entries->companyId));
    if (m_sdd->exec() != QDialog::Accepted || m_sdd->selectedFiles().isEmpty())
        return;
    // The dialog accepts any file name, so the path may differ from the proposed one.
    const QString path = m_sdd->selectedFiles().constFirst();
    const TDateTime date = ui->Date1->Date();
    const bool ok = RunShowingErrors(this, [&] {
        db::Dataset &persons = data().SalTbl;
        WalkProgress progress(this, QStringLiteral("กำลังสร้างไฟล์ข้อมูล"), persons.recordCount());
        WriteAtpFile(persons, *entries, date, path, progress.step());
    });
    if (ok)
        InfoBox(this, QStringLiteral("บันทึกข้อมูลเสร็จแล้ว"));
}

void TKsrFrm::BitBtn3Click()
{
    close();
}
