// The main window's reduction tab: the threshold and its mode, the priority
// order of the expense columns, the never-lower marks, the reduction run with
// its questions, the cancels and the negative net-pay check.  What changes is
// worked out in the deductions' core; here the questions are asked and the
// person list brought up to date.

#include "payrecords/gui/MainUnt.h"

#include "ui_MainUnt.h"

#include "deductions/ReductionCancel.h"
#include "deductions/ReductionRun.h"
#include "deductions/ReductionSettings.h"
#include "deductions/gui/CelUnt.h"
#include "deductions/gui/DecUnt.h"
#include "foundation/Config.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/gui/AmountBox.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/MesUnt.h"
#include "foundation/gui/PaymoraApplication.h"
#include "foundation/gui/SelUnt.h"
#include "payrecords/gui/BatchProgressWindow.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSignalBlocker>

#include <functional>
#include <stdexcept>

namespace {

// Throws instead of handing back null, so the handlers below use the reference unchecked. It
// promises only that the data module exists: whether SalTbl is open and has rows is still for the
// caller to test, as currentId and CheckBox1Click do.
TDatFrm &reductionData()
{
    if (!DatFrm)
        throw std::runtime_error("the data module does not exist");
    return *DatFrm;
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The current person's ID and full name; -1 and nothing without one.
std::int64_t currentId()
{
    const db::Dataset &sal = reductionData().SalTbl;
    // Handlers that act on one person test for id <= 0 rather than for -1 alone, because an ID of
    // 0 names no saved person either.
    return sal.isOpen() && !sal.isEmpty() ? sal.field(QStringLiteral("ID")).asInteger() : -1;
}

QString currentName()
{
    const db::Dataset &sal = reductionData().SalTbl;
    return sal.isOpen() && !sal.isEmpty() ? sal.field(QStringLiteral("FullName")).asString() : QString();
}

// Double-clicks on the labels of the expense columns, by their Tag.
class LabelDoubleClicks : public QObject
{
public:
    // QLabel has no double-click signal, so an event filter supplies one. A single object serves
    // all the labels; the Tag property of the label that was hit tells the handler which expense
    // column is meant. The parent owns the filter and so keeps it alive as long as the window.
    LabelDoubleClicks(QObject *parent, std::function<void(int)> handler)
        : QObject(parent)
        , m_handler(std::move(handler))
    {
    }

protected:
    // Returning true ends the event here, so the label never sees the double-click. Other events
    // go on to the base class and reach the label as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_handler(watched->property("Tag").toInt());
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int)> m_handler;
};

// The object name matters beyond this function: RadioButton1Click and SpeedButton5Click ask
// action() for MenuItem36 and MenuItem136 by name to rewrite their captions. The menu owns the
// returned action.
QAction *addTagged(QMenu *menu, const QString &name, const QString &caption, int tag)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    a->setProperty("Tag", tag);
    return a;
}

QMenu *addSubMenu(QMenu *menu, const QString &name, const QString &caption)
{
    QMenu *sub = menu->addMenu(caption);
    sub->setObjectName(name);
    return sub;
}

} // namespace

void TMainFrm::CreateReductionMenus()
{
    // Every entry is here from the start, disabled until its report or file
    // gets a command, so that the threshold can caption MenuItem36 at once.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("DisPop"));
    addTagged(menu, QStringLiteral("MenuItem77"), QStringLiteral("บัญชีสรุปรายละเอียดทั้งหมด"), 19);
    QMenu *byCreditor = addSubMenu(menu, QStringLiteral("MenuItem76"), QStringLiteral("รายละเอียดปรับลดตามเจ้าหนี้"));
    addTagged(byCreditor, QStringLiteral("MenuItem88"), QStringLiteral("พิมพ์รายงานทางเครื่องพิมพ์"), 20);
    QMenu *excel = addSubMenu(byCreditor, QStringLiteral("MenuItem90"), QStringLiteral("สร้างไฟล์ข้อมูล MS Excel"));
    addTagged(excel, QStringLiteral("MenuItem98"), QStringLiteral("รวมทุกรายจ่ายไว้ในไฟล์เดียวกัน"), 0);
    excel->addSeparator();
    // Names and tags both follow from the column number: column 6 becomes MenuItem99 with tag 6,
    // and column 34 becomes MenuItem127 with tag 34. Changing either bound or the offset 93 shifts
    // the names of these entries.
    for (int n = 6; n <= 34; ++n)
        addTagged(excel, QStringLiteral("MenuItem%1").arg(93 + n), ExpenseCaptions[n], n);
    addTagged(menu, QStringLiteral("MenuItem9"), QStringLiteral("บัญชีรายละเอียดปรับลดรายคน"), 21);
    QMenu *limit = addSubMenu(menu, QStringLiteral("MenuItem84"), QStringLiteral("รายงานเงินคงเหลือที่สามารถหักได้"));
    addTagged(limit, QStringLiteral("MenuItem85"), QStringLiteral("สร้างแบบพิมพ์ทางเครื่องพิมพ์"), 22);
    addTagged(limit, QStringLiteral("MenuItem86"), QStringLiteral("ส่งข้อมูลไป Excel"), 0);
    addTagged(menu, QStringLiteral("MenuItem36"), QStringLiteral("รายละเอียดคงเหลือโอนต่ำกว่า"), 23);
    addTagged(menu, QStringLiteral("MenuItem136"), QStringLiteral("สร้างไฟล์ Excel สำหรับโอนต่ำกว่า"), 0);
    // Filed under its object name "DisPop", the same name that SpeedButton5Click hands to popup().
    m_menus.insert(menu->objectName(), menu);
}

void TMainFrm::WireReductionTab()
{
    connect(ui->Page2, &QTabWidget::currentChanged, this, [this] { Page2Change(); });
    // Both radio buttons share one handler, which looks at RadioButton1 to learn the mode. The
    // clicked signal, unlike toggled, is not sent when code sets the button, so only the user's
    // own choice arrives here.
    connect(ui->RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(ui->RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(ui->Edit1, &QLineEdit::returnPressed, this, [this] { Edit1KeyPress(); });
    // itemChanged is sent for a change of text as well as of the check mark, and for changes made
    // by code too. Code that fills or reorders this list therefore has to block the list's signals
    // first.
    connect(ui->CheckListBox1, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { CheckListBox1ClickCheck(ui->CheckListBox1->row(item)); });
    // With clicked, setting the box from code to show a person's mark does not run the handler and
    // write the mark back.
    connect(ui->CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    auto *clicks = new LabelDoubleClicks(this, [this](int column) { Label211DblClick(column); });
    // Label numbers run 205 above the column: Label211 is column 6 and Label239 is column 34. A
    // number without a label is skipped.
    for (int n = 6; n <= 34; ++n) {
        if (auto *label = findChild<QLabel *>(QStringLiteral("Label%1").arg(205 + n))) {
            label->setProperty("Tag", n);
            label->setToolTip(QStringLiteral("ดับเบิ้ลคลิกเพื่อยกเลิกปรับลดและรายจ่าย"));
            label->installEventFilter(clicks);
        }
    }
}

// ---------------------------------------------------------------- the tab

void TMainFrm::Page2Change()
{
    // While this flag is set, page changes neither post the person nor fill a page.
    if (m_firstActivation)
        return;
    // The signal comes after the tab has already switched, so a refused post does not hold the
    // user on the old page; it only keeps the new page from being filled.
    if (!PostShowingFault(reductionData().SalTbl))
        return;
    CloseImportWorkbook();
    // The page may sit inside the scroll area that keeps it on a small screen.
    const QWidget *page = ui->Page2->currentWidget();
    if (page && (page == ui->TabSheet10 || page->isAncestorOf(ui->TabSheet10)))
        ImportPageShown();
    if (page && (page == ui->TabSheet9 || page->isAncestorOf(ui->TabSheet9))) {
        FillReductionOrderList();
        // In percent mode MenuItem78Click reads the floor back from this box, so the stored value
        // has to be put here before a run is started.
        ui->Edit8->setText(FormatFloat(QStringLiteral("###,###,###,##0"), CfgDisPoint));
    }
}

void TMainFrm::FillReductionOrderList()
{
    // Without the blocker, setting the flags and check state of each new row would send
    // itemChanged, and CheckListBox1ClickCheck would write marks to the configuration while the
    // list is still being filled.
    const QSignalBlocker quiet(ui->CheckListBox1);
    ui->CheckListBox1->clear();
    for (const ReductionOrderItem &item : ReductionOrderItems(reductionData().Config())) {
        auto *row = new QListWidgetItem(item.text, ui->CheckListBox1);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(item.checked ? Qt::Checked : Qt::Unchecked);
    }
}

// Shows the stored threshold of the chosen mode, so a value typed but not confirmed with Enter is
// replaced when the mode is clicked. Edit1KeyPress also calls this after saving, to bring the box,
// the unit and the menu caption into line.
void TMainFrm::RadioButton1Click()
{
    const bool percent = ui->RadioButton1->isChecked();
    const QString value = PlainMoneyText(percent ? CfgDiscountRate : CfgDiscountMoney);
    ui->Label244->setText(percent ? QStringLiteral("%") : QStringLiteral("บาท"));
    ui->Edit1->setText(value);
    if (QAction *a = action(QStringLiteral("MenuItem36")))
        a->setText(QStringLiteral("รายงานยอดคงเหลือโอนต่ำกว่า ") + value
                   + (percent ? QStringLiteral("%") : QStringLiteral(" บาท")));
    // The floor belongs to percent mode only; in the baht mode MenuItem78Click takes CfgDisPoint
    // and leaves the box unread.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->DisLabel23, ui->DisLabel27, ui->Edit8})
        w->setEnabled(percent);
}

namespace {

// An empty result means the box was refused, and both callers then stop. The rule follows the
// mode, so the same text is judged as a percentage or as a sum of money depending on the radio
// button.
std::optional<Currency> typedThreshold(const Ui::TMainFrm *ui)
{
    // The box is named by the choice it belongs to: a percent of the income or
    // the least amount left to transfer.
    QRadioButton *choice = ui->RadioButton1->isChecked() ? ui->RadioButton1 : ui->RadioButton2;
    AmountRule rule;
    rule.kind = ui->RadioButton1->isChecked() ? AmountKind::Percent : AmountKind::Amount;
    return ReadAmountBox(ui->Edit1, rule, choice->text());
}

} // namespace

void TMainFrm::Edit1KeyPress()
{
    const bool percent = ui->RadioButton1->isChecked();
    const std::optional<Currency> threshold = typedThreshold(ui);
    if (!threshold)
        return;
    if (!ConfirmBox(this, QStringLiteral("ต้องการเปลี่ยนแปลงข้อมูลการคำนวณใช่หรือไม่ ?\n"
                                         "(โปรแกรมจะปรับการคำนวณใหม่เท่านั้น ยังไม่ทำการปรับลดรายจ่าย)")))
        return;
    // The save has to come first: the label below and RadioButton1Click both show the global
    // settings, not the text that was typed.
    SaveReductionThreshold(reductionData().Config(), percent, *threshold);
    if (percent)
        ui->Label243->setText(PlainMoneyText(CfgDiscountRate) + QStringLiteral("% ของรายรับ"));
    RadioButton1Click();
    // The person's figures follow the new rate.
    ReloadPersonList(-1);
    // Enter thus moves on to the next control, as Tab would.
    focusNextChild();
}

void TMainFrm::CheckListBox1ClickCheck(int index)
{
    // row() gives -1 for an item that is not in the list, and item(-1) is null, so nothing is
    // written in that case.
    const QListWidgetItem *item = ui->CheckListBox1->item(index);
    if (item)
        WriteFullLowering(reductionData().Config(), index + 6, item->checkState() == Qt::Checked);
}

void TMainFrm::SpeedButton2Click(int tag)
{
    QListWidget *list = ui->CheckListBox1;
    const int index = list->currentRow();
    // currentRow() is -1 when no row is selected, and there is then nothing to move.
    if (index < 0)
        return;
    std::vector<ReductionOrderItem> items;
    for (int k = 0; k < list->count(); ++k) {
        ReductionOrderItem item;
        item.text = list->item(k)->text();
        // The column number is read back from the row's text, the part before the first hyphen: a
        // text starting "12-" gives 12. Text without a leading number would give 0, so the item
        // texts must keep this form.
        item.column = item.text.section(QLatin1Char('-'), 0, 0).toInt();
        item.checked = list->item(k)->checkState() == Qt::Checked;
        items.push_back(item);
    }
    const int moved = MoveReductionItem(items, index, tag == 1);
    {
        // Both setText and setCheckState send itemChanged. Unblocked, they would store marks from
        // a list that is only partly rewritten; the order is stored once, below, when all rows are
        // in place.
        const QSignalBlocker quiet(list);
        for (int k = 0; k < list->count(); ++k) {
            list->item(k)->setText(items[std::size_t(k)].text);
            list->item(k)->setCheckState(items[std::size_t(k)].checked ? Qt::Checked : Qt::Unchecked);
        }
        // The selection goes to the row the move returned, so pressing the button again carries on
        // from there.
        list->setCurrentRow(moved);
    }
    WriteReductionOrder(reductionData().Config(), items);
}

void TMainFrm::CheckBox1Click()
{
    TDatFrm &dm = reductionData();
    db::Dataset &sal = dm.SalTbl;
    if (!sal.isOpen() || sal.isEmpty())
        return;
    const bool never = ui->CheckBox1->isChecked();
    const std::int64_t id = sal.field(QStringLiteral("ID")).asInteger();
    // Nothing is written when there is no saved person or when the record already holds the chosen
    // mark; DIS_CHECK is 1 for a person who is never lowered.
    if (id <= 0 || never == (sal.field(QStringLiteral("DIS_CHECK")).asInteger() == 1))
        return;
    // The pending edit is posted before the mark is written through the connection, because the
    // list is read again afterwards. The ID was taken earlier, so the reload can name the same
    // person.
    if (!PostShowingFault(sal))
        return;
    SetNeverLower(dm.ZConnect, id, never);
    ReloadPersonList(id);
}

void TMainFrm::SpeedButton11Click()
{
    popup(QStringLiteral("ZPop"));
}

void TMainFrm::MenuItem4Click(int tag)
{
    // The question quotes the caption of the menu entry itself, so the captions of MenuItem4 and
    // MenuItem135 must keep matching what the tag does: 1 sets the mark for everyone, any other
    // value clears it.
    const QAction *item = action(tag == 1 ? QStringLiteral("MenuItem4") : QStringLiteral("MenuItem135"));
    if (!ConfirmBox(this, QStringLiteral("ต้องการ ") + quoted(item ? item->text() : QString())
                              + QStringLiteral(" ใช่หรือไม่ ?")))
        return;
    TDatFrm &dm = reductionData();
    if (!PostShowingFault(dm.SalTbl))
        return;
    SetNeverLowerForAll(dm.ZConnect, tag == 1);
    dm.RefreshSalTbl();
}

void TMainFrm::SpeedButton4Click()
{
    // The caption is renewed at each opening because the current person changes. With an empty
    // list the quotes stay empty, and MenuItem82Click then ends at its ID test.
    if (QAction *a = action(QStringLiteral("MenuItem82")))
        a->setText(QStringLiteral("ยกเลิกปรับลดของ ") + quoted(currentName()));
    popup(QStringLiteral("ChPop"));
}

void TMainFrm::SpeedButton5Click()
{
    if (QAction *a = action(QStringLiteral("MenuItem136")))
        a->setText(QStringLiteral("สร้างไฟล์ Excel สำหรับโอนต่ำกว่า ") + PlainMoneyText(CfgDiscountRate)
                   + QLatin1Char('%'));
    popup(QStringLiteral("DisPop"));
}

// ---------------------------------------------------------------- the run

void TMainFrm::MenuItem78Click()
{
    // The answers are collected first and the run starts after the last question. Backing out of
    // an option question returns before the pending edit is posted and before RunReduction is
    // called.
    TDatFrm &dm = reductionData();
    // The threshold and the least transfer are read before any question, so
    // that the officer never confirms a run the boxes then stop.
    ReductionAnswers answers;
    answers.percent = ui->RadioButton1->isChecked();
    const std::optional<Currency> threshold = typedThreshold(ui);
    if (!threshold)
        return;
    answers.threshold = *threshold;
    // No least transfer (0, the setting's default) is what a blank floor means.
    AmountRule floorRule;
    floorRule.blankAllowed = true;
    // Two kinds of "nothing" must be told apart here: a blank box is a valid 0, while an empty
    // optional means the box was refused and ends the command.
    const std::optional<Currency> floor = answers.percent ? ReadAmountBox(ui->Edit8, floorRule) : CfgDisPoint;
    if (!floor)
        return;
    // Only a percentage of 0 is turned away; a baht threshold of 0 goes on to the questions.
    if (answers.percent && answers.threshold.isZero()) {
        ErrorBox(this, QStringLiteral("กำหนดอัตราคงเหลือเป็น 0 โปรแกรมไม่สามารถตรวจสอบได้"));
        ui->Edit1->setFocus();
        return;
    }
    if (!ConfirmBox(this, QStringLiteral("ข้อควรระวัง การตรวจปรับลดควรสำรองข้อมูล และดำเนินการเพียงครั้งเดียวเท่านั้น "
                                         "กรณีต้องการปรับลดใหม่ให้ยกเลิกปรับลดก่อนหรือนำข้อมูลที่สำรองไว้กลับมาปรับลดแทน\n"
                                         "ต้องการตรวจสอบเพื่อปรับลดรายจ่ายใช่หรือไม่ ?")))
        return;
    const QString t = ReductionThresholdText(answers.percent, answers.threshold);
    // The preset is the second option, the ordinary lowering for everybody; 0 stands for dropping
    // the deductions of those under the threshold. Both answers count from 0 in the order the
    // options are passed.
    int choice = 1;
    if (!SelectOption(QStringLiteral("กรณียอดโอนต่ำกว่า ") + t,
                      QStringLiteral("ยกหนี้ส่งหักของผู้มียอดโอนต่ำกว่า ") + t + QStringLiteral(" ออก"),
                      QStringLiteral("ปรับ")
                          + (answers.percent ? QStringLiteral("ลด ") : QStringLiteral("ให้เหลือโอนไม่ต่ำกว่า ")) + t
                          + QStringLiteral(" ตามปกติให้กับทุกคน"),
                      choice, this))
        return;
    answers.drop = choice == 0;
    // Each branch fills only its own fields: drop uses dropToZero and neverDrop, ordinary lowering
    // uses raise and largestFirst. The fields of the other branch keep their defaults.
    if (answers.drop) {
        TCelFrm neverDrop(this);
        if (!neverDrop.Execute())
            return;
        int treatment = 0;
        if (!SelectOption(QStringLiteral("กรณียกเลิกหนี้"), QStringLiteral("ให้นำหนี้ส่งหักไปไว้ในยอด \"ปรับลด\""),
                          QStringLiteral("ให้ยกหนี้ออกทั้งหมดกำหนดให้เป็น \"0\""), treatment, this))
            return;
        answers.dropToZero = treatment == 1;
        // Read after the dialog has closed, so that a list changed there counts in this run.
        answers.neverDrop = ReadNeverDrop(dm.Config());
    } else {
        int rounding = 0;
        if (!SelectOption(QStringLiteral("เงื่อนไขเพิ่มเติม"), QStringLiteral("ตัดเศษของ 10 บาทในยอดปรับลด"),
                          QStringLiteral("ใช้ยอดปรับลดตามจริง"), rounding, this))
            return;
        answers.raise = rounding == 0;
        int order = 1;
        if (!SelectOption(QStringLiteral("เงื่อนไขรวมจ่าย"), QStringLiteral("ปรับลดยอดส่งหักน้อยไปหามาก"),
                          QStringLiteral("ปรับลดยอดส่งหักมากไปหาน้อย"), order, this))
            return;
        // The preset 1 lowers the largest deductions first; 0 begins with the smallest.
        answers.largestFirst = order == 1;
    }
    if (dm.PayMonth == CfgDiscountMonth)
        answers.restoreBase = !ConfirmBox(this, QStringLiteral("พบว่าเดือนนี้มีการตรวจสอบปรับลดไว้ก่อนหน้านี้แล้ว "
                                                               "ยกเลิกการคำนวณก่อนนี้เพื่อคำนวณใหม่ใช่หรือไม่ ?"));
    answers.floor = *floor;

    if (!PostShowingFault(dm.SalTbl))
        return;
    // Taken before the run, since the list is reloaded afterwards and the officer should come back
    // to the same person.
    const std::int64_t id = currentId();
    QStringList lines;
    try {
        // Declared inside the try block, so the progress window is gone before the error box or
        // the final message appears.
        BatchProgressWindow progress(this);
        lines = RunReduction(dm.ZConnect, dm.Config(), answers, PaySettings::FromGlobals(dm.PayMonth),
                             progress.progress());
    } catch (const std::exception &e) {
        // The list is reloaded after a failure too, so that it shows what the database now holds,
        // however far the run came.
        ReloadPersonList(id);
        ErrorBox(this, PaymoraApplication::errorText(e));
        return;
    }
    if (answers.percent)
        ui->Label243->setText(PlainMoneyText(CfgDiscountRate) + QStringLiteral("% ของรายรับ"));
    ReloadPersonList(id);
    TellDone(this, QStringLiteral("ตรวจสอบเสร็จแล้ว"), lines);
    SComboChange();
}

void TMainFrm::MenuItem79Click()
{
    // A refused post keeps the check window shut, so it never opens over an edit that could not be
    // saved.
    if (!PostShowingFault(reductionData().SalTbl))
        return;
    TDecFrm check(this);
    check.exec();
}

// ---------------------------------------------------------------- cancelling

void TMainFrm::MenuItem81Click()
{
    if (!ConfirmBox(this, QStringLiteral("ต้องการยกเลิกการปรับลดรายจ่ายขณะนี้ใช่หรือไม่ ?")))
        return;
    TDatFrm &dm = reductionData();
    if (!PostShowingFault(dm.SalTbl))
        return;
    // With an empty list this is -1 and the cancel still goes ahead, because it covers everybody
    // and not just the person shown.
    const std::int64_t id = currentId();
    try {
        BatchProgressWindow progress(this);
        CancelAllReductions(dm.ZConnect, dm.Config(), progress.progress());
    } catch (const std::exception &e) {
        ReloadPersonList(id);
        ErrorBox(this, PaymoraApplication::errorText(e));
        return;
    }
    ReloadPersonList(id);
    InfoBox(this, QStringLiteral("ดำเนินการเสร็จแล้ว"));
}

void TMainFrm::MenuItem82Click()
{
    // The ID is fixed before the question and the post, so the cancel and the reload both work on
    // the person who was current when the command was chosen.
    const std::int64_t id = currentId();
    if (id <= 0)
        return;
    if (!ConfirmBox(this, QStringLiteral("ต้องการยกเลิกปรับลดของ ") + quoted(currentName())
                              + QStringLiteral(" ใช่หรือไม่ ?")))
        return;
    TDatFrm &dm = reductionData();
    if (!PostShowingFault(dm.SalTbl))
        return;
    CancelPersonReductions(dm.ZConnect, id);
    ReloadPersonList(id);
}

void TMainFrm::Label211DblClick(int column)
{
    const std::int64_t id = currentId();
    // The range test must stand before the question, which uses the column as an index into
    // ExpenseCaptions. A label without a Tag would read as 0 and is refused here as well.
    if (id <= 0 || column < 6 || column > 34)
        return;
    if (!ConfirmBox(this, QStringLiteral("ต้องการยกเลิกข้อมูลปรับลดและรายจ่ายในช่อง ") + quoted(ExpenseCaptions[column])
                              + QStringLiteral(" ของ ") + quoted(currentName()) + QStringLiteral(" ใช่หรือไม่ ?")))
        return;
    TDatFrm &dm = reductionData();
    if (!PostShowingFault(dm.SalTbl))
        return;
    CancelColumnReduction(dm.ZConnect, id, column);
    ReloadPersonList(id);
}
