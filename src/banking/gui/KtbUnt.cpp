/*
 * Runs the Krung Thai Bank window: it totals the month's transfers, writes them as a transfer file
 * or an Excel list, and hands its figures to the control sheet's printing. The calculate button
 * walks SalTbl into a KtbCalculation, kept in m_last once the walk succeeds, and its outcome
 * enables saving and printing. The transfer file is written by a second walk that receives the
 * calculated total as a check. FirstActivation makes a newly opened window start from a reset
 * state, and closing sets it again. Printing goes through one handler shared by all windows of the
 * class.
 */
#include "banking/gui/KtbUnt.h"

#include "ui_KtbUnt.h"

#include "banking/KtbFile.h"
#include "banking/KtbTransfer.h"
#include "banking/gui/PostTrfDialog.h"
#include "banking/gui/WalkProgress.h"
#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/MesUnt.h"
#include "foundation/gui/Utility.h"

#include <QAction>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

#include <stdexcept>

namespace {

// A function-local static exists from its first use, so the handler can be installed before a
// window is created. It stays empty until SetPrintHandler is called.
TKtbFrm::PrintHandler &printHandler()
{
    static TKtbFrm::PrintHandler handler;
    return handler;
}

// Both the item put in MCombo and the text the date handlers compare with, so the two cannot drift
// apart.
const QString OneDay = QStringLiteral("ONE DAY");

} // namespace

// m_last is never null from here on, which TransferCount and CheckTotal rely on.
TKtbFrm::TKtbFrm(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TKtbFrm)
    , m_last(std::make_unique<KtbCalculation>())
{
    ui->setupUi(this);
    {
        // A branch's code filters the accounts; blank is every branch.
        CodeRule branch = DigitCode(QStringLiteral("เฉพาะสาขา"), 1, 10);
        DeclareCodeBox(ui->Edit1, branch);
    }
    DeclareTextBox(ui->Edit2);
    setObjectName(QStringLiteral("KtbFrm"));
    FormCreate();
}

TKtbFrm::~TKtbFrm()
{
    delete ui;
}

int TKtbFrm::TransferCount() const
{
    return m_last->TransferCount;
}

Currency TKtbFrm::CheckTotal() const
{
    return m_last->CheckTotal;
}

void TKtbFrm::SetPrintHandler(PrintHandler handler)
{
    printHandler() = std::move(handler);
}

// Count and total are passed as the texts on the labels, so the sheet shows what the officer saw.
// The company is left for the caller to fill in.
KtbControlSheet TKtbFrm::ControlSheet() const
{
    KtbControlSheet sheet;
    sheet.method = ui->MCombo->currentText();
    sheet.paidDate = ui->Date2->Date();
    sheet.countShown = ui->Label4->text();
    sheet.totalShown = ui->Label6->text();
    sheet.sender = ui->Edit2->text();
    sheet.sendDate = ui->Date1->Date();
    return sheet;
}

void TKtbFrm::FormCreate()
{
    SetGlyph(7, ui->BitBtn1);
    SetGlyph(30, ui->BitBtn2);
    SetGlyph(29, ui->BitBtn3);
    SetGlyph(24, ui->BitBtn4);
    ui->MCombo->addItems({OneDay, QStringLiteral("TWO DAY")});
    ui->MCombo->setCurrentIndex(0);
    ui->TCombo->addItems({QStringLiteral("SALARY_130"), QStringLiteral("SALARY_130_POSTDATE"),
                          QStringLiteral("SALARY_140")});
    ui->TCombo->setCurrentIndex(0);

    m_kpop = new QMenu(this);
    m_kpop->setObjectName(QStringLiteral("KPop"));
    QAction *file = m_kpop->addAction(QStringLiteral("บันทึกเป็น POST.TRF"));
    file->setObjectName(QStringLiteral("MenuItem1"));
    QAction *excel = m_kpop->addAction(QStringLiteral("ส่งออกเป็น Excel"));
    excel->setObjectName(QStringLiteral("MenuItem2"));
    SetGlyph(30, file);

    m_sdd = new QFileDialog(this);
    m_sdd->setObjectName(QStringLiteral("SDD"));
    m_sdd->setAcceptMode(QFileDialog::AcceptSave);
    m_sdd->setFileMode(QFileDialog::AnyFile);

    // Connected after the combo boxes are filled, so filling them does not run the date handlers.
    connect(ui->MCombo, &QComboBox::currentIndexChanged, this, [this] { MComboChange(); });
    connect(ui->Date1, &TCustomPlioDateTimePicker::OnChange, this, [this] { Date1Change(); });
    connect(ui->Date2, &TCustomPlioDateTimePicker::OnChange, this, [this] { Date2Change(); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(ui->BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(ui->BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(file, &QAction::triggered, this, [this] { MenuItem1Click(); });
    connect(excel, &QAction::triggered, this, [this] { MenuItem2Click(); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Lets the first show run the reset in FormActivate.
    FirstActivation = true;
}

TDatFrm &TKtbFrm::data() const
{
    // Throwing here spares each user of SalTbl or the configuration a null test.
    if (!DatFrm)
        throw std::logic_error("the bank transfer window needs the data module");
    return *DatFrm;
}

// ---------------------------------------------------------------- showing and closing

void TKtbFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CentreOnScreen(this);
    FormActivate();
}

void TKtbFrm::FormActivate()
{
    // A show event can come again while the window is open, for instance after it was minimised.
    // The flag keeps that from wiping a calculation and the typed values.
    if (!FirstActivation)
        return;
    FirstActivation = false;
    const TDateTime today = CurrentDate();
    ui->Date1->SetDate(today);
    ui->Date2->SetDate(today);
    // The new empty calculation belongs with the zeros set on the labels below: a total left from
    // an earlier use would let MenuItem1Click past its first check.
    m_last = std::make_unique<KtbCalculation>();
    ui->Label4->setText(QStringLiteral("0"));
    ui->Label6->setText(QStringLiteral("0.00"));
    ui->Label22->setText(QStringLiteral("0"));
    ui->Label23->setText(KtbErrorText(0, 0));
    ui->Label18->setText(CfgBankNumber);
    ui->Label17->setText(CfgBankName);
    ui->Edit1->clear();
    ui->Edit2->setText(CfgBankMove);
    ui->TCombo->setCurrentIndex(0);
    // Nothing is calculated yet, so the save and print buttons wait for BitBtn1Click.
    EnableSaving(false);
}

void TKtbFrm::FormCloseQuery()
{
    FirstActivation = true;
}

// Accepting, rejecting and closing a visible dialog all end in done, so this one override is
// enough to make the next show start afresh.
void TKtbFrm::done(int result)
{
    FormCloseQuery();
    QDialog::done(result);
}

void TKtbFrm::BitBtn3Click()
{
    close();
}

// ---------------------------------------------------------------- the dates

void TKtbFrm::MComboChange()
{
    // The send date stays and the credit date is worked out again for the new method.
    Date1Change();
}

void TKtbFrm::Date1Change()
{
    // The bank credits a TWO DAY transfer the day after the file is sent.
    const int days = ui->MCombo->currentText() == OneDay ? 0 : 1;
    // TDateTime counts in days: a file sent on the 10th is credited on the 10th with ONE DAY and
    // on the 11th with TWO DAY.
    ui->Date2->SetDate(ui->Date1->Date() + days);
}

// With ONE DAY the two dates are the same day, so a change here carries back to Date1. With TWO
// DAY the officer may move the credit date alone.
void TKtbFrm::Date2Change()
{
    if (ui->MCombo->currentText() == OneDay)
        ui->Date1->SetDate(ui->Date2->Date());
}

// ---------------------------------------------------------------- calculation

void TKtbFrm::EnableSaving(bool on)
{
    ui->BitBtn2->setEnabled(on);
    // Printing also needs an installed handler; without one the button stays off even after a good
    // calculation.
    ui->BitBtn4->setEnabled(on && printHandler());
}

void TKtbFrm::BitBtn1Click()
{
    const std::optional<TypedValue> branch = ReadTypedBox(ui->Edit1, {}, QStringLiteral("คำนวณ"));
    if (!branch)
        return;
    // Kept apart from m_last until the walk has finished, so an error halfway leaves the last
    // complete result and its labels in place.
    auto calc = std::make_unique<KtbCalculation>(branch->text);
    const bool ok = RunShowingErrors(this, [&] {
        db::Dataset &persons = data().SalTbl;
        WalkProgress progress(this, QStringLiteral("คำนวณยอดเงินโอน"), persons.recordCount());
        ForEachTransferPerson(persons, progress.step(), [&calc](const TransferPerson &p) { calc->add(p); });
    });
    if (!ok)
        return;
    // Done before the labels are filled, so what is shown, what is saved and what ControlSheet
    // passes on come from the same calculation.
    m_last = std::move(calc);
    const KtbCalculation &last = *m_last;
    // The list window opens only when there is something to report below the two header lines.
    if (HasProblemRows(last.ProblemList)) {
        TMesFrm list(this);
        list.ShowList(last.ProblemList);
    }
    EnableSaving(last.SaveAllowed());
    ui->Label4->setText(KtbCountText(last.TransferCount));
    ui->Label23->setText(KtbErrorText(last.Errors, last.Negatives));
    ui->Label6->setText(KtbTotalText(last.CheckTotal));
    ui->Label22->setText(KtbCountText(last.Reserved));
}

// ---------------------------------------------------------------- saving

void TKtbFrm::BitBtn2Click()
{
    // popup returns at once; the chosen entry arrives later through the triggered connections made
    // in FormCreate.
    m_kpop->popup(QCursor::pos());
}

void TKtbFrm::MenuItem1Click()
{
    // The total of the last calculation is the check figure for the file, so a zero total leaves
    // nothing to check against and stops here.
    if (CheckTotal().isZero()) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้คำนวณยอดเงินรวมเพื่อตรวจสอบ"));
        return;
    }
    // No digits back means the configured office account is refused. Tested before the officer
    // confirms or picks a file, so a bad setting costs no further answers.
    if (bankfield::OfficeAccountDigits(CfgBankNumber).isEmpty()) {
        ErrorBox(this, bankfield::OfficeAccountRefusedText(bankfield::BankNumberSettingName(), CfgBankNumber));
        return;
    }
    const std::optional<TypedValue> branch = ReadTypedBox(ui->Edit1, {}, QStringLiteral("สร้างไฟล์"));
    if (!branch)
        return;
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะสร้างรายการโอนเงินใช่หรือไม่ ?")))
        return;
    const QString path = AskPostTrfFile(this, *m_sdd);
    // An empty path means no file was chosen, and nothing has been stored or written yet.
    if (path.isEmpty())
        return;

    KtbFileRequest request;
    request.layout = PostTrfLayoutOf(ui->MCombo->currentText(), ui->TCombo->currentText());
    request.officeAccount = CfgBankNumber;
    request.officeName = CfgBankName;
    request.transferDate = ui->Date2->Date();
    // The filter is the one in the box now, while the check total below comes from the last
    // calculation.
    request.filter = branch->text;
    request.checkTotal = CheckTotal();
    // Declared outside the lambda so that its message is still there to show after the walk.
    KtbFileOutcome outcome;
    const bool ok = RunShowingErrors(this, [&] {
        // Stored before the file is built: the officer's name stays even when the sums disagree.
        data().Config().WriteString(QStringLiteral("System"), QStringLiteral("Bank Move"), ui->Edit2->text());
        // Set after WriteString, so a failed write leaves the old name in memory as well.
        // FormActivate fills Edit2 from it the next time the window opens.
        CfgBankMove = ui->Edit2->text();
        db::Dataset &persons = data().SalTbl;
        WalkProgress progress(this, QStringLiteral("สร้างรายการโอนเงินเข้าบัญชี"), persons.recordCount());
        outcome = WriteKtbTransferFile(persons, request, path, progress.step());
    });
    // An error thrown during the work ends here. A writer that finishes without writing the file
    // is a separate case, told through outcome below.
    if (!ok)
        return;
    if (outcome.written)
        InfoBox(this, outcome.message);
    else
        ErrorBox(this, outcome.message);
}

void TKtbFrm::MenuItem2Click()
{
    // The same save dialog serves both menu entries, so title, suffix and filters are set again on
    // each use.
    m_sdd->setWindowTitle(QStringLiteral("Save to Excel"));
    m_sdd->setDefaultSuffix(QStringLiteral("xls"));
    m_sdd->setNameFilters({QStringLiteral("MS Excel(s). (*.xls)"), QStringLiteral("All File(s). (*.*)")});
    m_sdd->selectFile(QString());
    if (m_sdd->exec() != QDialog::Accepted || m_sdd->selectedFiles().isEmpty())
        return;
    const QString path = m_sdd->selectedFiles().constFirst();
    const bool ok = RunShowingErrors(this, [&] {
        db::Dataset &persons = data().SalTbl;
        WalkProgress progress(this, QStringLiteral("สร้างไฟล์ Excel"), persons.recordCount());
        // Takes neither the branch filter nor the check total, unlike the transfer file.
        WriteKtbExcelList(persons, path, progress.step());
    });
    if (ok)
        InfoBox(this, KtbExcelDoneText(path));
}

// ---------------------------------------------------------------- printing

void TKtbFrm::BitBtn4Click()
{
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะพิมพ์ใบสรุปงบหน้ารายงานการโอนเงินใช่หรือไม่ ?")))
        return;
    // The figures the last calculation showed, not their texts read back.
    if (!m_last || m_last->TransferCount == 0 || m_last->CheckTotal.isZero()) {
        ErrorBox(this, QStringLiteral("ยังไม่มีรายการข้อมูล ควรคลิกปุ่ม \"คำนวณ\" ก่อน"));
        return;
    }
    // Calling an empty std::function would throw, so the handler is tested here too. It receives
    // this window and takes what it needs through ControlSheet.
    if (printHandler())
        printHandler()(*this);
}
