// The main window's import tab for consolidated deductions: a creditor's
// workbook read into an expense column, the rows' upkeep, and the workbooks
// that go back to the creditors.  What changes is worked out in the
// deductions' core; here the questions are asked and the lists shown again.

#include "payrecords/gui/MainUnt.h"

#include "ui_MainUnt.h"

#include "deductions/ConsolidatedImport.h"
#include "deductions/ConsolidatedRows.h"
#include "deductions/ConsolidatedWorkbooks.h"
#include "foundation/Config.h"
#include "foundation/reading/CountRules.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/ValueRefusal.h"
#include "foundation/gui/AmountBox.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/MesUnt.h"
#include "foundation/gui/PaymoraApplication.h"
#include "foundation/gui/SelUnt.h"
#include "foundation/gui/TypedPrompt.h"
#include "foundation/gui/Utility.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/SheetAmount.h"
#include "foundation/workbook/WorkbookFile.h"
#include "payrecords/gui/BatchProgressWindow.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

#include <stdexcept>

namespace {

// The functions below reach the data module through here, so a null DatFrm turns into an exception
// the caller can show instead of a null dereference. The reference is to the one shared module;
// moving a dataset's cursor through it moves it for the whole window.
TDatFrm &importData()
{
    if (!DatFrm)
        throw std::runtime_error("the data module does not exist");
    return *DatFrm;
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The object names are the strings later passed to action() and SetCommand, so an item renamed
// here must be renamed in DBGrid4DblClick, SpeedButton8Click and MenuItem131Click too. An item
// without a tag of its own carries 0.
QAction *addItem(QMenu *menu, const QString &name, const QString &caption, int tag = 0)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    a->setProperty("Tag", tag);
    return a;
}

// The menu is a child of owner and Qt deletes it along with the owner, so callers keep plain
// pointers and never free them.
QMenu *newMenu(QWidget *owner, const QString &name)
{
    auto *menu = new QMenu(owner);
    menu->setObjectName(name);
    return menu;
}

// Gives -1 when the person list is closed or empty, so callers need no check of their own before
// using the result as a query parameter or a row to return to.
std::int64_t currentPersonId()
{
    const db::Dataset &sal = importData().SalTbl;
    return sal.isOpen() && !sal.isEmpty() ? sal.field(QStringLiteral("ID")).asInteger() : -1;
}

// Fields of SumTbl may be read only when this is true; the commands on a single row test it first.
bool sumRowsShown()
{
    const db::Dataset &sum = importData().SumTbl;
    return sum.isOpen() && !sum.isEmpty();
}

// Empty text when there is no current row, which lets SpeedButton8Click build its caption before
// it knows whether a row exists.
QString currentRowText(const char *field)
{
    return sumRowsShown() ? importData().SumTbl.field(QLatin1String(field)).asString() : QString();
}

// Built afresh at each call, so a workbook carries the company, rate, pay month and date in force
// at the moment it is written.
CreditorHeadings headings()
{
    return {CfgCompany, CfgDiscountRate, importData().PayMonth, CurrentDate()};
}

// Text and pattern alternate, separated by bars; Qt does not read this form, so it has to pass
// through dialogFilter before it reaches a dialog. The static is built once and outlives the
// reference returned.
const QString &excelFilter()
{
    static const QString filter = QStringLiteral("MS Excel file(s). (*.xls)|*.xls|All file(s). (*.*)|*.*");
    return filter;
}

// "text (*.x)|*.x|…" as Qt's file dialogs write a filter.
QString dialogFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Takes the parts in pairs and cuts each text at its first bracket, even one inside a word:
    // "MS Excel file(s). (*.xls)" with "*.xls" becomes "MS Excel file (*.xls)". A last part
    // without a partner is dropped by the i + 1 test.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i].section(QLatin1Char('('), 0, 0).trimmed() + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    return out.join(QStringLiteral(";;"));
}

// Asks the order of the consolidated rows; false when cancelled.
bool chooseRowOrder(QWidget *owner, CreditorRowOrder &order)
{
    int index = 0;
    if (!SelectOption(QStringLiteral("การเรียงข้อมูล"), QStringLiteral("เรียงตามเลขประชาชน"),
                      QStringLiteral("เรียงตามลำดับการนำเข้า"), index, owner))
        return false;
    // The order is written only on success; callers pass an uninitialised variable and must not
    // read it after false.
    order = index == 0 ? CreditorRowOrder::ByPid : CreditorRowOrder::ByImport;
    return true;
}

} // namespace

// Builds the three popup menus and files each in m_menus under its object name, the same name the
// buttons and the grid hand to popup(). No command is attached to the items here.
void TMainFrm::CreateConsolidatedMenus()
{
    QMenu *su = newMenu(this, QStringLiteral("SuPop"));
    QMenu *excel = su->addMenu(QStringLiteral("ส่งไป MS Excel"));
    excel->setObjectName(QStringLiteral("MenuItem89"));
    addItem(excel, QStringLiteral("MenuItem92"), QStringLiteral("แยกข้อมูลตามประเภทรายจ่าย"));
    addItem(excel, QStringLiteral("MenuItem93"), QStringLiteral("แยกข้อมูลตามชีทเอ็กเซลของธนาคาร"));
    // The printed reports come with their report routines.
    QMenu *print = su->addMenu(QStringLiteral("พิมพ์รายงาน"));
    print->setObjectName(QStringLiteral("MenuItem91"));
    addItem(print, QStringLiteral("MenuItem96"), QStringLiteral("บัญชีสรุปการหัก/ปรับลด"));
    addItem(print, QStringLiteral("MenuItem94"), QStringLiteral("แยกตามประเภทรายจ่าย"));
    addItem(print, QStringLiteral("MenuItem95"), QStringLiteral("แยกตามชีทเอ็กเซลของธนาคาร"));
    m_menus.insert(su->objectName(), su);

    QMenu *cl = newMenu(this, QStringLiteral("ClPop"));
    addItem(cl, QStringLiteral("MenuItem131"), QStringLiteral("ลบ"));
    addItem(cl, QStringLiteral("MenuItem132"), QStringLiteral("ลบข้อมูลทั้งหมด"));
    cl->addSeparator();
    addItem(cl, QStringLiteral("MenuItem134"), QStringLiteral("ยกเลิกรายการปรับลด"));
    m_menus.insert(cl->objectName(), cl);

    QMenu *sm = newMenu(this, QStringLiteral("SmPop"));
    // Both items start with the same caption. DBGrid4DblClick rewrites them with the amount and
    // the person's name before the menu opens, and MenuItem75Click tells the two amounts apart by
    // the tag.
    addItem(sm, QStringLiteral("MenuItem75"), QStringLiteral("แก้ไข"), 1);
    addItem(sm, QStringLiteral("MenuItem129"), QStringLiteral("แก้ไข"), 2);
    m_menus.insert(sm->objectName(), sm);
}

void TMainFrm::WireConsolidatedTab()
{
    // QComboBox::activated comes only from a choice by the user, so clearing and filling the boxes
    // in code does not run these handlers.
    connect(ui->ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(ui->ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
    connect(ui->CheckBox3, &QCheckBox::clicked, this, [this] { ComboBox2Change(); });
    connect(ui->DBGrid6, &TDBGrid::rowDoubleClicked, this, [this] { DBGrid4DblClick(); });
    for (QLineEdit *e : {ui->Edit2, ui->Edit3, ui->Edit4, ui->Edit5, ui->Edit6, ui->Edit7})
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    // A chooser that is already set is kept; the file dialogs are only the default. Both kinds
    // report a cancelled choice as an empty path.
    if (!ChooseImportFile)
        ChooseImportFile = [this] {
            return QFileDialog::getOpenFileName(this, QString(), QString(), dialogFilter(excelFilter()));
        };
    if (!ChooseSaveFile)
        ChooseSaveFile = [this](const QString &filter) {
            return QFileDialog::getSaveFileName(this, QString(), QString(), dialogFilter(filter));
        };
    EnableImportControls(false);
}

// Reads the number back out of the text ImportPageShown wrote: "12..caption" gives 12. An empty
// box or a text without a leading number gives 0, which SpeedButton7Click refuses along with
// everything up to 5.
int TMainFrm::ImportColumn() const
{
    return ui->ComboBox2->currentText().section(QStringLiteral(".."), 0, 0).toInt();
}

void TMainFrm::ImportPageShown()
{
    ui->ImpLabel16->setText(QStringLiteral("not Open"));
    EnableImportControls(false);
    for (QLineEdit *e : {ui->Edit2, ui->Edit3, ui->Edit4, ui->Edit5, ui->Edit6, ui->Edit7})
        e->clear();
    ui->ComboBox2->clear();
    // The expense columns open to import are 6 to 34. MenuItem132Click deletes over the same
    // range, so the two loops must change together, and ExpenseCaptions must reach index 34.
    for (int n = 6; n <= 34; ++n)
        ui->ComboBox2->addItem(QString::number(n) + QStringLiteral("..") + ExpenseCaptions[n]);
    ui->ComboBox2->setCurrentIndex(0);
    // Comes last because the query takes its column from the ComboBox2 entry just selected.
    ShowConsolidatedRows();
}

// The pointer doubles as the sign that a workbook is open, so it must go back to null;
// SpeedButton6Click would otherwise try to close a deleted object. Calling this with nothing open
// does no harm.
void TMainFrm::CloseImportWorkbook()
{
    delete m_importWorkbook;
    m_importWorkbook = nullptr;
}

void TMainFrm::EnableImportControls(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{ui->Edit2, ui->Edit3, ui->Edit4, ui->Edit5, ui->Edit6,
                                                       ui->Edit7, ui->ComboBox1})
        w->setEnabled(enabled);
    // The import button is touched only when it has a command behind it, so enabling the boxes
    // cannot switch on a button that does nothing.
    if (HasCommand(QStringLiteral("SpeedButton7")))
        ui->SpeedButton7->setEnabled(enabled);
    SetGlyph(enabled ? 11 : 14, ui->SpeedButton6);
}

void TMainFrm::SpeedButton6Click()
{
    // One button both opens and closes: with a workbook open, a click only closes it and empties
    // the sheet list, and another click is needed to choose a new file.
    if (m_importWorkbook) {
        CloseImportWorkbook();
        EnableImportControls(false);
        ui->ImpLabel16->setText(QStringLiteral("not Open"));
        ui->ComboBox1->clear();
        return;
    }
    const QString path = ChooseImportFile ? ChooseImportFile() : QString();
    if (path.isEmpty())
        return;
    // Held in a local until Open has succeeded, so a file that cannot be read never becomes
    // m_importWorkbook and the controls stay disabled.
    auto *book = new TExcel(this);
    book->Connect(true);
    try {
        book->Open(path);
    } catch (const std::exception &e) {
        delete book;
        ErrorBox(this, QStringLiteral("ไม่สามารถเปิดไฟล์ ") + quoted(QFileInfo(path).fileName())
                           + QStringLiteral(" ได้\n") + QString::fromUtf8(e.what()));
        return;
    }
    m_importWorkbook = book;
    ui->ImpLabel16->setText(path);
    // Kept apart from the full path because ImportConsolidatedRows is given the bare file name as
    // the source of the rows.
    m_importFileName = QFileInfo(path).fileName();
    m_importWorkbook->FillSheetList(ui->ComboBox1);
    EnableImportControls(true);
}

void TMainFrm::ComboBox1Change()
{
    // The box counts from 0 and the sheets from 1, so the first entry selects sheet 1. An index of
    // -1, no choice, selects nothing.
    if (m_importWorkbook && ui->ComboBox1->currentIndex() >= 0)
        m_importWorkbook->SelectSheet(ui->ComboBox1->currentIndex() + 1);
}

// Runs the query again for the chosen column and leaves SumTbl open on its first row. Any earlier
// position is lost, so a caller that wants its row back has to locate it afterwards.
void TMainFrm::ShowConsolidatedRows()
{
    TDatFrm &dm = importData();
    const int column = ImportColumn();
    QString sql = QStringLiteral("select * from TB_SUMARYTB where PAYID = ?");
    db::Params params{std::int64_t(column)};
    if (ui->CheckBox3->isChecked()) {
        sql += QStringLiteral(" and SALID = ?");
        // Parameters are matched to the question marks by position, so SALID must be added after
        // PAYID. With no current person the value is -1.
        params.push_back(currentPersonId());
    }
    dm.SumTbl.setSql(sql + QStringLiteral(" order by NAME, BID"));
    dm.SumTbl.setParams(params);
    dm.SumTbl.open();
    Currency sum;
    for (dm.SumTbl.first(); !dm.SumTbl.eof(); dm.SumTbl.next())
        sum += dm.SumTbl.field(QStringLiteral("PRICE")).asCurrency();
    // The summing loop has run the cursor past the last row; without this the commands on the
    // current row would start from the end of the list.
    dm.SumTbl.first();
    // Taking the section from 1 on keeps everything after the first "..", so an expense caption
    // that itself contains ".." is shown whole.
    ui->Panel29->setCaption(QStringLiteral("รายละเอียดการอ่านข้อมูลเข้า (")
                            + ui->ComboBox2->currentText().section(QStringLiteral(".."), 1)
                            + QStringLiteral(" ส่งหัก ") + QString::number(dm.SumTbl.recordCount())
                            + QStringLiteral(" ราย ") + FormatFloat(QStringLiteral("###,###,###,##0.00"), sum)
                            + QStringLiteral(" บาท)"));
}

void TMainFrm::SpeedButton7Click()
{
    const int column = ImportColumn();
    if (column <= 5) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้กำหนดช่องรายการจ่ายสำหรับการนำเข้าข้อมูล"));
        ui->ComboBox2->setFocus();
        return;
    }
    // The rows are read before the question: nothing runs on a row nobody
    // typed.  A row left blank is 0, which the settings' own check refuses as
    // settings not complete.
    std::optional<CountRange> rows;
    if (m_importWorkbook) {
        CountRule rule = SheetRowRule();
        rule.blankAllowed = true;
        rows = ReadCountRange(ui->Edit2, QStringLiteral("ตั้งแต่บรรทัด"), ui->Edit3, QStringLiteral("ถึงบรรทัด"),
                              QStringLiteral("อ่านข้อมูล"), rule);
        if (!rows)
            return;
    }
    if (!ConfirmBox(this, QStringLiteral("ต้องการอ่านข้อมูลเข้าในช่อง ")
                              + quoted(ui->ComboBox2->currentText().section(QStringLiteral(".."), 1))
                              + QStringLiteral(" ใช่หรือไม่ ?")))
        return;
    TDatFrm &dm = importData();
    // The post stands last in the test, so the person's pending edit is saved only once a workbook
    // and a row range are known to exist. If it cannot be saved, nothing is imported.
    if (!m_importWorkbook || !rows || !PostShowingFault(dm.SalTbl))
        return;
    // Taken before the import so that ReloadPersonList can return to the same person at the end.
    const std::int64_t id = currentPersonId();
    ConsolidatedReadSettings settings;
    settings.firstRow = rows->first;
    settings.lastRow = rows->last;
    settings.pidColumn = ColumnIndex(ui->Edit4->text());
    settings.accountColumn = ColumnIndex(ui->Edit5->text());
    settings.amountColumn = ColumnIndex(ui->Edit6->text());
    // A blank name box means no name column and is given as 0 directly; the other three boxes go
    // through ColumnIndex even when blank.
    settings.nameColumn = ui->Edit7->text().trimmed().isEmpty() ? 0 : ColumnIndex(ui->Edit7->text());
    if (!settings.complete()) {
        ErrorBox(this, QStringLiteral("กำหนดข้อมูลในการอ่านไม่ครบ โปรดตรวจสอบ"));
        return;
    }
    QStringList problems;
    try {
        // Local to the try block, so the progress window is gone before either the error box or
        // the closing message appears.
        BatchProgressWindow progress(this);
        BatchProgress steps = progress.progress();
        steps.title(QStringLiteral("กำลังอ่าน"));
        // The sheet is read completely before the first row is handed to the database, so a
        // failure while reading imports nothing. This name hides the row range above, which is
        // already copied into settings.
        const auto rows = ReadConsolidatedSheet(*m_importWorkbook, settings);
        problems = ImportConsolidatedRows(dm.ZConnect, m_importFileName, ui->ComboBox1->currentText(), column, rows,
                                          steps);
    } catch (const std::exception &e) {
        // The rows are shown again after a failure too, so the grid matches what the table now
        // holds.
        ShowConsolidatedRows();
        ErrorBox(this, PaymoraApplication::errorText(e));
        return;
    }
    ShowConsolidatedRows();
    TellDone(this, QStringLiteral("อ่านข้อมูลเสร็จแล้ว"), problems);
    ReloadPersonList(id);
}

void TMainFrm::SpeedButton10Click()
{
    popup(QStringLiteral("SuPop"));
}

// ---------------------------------------------------------------- upkeep

void TMainFrm::DBGrid4DblClick()
{
    if (!sumRowsShown())
        return;
    const QString name = quoted(currentRowText("NAME"));
    if (QAction *a = action(QStringLiteral("MenuItem75")))
        a->setText(QStringLiteral("แก้ไข ") + quoted(QStringLiteral("เงินส่งหัก")) + QStringLiteral(" ของ ") + name);
    if (QAction *a = action(QStringLiteral("MenuItem129")))
        a->setText(QStringLiteral("แก้ไข ") + quoted(QStringLiteral("เงินหักได้")) + QStringLiteral(" ของ ") + name);
    popup(QStringLiteral("SmPop"));
}

// Serves both amounts of a row: tag 1 edits PRICE and any other tag edits BALANCE.
void TMainFrm::MenuItem75Click(int tag)
{
    if (!sumRowsShown())
        return;
    TDatFrm &dm = importData();
    const bool price = tag == 1;
    const QString label = price ? QStringLiteral("ส่งหัก") : QStringLiteral("หักได้");
    // Remembered before the prompt, since the reload at the end moves the cursor; the same ID
    // serves the write and the way back to the row.
    const std::int64_t rowId = dm.SumTbl.field(QStringLiteral("ID")).asInteger();
    const QString current = PlainMoneyText(dm.SumTbl.field(price ? QStringLiteral("PRICE") : QStringLiteral("BALANCE")).asCurrency());
    // Read as every box reads an amount, asked again until it reads; the
    // amount's limits are EditConsolidatedAmount's, which names the row.
    AmountRule rule;
    rule.negativeAllowed = true;
    rule.limit = DeclaredAmountLimit(0, 0);
    const std::optional<TypedValue> typed =
        AskTypedText(this, QStringLiteral("แก้ไขเงิน") + label + QStringLiteral("ของ ") + quoted(currentRowText("NAME")),
                     QStringLiteral("ใส่จำนวนเงินที่ต้องการ"), current, BoxKind::Amount, AmountBoxRule(rule));
    if (!typed)
        return;
    if (!PostShowingFault(dm.SalTbl))
        return;
    try {
        EditConsolidatedAmount(dm.ZConnect, rowId, price ? ConsolidatedAmount::Price : ConsolidatedAmount::Balance,
                               typed->amount);
    } catch (const std::exception &e) {
        ErrorBox(this, PaymoraApplication::errorText(e));
    }
    // Reached after a failed write as well, so both lists are read again from the database.
    // ShowConsolidatedRows ends on the first row, hence the locate after it.
    ReloadPersonList(-1);
    ShowConsolidatedRows();
    dm.SumTbl.locate(QStringLiteral("ID"), rowId);
}

void TMainFrm::SpeedButton8Click()
{
    if (QAction *a = action(QStringLiteral("MenuItem131"))) {
        a->setText(QStringLiteral("ลบ ") + quoted(currentRowText("NAME")));
        // Set anew each time this button opens the menu: with rows shown the item gets its
        // command, with none it gets an empty function.
        SetCommand(QStringLiteral("MenuItem131"), sumRowsShown() ? std::function<void()>([this] { MenuItem131Click(); })
                                                                 : nullptr);
    }
    popup(QStringLiteral("ClPop"));
}

void TMainFrm::MenuItem131Click()
{
    if (!sumRowsShown())
        return;
    const QAction *item = action(QStringLiteral("MenuItem131"));
    // The question reuses the item's caption, which SpeedButton8Click has just completed with the
    // name of the current row.
    if (!ConfirmBox(this, (item ? item->text() : QString()) + QStringLiteral(" ใช่หรือไม่ ?")))
        return;
    TDatFrm &dm = importData();
    if (!PostShowingFault(dm.SalTbl))
        return;
    try {
        DeleteConsolidatedRow(dm.ZConnect, dm.SumTbl.field(QStringLiteral("ID")).asInteger());
    } catch (const std::exception &e) {
        ErrorBox(this, PaymoraApplication::errorText(e));
    }
    ShowConsolidatedRows();
    ReloadPersonList(-1);
}

void TMainFrm::MenuItem132Click()
{
    int choice = -1;
    if (!SelectOption(QStringLiteral("เงื่อนไขยกเลิกข้อมูล"), QStringLiteral("ยกเลิกเฉพาะรายจ่ายที่เลือก"),
                      QStringLiteral("ยกเลิกทั้งหมดทุกรายการ"), choice, this))
        return;
    TDatFrm &dm = importData();
    if (!PostShowingFault(dm.SalTbl))
        return;
    std::vector<int> columns;
    // Choice 0 takes only the column selected in ComboBox2; otherwise all 29 columns from 6 to 34
    // are deleted.
    if (choice == 0)
        columns.push_back(ImportColumn());
    else
        for (int n = 6; n <= 34; ++n)
            columns.push_back(n);
    try {
        BatchProgressWindow progress(this);
        DeleteConsolidatedColumns(dm.ZConnect, columns, progress.progress());
    } catch (const std::exception &e) {
        ErrorBox(this, PaymoraApplication::errorText(e));
    }
    ShowConsolidatedRows();
    ReloadPersonList(-1);
}

void TMainFrm::MenuItem134Click()
{
    if (!ConfirmBox(this, QStringLiteral("โปรแกรมจะยกเลิกรายการที่มีการปรับลดทั้งหมดแล้วตั้งเป็นรายจ่ายให้ใหม่"
                                         "ต้องการดำเนินการต่อไปหรือไม่ ?")))
        return;
    TDatFrm &dm = importData();
    if (!PostShowingFault(dm.SalTbl))
        return;
    try {
        BatchProgressWindow progress(this);
        // No column is passed, so the selection in ComboBox2 does not narrow what is reset.
        ResetConsolidatedSplit(dm.ZConnect, progress.progress());
    } catch (const std::exception &e) {
        ErrorBox(this, PaymoraApplication::errorText(e));
    }
    ShowConsolidatedRows();
    ReloadPersonList(-1);
}

// ---------------------------------------------------------------- workbooks

void TMainFrm::MenuItem90Click(int tag)
{
    const QString chosen = ChooseSaveFile ? ChooseSaveFile(QStringLiteral("MS Excel(s). (*.xls)|*.xls|All File(s). (*.*)|*.*"))
                                          : QString();
    if (chosen.isEmpty())
        return;
    TDatFrm &dm = importData();
    if (!PostShowingFault(dm.SalTbl))
        return;
    // The name is settled once, so the closing message shows the file actually written and not the
    // text typed in the dialog.
    const QString name = XlsFileName(chosen);
    try {
        BatchProgressWindow progress(this);
        workbook::SaveXls(PayRecordColumnWorkbook(dm, tag, headings(), progress.progress()), name);
    } catch (const std::exception &e) {
        ErrorBox(this, PaymoraApplication::errorText(e));
        return;
    }
    InfoBox(this, QStringLiteral("บันทึกข้อมูล ") + quoted(name) + QStringLiteral(" เสร็จแล้ว"));
    ReloadPersonList(-1);
}

void TMainFrm::MenuItem92Click()
{
    const QString chosen = ChooseSaveFile ? ChooseSaveFile(excelFilter()) : QString();
    CreditorRowOrder order;
    // The order is asked only after a file has been chosen; cancelling either one ends the command
    // before any work starts.
    if (chosen.isEmpty() || !chooseRowOrder(this, order))
        return;
    const QString name = XlsFileName(chosen);
    bool written = false;
    try {
        BatchProgressWindow progress(this);
        // An empty result means there is no workbook to save: no file is written, written stays
        // false and no closing message is shown.
        if (auto book = ConsolidatedTypeWorkbook(importData().ZConnect, order, headings(), progress.progress())) {
            workbook::SaveXls(*book, name);
            written = true;
        }
    } catch (const std::exception &e) {
        ErrorBox(this, PaymoraApplication::errorText(e));
        return;
    }
    if (written)
        InfoBox(this, QStringLiteral("บันทึกข้อมูลใน ") + quoted(name) + QStringLiteral(" เสร็จแล้ว"));
}

void TMainFrm::MenuItem93Click()
{
    const QString chosen = ChooseSaveFile ? ChooseSaveFile(excelFilter()) : QString();
    CreditorRowOrder order;
    if (chosen.isEmpty() || !chooseRowOrder(this, order))
        return;
    QStringList written;
    try {
        BatchProgressWindow progress(this);
        written = SaveSourceWorkbooks(
            ConsolidatedSourceWorkbooks(importData().ZConnect, order, headings(), progress.progress()), chosen);
    } catch (const std::exception &e) {
        ErrorBox(this, PaymoraApplication::errorText(e));
        return;
    }
    if (!written.isEmpty())
        InfoBox(this, QStringLiteral("บันทึกลงไฟล์ ") + quoted(SourceWorkbookBase(chosen) + QStringLiteral("???.xls"))
                          + QStringLiteral(" เสร็จแล้ว"));
}
