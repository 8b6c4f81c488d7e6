/*
 * Lets the officer build an ordered list of column entries and then print it or send it to a
 * workbook. SpeedButton1Click checks the line picked in List1 and copies it to List2, whose item
 * texts are the whole result: ChosenLines reads them back for Execute, for the print check and for
 * the Excel send. m_width runs alongside List2 and has to be changed whenever that list is.
 * Printing and cancelling close the window and record m_choice, while the Excel send leaves it
 * open for more work.
 */
#include "registers/gui/P10Unt.h"

#include "ui_P10Unt.h"

#include "foundation/Currency.h"
#include "foundation/DatUnt.h"
#include "foundation/reading/DayPrompt.h"
#include "foundation/MoneyText.h"
#include "foundation/gui/DayUnt.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/UiUtil.h"
#include "foundation/gui/Utility.h"
#include "registers/CustomColumn.h"
#include "registers/CustomRegisterWorkbook.h"
#include "registers/gui/PrnUnt.h"

#include <QFileDialog>
#include <QListWidget>
#include <QStyledItemDelegate>

#include <stdexcept>

namespace {

// TColor 7874966: the heading lines of the entry list.
const QColor HeadingColour(150, 41, 120);

// The entry list is drawn by its window's List1DrawItem.
class List1Delegate : public QStyledItemDelegate
{
public:
    // The window is also the delegate's QObject parent, so Qt frees the delegate with it and
    // m_window stays valid.
    explicit List1Delegate(TP10Frm *window)
        : QStyledItemDelegate(window)
        , m_window(window)
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The option arrives const, so a copy is filled with the item's text and state before it
        // is handed on.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        m_window->List1DrawItem(painter, opt, index);
    }

private:
    const TP10Frm *m_window;
};

QString widthText(int hundredths)
{
    // Currency holds four decimals, so hundredths are multiplied by 100: a width of 360 becomes
    // raw 36000 and shows as 3.60. Widening to 64 bits first keeps the product from overflowing an
    // int.
    return FormatFloat(QStringLiteral("#0.00"), Currency::fromRaw(std::int64_t(hundredths) * 100));
}

} // namespace

// The default scope function looks at PrnFrm each time it is called, so the Excel send gets the
// scope as it stands then, or an empty one when there is no print window.
TP10Frm::TP10Frm(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TP10Frm)
    , m_scope([] { return PrnFrm ? PrnFrm->Scope() : ReportScope(); })
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("P10Frm"));
    FormCreate();
}

TP10Frm::~TP10Frm()
{
    delete ui;
}

void TP10Frm::FormCreate()
{
    SetGlyph(11, ui->BitBtn4);
    SetGlyph(29, ui->BitBtn2);
    SetGlyph(24, ui->BitBtn1);
    SetGlyph(21, ui->SpeedButton1);
    SetGlyph(31, ui->BitBtn3);
    ui->List1->setItemDelegate(new List1Delegate(this));
    // Enter in a list must not press a button of the window.
    for (QPushButton *button : {ui->BitBtn1, ui->BitBtn2, ui->BitBtn3, ui->BitBtn4}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    m_sdd = new QFileDialog(this, QStringLiteral("Save to Excel as"));
    m_sdd->setObjectName(QStringLiteral("SDD"));
    m_sdd->setAcceptMode(QFileDialog::AcceptSave);
    m_sdd->setFileMode(QFileDialog::AnyFile);
    m_sdd->setDefaultSuffix(QStringLiteral("xls"));
    m_sdd->setNameFilters({QStringLiteral("MS Excel(s). (*.xls)"), QStringLiteral("All File(s). (*.*)")});
    connect(ui->SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(ui->BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(ui->BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
}

bool TP10Frm::Execute(QStringList &items)
{
    ui->Label3->setText(QStringLiteral("คอลัมน์รวม 0.00 นิ้ว (พื้นที่พิมพ์ 7.40 นิ้ว ส่วนที่เหลือเป็นหมายเหตุ)"));
    m_width = 0;
    items.clear();
    ui->List1->clear();
    ui->List1->addItems(CustomEntryLines());
    ui->List2->clear();
    SetActionsEnabled(false);
    // Closing by Escape or the title bar sets no choice of its own, so the reset makes that count
    // as not printing.
    m_choice = Choice::None;
    CentreOnScreen(this);
    exec();
    items = ChosenLines();
    return m_choice == Choice::Print;
}

void TP10Frm::List1DrawItem(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    DrawListItem(painter, option, index.data(Qt::DisplayRole).toString(), HeadingColour);
}

QStringList TP10Frm::ChosenLines() const
{
    QStringList lines;
    for (int i = 0; i < ui->List2->count(); ++i)
        lines << ui->List2->item(i)->text();
    return lines;
}

// Uses the shared day window when there is one and otherwise a temporary one. The month is written
// even when the prompt is cancelled, so the caller must look at the result before using it.
bool TP10Frm::AskMonth(int &month)
{
    std::uint16_t day = 0, year = 0, m = 0;
    DecodeThaiDate(Today(), year, m, day);
    const QString caption = QStringLiteral("เลือกเดือนที่ต้องการ");
    bool ok = false;
    if (DayFrm) {
        ok = DayFrm->Execute(caption, DayPromptMonth, day, m, year);
    } else {
        TDayFrm prompt(this);
        ok = prompt.Execute(caption, DayPromptMonth, day, m, year);
    }
    month = m;
    return ok;
}

void TP10Frm::SpeedButton1Click()
{
    const QListWidgetItem *selected = ui->List1->currentItem();
    // A list can keep a current item that is no longer selected, so both are tested.
    if (!selected || !selected->isSelected()) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้เลือกรายการที่ต้องการ"));
        return;
    }
    const QString line = selected->text();
    if (IsCustomHeadingLine(line)) {
        ErrorBox(this, QStringLiteral("เป็นประเภทรายการไม่สามารถเลือกได้"));
        return;
    }
    // Parsed from the line as listed, before a month is added to it.
    const CustomColumn column = CustomColumnOf(line);
    QString chosen = line;
    // Entries T20 to T24 are for one month, so it is asked here and added to the text. Choosing
    // month 3 appends " :3", and the List2 line then carries it to the register. Cancelling the
    // prompt adds nothing.
    if (column.kind == QLatin1Char('T') && column.number >= 20 && column.number <= 24) {
        int month = 0;
        if (!AskMonth(month))
            return;
        chosen = line + QStringLiteral(" :") + QString::number(month);
    } else if (column.isContract()) {
        InfoBox(this, QStringLiteral("กำหนดพิมพ์เลขสัญญา ช่องต่อไปต้องกำหนดชื่อช่องรายจ่าย"));
    } else if (column.kind != QLatin1Char('T') && column.kind != QLatin1Char('R') && column.kind != QLatin1Char('P')) {
        // A contract column goes on to be added after its notice, as do kinds T, R and P; a line
        // of another kind is passed over without a message.
        return;
    }
    ui->List2->addItem(chosen);
    SelectListItem(ui->List2, ui->List2->count() - 1);
    // Each width is rounded to whole hundredths before adding, so no fractions build up: three
    // columns of 1.2 give 120 + 120 + 120 = 360.
    m_width += qRound(column.printWidth * 100);
    SetActionsEnabled(ui->List2->count() > 0);
    ShowWidth();
}

void TP10Frm::ShowWidth()
{
    ui->Label3->setText(QStringLiteral("คอลัมน์รวม ") + widthText(m_width) + QStringLiteral(" นิ้ว (พื้นที่พิมพ์ 7.40 นิ้ว)"));
}

void TP10Frm::BitBtn1Click()
{
    // The print control holds no more columns; the officer may still send them to Excel.
    const QString refusal = CustomPrintRefusal(ChosenLines());
    // A refusal leaves the window open with the choice intact, so entries can be cleared or sent
    // to Excel instead.
    if (!refusal.isEmpty()) {
        ErrorBox(this, refusal);
        return;
    }
    m_choice = Choice::Print;
    accept();
}

void TP10Frm::BitBtn3Click()
{
    m_choice = Choice::Cancel;
    reject();
}

void TP10Frm::BitBtn4Click()
{
    // The count is tested first, so an empty list is never asked about.
    if (ui->List2->count() == 0 || !ConfirmBox(this, QStringLiteral("ยืนยันยกเลิกรายการที่เลือกไว้ใช่หรือไม่ ?")))
        return;
    ui->List2->clear();
    ui->Label3->setText(QStringLiteral("คอลัมน์รวม 0.00 นิ้ว (พื้นที่พิมพ์ 7.40 นิ้ว)"));
    // Goes back to zero together with List2; otherwise the next entry would be added to the width
    // of columns that are gone.
    m_width = 0;
    SetActionsEnabled(false);
}

void TP10Frm::BitBtn2Click()
{
    const QStringList lines = ChosenLines();
    if (lines.isEmpty()) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้กำหนดรายการ"));
        return;
    }
    if (m_sdd->exec() != QDialog::Accepted)
        return;
    // value(0) gives an empty path when nothing was selected, which ends the send just as a
    // cancelled dialog does.
    const QString path = m_sdd->selectedFiles().value(0);
    if (path.isEmpty())
        return;
    if (!DatFrm)
        throw std::logic_error("the Excel send needs the data module");
    // The scope is asked for at this moment, not when the window opened. m_choice is left alone,
    // so a send by itself does not make Execute return true.
    SendCustomRegister(*DatFrm, m_scope(), lines, path);
    InfoBox(this, CustomRegisterSentText(path));
}

void TP10Frm::SetActionsEnabled(bool enabled)
{
    // The cancel button, BitBtn3, is left out because it must work with an empty list too.
    for (QPushButton *button : {ui->BitBtn1, ui->BitBtn2, ui->BitBtn4})
        button->setEnabled(enabled);
}
