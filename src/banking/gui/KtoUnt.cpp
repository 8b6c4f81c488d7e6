/*
 * Builds, edits and writes out a list of bank transfers held in m_rows. Commands that change the
 * rows finish with UpdateTransferTotals, which brings the count, the sum and the enabled commands
 * back in step. Execute puts the query of SalTbl aside, runs the window modally and restores it,
 * because the two add commands load their own statements into that dataset. The Excel, KTB Online
 * and POST.TRF commands check codes before they ask for a path and check the rows again before
 * writing; the first two also pass through ExportWritingContacts.
 */
#include "banking/gui/KtoUnt.h"

#include "ui_KtoUnt.h"

#include "banking/KtbFile.h"
#include "banking/KtbOnlineFile.h"
#include "banking/KtoExports.h"
#include "banking/KtoRowCodes.h"
#include "banking/KtoRowsModel.h"
#include "banking/gui/PostTrfDialog.h"
#include "banking/gui/WalkProgress.h"
#include "foundation/reading/CodeRules.h"
#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/ValueRefusal.h"
#include "foundation/db/Dataset.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DBGrid.h"
#include "foundation/gui/DeclaredCellDelegate.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/MesUnt.h"
#include "foundation/gui/SelUnt.h"
#include "foundation/gui/Utility.h"
#include "foundation/workbook/WorkbookError.h"
#include "foundation/workbook/WorkbookFile.h"
#include "payrecords/gui/FinUnt.h"

#include <QAction>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QScopeGuard>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

// Neither the constructor nor the destructor touches this pointer, so creating a TKtoFrm does not
// by itself make it reachable here.
TKtoFrm *KtoFrm = nullptr;

namespace {

// A static inside the function is built at the first call, so a handler can be set before any
// window exists. All windows share the one handler.
TKtoFrm::PrintHandler &printHandler()
{
    static TKtoFrm::PrintHandler handler;
    return handler;
}

const QString AllFiles = QStringLiteral("All File(s). (*.*)");

} // namespace

TKtoFrm::TKtoFrm(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TKtoFrm)
    , m_rows(new KtoRowsModel(this))
{
    ui->setupUi(this);
    // The account the transfers come from, read when a file is made.
    DeclareCodeBox(ui->Edit1, TransferAccountRule(QStringLiteral("เลขบัญชี"), false),
                   QStringLiteral("โอนจากบัญชีเลขที่"));
    DeclareTextBox(ui->Edit2);
    setObjectName(QStringLiteral("KtoFrm"));
    FormCreate();
}

// Only ui is deleted by hand. The model, the menus and the file dialogs have this window as their
// parent, and Qt destroys them with it.
TKtoFrm::~TKtoFrm()
{
    delete ui;
}

QTableView *TKtoFrm::SGrid() const
{
    return ui->SGrid;
}

// Setting a handler does not refresh a button already on screen; "พิมพ์" follows at the next
// UpdateTransferTotals, which Execute calls before it shows the window.
void TKtoFrm::SetPrintHandler(PrintHandler handler)
{
    printHandler() = std::move(handler);
}

void TKtoFrm::FormCreate()
{
    SetGlyph(24, ui->SpeedButton2);
    SetGlyph(29, ui->SpeedButton3);
    SetGlyph(1, ui->SpeedButton4);
    SetGlyph(11, ui->SpeedButton6);
    SetGlyph(30, ui->SpeedButton1);
    // The items go in by index, because the box's current index is later handed on as the kind,
    // both to report 218 and to the KTB Online request. Sorting or inserting items here alone
    // would change which kind is written.
    for (int k = 0; k < KtbOnlineKindCount; ++k)
        ui->ComboBox1->addItem(QString::fromUtf8(KtbOnlineKinds()[k].item));

    ui->SGrid->setModel(m_rows);
    // A cell's editor holds what its column holds, as any box does.
    ui->SGrid->setItemDelegate(new DeclaredCellDelegate(ui->SGrid));
    ui->SGrid->verticalHeader()->hide();
    // The list's widths, widened where the stand-in face would cut a whole
    // account or citizen ID short.
    const QFontMetrics metrics(ui->SGrid->font());
    // The 12 pixels are added to the measured text. With digits 7 pixels wide, 16 zeros measure
    // 112, so an account column declared as 100 becomes 124, while one declared as 150 stays 150.
    // Other columns measure an empty text, so they keep their declared width unless it is below
    // 12.
    for (int c = 0; c < KtoColumnCount; ++c) {
        const QString widest = c == KtoAccount ? QString(16, QLatin1Char('0'))
                               : c == KtoPid   ? QString(13, QLatin1Char('0'))
                                               : QString();
        ui->SGrid->setColumnWidth(c, std::max(KtoColumnLookOf(c).width, metrics.horizontalAdvance(widest) + 12));
    }
    // The model reports an accepted edit and a refused one by separate signals; only the accepted
    // one marks the contacts as edited and recounts the totals.
    connect(m_rows, &KtoRowsModel::edited, this, [this] { SGridEditingDone(); });
    connect(m_rows, &KtoRowsModel::refused, this, [this](const QString &reason) { ErrorBox(this, reason); });
    KeepRefusedCellsOpen(ui->SGrid);

    CreateMenus();
    // One save dialog serves all the save commands, and each sets its title, suffix, filters and
    // file name anew before showing it.
    m_sdd = new QFileDialog(this);
    m_sdd->setObjectName(QStringLiteral("SDD"));
    m_sdd->setAcceptMode(QFileDialog::AcceptSave);
    m_sdd->setFileMode(QFileDialog::AnyFile);
    m_open = new QFileDialog(this);
    m_open->setObjectName(QStringLiteral("Open"));
    m_open->setAcceptMode(QFileDialog::AcceptOpen);
    m_open->setFileMode(QFileDialog::ExistingFile);

    // Both choosers are plain function members, so they can be replaced after construction; the
    // commands also accept an empty one and then do nothing.
    SearchPerson = [this](std::int64_t &id) {
        TFinFrm search(this);
        QString dCode, sCode, lCode;
        return search.Execute(dCode, sCode, lCode, id);
    };
    // Option 0 is the first text and option 1 the second. MenuItem2Click relies on that order: 0
    // adds with WithTransferOnly, anything else with All.
    ChooseAddEverybody = [this](int &choice) {
        choice = 0;
        return SelectOption(QStringLiteral("เพิ่มข้อมูลทุกคน"), QStringLiteral("เพิ่มเฉพาะผู้ที่มีเงินโอน"),
                            QStringLiteral("เพิ่มทั้งหมดทุกคน"), choice, this);
    };

    // A command works on the rows as typed, the cell still open included; a
    // cell the list refuses stays open and the command does not run.
    const std::pair<QPushButton *, void (TKtoFrm::*)()> buttons[] = {
        {ui->SpeedButton4, &TKtoFrm::SpeedButton4Click}, {ui->SpeedButton6, &TKtoFrm::SpeedButton6Click},
        {ui->SpeedButton1, &TKtoFrm::SpeedButton1Click}, {ui->SpeedButton2, &TKtoFrm::SpeedButton2Click},
    };
    // The handler is captured by value, since the array of pairs is gone once FormCreate returns.
    for (const auto &[button, handler] : buttons)
        connect(button, &QPushButton::clicked, this, [this, handler] {
            if (TakeOpenCell(ui->SGrid))
                (this->*handler)();
        });
    // "ยกเลิก" leaves the window as the title bar's x does, the open cell
    // with it (done); a click on it leaves the keyboard in the cell, so that
    // the cell is not taken (and refused) on the way.
    ui->SpeedButton3->setFocusPolicy(Qt::TabFocus);
    connect(ui->SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    // Has to come after CreateMenus, because it looks up actions in m_spop, which is null until
    // then.
    UpdateTransferTotals();
}

void TKtoFrm::CreateMenus()
{
    // Makes one menu command. The object name matters beyond labelling: UpdateTransferTotals finds
    // the actions of m_spop by it, so renaming one here without changing it there would leave a
    // null pointer to be used.
    const auto item = [this](QMenu *menu, const char *name, const QString &text, void (TKtoFrm::*handler)()) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        // A command works on the rows as typed, the cell still open included.
        connect(action, &QAction::triggered, this, [this, handler] {
            if (TakeOpenCell(ui->SGrid))
                (this->*handler)();
        });
        return action;
    };
    m_apop = new QMenu(this);
    m_apop->setObjectName(QStringLiteral("APop"));
    item(m_apop, "MenuItem1", QStringLiteral("ค้นหาคนที่ต้องการเพิ่ม"), &TKtoFrm::MenuItem1Click);
    item(m_apop, "MenuItem2", QStringLiteral("เพิ่มหมดทุกคนเฉพาะมีเงินโอน"), &TKtoFrm::MenuItem2Click);

    m_dpop = new QMenu(this);
    m_dpop->setObjectName(QStringLiteral("DPop"));
    // Kept as a member because SpeedButton6Click rewrites its text with the current person's name
    // before each popup.
    m_menuItem3 = item(m_dpop, "MenuItem3", QStringLiteral("ลบ"), &TKtoFrm::MenuItem3Click);
    item(m_dpop, "MenuItem4", QStringLiteral("ลบหมดทุกคน"), &TKtoFrm::MenuItem4Click);

    m_spop = new QMenu(this);
    m_spop->setObjectName(QStringLiteral("SPop"));
    item(m_spop, "MenuItem9", QStringLiteral("บันทึกรายการโอนลงดิสค์"), &TKtoFrm::MenuItem9Click);
    item(m_spop, "MenuItem8", QStringLiteral("อ่านรายการโอนจากดิสค์"), &TKtoFrm::MenuItem8Click);
    m_spop->addSeparator();
    item(m_spop, "MenuItem5", QStringLiteral("บันทึกเป็น MS Excel"), &TKtoFrm::MenuItem5Click);
    item(m_spop, "MenuItem6", QStringLiteral("บันทึกเป็น Text file (KTB Online)"), &TKtoFrm::MenuItem6Click);
    item(m_spop, "MenuItem10", QStringLiteral("บันทึกเป็นไฟล์ POST.TRF"), &TKtoFrm::MenuItem10Click);
}

// Gives the data module or throws, so that callers never work through a null DatFrm.
TDatFrm &TKtoFrm::data() const
{
    if (!DatFrm)
        throw std::logic_error("the KTB Online list needs the data module");
    return *DatFrm;
}

// ---------------------------------------------------------------- opening and closing

void TKtoFrm::Execute(int keepRows)
{
    if (keepRows == 0)
        m_rows->clear();
    db::Dataset &persons = data().SalTbl;
    // Must be taken before exec, as the add commands replace the statement and parameters of this
    // same dataset while the window is open.
    m_savedSalary = SavePersonQuery(persons);
    UpdateTransferTotals();
    ResetControls();
    ContactsEdited = false;
    // The person list is restored on both ways out; an exception goes on to the caller only after
    // that.
    try {
        exec();
    } catch (...) {
        RestorePersonQuery(persons, m_savedSalary);
        throw;
    }
    RestorePersonQuery(persons, m_savedSalary);
}

// Puts the account, description, date and kind back to their defaults at each opening, so changes
// typed into these boxes do not last as the rows can. The description comes from the
// configuration, or from the fixed text followed by CfgCompany when the entry is absent.
void TKtoFrm::ResetControls()
{
    ui->Edit1->setText(CfgBankNumber);
    ui->Edit2->setText(data().Config().ReadString(QStringLiteral("Universal"), QStringLiteral("Descript"),
                                                  QStringLiteral("เงินใน งบปม.") + CfgCompany));
    ui->Date1->SetDate(Today());
    ui->ComboBox1->setCurrentIndex(0);
}

// close() on a visible dialog leads to reject and from there to done, so the open cell is handled
// in that one place.
void TKtoFrm::SpeedButton3Click()
{
    close();
}

void TKtoFrm::done(int result)
{
    // Every way of closing comes here (the button, Esc, the title bar): the
    // cell still open goes into its row when the list takes it (the rows stay
    // for the next opening), and a text the list refuses is left behind, so
    // that no cell keeps the officer in a window he is leaving.
    if (LeaveOpenCell(ui->SGrid))
        QDialog::done(result);
}

// The total is computed from the rows themselves, not read back from the label.
KtbOnlineReportInput TKtoFrm::OnlineReport() const
{
    return {m_rows->rows(), ui->Date1->Date(), ui->ComboBox1->currentIndex(), RowsTotal(m_rows->rows())};
}

// ---------------------------------------------------------------- the rows

int TKtoFrm::CurrentRow() const
{
    const QModelIndex current = ui->SGrid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Sets the current cell as well as the selection, because CurrentRow goes by the current cell.
void TKtoFrm::SelectRow(int row)
{
    ui->SGrid->setCurrentIndex(m_rows->index(row, 0));
    ui->SGrid->selectRow(row);
}

void TKtoFrm::SGridEditingDone()
{
    ContactsEdited = true;
    // The totals follow every edit, so that the window, report 218 and the
    // files agree on the money.
    UpdateTransferTotals();
}

// Reads the person SalTbl stands on, so the dataset must be open and positioned. It neither looks
// for duplicates nor updates the totals; MenuItem1Click does both around it.
void TKtoFrm::AddTransferRow()
{
    m_rows->append({TransferRowReader(data().SalTbl).read()});
}

void TKtoFrm::UpdateTransferTotals()
{
    const bool any = m_rows->rowCount() > 0;
    ui->Label2->setText(QString::number(m_rows->rowCount()));
    ui->Label4->setText(RowsTotalText(m_rows->rows()));
    // Deleting needs a row, and printing needs a row and a handler.
    ui->SpeedButton6->setEnabled(any);
    ui->SpeedButton2->setEnabled(any && printHandler());
    // Only these three are switched off for an empty list. Reading a list file stays possible,
    // since that is a way to fill it, and POST.TRF answers an empty list with its own message.
    for (const char *name : {"MenuItem5", "MenuItem6", "MenuItem9"})
        m_spop->findChild<QAction *>(QLatin1String(name))->setEnabled(any);
}

void TKtoFrm::SpeedButton4Click()
{
    m_apop->popup(QCursor::pos());
}

void TKtoFrm::MenuItem1Click()
{
    std::int64_t id = 0;
    // A cancelled search ends here, before SalTbl is touched.
    if (!SearchPerson || !SearchPerson(id))
        return;
    RunShowingErrors(this, [&] {
        db::Dataset &persons = data().SalTbl;
        persons.close();
        persons.setSql(QStringLiteral("select * from TB_SALARY where ID = ?"));
        persons.setParams({id});
        persons.open();
        // Closes the dataset on every way out of the block, the early return and exceptions
        // included.
        const auto close = qScopeGuard([&persons] { persons.close(); });
        // An ID with no record in TB_SALARY adds nothing and shows no message.
        if (persons.isEmpty())
            return;
        // The zero amount is tested first, so a person who is listed already and has nothing to
        // transfer gets that message and not the duplicate one.
        if (persons.field(QStringLiteral("P_TOTAL3")).asCurrency().isZero())
            ErrorBox(this, PersonNameText(PersonOfListRow(persons)) + QStringLiteral(" ไม่มีเงินเหลือโอน"));
        else if (ListedPersons(m_rows->rows()).holds(TransferRowReader(persons).read()))
            ErrorBox(this, PersonNameText(PersonOfListRow(persons)) + AlreadyListedText());
        else
            AddTransferRow();
    });
    UpdateTransferTotals();
}

void TKtoFrm::MenuItem2Click()
{
    int choice = 0;
    if (!ChooseAddEverybody || !ChooseAddEverybody(choice))
        return;
    RunShowingErrors(this, [&] {
        db::Dataset &persons = data().SalTbl;
        persons.close();
        persons.setSql(EverybodyStatement());
        persons.setParams({});
        persons.open();
        const auto close = qScopeGuard([&persons] { persons.close(); });
        WalkProgress progress(this, QStringLiteral("กำลังเพิ่ม"), persons.recordCount());
        // The persons the list holds already are not added again: a second
        // row of one person would pay him twice.
        TransferRows rows = m_rows->rows();
        // AppendPersons works on a copy that begins with the listed rows, and only the part behind
        // them goes to the model. With 3 rows listed and 5 persons added, the copy has 8 and rows
        // 3 to 7 are appended. If an exception stops the walk, the copy is dropped and the list
        // stays as it was.
        const std::size_t listed = rows.size();
        AppendPersons(persons, choice == 0 ? AddEverybody::WithTransferOnly : AddEverybody::All, rows,
                      progress.step());
        m_rows->append(TransferRows(rows.begin() + static_cast<std::ptrdiff_t>(listed), rows.end()));
    });
    UpdateTransferTotals();
}

void TKtoFrm::SpeedButton6Click()
{
    // The button is enabled by the row count alone, so there may be rows but no current cell; then
    // no menu opens.
    const int row = CurrentRow();
    if (m_rows->rowCount() == 0 || row < 0)
        return;
    m_menuItem3->setText(QStringLiteral("ลบ \"") + m_rows->rows()[static_cast<std::size_t>(row)][KtoName]
                         + QLatin1Char('"'));
    m_dpop->popup(QCursor::pos());
}

void TKtoFrm::MenuItem3Click()
{
    // The question reuses the menu item's text, which already names the person, so the name asked
    // about is the one SpeedButton6Click put there.
    const int row = CurrentRow();
    if (row < 0 || !ConfirmBox(this, QStringLiteral("ต้องการ") + m_menuItem3->text() + QStringLiteral(" ใช่หรือไม่ ?")))
        return;
    m_rows->removeAt(row);
    UpdateTransferTotals();
}

void TKtoFrm::MenuItem4Click()
{
    if (!ConfirmBox(this, QStringLiteral("ต้องการยกเลิกรายการที่เพิ่มไว้ทั้งหมดใช่หรือไม่ ?")))
        return;
    m_rows->clear();
    UpdateTransferTotals();
}

// ---------------------------------------------------------------- files

void TKtoFrm::SpeedButton1Click()
{
    m_spop->popup(QCursor::pos());
}

// An empty result means the officer cancelled; callers stop without a message.
QString TKtoFrm::AskSaveFile(const QString &title, const QString &suffix, const QString &filter, const QString &name)
{
    m_sdd->setWindowTitle(title);
    m_sdd->setDefaultSuffix(suffix);
    m_sdd->setNameFilters({filter, AllFiles});
    m_sdd->selectFile(name);
    if (m_sdd->exec() != QDialog::Accepted || m_sdd->selectedFiles().isEmpty())
        return {};
    return m_sdd->selectedFiles().constFirst();
}

void TKtoFrm::Refuse(int row, const QString &message)
{
    // A negative row means the refusal belongs to no row of the list, and only the message is
    // shown. Otherwise the row is selected first, so that it is already marked behind the message
    // box.
    if (row >= 0)
        SelectRow(row);
    ErrorBox(this, message);
}

// The file kind decides which codes are checked. True means the message has been shown and the
// caller has only to return.
bool TKtoFrm::RefuseUnreadCodes(KtoFile file)
{
    // Every row the file could not pay is named at once; the officer is put
    // on the first to fix it in place.
    const std::optional<ListRefusal> refusal = ListCodesRefusal(m_rows->rows(), file);
    if (refusal)
        Refuse(refusal->row, refusal->message);
    return refusal.has_value();
}

std::optional<ContactWriteBack> TKtoFrm::ExportWritingContacts(const std::function<void()> &write)
{
    ContactWriteBack outcome;
    // ContactsEdited is cleared only after the whole export went through. When it fails the flag
    // stays set, and the next export tries the contacts again.
    if (!RunShowingErrors(this, [&] { outcome = ExportWithContacts(data().ZConnect, m_rows->rows(), ContactsEdited, write); }))
        return std::nullopt;
    ContactsEdited = false;
    return outcome;
}

void TKtoFrm::ExportDone(const QString &message, const ContactWriteBack &outcome, const QStringList &unsent)
{
    // The file written, the contacts not written back and what the file left
    // out, in one message.
    QStringList listed = HasSkippedRows(outcome) ? outcome.skipped : QStringList();
    // The two heading lines are added only when the skipped contacts brought no list with headings
    // of its own. With nothing skipped and two unsent lines, the message list has four entries.
    if (!unsent.isEmpty()) {
        if (listed.isEmpty())
            listed << QStringLiteral("3|20|40|40") << QStringLiteral("รหัส|เลขประชาชน|ข้อความผิดพลาด");
        listed << unsent;
    }
    TellDone(this, message, listed);
}

void TKtoFrm::MenuItem9Click()
{
    const QString path = AskSaveFile(QStringLiteral("Save list file"), QStringLiteral("lst"),
                                     QStringLiteral("List File(s). (*.lst)"), QString());
    if (path.isEmpty())
        return;
    // No codes or amounts are checked by this command before saving, unlike the exports. The bytes
    // are complete before SaveFileAtomically is called, so an error while making them leaves the
    // file untouched.
    const bool ok = RunShowingErrors(this, [&] {
        WalkProgress progress(this, QStringLiteral("บันทึกรายการโอน"), m_rows->rowCount());
        workbook::SaveFileAtomically(path, ListFileBytes(m_rows->rows(), progress.step()));
    });
    if (ok)
        InfoBox(this, QStringLiteral("บันทึกรายการโอนเสร็จแล้ว"));
}

void TKtoFrm::MenuItem8Click()
{
    m_open->setWindowTitle(QStringLiteral("Open list file"));
    m_open->setDefaultSuffix(QStringLiteral("lst"));
    m_open->setNameFilters({QStringLiteral("List File(s). (*.lst)"), AllFiles});
    if (m_open->exec() != QDialog::Accepted || m_open->selectedFiles().isEmpty())
        return;
    const QString path = m_open->selectedFiles().constFirst();
    m_rows->clear();
    QStringList listed;
    RunShowingErrors(this, [&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw WorkbookError(QStringLiteral("Open from file : (") + path + QStringLiteral(") error."));
        const QByteArray bytes = file.readAll();
        // Line breaks serve as the length of the progress display, since the number of rows is not
        // known before the file is read.
        WalkProgress progress(this, QStringLiteral("อ่านรายการโอน"), static_cast<int>(bytes.count('\n')));
        ListFileContents read = ReadListFile(bytes, progress.step());
        m_rows->setRows(std::move(read.rows));
        listed = std::move(read.listed);
    });
    // Runs after a failed reading too, so that the labels and buttons match whatever the list now
    // holds.
    UpdateTransferTotals();
    if (!listed.isEmpty()) {
        TMesFrm list(this);
        list.ShowList(listed);
    }
}

void TKtoFrm::MenuItem5Click()
{
    if (RefuseUnreadCodes(KtoFile::ExcelList))
        return;
    const QString path = AskSaveFile(QStringLiteral("Save to Excel file"), QStringLiteral("xls"),
                                     QStringLiteral("MS Excel File(s). (*.xls)"), QString());
    if (path.isEmpty())
        return;
    // Amounts are checked after the path is chosen but before anything is written; the first
    // refusal selects its row and ends the command.
    if (const std::optional<ListRefusal> refusal = CheckListAmounts(m_rows->rows())) {
        Refuse(refusal->row, refusal->message);
        return;
    }
    WalkProgress progress(this, QStringLiteral("กำลังเขียนข้อมูล"), m_rows->rowCount());
    // An empty outcome means the error has been shown already, so no done message follows.
    if (const auto outcome = ExportWritingContacts([&] { WriteKtoExcelList(m_rows->rows(), path, progress.step()); }))
        ExportDone(KtbExcelDoneText(path), *outcome);
}

// The box is read by the rule declared for it in the constructor. An empty optional is different
// from an empty text: it tells the caller to stop.
std::optional<QString> TKtoFrm::OwnAccount()
{
    const std::optional<TypedValue> own = ReadTypedBox(ui->Edit1, {}, QStringLiteral("สร้างแฟ้ม"));
    if (!own)
        return std::nullopt;
    return own->text;
}

void TKtoFrm::MenuItem6Click()
{
    const std::optional<QString> own = OwnAccount();
    if (!own)
        return;
    if (RefuseUnreadCodes(KtoFile::OnlineText))
        return;
    // The window's values are collected once, so the suggested file name, the row check and the
    // file itself use the same date and kind.
    const KtbOnlineRequest request{*own, ui->Edit2->text(), ui->Date1->Date(), ui->ComboBox1->currentIndex()};
    const QString path = AskSaveFile(QStringLiteral("Save to Text file"), QStringLiteral("txt"),
                                     QStringLiteral("Text File(s). (*.txt)"), KtbOnlineFileName(request.transferDate));
    if (path.isEmpty())
        return;
    if (const std::optional<ListRefusal> refusal = CheckKtbOnlineRows(m_rows->rows(), request)) {
        Refuse(refusal->row, refusal->message);
        return;
    }
    WalkProgress progress(this, QStringLiteral("สร้างไฟล์ Txt"), m_rows->rowCount());
    // The file's bytes are made inside the callback, so an error there counts as a failed export
    // and keeps ContactsEdited as it was.
    const auto outcome = ExportWritingContacts(
        [&] { workbook::SaveFileAtomically(path, KtbOnlineFileBytes(m_rows->rows(), request, progress.step())); });
    if (outcome)
        ExportDone(KtbOnlineDoneText(path), *outcome, UnsentMobileLines(m_rows->rows()));
}

void TKtoFrm::MenuItem10Click()
{
    // Needed here because UpdateTransferTotals leaves this menu item enabled for an empty list.
    if (m_rows->rowCount() == 0) {
        ErrorBox(this, QStringLiteral("ยังไม่มีรายการสำหรับการโอนเงิน"));
        return;
    }
    if (RefuseUnreadCodes(KtoFile::PostTrf))
        return;
    if (!ConfirmBox(this, QStringLiteral("ต้องการสร้างรายการโอนเงินใช่หรือไม่ ?")))
        return;
    const std::optional<QString> own = OwnAccount();
    if (!own)
        return;
    const QString path = AskPostTrfFile(this, *m_sdd);
    if (path.isEmpty())
        return;
    // The paying account is checked first, and the rows only when it passes, so one refusal is
    // shown at a time.
    std::optional<ListRefusal> refusal = OwnAccountRefusal(*own);
    if (!refusal)
        refusal = CheckPostTrfRows(m_rows->rows());
    if (refusal) {
        Refuse(refusal->row, refusal->message);
        return;
    }
    // Declared outside the block so that a refusal found while building the file can be shown
    // after the progress display is gone.
    ListPostTrf file;
    const bool ok = RunShowingErrors(this, [&] {
        WalkProgress progress(this, QStringLiteral("สร้างรายการโอนเงินเข้าบัญชี"), m_rows->rowCount());
        file = PostTrfFromRows(m_rows->rows(), {*own, CfgBankName, ui->Date1->Date()}, progress.step());
        // A refused file is never saved. This command does not use ExportWritingContacts, so
        // edited contacts stay pending for the next Excel or KTB Online export.
        if (!file.refusal)
            workbook::SaveFileAtomically(path, file.bytes);
    });
    // Three endings are kept apart: an error already shown, a refusal pointing at its row, and a
    // written file.
    if (!ok)
        return;
    if (file.refusal)
        Refuse(file.refusal->row, file.refusal->message);
    else
        InfoBox(this, QStringLiteral("สร้างแฟ้มข้อมูลเสร็จแล้ว"));
}

// ---------------------------------------------------------------- printing

void TKtoFrm::SpeedButton2Click()
{
    // Tests the same two conditions that enable the button, since this public method can also be
    // called directly and calling an empty std::function throws.
    if (m_rows->rowCount() > 0 && printHandler())
        printHandler()(*this);
}
