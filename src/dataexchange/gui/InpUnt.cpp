/*
 * Runs a dialog that gathers pairs of program item and source column, plus a row range, and hands
 * them to RunColumnImport. The source is either a workbook, held in m_excel, or a delimited text
 * file, held in m_lines; opening one hides the tab page of the other. Text passes from
 * OpenTextFile through SplitTextFile into the TxGrid table and m_lineChecks, and both the import
 * and the workbook export read it from there. Fill has to run before the window is used, because
 * it loads the layouts and raises the two flags without which the change handlers do nothing. File
 * choosers, month prompt, option prompt and result list are reached through replaceable function
 * members.
 */
#include "dataexchange/gui/InpUnt.h"

#include "ui_InpUnt.h"

#include "banking/gui/WalkProgress.h"
#include "dataexchange/ColumnImportPairs.h"
#include "dataexchange/ColumnImportRun.h"
#include "dataexchange/TextImport.h"
#include "foundation/reading/CountRules.h"
#include "foundation/DatUnt.h"
#include "foundation/gui/AmountBox.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DayUnt.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingItemDelegate.h"
#include "foundation/gui/MesUnt.h"
#include "foundation/gui/SelUnt.h"
#include "foundation/workbook/Excel.h"
#include "payrecords/PersonLists.h"
#include "payrecords/gui/BatchProgressWindow.h"

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QKeyEvent>

#include <stdexcept>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The headings of the program list in the colour value 7874966 (blue 0x78, green 0x28, red 0x96).
QColor headingColour()
{
    return QColor(0x96, 0x28, 0x78);
}

} // namespace

TInpFrm::TInpFrm(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TInpFrm)
{
    ui->setupUi(this);
    DeclareCountBox(ui->R1Edit, SheetRowRule());
    DeclareCountBox(ui->R2Edit, SheetRowRule());
    DeclareCountBox(ui->Edit2, SheetRowRule());
    // A column by its letters, a delimiter by its character.
    DeclareTextBoxes({ui->R3Edit, ui->Edit1, ui->Edit3});
    FormCreate();
}

// Defined here, where Ui::TInpFrm and TExcel are complete types. The header only forward-declares
// them, and deleting either needs the full definition.
TInpFrm::~TInpFrm()
{
    delete ui;
}

// Without a data module the folder falls back to the process's current directory, so Fill still
// has a path to look for its layouts in.
QString TInpFrm::AppDir() const
{
    return DatFrm ? DatFrm->AppDir() : QDir::currentPath();
}

// Sets the default dialogs and wires the signals. The function members are looked up at the moment
// of each call, so replacing one after construction takes effect at once.
void TInpFrm::FormCreate()
{
    SetButtonGlyph(ui->BitBtn1, GlyphFolder);
    SetButtonGlyph(ui->BitBtn4, GlyphFolder);
    SetButtonGlyph(ui->BitBtn2, GlyphAccept);
    SetButtonGlyph(ui->BitBtn3, GlyphRemove);
    SetButtonGlyph(ui->BitBtn6, GlyphSave);
    // A view does not take ownership of its delegate; the parent SList is what deletes it.
    ui->SList->setItemDelegate(new HeadingItemDelegate(headingColour(), ui->SList));

    ChooseOpenFile = [this](const QString &filter) {
        return QFileDialog::getOpenFileName(this, QString(), QString(), filter);
    };
    ChooseSaveFile = [this] {
        QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Save SpreadSheet as"), QString(),
                                                    u("SpreadSheet File(s). (*.xls);;All File(s). (*)"));
        // An empty name means cancelled and must stay empty. Otherwise .xls is added only where no
        // suffix was typed: "pay" becomes "pay.xls", while "pay.xlsx" is kept.
        if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
            name += QStringLiteral(".xls");
        return name;
    };
    AskMonth = [this] {
        // The prompt opens on the current month. March comes back as 3 and is returned as "03", so
        // the text always has two digits.
        std::uint16_t day = 0, month = static_cast<std::uint16_t>(QDate::currentDate().month()), year = 0;
        TDayFrm prompt(this);
        if (!prompt.Execute(u("กำหนดเดือน"), 1, day, month, year))
            return QString();
        return QString::number(month).rightJustified(2, u'0');
    };
    AskReservedOption = [this] {
        int index = 0;
        if (!SelectOption(u("นำเข้าข้อมูล"), u("นำเข้าข้อมูลของผู้สำรองภาษีด้วย"),
                          u("ไม่นำเข้าแต่ให้แจ้งมียอดของผู้สำรองภาษี"), index, this))
            return -1;
        return index;
    };
    ShowList = [this](const QStringList &lines) {
        TMesFrm list(this);
        list.ShowList(lines);
    };

    connect(ui->SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(ui->PList, &QListWidget::itemDoubleClicked, this, [this] { PListDblClick(); });
    connect(ui->BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(ui->BitBtn3, &QPushButton::clicked, this, [this] { close(); });
    connect(ui->BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
    connect(ui->BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(ui->BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    connect(ui->ESheet, &QComboBox::currentIndexChanged, this, [this] { ESheetChange(); });
    connect(ui->Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(ui->ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    // Enter in these four controls moves the focus through eventFilter. Left alone, the key would
    // go on to QDialog, which uses it to press its default button.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->ESheet, ui->R1Edit, ui->R2Edit, ui->R3Edit})
        w->installEventFilter(this);
    resize(900, 680);
}

// Brings the window back to its starting state, so one instance can be filled again. Both flags go
// down first, which keeps the change handlers from splitting text while the boxes are being reset.
void TInpFrm::Fill(int mode)
{
    m_layoutReacts = false;
    m_filled = false;
    ui->SList->clear();
    ui->SList->addItems(ColumnImportItems(mode));
    ui->EList->clear();
    ui->EList->addItems(ImportSourceItems());
    ui->R1Edit->setText(QStringLiteral("0"));
    ui->R2Edit->setText(QStringLiteral("0"));
    ui->R3Edit->clear();
    {
        const QSignalBlocker quiet(ui->Edit1);
        ui->Edit1->setText(QStringLiteral(","));
    }
    ui->Edit2->setText(QStringLiteral("1"));
    ui->Edit3->clear();
    // The sources go before the two control updates below, since those read m_excel and m_lines to
    // decide whether the run button is enabled. With both empty it ends up disabled, and both tab
    // pages end up visible.
    CloseSources();
    SetWorkbookControls(false);
    SetTextOpen(false);
    ui->PageControl1->setCurrentIndex(0);
    m_filled = true;

    // A layout file that cannot be loaded is reported and replaced by an empty set; the window
    // remains usable without layouts.
    try {
        m_layouts = ImportLayouts::Load(QDir(AppDir()).filePath(QStringLiteral("Payroll.dat")));
    } catch (const std::runtime_error &e) {
        m_layouts = ImportLayouts();
        ErrorBox(this, QString::fromStdString(e.what()));
    }
    {
        const QSignalBlocker quiet(ui->ComboBox1);
        ui->ComboBox1->clear();
        ui->ComboBox1->addItems(m_layouts.listTexts());
        // Entry 0 stands for no layout: ComboBox1Change and BitBtn6Click treat only indexes above
        // 0 as a real one.
        ui->ComboBox1->setCurrentIndex(0);
    }
    m_layoutReacts = true;
}

void TInpFrm::Execute(int mode)
{
    Fill(mode);
    CentreOnScreen(this);
    exec();
}

// The list widget is the sole store of the pairs. BitBtn2Click parses these texts back with
// ParseImportPair, so an entry's wording has to stay in the form ImportPairText gives it.
QStringList TInpFrm::Pairs() const
{
    QStringList pairs;
    for (int i = 0; i < ui->PList->count(); ++i)
        pairs << ui->PList->item(i)->text();
    return pairs;
}

// Adds one pair in stages: a refusal stops it, a warning is shown but lets it go on, and a
// cancelled month prompt drops it without a message.
void TInpFrm::SpeedButton1Click()
{
    const QListWidgetItem *item = ui->SList->currentItem();
    const int source = ui->EList->currentRow();
    const bool textPage = ui->PageControl1->currentWidget() == ui->TabSheet2;
    // The table has one column more than the file, so a file of 5 columns gives 6 - 1 = 5 here.
    // The workbook page passes -1 instead, as it has no such column count.
    const int textColumns = textPage ? std::max(0, ui->TxGrid->columnCount() - 1) : -1;
    const PairingCheck check = CheckImportPairing(item ? item->text() : QString(), source, textColumns);
    if (!check.refusal.isEmpty()) {
        ErrorBox(this, check.refusal);
        return;
    }
    if (!check.warning.isEmpty())
        InfoBox(this, check.warning);
    QString month;
    if (check.needsMonth) {
        month = AskMonth();
        if (month.isEmpty())
            return;
    }
    // The key is made of item code and month and leaves out the source column, so pairing the same
    // item again with another column is still compared as the same key.
    const QString refusal = DuplicatePairRefusal(Pairs(), ImportNewPairKey(check.code, month));
    if (!refusal.isEmpty()) {
        ErrorBox(this, refusal);
        return;
    }
    // List rows count from 0 and source columns from 1: the first entry of EList is written as
    // column 1.
    ui->PList->addItem(ImportPairText(item->text().trimmed(), month, source + 1));
    ui->PList->setCurrentRow(ui->PList->count() - 1);
}

void TInpFrm::PListDblClick()
{
    QListWidgetItem *item = ui->PList->currentItem();
    // Deleting a QListWidgetItem also takes it out of its list, so no separate removal is needed.
    if (item && ConfirmBox(this, u("ยกเลิก ") + item->text() + u(" ไม่นำเข้าใช่หรือไม่ ?")))
        delete item;
}

void TInpFrm::BitBtn5Click()
{
    if (ConfirmBox(this, u("ยืนยันล้างรายการที่จับคู่ไว้ทั้งหมดใช่หรือไม่ ?")))
        ui->PList->clear();
}

// Puts the workbook page into its open or closed state. For the open state m_excel must already be
// set, because the file label is read from it.
void TInpFrm::SetWorkbookControls(bool open)
{
    for (QWidget *w : std::initializer_list<QWidget *>{ui->R1Edit, ui->R2Edit, ui->R3Edit, ui->ESheet})
        w->setEnabled(open);
    // The run button serves both pages, so closing the workbook must not disable it while text
    // lines are loaded.
    ui->BitBtn2->setEnabled(open || !m_lines.isEmpty());
    ui->BitBtn1->setText(open ? u("ปิดแฟ้ม") : u("เปิดแฟ้ม"));
    SetButtonGlyph(ui->BitBtn1, open ? GlyphRemove : GlyphFolder);
    ui->Label2->setText(open && m_excel ? m_excel->FileName() : QStringLiteral("None"));
    ui->PageControl1->setTabVisible(1, !open);
}

// One button both opens and closes: a workbook held in m_excel is closed, otherwise a file is
// asked for. Closing also clears the pairs, through CloseSources.
void TInpFrm::BitBtn1Click()
{
    if (m_excel) {
        // m_excel has to be gone before the sheet list is cleared. The clearing changes the
        // combo's index and calls ESheetChange, which then finds no workbook and does nothing.
        CloseSources();
        SetWorkbookControls(false);
        ui->ESheet->clear();
        ShowBothPages();
        return;
    }
    const QString name = ChooseOpenFile(u("MS Excel(s). (*.xls *.xlsx);;All File(s). (*)"));
    if (!name.isEmpty())
        OpenWorkbook(name);
}

bool TInpFrm::OpenWorkbook(const QString &fileName)
{
    auto excel = std::make_unique<TExcel>();
    excel->Connect(true);
    // A workbook that cannot be read leaves no source open and the labels as they were.
    if (!RunShowingErrors(this, [&] { excel->Open(fileName); }))
        return false;
    // The workbook becomes a member only after it has opened, so a failed attempt never replaces
    // the state held here.
    m_excel = std::move(excel);
    {
        // Filling the list moves the combo's index; unblocked, that would call ESheetChange and
        // select a sheet in the workbook just opened.
        const QSignalBlocker quiet(ui->ESheet);
        m_excel->FillSheetList(ui->ESheet);
    }
    SetWorkbookControls(true);
    raise();
    activateWindow();
    return true;
}

void TInpFrm::ShowBothPages()
{
    ui->PageControl1->setTabVisible(0, true);
    ui->PageControl1->setTabVisible(1, true);
}

// Builds the source that both the import and the ID check read. Its cell reader holds a plain
// pointer to the workbook, so the source must not be used after m_excel is reset; both callers
// finish with it inside their own click handler.
std::optional<ColumnImportSource> TInpFrm::ExcelSource(const QString &deed)
{
    const std::optional<CountRange> rows = ReadCountRange(ui->R1Edit, u("เริ่มอ่านข้อมูลใน MS Excel ตั้งแต่บรรทัดที่"),
                                                          ui->R2Edit, u("ถึงบรรทัดที่"), deed, SheetRowRule());
    if (!rows)
        return std::nullopt;
    TExcel *excel = m_excel.get();
    return ColumnImportSource{[excel](int c, int r) { return excel->CellText(c, r).trimmed(); }, rows->first,
                              rows->last, ColumnIndex(ui->R3Edit->text())};
}

// The combo counts from 0 and SelectSheet from 1, so index 0 selects sheet 1. Index -1, which a
// cleared list reports, is ignored.
void TInpFrm::ESheetChange()
{
    if (m_excel && ui->ESheet->currentIndex() >= 0)
        m_excel->SelectSheet(ui->ESheet->currentIndex() + 1);
}

bool TInpFrm::R1EditKeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    focusNextChild();
    return true;
}

bool TInpFrm::eventFilter(QObject *watched, QEvent *event)
{
    // The type test must come first, because only a key press may be cast to QKeyEvent. Returning
    // true swallows the key.
    if (event->type() == QEvent::KeyPress && R1EditKeyPress(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Runs the import after a chain of checks: open source, matching sheet, pairs, ID column, row
// range, confirmation, and the option for tax reservists. Any of them can end the method before
// RunColumnImport is reached, so a refusal or a cancel writes nothing.
void TInpFrm::BitBtn2Click()
{
    const bool excelPage = ui->PageControl1->currentWidget() == ui->TabSheet1 && m_excel;
    if (!m_excel && m_lines.isEmpty()) {
        ErrorBox(this, u("ยังไม่ได้เปิดแฟ้ม MS Excel หรือ Text File"));
        return;
    }
    // Cells are read from the workbook's active sheet. If that differs from the one shown in the
    // combo, the import would take its values from a sheet the user does not see named here.
    if (excelPage && ui->ESheet->currentText() != m_excel->ActiveSheetName()) {
        ErrorBox(this, u("การเลือกชีตระหว่างโปรแกรมกับ Excel ไม่ตรงกัน ควรเลือกชีตจากโปรแกรมเท่านั้น"));
        return;
    }
    if (ui->PList->count() == 0) {
        ErrorBox(this, u("ยังไม่มีการจับคู่ข้อมูลนำเข้า"));
        return;
    }
    // Each page has its own box for the citizen ID column; from here on the method uses the one
    // belonging to the open source.
    QLineEdit *idEdit = excelPage ? ui->R3Edit : ui->Edit3;
    if (idEdit->text().trimmed().isEmpty()) {
        ErrorBox(this, u("ยังไม่ได้ระบุคอลัมน์เลขประชาชน"));
        idEdit->setFocus();
        return;
    }
    // The rows are read before the question: a row nobody typed must not run.
    const QString deed = u("นำเข้าข้อมูล");
    ColumnImportSource source;
    if (excelPage) {
        std::optional<ColumnImportSource> sheet = ExcelSource(deed);
        if (!sheet)
            return;
        source = std::move(*sheet);
    } else {
        // A text file asks only for its first line; the end is always the last grid row. The
        // number indexes the grid directly, so 1 means grid row 1, the second one, and a grid of
        // 10 rows ends at 9.
        const std::optional<std::int64_t> first =
            ReadCountBox(ui->Edit2, SheetRowRule(), {}, {}, deed);
        if (!first)
            return;
        QTableWidget *grid = ui->TxGrid;
        source = {[grid](int c, int r) {
                      // SplitTextFile creates no item for an empty cell, so a missing item reads
                      // as empty text.
                      const QTableWidgetItem *item = grid->item(r, c);
                      return item ? item->text() : QString();
                  },
                  int(*first), grid->rowCount() - 1, ColumnIndex(ui->Edit3->text()),
                  [this](int r, const ColumnsRead &read) { return m_lineChecks.problem(r, read); }};
    }
    if (!ConfirmBox(this, u("ยืนยันจะนำเข้าข้อมูลใช่หรือไม่ ?")))
        return;
    const int option = AskReservedOption();
    if (option < 0)
        return;

    std::vector<ImportPair> pairs;
    for (const QString &text : Pairs())
        pairs.push_back(ParseImportPair(text));
    // Option 0, the first choice of the prompt, imports the tax reservists' data too; option 1
    // leaves it out and has it reported.
    const ColumnImportOptions options{ui->Check1->isChecked(), ui->Check2->isChecked(), option == 0, BankItems()};
    ColumnImportResult result;
    {
        // The block ends the progress window before any result is shown. A failed run returns from
        // inside it, skipping the refresh and the closing messages.
        BatchProgressWindow progress(this);
        if (!RunShowingErrors(this, [&] {
                result = RunColumnImport(DatFrm->ZConnect, pairs, source, options, progress.progress());
            }))
            return;
    }
    DatFrm->RefreshSalTbl();
    // The list appears from three lines upwards; a result of one or two lines is not shown.
    if (result.lines.size() > 2)
        ShowList(result.lines);
    // The test of TaxRecheck guards the call, since calling an empty std::function throws.
    if (result.taxRelated
        && ConfirmBox(this, u("ตรวจพบมีการนำเข้ารายการที่เกี่ยวกับการรับรองภาษี ต้องการตรวจสอบยอดเงินเพื่อรวบรวมไว้รับรองภาษีสิ้นปีด้วยหรือไม่ ?"))
        && TaxRecheck)
        TaxRecheck();
    InfoBox(this, u("อ่านข้อมูลเสร็จเรียบร้อยแล้ว\nถ้ารายการนำเข้าเกี่ยวข้องกับเงินเดือน ภาษี ฯลฯ\nควรไปตรวจสอบยอดเงินในแท๊ปภาษีรายเดือนด้วย"));
}

// Compares citizen IDs over the same rows and ID column the import would use. No pairs are needed,
// and the outcome is a list of lines.
void TInpFrm::BitBtn7Click()
{
    if (!m_excel) {
        ErrorBox(this, u("ยังไม่ได้เปิดแฟ้ม Excel ตรวจสอบไม่ได้"));
        return;
    }
    const std::optional<ColumnImportSource> source = ExcelSource(u("ตรวจสอบข้อมูล"));
    if (!source)
        return;
    if (!ConfirmBox(this, u("โปรแกรมจะตรวจเลขประชาชนในโปรแกรมกับ Excel\nว่าตรงกัน เท่ากันหรือไม่เท่านั้น เพื่อค้นหาคนที่ไม่มีข้อมูล\nต้องการตรวจสอบใช่หรือไม่ ?")))
        return;
    QStringList lines;
    {
        BatchProgressWindow progress(this);
        if (!RunShowingErrors(this, [&] { lines = CheckSheetIds(DatFrm->ZConnect, *source, progress.progress()); }))
            return;
    }
    ShowList(lines);
    InfoBox(this, u("ตรวจสอบเสร็จแล้ว"));
}

// Counterpart of SetWorkbookControls for the text page. Closing shrinks the grid to one row and
// one column, which SpeedButton1Click then counts as 0 text columns and BitBtn6Click refuses to
// export.
void TInpFrm::SetTextOpen(bool open)
{
    ui->BitBtn4->setText(open ? u("ปิดแฟ้ม") : u("เปิดแฟ้ม"));
    SetButtonGlyph(ui->BitBtn4, open ? GlyphRemove : GlyphFolder);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->BitBtn6, ui->Edit2, ui->Edit3, ui->TxGrid})
        w->setEnabled(open);
    ui->BitBtn2->setEnabled(open || m_excel);
    if (!open) {
        ui->Label3->setText(QStringLiteral("None"));
        ui->TxGrid->clear();
        ui->TxGrid->setColumnCount(1);
        ui->TxGrid->setRowCount(1);
        ui->Edit2->setText(QStringLiteral("1"));
    }
    ui->PageControl1->setTabVisible(0, !open);
}

// Loaded lines mean the file is open, so the click closes it. The pairs stay in the list here,
// whereas closing a workbook clears them.
void TInpFrm::BitBtn4Click()
{
    if (!m_lines.isEmpty()) {
        m_lines.clear();
        m_unreadable.clear();
        m_lineChecks = {};
        SetTextOpen(false);
        ui->Label11->setText(QStringLiteral("(0 Column)"));
        ShowBothPages();
        return;
    }
    const QString name = ChooseOpenFile(u("File Support(s). (*.txt *.csv *.upd);;All File(s). (*)"));
    if (!name.isEmpty())
        OpenTextFile(name);
}

// Loads and splits the file once as a trial, with the result dropped. Members and labels change
// only after that has passed, so a file that throws leaves everything as it was.
bool TInpFrm::OpenTextFile(const QString &fileName)
{
    TextFileLines file;
    try {
        file = LoadTextFile(fileName);
        const QChar guess = GuessSeparator(file.lines.first());
        SplitTextLines(file.lines, guess.isNull() ? u',' : guess, ImportLayouts(), 0); // bounds checked before anything shows
    } catch (const std::runtime_error &e) {
        ErrorBox(this, QString::fromStdString(e.what()));
        return false;
    }
    m_lines = file.lines;
    m_unreadable = file.unreadable;
    ui->Label3->setText(fileName);
    {
        // Setting the separator would call Edit1Change and split at once, before the page is
        // marked open. Blocked, the split happens just once, at the end.
        const QSignalBlocker quiet(ui->Edit1);
        const QChar guess = GuessSeparator(m_lines.first());
        // A recognised separator replaces the typed one. When none is recognised, the box keeps
        // its content, and an empty box gets a comma.
        if (!guess.isNull())
            ui->Edit1->setText(guess);
        else if (ui->Edit1->text().isEmpty())
            ui->Edit1->setText(QStringLiteral(","));
    }
    SetTextOpen(true);
    SplitTextFile();
    return true;
}

int TInpFrm::CountColumns() const
{
    // The leading :: reaches the free function; without it this method would be found instead.
    // Only the first character of the box counts, and an empty box means a comma.
    return ::CountColumns(m_lines, ui->Edit1->text().isEmpty() ? u',' : ui->Edit1->text().at(0));
}

// Splits the loaded lines with the current separator and layout, then rebuilds the table. Does
// nothing without lines or separator. If the split throws, the old table and its line checks stay
// together.
void TInpFrm::SplitTextFile()
{
    if (m_lines.isEmpty() || ui->Edit1->text().isEmpty())
        return;
    TextGrid grid;
    {
        BatchProgressWindow progress(this);
        try {
            grid = SplitTextLines(m_lines, ui->Edit1->text().at(0), m_layouts, ui->ComboBox1->currentIndex(),
                                  progress.progress(), m_unreadable);
        } catch (const std::runtime_error &e) {
            ErrorBox(this, QString::fromStdString(e.what()));
            return;
        }
    }
    // The split may settle on another layout than the one asked for. The combo follows with its
    // signals blocked, otherwise ComboBox1Change would start a second split from within this one.
    if (grid.layout != ui->ComboBox1->currentIndex()) {
        const QSignalBlocker quiet(ui->ComboBox1);
        ui->ComboBox1->setCurrentIndex(grid.layout);
    }
    // These overwrite whatever was in the two boxes, including the first line that ComboBox1Change
    // has just set.
    ui->Edit2->setText(grid.firstLine);
    ui->Edit3->setText(grid.idColumn);
    if (!grid.message.isEmpty())
        InfoBox(this, grid.message);
    m_types = grid.types;
    // The checks are looked up by grid row during import and export, so they must come from the
    // same split as the table filled below.
    m_lineChecks = grid.checks;

    QTableWidget *table = ui->TxGrid;
    table->clear();
    // The extra column is column 0; the file's columns start at 1, so a column number can index
    // the table directly.
    table->setColumnCount(grid.columns + 1);
    table->setRowCount(static_cast<int>(grid.rows.size()));
    const QFontMetrics metrics(table->font());
    std::vector<int> widths(grid.columns + 1, 0);
    for (std::size_t r = 0; r < grid.rows.size(); ++r)
        for (int c = 0; c < grid.rows[r].size(); ++c) {
            if (grid.rows[r][c].isEmpty())
                continue;
            table->setItem(static_cast<int>(r), c, new QTableWidgetItem(grid.rows[r][c]));
            widths[c] = std::max(widths[c], metrics.horizontalAdvance(grid.rows[r][c]));
        }
    table->setColumnWidth(0, 60);
    // A column is at least 60 pixels wide: a widest text of 40 gives 60, while one of 100 gives
    // 100 plus the width of a W as margin.
    for (int c = 1; c <= grid.columns; ++c)
        table->setColumnWidth(c, widths[c] < 60 ? 60 : widths[c] + metrics.horizontalAdvance(u'W'));
    ui->Label11->setText(QStringLiteral("(%1 Col %2 Row)").arg(grid.columns).arg(m_lines.size()));
}

// Replacing the separator by hand passes through an empty box; that moment is skipped and the old
// grid stays until a new character arrives.
void TInpFrm::Edit1Change()
{
    if (m_filled && !ui->Edit1->text().isEmpty())
        SplitTextFile();
}

void TInpFrm::ComboBox1Change()
{
    if (!m_layoutReacts)
        return;
    ui->Edit2->setText(ui->ComboBox1->currentIndex() > 0 ? QStringLiteral("2") : QStringLiteral("1"));
    if (m_filled)
        SplitTextFile();
}

void TInpFrm::BitBtn6Click()
{
    QTableWidget *table = ui->TxGrid;
    if (table->rowCount() <= 1) {
        ErrorBox(this, u("ไม่มีข้อมูลเพื่อสร้างไฟล์ MS Excel"));
        return;
    }
    const QString name = ChooseSaveFile();
    if (name.isEmpty())
        return;
    // The types stay empty unless a real layout is chosen. Layout columns count from 1, hence the
    // loop bounds.
    QStringList types;
    const int layout = ui->ComboBox1->currentIndex();
    if (m_layouts.present() && layout > 0)
        for (int j = 1; j <= m_layouts.columns(layout); ++j)
            types << m_layouts.columnType(layout, j);
    std::vector<QStringList> rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < table->columnCount(); ++c)
            row << (table->item(r, c) ? table->item(r, c)->text() : QString());
        rows.push_back(row);
    }
    {
        BatchProgressWindow progress(this);
        // A line the import would list goes as its text and reason, never as cells.
        const int idColumn = ColumnIndex(ui->Edit3->text()) > 0 ? ColumnIndex(ui->Edit3->text()) : 1;
        if (!RunShowingErrors(this, [&] {
                WriteTextGridWorkbook(name, rows, types, m_lineChecks, idColumn, progress.progress());
            }))
            return;
    }
    InfoBox(this, u("สร้างไฟล์ \"") + name + u("\" เสร็จแล้ว"));
}

// Drops workbook, text lines and pairs together and resets labels and option boxes. The visibility
// of the tab pages is left to the callers.
void TInpFrm::CloseSources()
{
    m_excel.reset();
    ui->BitBtn1->setText(u("เปิดแฟ้ม"));
    SetButtonGlyph(ui->BitBtn1, GlyphFolder);
    ui->Label2->setText(QStringLiteral("None"));
    ui->PList->clear();
    ui->Check1->setChecked(false);
    ui->Check2->setChecked(false);
    m_lines.clear();
    m_unreadable.clear();
    m_lineChecks = {};
    ui->BitBtn4->setText(u("เปิดแฟ้ม"));
    ui->Label3->setText(QStringLiteral("None"));
    ui->Label11->setText(QStringLiteral("(0 Col 0 Row)"));
    ui->BitBtn6->setEnabled(false);
}

// Closing always goes ahead; the call serves to release the workbook and the loaded text.
bool TInpFrm::FormCloseQuery()
{
    CloseSources();
    return true;
}

void TInpFrm::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery())
        QDialog::closeEvent(event);
    else
        event->ignore();
}
