/*
 * Shows the withholding rows of one tax year and lets the officer search, import, delete, print
 * and export them. Edit1Change is the hub: it reads the year and the search text, reopens TaxTbl
 * and sets m_listYear. Handlers that change rows close the table first and call it afterwards, and
 * ShowListState enables the list's commands to match. The number of years to keep runs beside
 * this: Execute reads it, DeleteOldYears offers the clean-up, and Edit3Change stores a new number,
 * at the latest when reject closes the window.
 */
#include "taxdocs/gui/VatUnt.h"

#include "ui_VatUnt.h"

#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/ValueRefusal.h"
#include "foundation/db/Dataset.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/MesUnt.h"
#include "foundation/gui/SelUnt.h"
#include "foundation/gui/UiUtil.h"
#include "foundation/gui/Utility.h"
#include "registers/AgencyFile.h"
#include "registers/ReportDispatcher.h"
#include "registers/RunProgress.h"
#include "registers/gui/PrnUnt.h"
#include "taxdocs/DepartmentFile.h"
#include "taxdocs/WithholdingData.h"
#include "taxdocs/WithholdingWebTax.h"
#include "taxdocs/gui/Pnd1Runs.h"
#include "taxdocs/gui/WindowParts.h"

#include <QAction>
#include <QCursor>
#include <QFileDialog>
#include <QMenu>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <memory>
#include <stdexcept>

namespace {

// Every field of TaxTbl, as stored, then the two it calculates.
std::vector<DatasetTableModel::Column> listColumns()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    std::vector<DatasetTableModel::Column> columns;
    // Field name and column width, in the order the grid shows them.
    const std::pair<const char *, int> fields[] = {
        {"ID", 50},       {"XYEAR", 50},    {"ITEMNO", 50},    {"OWNNAME", 180}, {"OWNTAX", 110},
        {"OWNADDR", 200}, {"PUBID", 110},   {"PUBTAX", 90},    {"PUBNAME", 180}, {"PUBADDR", 240},
        {"ITEMNUM", 60},  {"TYPEPAY", 60},  {"TAXYEAR", 60},   {"MONEY", 100},   {"TAX", 90},
        {"TYPEINP", 60},  {"MONEYINP", 90}, {"PAYER", 50},     {"TAXDATE", 80},  {"FLAGS", 50},
        {"TYPENAME", 60}, {"TAXNAME", 80},
    };
    for (const auto &[field, width] : fields) {
        const QString name = QLatin1String(field);
        // Whole names are compared, so TAX is aligned right as an amount while TAXYEAR, TAXDATE
        // and TAXNAME stay left.
        const bool amount = name == u"MONEY" || name == u"TAX" || name == u"MONEYINP";
        columns.push_back({name, name, amount ? right : left, width});
    }
    return columns;
}

} // namespace

TVatFrm::TVatFrm(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TVatFrm)
{
    ui->setupUi(this);
    // The declarations tell ReadDeclaredText how to read each box, so they come before any handler
    // can run.
    DeclareYearBox(ui->Edit1);
    DeclareTextBox(ui->Edit2);
    DeclareCountBox(ui->Edit3, YearsToKeepRule());
    setObjectName(QStringLiteral("VatFrm"));
    FormCreate();
}

TVatFrm::~TVatFrm()
{
    delete ui;
}

void TVatFrm::FormCreate()
{
    ColourButtonStrip(ui->Panel1);
    SetGlyph(24, ui->SpeedButton1);
    SetGlyph(29, ui->SpeedButton2);
    SetGlyph(14, ui->SpeedButton3);
    SetGlyph(11, ui->SpeedButton4);
    ui->DBGrid1->SetColumns(listColumns());

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    m_menuItem1 = m_menu->addAction(QStringLiteral("พิมพ์หนังสือรับรองภาษี"));
    m_menuItem1->setObjectName(QStringLiteral("MenuItem1"));
    m_menu->addSeparator()->setObjectName(QStringLiteral("MenuItem2"));
    m_menuItem3 = m_menu->addAction(QStringLiteral("สร้างไฟล์หนังสือรับรองภาษีบนเว็บ"));
    m_menuItem3->setObjectName(QStringLiteral("MenuItem3"));
    QMenu *revenue = m_menu->addMenu(QStringLiteral("สร้างไฟล์ข้อมูลส่งกรมสรรพากร"));
    revenue->setObjectName(QStringLiteral("MenuItem4"));
    m_menuItem5 = revenue->addAction(QStringLiteral("สร้างไฟล์ฟอร์แมทกลาง"));
    m_menuItem5->setObjectName(QStringLiteral("MenuItem5"));
    m_menuItem6 = revenue->addAction(QStringLiteral("สร้างไฟล์ MS Excel"));
    m_menuItem6->setObjectName(QStringLiteral("MenuItem6"));
    connect(m_menuItem1, &QAction::triggered, this, [this] { MenuItem1Click(); });
    connect(m_menuItem3, &QAction::triggered, this, [this] { MenuItem3Click(); });
    connect(m_menuItem5, &QAction::triggered, this, [this] { MenuItem5Click(); });
    connect(m_menuItem6, &QAction::triggered, this, [this] { MenuItem6Click(); });

    // textChanged fires at each keystroke and also on setText, so the list follows the typing and
    // Execute has to silence the boxes while it fills them.
    connect(ui->Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(ui->Edit2, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    // A switch toggles both buttons; reacting only to the one that becomes checked opens the list
    // once instead of twice.
    for (QRadioButton *kind : {ui->RadioButton1, ui->RadioButton2})
        connect(kind, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                Edit1Change();
        });
    // Fires on Enter or when the box loses the focus, so a half-typed number is not judged.
    connect(ui->Edit3, &QLineEdit::editingFinished, this, [this] { Edit3Change(); });
    // Flat buttons of a strip never take the keyboard: pressing "ยกเลิก" with
    // years typed is the window closing on them, told once.
    for (QPushButton *button : {ui->SpeedButton1, ui->SpeedButton2, ui->SpeedButton3, ui->SpeedButton4})
        button->setFocusPolicy(Qt::NoFocus);
    connect(ui->SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(ui->SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(ui->SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(ui->SpeedButton4, &QPushButton::clicked, this, [this] { SpeedButton4Click(); });
    MoveFocusOnEnter(this, {ui->Edit1, ui->Edit2, ui->Edit3, ui->Date1});
    PrintByCode = [](int code) {
        if (PrnFrm)
            PrnFrm->PrintByCode(code);
    };
    // No year has been read yet, so the list's commands start disabled.
    ShowListState();
}

TDatFrm &TVatFrm::data() const
{
    if (!DatFrm)
        throw std::logic_error("the withholding window needs the data module");
    return *DatFrm;
}

void TVatFrm::Execute()
{
    const TDateTime today = Today();
    const int taxYear = WithholdingTaxYear(today);
    const StoredYears stored = StoredYearsToKeep(data().Config());
    // The text shown and the number stored are what Edit3Change compares with to tell whether the
    // officer changed anything.
    m_yearsShown = stored.text;
    m_yearsStored = stored.years;
    ui->DBGrid1->SetDataSource(&data().TaxSrc);
    {
        // Without the blockers each change below would reopen the list. RadioButton2 needs none:
        // it can only become unchecked here, which its handler ignores.
        const QSignalBlocker edit1(ui->Edit1), edit2(ui->Edit2), edit3(ui->Edit3), kind(ui->RadioButton1);
        ui->RadioButton1->setChecked(true);
        ui->Edit2->clear();
        ui->Edit1->setText(QString::number(taxYear));
        ui->Edit3->setText(m_yearsShown);
    }
    Edit1Change();
    // The clean-up is offered before exec, with the list already open; it takes the years as
    // stored, not as typed in the box.
    DeleteOldYears(taxYear, stored);
    ui->Date1->SetDate(today);
    ui->Edit1->setFocus();
    exec();
    // TaxTbl belongs to the data module and outlives this window, so it is closed on leaving.
    // Forgetting the year then disables the commands until the next Execute.
    if (data().TaxTbl.isOpen())
        data().TaxTbl.close();
    m_listYear.reset();
    ShowListState();
}

void TVatFrm::DeleteOldYears(int taxYear, const StoredYears &stored)
{
    // A stored text that reads as no number cannot say which years are old, so nothing is deleted
    // and the officer is asked for a new number.
    if (!stored.years) {
        ErrorBox(this, QStringLiteral("ข้อมูลที่บันทึกไว้ในช่อง \"") + BoxCaption(ui->Edit3) + QStringLiteral("\" ")
                           + stored.problem + QStringLiteral(" จึงยังไม่ลบข้อมูลภาษีของปีใด กรุณาระบุจำนวนปีใหม่"));
        return;
    }
    const std::vector<int> years = WithholdingYearsBeyond(data().ZConnect, taxYear, *stored.years);
    // The question is put only when there are years to delete, and a "no" leaves all of them in
    // place.
    if (years.empty() || !ConfirmBox(this, DeleteOldYearsQuestion(years, taxYear, *stored.years)))
        return;
    // The list is closed while rows are deleted beneath it; Edit1Change opens it again on what is
    // left.
    data().TaxTbl.close();
    DeleteWithholdingYears(data().ZConnect, years);
    Edit1Change();
}

void TVatFrm::Edit1Change()
{
    const WithholdingSearch kind = ui->RadioButton2->isChecked() ? WithholdingSearch::ByName : WithholdingSearch::ById;
    // The year as its box reads it ("๒๕๖๗" is 2567), without a word while it
    // is being typed: no list until it is a year.
    const TypedValue year = ReadDeclaredText(ui->Edit1, TypedTextOf(ui->Edit1));
    // An empty box can count as taken, hence the separate test for blank: it gives no year, just
    // as a refused text does.
    const std::optional<int> listYear =
        year.taken() && !year.blank ? std::optional<int>(static_cast<int>(year.number)) : std::nullopt;
    // The later commands work with this result and not with the text of the box, so they act on
    // the year that was listed.
    m_listYear = OpenWithholdingList(data().TaxTbl, listYear, ui->Edit2->text(), kind);
    ShowListState();
}

// Tests DatFrm itself instead of calling data(), which would throw when there is no data module.
void TVatFrm::ShowListState()
{
    // What works on the list waits for a list: a tax year read from the field.
    const bool open = m_listYear && DatFrm && DatFrm->TaxTbl.isOpen();
    for (QAction *command : {m_menuItem1, m_menuItem3, m_menuItem5, m_menuItem6})
        command->setEnabled(open);
    ui->SpeedButton3->setEnabled(open);
    ui->SpeedButton4->setEnabled(open);
}

// Returns true when the box is settled, either unchanged or stored, and false when the number was
// refused; reject relies on this to keep the window open.
bool TVatFrm::Edit3Change()
{
    // The message box below takes the focus from Edit3, which can send editingFinished again; this
    // stops a second message from within the first.
    if (m_tellingYears)
        return false;
    // A box left as it was shown stores nothing: neither the years read at
    // opening nor a stored text that reads as none.
    if (TypedTextOf(ui->Edit3) == m_yearsShown)
        return true;
    const TypedValue read = ReadDeclaredText(ui->Edit3, TypedTextOf(ui->Edit3));
    if (!read.taken()) {
        // Set back at the end of this block, so the guard also covers the return of the focus to
        // the box.
        const QScopedValueRollback<bool> telling(m_tellingYears, true);
        ErrorBox(this, read.problem);
        ui->Edit3->setFocus();
        ui->Edit3->selectAll();
        return false;
    }
    const int years = static_cast<int>(read.number);
    // The same number written in other digits is not stored again: "๕" over a stored 5 changes
    // only the text. When the stored text was unreadable m_yearsStored is empty, differs from
    // every number, and the new one is stored.
    if (years != m_yearsStored)
        StoreYearsToKeep(data().Config(), years);
    m_yearsStored = years;
    // The box shows the number stored ("5" for "๕").
    m_yearsShown = QString::number(years);
    const QSignalBlocker quiet(ui->Edit3);
    ui->Edit3->setText(m_yearsShown);
    return true;
}

// The cancel button, Escape and the window's own close button all come through here, so a refused
// number of years holds the window open whichever is used.
void TVatFrm::reject()
{
    if (!Edit3Change())
        return;
    QDialog::reject();
}

void TVatFrm::SpeedButton1Click()
{
    m_menu->popup(QCursor::pos());
}

void TVatFrm::SpeedButton2Click()
{
    reject();
}

void TVatFrm::SpeedButton3Click()
{
    if (!m_listYear)
        return;
    // Made for one use; the pointer deletes it on leaving instead of letting dialogs pile up under
    // the window.
    std::unique_ptr<QFileDialog> open(MakeFileDialog(
        this, QStringLiteral("OpenD"), false, QStringLiteral("txt"),
        {QStringLiteral("Text File(s). (*.txt)"), QStringLiteral("All File(s). (*.*)")},
        QStringLiteral("Open existing tax file.")));
    if (open->exec() != QDialog::Accepted || open->selectedFiles().isEmpty())
        return;
    const DepartmentFile file = ReadDepartmentFile(open->selectedFiles().constFirst());
    if (!file.refusal.isEmpty()) {
        ErrorBox(this, file.refusal);
        return;
    }
    // One bad line stops the whole import before the table is touched, so the officer can correct
    // the file and read it again.
    if (!file.badLines.empty()) {
        TMesFrm list(this);
        list.ShowList(BadDepartmentLinesList(file.badLines));
        return;
    }
    db::Dataset &list = data().TaxTbl;
    // Asked before the close below, since a closed list cannot tell whether it holds rows. An
    // empty list skips the question and replaces nothing.
    const bool replace = list.isOpen() && !list.isEmpty()
                         && ConfirmBox(this, QStringLiteral("มีข้อมูลอยู่ก่อนแล้ว ต้องการยกเลิกข้อมูลออกก่อนนำเข้าหรือไม่ ?"));
    list.close();
    QString failure;
    {
        // The inner block ends the progress display before a message is shown.
        RunProgress progress(QStringLiteral("นำเข้าภาษี"), static_cast<int>(file.rows.size()));
        // The error is kept as text rather than let through, so that the list closed above is
        // reopened after a failure too.
        try {
            ImportDepartmentRows(data().ZConnect, *m_listYear, file.rows, replace, progress.batch());
        } catch (const std::runtime_error &e) {
            failure = QString::fromUtf8(e.what());
        }
    }
    Edit1Change();
    if (failure.isEmpty())
        InfoBox(this, QStringLiteral("นำข้อมูลเข้าเรียบร้อยแล้ว"));
    else
        ErrorBox(this, failure);
}

void TVatFrm::SpeedButton4Click()
{
    if (!m_listYear)
        return;
    // A copy, so the year named in the question is the one deleted.
    const int year = *m_listYear;
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะยกเลิกข้อมูลทั้งหมดในปีภาษี \"") + QString::number(year)
                              + QStringLiteral("\" ใช่หรือไม่ ?")))
        return;
    data().TaxTbl.close();
    // Goes by the year alone: the search text does not narrow what is deleted.
    DeleteWithholdingYear(data().ZConnect, year);
    Edit1Change();
}

void TVatFrm::MenuItem1Click()
{
    int option = -1;
    if (!SelectOption(QStringLiteral("เงื่อนไข"), QStringLiteral("พิมพ์เฉพาะคนที่เลือก"),
                      QStringLiteral("พิมพ์ทั้งหมดทุกคน"), option, this))
        return;
    // The choice reaches the report through this global, so it is set before the call, which
    // passes only the code.
    ReportOption = option;
    PrintByCode(17);
}

void TVatFrm::MenuItem3Click()
{
    // The menu item is disabled while there is no list year, so 0 is merely a fallback for the
    // name.
    const QString path = AskSaveFile(this, WithholdingWebTaxFileName(QString::number(m_listYear.value_or(0))),
                                     QStringLiteral("tax"),
                                     {QStringLiteral("Tax on WEB (*.tax)"), QStringLiteral("All File (*.*)")});
    if (path.isEmpty())
        return;
    db::Dataset &rows = data().TaxTbl;
    // Declared outside the block so that the lines outlive the progress display, which ends before
    // the file is saved.
    WebFileLines lines;
    {
        RunProgress progress(QStringLiteral("บันทึกภาษี"), rows.recordCount());
        lines = WebTaxLinesOfTaxRows(rows, ui->Date1->Date(), progress.batch());
    }
    SaveAgencyFile(path, WebFileBytes(lines.lines));
    // The file is already saved at this point; rows left out are reported and do not stop it.
    ListLeftOut(this, lines.leftOut);
    InfoBox(this, SavedDataText(path));
}

void TVatFrm::MenuItem5Click()
{
    RunPnd1TextOfTaxRows(this, data().TaxTbl);
}

void TVatFrm::MenuItem6Click()
{
    // Unlike the text run above, the workbook run is also given the listed year, as text.
    RunPnd1WorkbookOfTaxRows(this, data().TaxTbl, QString::number(m_listYear.value_or(0)));
}
