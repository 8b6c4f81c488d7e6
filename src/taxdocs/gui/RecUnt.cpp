/*
 * Shows one month of pay history, person by person, and lets the officer correct, export, print or
 * send back its amounts. Execute connects the data source, opens last month and runs the dialog; a
 * change of month, year or name opens the history again, and each change of row brings the window
 * back to view mode. Each amount has a display and an edit box in the same place, and the Tag of
 * SpeedButton2 tells which of the two is in use: 0 for viewing, 1 for editing. The calls to other
 * windows go through replaceable function members set in the constructor.
 */
#include "taxdocs/gui/RecUnt.h"

#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/db/Dataset.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DBControls.h"
#include "foundation/gui/DBGrid.h"
#include "foundation/gui/DayUnt.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"
#include "foundation/gui/SelUnt.h"
#include "foundation/gui/UiUtil.h"
#include "foundation/gui/Utility.h"
#include "payrecords/gui/BatchProgressWindow.h"
#include "registers/SlipReports.h"
#include "registers/gui/PrnUnt.h"
#include "taxdocs/HistorySendBack.h"
#include "taxdocs/PayHistoryMonth.h"
#include "taxdocs/gui/WindowParts.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

constexpr int RowHeight = 22;
constexpr int CaptionWidth = 120;
constexpr int AmountWidth = 96;
// 120 + 96 + 12 = 228: a caption, an amount and a gap of 12 before the next column.
constexpr int ColumnWidth = CaptionWidth + AmountWidth + 12;

// The edit of amount index (REC1..REC12, PAY1..PAY34) by the window's names:
// Edit3..Edit13 for REC1..REC11, Edit48 for REC12, Edit14..Edit47 for PAY1..PAY34.
QString editName(int index)
{
    // The names do not follow the order of the amounts: index 10 gives Edit13, index 11 jumps to
    // Edit48, index 12 goes back to Edit14 and index 45 ends at Edit47.
    const int number = index < 11 ? 3 + index : index == 11 ? 48 : index + 2;
    return QStringLiteral("Edit%1").arg(number);
}

// Where amount index stands: incomes down the first column, expenses 1..17
// down the second and 18..34 down the third.
QPoint placeOf(int index)
{
    if (index < 12)
        return {8, 48 + index * RowHeight};
    // Index 28 is expense 16 counted from 0, the last row of the second column at y = 48 + 16 * 22
    // = 400. Index 29 is expense 17 and starts the third column at x = 8 + 2 * 228 = 464, y = 48.
    const int expense = index - 12;
    const int column = expense < 17 ? 1 : 2;
    return {8 + column * ColumnWidth, 48 + (expense % 17) * RowHeight};
}

// Both caption tables are read from entry 1 on: index 0 takes IncomeColumns[1], index 12 takes
// ExpenseCaptions[1] and index 45 takes ExpenseCaptions[34]. Index 11 belongs to neither table and
// has its text here.
QString captionOf(int index)
{
    if (index < 11)
        return IncomeColumns[index + 1].Caption;
    if (index == 11)
        return QStringLiteral("เงินตกเบิก");
    return ExpenseCaptions[index - 11];
}

QLabel *label(QWidget *parent, const QString &name, const QString &text, const QRect &at)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(at);
    return l;
}

// The pay history's data-change handler of the window, removed however Execute ends.
class DataChangeGuard
{
public:
    DataChangeGuard(QMetaObject::Connection &connection, db::Dataset &history)
        : m_connection(connection)
        , m_history(history)
    {
    }
    // The handler is disconnected before the history is closed, so the closing cannot call
    // PaySrcDataChange.
    ~DataChangeGuard()
    {
        QObject::disconnect(m_connection);
        m_history.close();
    }
    // A copy would disconnect and close a second time, perhaps while the window is still running.
    DataChangeGuard(const DataChangeGuard &) = delete;
    DataChangeGuard &operator=(const DataChangeGuard &) = delete;

private:
    // Only references are held, so the connection and the dataset must outlive the guard.
    QMetaObject::Connection &m_connection;
    db::Dataset &m_history;
};

} // namespace

TRecFrm::TRecFrm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("RecFrm"));
    setWindowTitle(QStringLiteral("แสดงรายละเอียดรายรับ/จ่ายย้อนหลัง"));
    // resizeEvent uses the panels created further down. This early call does no harm because Qt
    // holds back the resize event of a hidden widget until it is about to be shown.
    resize(980, 520);

    Panel1 = CreateButtonStrip(this, QStringLiteral("Panel1"), 40);
    SpeedButton2 = CreateStripButton(Panel1, QStringLiteral("SpeedButton2"), QStringLiteral("แก้ไข"), 6);
    SpeedButton3 = CreateStripButton(Panel1, QStringLiteral("SpeedButton3"), QStringLiteral("ตัวเลือก"), 92);
    // The left position of 0 is provisional: resizeEvent moves this button to the right end of the
    // strip.
    SpeedButton1 = CreateStripButton(Panel1, QStringLiteral("SpeedButton1"), QStringLiteral("ยกเลิก"), 0);
    label(Panel1, QStringLiteral("Label4"), QStringLiteral("(โปรกรมจะสำรองข้อมูลย้อนหลังไว้เพียง 2 ปี)"),
          QRect(184, 8, 320, 24));
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });

    Panel2 = new HeadingPanel(QStringLiteral("เลือกข้อมูล .-"), 13, this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    label(Panel2, QStringLiteral("Label1"), QStringLiteral("เดือน"), QRect(8, 30, 40, 24));
    ComboBox1 = new QComboBox(Panel2);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(50, 30, 110, 24);
    label(Panel2, QStringLiteral("Label2"), QStringLiteral("ปี"), QRect(166, 30, 20, 24));
    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(186, 30, 56, 24);
    label(Panel2, QStringLiteral("Label3"), QStringLiteral("ใส่ชื่อ"), QRect(8, 60, 40, 24));
    Edit2 = new QLineEdit(Panel2);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setGeometry(50, 60, 192, 24);
    DeclareYearBox(Edit1, false, QStringLiteral("ปี"));
    DeclareTextBox(Edit2);
    DBGrid1 = new TDBGrid(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->move(8, 90);
    // These signals also fire when the code itself fills the boxes, which is why both handlers
    // check m_monthOpened first.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { Edit1Change(); });
    Edit2->installEventFilter(this);

    Panel3 = new HeadingPanel(QStringLiteral("รายละเอียดรับ-จ่าย .-"), 13, this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    buildDetails();

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("aMenu"));
    // Makes a menu item with its object name and Tag. The handler gets its tag as an argument from
    // the connected lambda and does not read the property.
    const auto item = [this](const char *name, const QString &text, int tag) {
        QAction *a = m_menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setProperty("Tag", tag);
        return a;
    };
    connect(item("MenuItem1", QStringLiteral("ส่งข้อมูลไป Excel"), 0), &QAction::triggered, this,
            [this] { MenuItem1Click(); });
    connect(item("MenuItem2", QStringLiteral("ส่งข้อมูลเข้าสำรองภาษีรายเดือน"), 1), &QAction::triggered, this,
            [this] { MenuItem2Click(1); });
    connect(item("MenuItem5", QStringLiteral("ส่งข้อมูลเข้ารายจ่ายปกติ"), 2), &QAction::triggered, this,
            [this] { MenuItem2Click(2); });
    m_menu->addSeparator();
    connect(item("MenuItem4", QStringLiteral("พิมพ์สลิ๊ปรายนี้"), 0), &QAction::triggered, this,
            [this] { MenuItem4Click(); });
    m_sdlg = MakeFileDialog(this, QStringLiteral("SDlg"), true, QStringLiteral("xls"),
                            {QStringLiteral("MS Excel File(s). (*.xls)"), QStringLiteral("All File(s). (*.*)")});

    // PrnFrm is looked up at each call, not when the window is built, so a print window created
    // later is still found and none at all means nothing is printed.
    PrintByCode = [](int code) {
        if (PrnFrm)
            PrnFrm->PrintByCode(code);
    };
    SetSlipPeriod = [](int month, int year) {
        if (PrnFrm)
            PrnFrm->SetHistorySlipPeriod(month, year);
    };
    ChooseWho = [this](const QString &person, int &index) {
        return SelectOption(QStringLiteral("เลือกส่งข้อมูล"),
                            QStringLiteral("เฉพาะ \"") + person + QStringLiteral("\" คนเดียว"),
                            QStringLiteral("ทุกคนในเดือนนี้"), index, this);
    };
    // The month and year passed in are what the prompt starts from; they are overwritten only when
    // the officer accepts, so a cancel leaves the caller's values as they were.
    AskTargetMonth = [this](int &month, int &year) {
        std::uint16_t d = 1;
        auto m = static_cast<std::uint16_t>(month);
        auto y = static_cast<std::uint16_t>(year);
        std::unique_ptr<TDayFrm> own;
        TDayFrm *prompt = DayFrm;
        // The shared prompt is used if there is one; otherwise one is made that lives just for
        // this call.
        if (!prompt) {
            own = std::make_unique<TDayFrm>(this);
            prompt = own.get();
        }
        if (!prompt->Execute(QStringLiteral("ส่งข้อมูลเข้าไปในเดือน"), DayPromptMonth | DayPromptYear, d, m, y))
            return false;
        month = m;
        year = y;
        return true;
    };
    // Must stay last: FormCreate works on the buttons, the grid and the display fields created
    // above.
    FormCreate();
}

TRecFrm::~TRecFrm() = default;

// DatFrm must be set before this is called. FormCreate checks it first, so the window can be built
// without the data module, but Execute cannot run without it.
TDatFrm &TRecFrm::data() const
{
    return *DatFrm;
}

// Builds a caption, a display and an edit box for each history amount, then the frame of totals.
// It needs Panel3, and FormCreate later finds the displays made here to give them their data
// source.
void TRecFrm::buildDetails()
{
    label(Panel3, QStringLiteral("Label5"), QStringLiteral("รายการรับ"), QRect(8, 24, ColumnWidth, 22));
    label(Panel3, QStringLiteral("Label6"), QStringLiteral("รายการจ่าย"), QRect(8 + ColumnWidth, 24, ColumnWidth, 22));
    for (int i = 0; i < HistoryAmountCount; ++i) {
        const QPoint at = placeOf(i);
        // The captions stay blank until Execute sets them. The names run from Label10 to Label55,
        // clear of Label60 to Label64 in the totals.
        m_captions[static_cast<std::size_t>(i)] =
            label(Panel3, QStringLiteral("Label%1").arg(10 + i), QString(), QRect(at, QSize(CaptionWidth, RowHeight)));
        auto *display = new TDBText(Panel3);
        display->setObjectName(QStringLiteral("DBText%1").arg(1 + i));
        display->setGeometry(at.x() + CaptionWidth, at.y(), AmountWidth, RowHeight - 2);
        display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        display->setFrameShape(QFrame::StyledPanel);
        display->SetDataField(HistoryAmountColumn(i));
        m_displays[static_cast<std::size_t>(i)] = display;
        auto *edit = new QLineEdit(Panel3);
        edit->setObjectName(editName(i));
        // The edit box lies exactly over its display, so SetViewMode must show one and hide the
        // other.
        edit->setGeometry(display->geometry());
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->hide();
        DeclareAmountBox(edit, HistoryBoxRule(i), HistoryBoxCaption(i));
        m_edits[static_cast<std::size_t>(i)] = edit;
    }

    // Totals, citizen ID and account below the incomes.
    Panel4 = new QFrame(Panel3);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFrameShape(QFrame::StyledPanel);
    // The top is 48 + 12 * 22 + 8 = 320, just below the twelve incomes, and the height of 5 * 22 +
    // 8 = 118 holds the five rows filled below.
    Panel4->setGeometry(8, 48 + 12 * RowHeight + 8, ColumnWidth - 4, 5 * RowHeight + 8);
    const std::pair<const char *, const char *> totals[] = {{"รวมรับ", "TOTAL1"},
                                                            {"รวมจ่าย", "TOTAL2"},
                                                            {"คงเหลือโอน", "TOTAL3"},
                                                            {"เลขประชาชน", "PID"},
                                                            {"เลขบัญชี", "BID"}};
    int row = 0;
    for (const auto &[caption, field] : totals) {
        label(Panel4, QStringLiteral("Label%1").arg(60 + row), QString::fromUtf8(caption),
              QRect(4, 4 + row * RowHeight, 80, RowHeight));
        auto *value = new TDBText(Panel4);
        value->setObjectName(QStringLiteral("DBText%1").arg(50 + row));
        value->setGeometry(86, 4 + row * RowHeight, ColumnWidth - 98, RowHeight - 2);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->SetDataField(QLatin1String(field));
        ++row;
    }
    // Enter moves the focus in the order of the amounts, incomes first and then expenses, whatever
    // the numbers in the boxes' names.
    QList<QWidget *> order;
    for (QLineEdit *edit : m_edits)
        order << edit;
    MoveFocusOnEnter(this, order);
}

void TRecFrm::FormCreate()
{
    SetGlyph(29, SpeedButton1);
    SetGlyph(26, SpeedButton3);
    SetGlyph(22, SpeedButton2);
    ColourButtonStrip(Panel1);
    // Without the data module the source is null and the displays are attached to nothing.
    db::DataSource *source = DatFrm ? &data().PaySrc : nullptr;
    // findChildren goes down through Panel4 as well, so the totals, the citizen ID and the account
    // get the same source as the amounts.
    for (TDBText *display : Panel3->findChildren<TDBText *>())
        display->SetDataSource(source);
    DBGrid1->SetDataSource(source);
    DBGrid1->SetColumns({{QStringLiteral("FULLNAME"), QStringLiteral("ชื่อ - นามสกุล"),
                          Qt::AlignLeft | Qt::AlignVCenter, 210}});
}

void TRecFrm::Execute()
{
    db::Dataset &history = data().PayTbl;
    // A signal that names a field is ignored; only one without a field name resets the view and
    // the heading.
    m_dataChange = connect(&data().PaySrc, &db::DataSource::dataChange, this, [this](const QString &field) {
        if (field.isEmpty())
            PaySrcDataChange();
    });
    // Made right after the connection, so that an exception from any step below still disconnects
    // the handler and closes the history.
    DataChangeGuard guard(m_dataChange, history);

    // The captions are the settings of this run: a box's refusal names it by
    // the caption it shows.
    for (int i = 0; i < HistoryAmountCount; ++i) {
        m_captions[static_cast<std::size_t>(i)]->setText(captionOf(i));
        // The rule was first declared in buildDetails, when the window was created; it is declared
        // again here with the caption that holds for this run.
        DeclareAmountBox(amountEdit(i), HistoryBoxRule(i), HistoryBoxCaption(i));
    }
    // Cleared while the month and year boxes are filled, so that their change signals open
    // nothing. OpenMonth sets it again, and the history is opened once instead of once for each
    // box.
    m_monthOpened = false;
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(Today(), year, month, day);
    // January has no earlier month in its own year: month 1 of 2568 becomes month 12 of 2567,
    // while month 6 of 2568 becomes month 5 of the same year.
    if (month == 1) {
        month = 12;
        --year;
    } else {
        --month;
    }
    FillMonthCombo(ComboBox1, month);
    Edit1->setText(QString::number(year));
    Edit2->clear();
    OpenMonth(year, month);
    SetViewMode(true);
    exec();
}

void TRecFrm::OpenMonth(int year, int month)
{
    // The text of the name box goes along with each opening, so changing the month or year keeps
    // the name filter.
    OpenHistoryMonth(data().PayTbl, year, month, Edit2->text());
    // Set only after the history has opened; if the first opening throws, the change handlers stay
    // idle. Note that SetSlipPeriod takes the month first, the other way round from OpenMonth.
    m_monthOpened = true;
    if (SetSlipPeriod)
        SetSlipPeriod(month, year);
}

void TRecFrm::reload()
{
    // A refused year leaves the rows shown as they are. The combo counts from 0, so 1 is added to
    // get the month.
    if (const std::optional<int> year = typedYear(QStringLiteral("แสดงข้อมูล")))
        OpenMonth(*year, ComboBox1->currentIndex() + 1);
}

std::optional<int> TRecFrm::typedYear(const QString &deed)
{
    const std::optional<TypedValue> year = ReadTypedBox(Edit1, {}, deed);
    if (!year)
        return std::nullopt;
    return int(year->number);
}

void TRecFrm::ComboBox1Change()
{
    if (m_monthOpened)
        reload();
}

void TRecFrm::Edit1Change()
{
    // Each keystroke: the month is opened once the box holds a year, and a year
    // still being typed is left alone until then.
    if (!m_monthOpened)
        return;
    // The box is read without typedYear, which would tell the officer of a refusal at each
    // keystroke. Pressing Enter in the box comes through here too.
    const TypedValue year = ReadDeclaredText(Edit1, TypedTextOf(Edit1));
    if (year.taken())
        OpenMonth(int(year.number), ComboBox1->currentIndex() + 1);
}

void TRecFrm::Edit2KeyUp()
{
    reload();
}

bool TRecFrm::eventFilter(QObject *watched, QEvent *event)
{
    // A held key sends repeated release events; they are skipped, so the history is opened again
    // once, when the key is let go. The event still goes on to QDialog.
    if (watched == Edit2 && event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
        Edit2KeyUp();
    return QDialog::eventFilter(watched, event);
}

void TRecFrm::PaySrcDataChange()
{
    // Another row ends any editing, so amounts typed for one person cannot stay in the boxes under
    // the name of another.
    SetViewMode(true);
    const db::Dataset &history = data().PayTbl;
    // With no row to read, the heading shows an empty name instead of asking a closed or empty
    // dataset for a field.
    const QString name = history.isOpen() && !history.isEmpty() ? history.field(QStringLiteral("FULLNAME")).asString()
                                                                : QString();
    Panel3->setCaption(QStringLiteral("รายละเอียดรับ/จ่ายย้อนหลังของ \"") + name + QStringLiteral("\".-"));
}

// Switches between the displays and the edit boxes. Editing needs an open history standing on a
// row, since the boxes are filled from it; SpeedButton2Click checks this before it passes false.
void TRecFrm::SetViewMode(bool view)
{
    for (QLineEdit *edit : m_edits)
        edit->setVisible(!view);
    for (TDBText *display : m_displays)
        display->setVisible(view);
    Panel4->setVisible(view);
    // The two button handlers read the mode from this Tag: at 0 SpeedButton2 starts editing and
    // SpeedButton1 closes the window, at 1 they save and cancel.
    SpeedButton2->setProperty("Tag", view ? 0 : 1);
    // The menu cannot be opened while amounts are being edited, so nothing is exported, sent or
    // printed with corrections still unsaved.
    SpeedButton3->setEnabled(view);
    if (view) {
        SpeedButton2->setText(QStringLiteral("แก้ไข"));
        SetGlyph(22, SpeedButton2);
        return;
    }
    SpeedButton2->setText(QStringLiteral("บันทึก"));
    SetGlyph(30, SpeedButton2);
    const db::Dataset &history = data().PayTbl;
    // Remembers which row filled the boxes; saving goes by this ID and not by the row that happens
    // to be current.
    m_editingId = history.field(QStringLiteral("ID")).asInteger();
    for (int i = 0; i < HistoryAmountCount; ++i)
        amountEdit(i)->setText(PlainMoneyText(history.field(HistoryAmountColumn(i)).asCurrency()));
    // isVisible is true only when the window itself is on screen, so no focus is set on a window
    // not yet shown.
    if (amountEdit(0)->isVisible())
        amountEdit(0)->setFocus();
}

void TRecFrm::SpeedButton2Click()
{
    db::Dataset &history = data().PayTbl;
    if (SpeedButton2->property("Tag").toInt() == 0) {
        if (history.isOpen() && !history.isEmpty())
            SetViewMode(false);
        return;
    }
    // An amount that is not a number is refused rather than saved as 0: the
    // officer would lose the amount without a word.
    HistoryAmounts amounts{};
    // Looked up once, before the loop, so that a refusal at any box can name the person whose
    // amounts are being corrected.
    const RefusedPerson person = PersonOfRow(data().ZConnect, QStringLiteral("TB_PAYMONTH"), m_editingId);
    for (int i = 0; i < HistoryAmountCount; ++i) {
        const std::optional<TypedValue> typed = ReadTypedBox(amountEdit(i), person);
        // All boxes are read before anything is saved. A refusal at the last one still leaves the
        // stored row untouched and the window in edit mode, with the typed amounts in place.
        if (!typed)
            return;
        amounts[static_cast<std::size_t>(i)] = typed->amount;
    }
    const std::int64_t id = m_editingId;
    SaveHistoryAmounts(data().ZConnect, id, amounts);
    SetViewMode(true);
    history.refresh();
    // The refresh may leave another row current, so the saved person is looked up again by ID.
    history.locate(QStringLiteral("ID"), id);
}

void TRecFrm::SpeedButton1Click()
{
    // While editing, this button drops the typed amounts and keeps the window open; the next edit
    // fills the boxes from the row again.
    if (SpeedButton2->property("Tag").toInt() == 1)
        SetViewMode(true);
    else
        reject();
}

void TRecFrm::SpeedButton3Click()
{
    m_menu->popup(QCursor::pos());
}

void TRecFrm::MenuItem1Click()
{
    db::Dataset &history = data().PayTbl;
    if (!history.isOpen() || history.isEmpty()) {
        ErrorBox(this, QStringLiteral("ไม่มีรายการรับ/จ่าย"));
        return;
    }
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะส่งข้อมูลไป Excel ใช่หรือไม่ ?")))
        return;
    // Nothing has been written up to here, so a No or a cancel simply ends the export.
    if (m_sdlg->exec() != QDialog::Accepted || m_sdlg->selectedFiles().isEmpty())
        return;
    const QString path = m_sdlg->selectedFiles().constFirst();
    {
        // The inner block closes the progress window before the message about the saved file
        // opens.
        BatchProgressWindow window(this);
        const BatchProgress progress = window.progress();
        progress.title(QStringLiteral("ส่งไป Excel"));
        SendHistoryWorkbook(history, path, progress);
    }
    InfoBox(this, QStringLiteral("บันทึก \"") + path + QStringLiteral("\" เสร็จแล้ว"));
}

// Sends one person's row or the whole month back, either as monthly tax (tag 1) or as regular pay
// (any other tag; the menu passes 2). The questions come first, so a cancel at any of them ends
// the method before a row is sent.
void TRecFrm::MenuItem2Click(int tag)
{
    db::Dataset &history = data().PayTbl;
    if (!history.isOpen() || history.isEmpty()) {
        ErrorBox(this, NoPayHistoryText());
        return;
    }
    const std::optional<int> typed = typedYear(QStringLiteral("ส่งข้อมูล"));
    if (!typed)
        return;
    // Starts at -1 so that an accepted dialog in which neither choice was made counts as a cancel
    // too.
    int who = -1;
    if (!ChooseWho(history.field(QStringLiteral("NAME")).asString(), who) || who < 0)
        return;
    int year = *typed;
    int month = ComboBox1->currentIndex() + 1;
    if (who == 1) {
        // The whole month is sent, not the part the name filter shows.
        Edit2->clear();
        // Clearing the name box from code sends no key release, so the event filter does not react
        // and the month has to be opened again here.
        OpenMonth(year, month);
    }
    const SendBackKind kind = tag == 1 ? SendBackKind::MonthlyTax : SendBackKind::RegularPay;
    // The back pay of the regular pay goes where the month's pay reads it: A4
    // of the working month.
    int target = data().PayMonth;
    // Only monthly tax asks for a month; the prompt starts from the month and year on screen.
    // Regular pay skips it and keeps the working month.
    if (kind == SendBackKind::MonthlyTax) {
        if (!AskTargetMonth(month, year))
            return;
        target = month;
    }
    const OneBased<bool, 11> flags = TaxReserveFlags();
    if (who == 0) {
        // The current row is read at this point, so the person sent is the one the dialog named:
        // with this choice the history is not opened again in between.
        SendHistoryRow(data().ZConnect, ReadHistoryRow(history), kind, target, flags);
    } else {
        BatchProgressWindow window(this);
        const BatchProgress progress = window.progress();
        progress.title(QStringLiteral("รอสักครู่"));
        SendHistoryMonth(data().ZConnect, history, kind, target, flags, progress);
    }
    // SalTbl is refreshed before the closing message, so the officer is not told the work is done
    // while the table still holds rows read before the sending.
    data().RefreshSalTbl();
    InfoBox(this, QStringLiteral("ดำเนินการเสร็จแล้ว"));
}

void TRecFrm::MenuItem4Click()
{
    const std::optional<int> year = typedYear(QStringLiteral("พิมพ์"));
    if (!year)
        return;
    // The slip follows the month and year now in the boxes, and the period must be set before
    // printing because the slip reads it. Code 15 is the history slip.
    if (SetSlipPeriod)
        SetSlipPeriod(ComboBox1->currentIndex() + 1, *year);
    if (PrintByCode)
        PrintByCode(15);
}

// Lays out the strip along the bottom and the two panels above it. The selection panel keeps its
// width of 252, and the details take the rest.
void TRecFrm::resizeEvent(QResizeEvent *event)
{
    Panel1->setGeometry(0, height() - Panel1->height(), width(), Panel1->height());
    SpeedButton1->move(Panel1->width() - SpeedButton1->width() - 6, SpeedButton1->y());
    const int top = height() - Panel1->height();
    Panel2->setGeometry(0, 0, 252, top);
    // Uses the height Panel2 was given on the line before, so the order matters. The width of 236
    // leaves a margin of 8 on each side of the 252.
    DBGrid1->resize(236, Panel2->height() - DBGrid1->y() - 8);
    Panel3->setGeometry(252, 0, width() - 252, top);
    QDialog::resizeEvent(event);
}
