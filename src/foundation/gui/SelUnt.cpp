/*
 * A frameless modal dialog that lets the user pick one of two options. SelectOption builds it on
 * the stack and calls Execute, which loads the texts and the starting choice, blocks in exec() and
 * then reads the checked option back into index. The two button handlers decide the result through
 * m_confirmed, and resizeEvent keeps the heading panel and the button strip fitted to the window.
 */
#include "foundation/gui/SelUnt.h"

#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TSelFrm::TSelFrm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SelFrm"));
    // Qt holds the resize event of a hidden window until it is shown, so resizeEvent first runs
    // when the panels below exist.
    resize(422, 127);

    Panel2 = CreateButtonStrip(this, QStringLiteral("Panel2"));
    BitBtn1 = CreateStripButton(Panel2, QStringLiteral("BitBtn1"), QStringLiteral("ตกลง"), 0);
    BitBtn2 = CreateStripButton(Panel2, QStringLiteral("BitBtn2"), QStringLiteral("ยกเลิก"), 0);
    SetButtonGlyph(BitBtn1, GlyphAccept);
    SetButtonGlyph(BitBtn2, GlyphRemove);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    Panel1 = new HeadingPanel(QStringLiteral("เงื่อนไขเพิ่มเติม .-"), 13, this);
    Panel1->setObjectName(QStringLiteral("Panel1"));

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(4, 30, 80, 54);
    Image1->setScaledContents(true);
    Image1->setPixmap(QIcon::fromTheme(QStringLiteral("dialog-question")).pixmap(80, 54));

    RadioGroup1 = new QGroupBox(Panel1);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(88, 20, 320, 68);
    auto *layout = new QVBoxLayout(RadioGroup1);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(0);
    m_group = new QButtonGroup(this);
    const QString texts[2] = {QStringLiteral("รายการที่ 1"), QStringLiteral("รายการที่ 2")};
    for (int i = 0; i < 2; ++i) {
        m_items[i] = new QRadioButton(texts[i], RadioGroup1);
        m_items[i]->setObjectName(QStringLiteral("RadioItem%1").arg(i));
        layout->addWidget(m_items[i]);
        // The button ids are the option numbers 0 and 1, so checkedId() gives the index directly,
        // or -1 when none is checked.
        m_group->addButton(m_items[i], i);
    }

    Panel2Resize();
    SetRoundedCorners(this);
}

bool TSelFrm::Execute(const QString &caption, const QString &option1, const QString &option2, int &index)
{
    RadioGroup1->setTitle(caption);
    m_items[0]->setText(option1);
    m_items[1]->setText(option2);
    if (index < -1 || index > 1)
        index = -1;
    // An exclusive group cannot be emptied; drop the rule for the moment.
    m_group->setExclusive(false);
    for (int i = 0; i < 2; ++i)
        m_items[i]->setChecked(i == index);
    m_group->setExclusive(true);
    // Cleared before each run, because Esc closes the dialog through reject() without passing
    // BitBtn2Click.
    m_confirmed = false;
    CentreOnScreen(this);
    exec();
    index = checkedIndex();
    return m_confirmed;
}

int TSelFrm::checkedIndex() const
{
    return m_group->checkedId();
}

void TSelFrm::BitBtn1Click()
{
    // Confirming needs a checked option, so a true result from Execute comes with index 0 or 1.
    if (checkedIndex() < 0) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้เลือกรายการ"));
        return;
    }
    m_confirmed = true;
    accept();
}

void TSelFrm::BitBtn2Click()
{
    m_confirmed = false;
    reject();
}

void TSelFrm::Panel2Resize()
{
    // Placed from the right edge inwards, BitBtn2 first because BitBtn1 is measured from it. With
    // a strip 422 wide and buttons 80 wide they land at 338 and 254.
    BitBtn2->move(Panel2->width() - BitBtn2->width() - 4, BitBtn2->y());
    BitBtn1->move(BitBtn2->x() - BitBtn1->width() - 4, BitBtn1->y());
}

void TSelFrm::resizeEvent(QResizeEvent *event)
{
    // The strip must have its new width before Panel2Resize reads it.
    Panel2->setGeometry(0, height() - Panel2->height(), width(), Panel2->height());
    Panel1->setGeometry(0, 0, width(), height() - Panel2->height());
    Panel2Resize();
    QDialog::resizeEvent(event);
}

bool SelectOption(const QString &caption, const QString &option1, const QString &option2, int &index,
                  QWidget *parent)
{
    TSelFrm form(parent);
    return form.Execute(caption, option1, option2, index);
}
