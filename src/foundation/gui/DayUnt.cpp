/*
 * Shows a modal prompt for a day, a month and a year, or for just the parts a mode mask selects,
 * and hands the values back through the caller's references. Execute fills the boxes, arranges
 * them and blocks in exec. The button handlers end that loop, leaving their outcome in
 * m_resultCode and, on acceptance, the checked values in m_values. The form can be reused, so each
 * run resets the outcome, visibility, texts and layout first.
 */
#include "foundation/gui/DayUnt.h"

#include "foundation/reading/CountRules.h"
#include "foundation/ThaiDate.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"
#include "foundation/gui/UiUtil.h"

#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int DesignedWidth = 371;
constexpr int DesignedHeight = 106;
constexpr int Gap = 8;

// The first x past the widget: one at x 56 that is 30 wide gives 86.
int rightOf(const QWidget *w)
{
    return w->x() + w->width();
}

void placeLeft(QWidget *w, int left)
{
    w->move(left, w->y());
}

} // namespace

TDayFrm *DayFrm = nullptr;

// The window has no frame, so Panel1 carries the caption that Execute sets for each run.
TDayFrm::TDayFrm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("DayFrm"));
    resize(DesignedWidth, DesignedHeight);

    Panel2 = CreateButtonStrip(this, QStringLiteral("Panel2"));
    BitBtn1 = CreateStripButton(Panel2, QStringLiteral("BitBtn1"), QStringLiteral("ตกลง"), 208);
    BitBtn2 = CreateStripButton(Panel2, QStringLiteral("BitBtn2"), QStringLiteral("ยกเลิก"), 286);
    SetButtonGlyph(BitBtn1, GlyphAccept);
    SetButtonGlyph(BitBtn2, GlyphRemove);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    Panel1 = new HeadingPanel(QStringLiteral("กำหนดข้อมูล .-"), 13, this);
    Panel1->setObjectName(QStringLiteral("Panel1"));

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(2, 22, 46, 46);
    Image1->setScaledContents(true);
    Image1->setPixmap(QIcon::fromTheme(QStringLiteral("x-office-calendar")).pixmap(46, 46));

    // Each label is sized to its text, because Execute measures the labels when it closes up the
    // row.
    auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, Panel1);
        l->setObjectName(QString::fromLatin1(name));
        l->adjustSize();
        return l;
    };
    Label1 = label("Label1", QStringLiteral("วันที่"));
    Label2 = label("Label2", QStringLiteral("เดือน"));
    Label3 = label("Label3", QStringLiteral("ปี พ.ศ."));

    DEdit = new QLineEdit(Panel1);
    DEdit->setObjectName(QStringLiteral("DEdit"));
    DEdit->resize(42, DEdit->sizeHint().height());
    MEdit = new QComboBox(Panel1);
    MEdit->setObjectName(QStringLiteral("MEdit"));
    MEdit->setMaxVisibleItems(12);
    MEdit->resize(88, MEdit->sizeHint().height());
    YEdit = new QLineEdit(Panel1);
    YEdit->setObjectName(QStringLiteral("YEdit"));
    YEdit->resize(48, YEdit->sizeHint().height());
    DeclareCountBox(DEdit, DayOfMonthRule(), QStringLiteral("วันที่"));
    DeclareYearBox(YEdit, false, QStringLiteral("ปี พ.ศ."));
    FillMonthCombo(MEdit, 1);

    restoreLayout();
    SetRoundedCorners(this);
}

// Puts back the designed size and positions, undoing what Execute moved for a prompt without a
// day.
void TDayFrm::restoreLayout()
{
    resize(DesignedWidth, DesignedHeight);
    Label1->move(56, 34);
    DEdit->move(88, 32);
    Label2->move(144, 34);
    MEdit->move(176, 32);
    Label3->move(272, 34);
    YEdit->move(312, 32);
    placeLeft(BitBtn1, 208);
    placeLeft(BitBtn2, 286);
}

// Panel2 keeps its height at the bottom edge and Panel1 takes the rest, so both follow the
// narrower width Execute may set.
void TDayFrm::resizeEvent(QResizeEvent *event)
{
    Panel2->setGeometry(0, height() - Panel2->height(), width(), Panel2->height());
    Panel1->setGeometry(0, 0, width(), height() - Panel2->height());
    QDialog::resizeEvent(event);
}

// Returns true only when the accept button's check passed. A zero day, month or year on entry
// means today's, each on its own: day 0 with year 2560 offers today's day in 2560.
bool TDayFrm::Execute(const QString &caption, int mode, std::uint16_t &day, std::uint16_t &month,
                      std::uint16_t &year)
{
    // Starts as cancelled, so a prompt closed without either button, by Escape for example, counts
    // as cancelled too.
    m_resultCode = 2;
    m_mode = mode;
    std::uint16_t todayYear = 0, todayMonth = 0, todayDay = 0;
    DecodeThaiDate(CurrentDate(), todayYear, todayMonth, todayDay);

    Panel1->setCaption(caption + QStringLiteral(" .-"));
    const bool showDay = mode & DayPromptDay;
    Label1->setVisible(showDay);
    DEdit->setVisible(showDay);
    Label2->setVisible(mode & DayPromptMonth);
    MEdit->setVisible(mode & DayPromptMonth);
    Label3->setVisible(mode & DayPromptYear);
    YEdit->setVisible(mode & DayPromptYear);

    DEdit->setText(QString::number(day == 0 ? todayDay : day));
    FillMonthCombo(MEdit, month == 0 ? todayMonth : month);
    YEdit->setText(QString::number(year == 0 ? todayYear : year));

    restoreLayout();
    // Without the day, the row moves left to start where Label1 stood. Each widget is placed from
    // the one before it, so the order matters: MEdit, 88 wide, puts Label3 at its own x plus 96.
    // The resize must precede the buttons, which are placed from the new right edge.
    if (!showDay) {
        placeLeft(Label2, Label1->x());
        placeLeft(MEdit, rightOf(Label2) + Gap);
        placeLeft(Label3, rightOf(MEdit) + Gap);
        placeLeft(YEdit, rightOf(Label3) + Gap);
        resize(rightOf(YEdit) + Gap, height());
        placeLeft(BitBtn2, width() - BitBtn2->width() - Gap);
        placeLeft(BitBtn1, BitBtn2->x() - BitBtn1->width() - Gap);
    }

    CentreOnScreen(this);
    exec();
    restoreLayout();

    // The boxes go back to the caller whichever button closed the prompt: callers
    // that ask again start from what the officer last saw.  Cancel does not check
    // them, so a box that holds no whole number leaves the caller's value.
    if (m_resultCode != 1)
        m_values = CancelledDayPrompt(DEdit->text(), MEdit->currentIndex() + 1, YEdit->text(), {day, month, year});
    day = m_values.day;
    month = m_values.month;
    year = m_values.year;
    return m_resultCode == 1;
}

// A refused value keeps the prompt open with the text of the box at fault selected for retyping.
// The combo's index counts from 0 and months from 1, hence the added 1. m_values is written only
// once the check has passed.
void TDayFrm::BitBtn1Click()
{
    const DayPromptCheck check = CheckDayPrompt(m_mode, DEdit->text(), MEdit->currentIndex() + 1, YEdit->text());
    if (!check.message.isEmpty()) {
        ErrorBox(this, check.message);
        QLineEdit *box = check.box == DayPromptBox::Day ? DEdit : YEdit;
        box->setFocus();
        box->selectAll();
        return;
    }
    m_values = check.values;
    m_resultCode = 1;
    accept();
}

void TDayFrm::BitBtn2Click()
{
    m_resultCode = 2;
    reject();
}
