/*
 * Builds and runs a modal dialog that settles which pages to export and whether to open the
 * result. Execute stores the offered range, resets the controls and blocks in exec(); the button
 * handlers record the outcome in m_choice and the typed numbers in members, which Execute reads
 * once the dialog has closed. The stored range also drives ROpt2Click, which enables the page
 * boxes, and limits what BitBtn1Click accepts, so it must be set before either runs.
 */
#include "printengine/gui/PDFOptUnt.h"

#include "foundation/reading/CountRules.h"
#include "foundation/gui/AmountBox.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TPDFOpt *PDFOpt = nullptr;

TPDFOpt::TPDFOpt(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    PDFOpt = this;
    setObjectName(QStringLiteral("PDFOpt"));
    setWindowTitle(QStringLiteral("ตั้งค่าจำนวนหน้าพิมพ์"));
    QFont formFont = font();
    // A pixel size keeps the text in proportion to the fixed pixel geometry below, whatever the
    // screen's DPI.
    formFont.setPixelSize(13);
    setFont(formFont);
    setFixedSize(348, 125);

    ROpt = new QGroupBox(QStringLiteral(" กำหนดจำนวนหน้า "), this);
    ROpt->setObjectName(QStringLiteral("ROpt"));
    ROpt->setGeometry(8, 4, 332, 46);
    auto *columns = new QHBoxLayout(ROpt);
    columns->setContentsMargins(10, 2, 10, 2);
    m_group = new QButtonGroup(this);
    const QString items[2] = {QStringLiteral("ทั้งหมดทุกหน้า"), QStringLiteral("ตามจำนวนที่ระบุ")};
    for (int i = 0; i < 2; ++i) {
        m_items[i] = new QRadioButton(items[i], ROpt);
        m_items[i]->setObjectName(QStringLiteral("ROptItem%1").arg(i));
        columns->addWidget(m_items[i], 1);
        // The ids 0 and 1 are the values ROptIndex answers and the other methods compare with.
        m_group->addButton(m_items[i], i);
    }
    // idClicked comes from clicks only, not from setChecked, so Execute has to call ROpt2Click
    // itself after selecting an item.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int) { ROpt2Click(); });

    Label1 = new QLabel(QStringLiteral("จากหน้า"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(24, 58, 50, 22);
    StPg = new QLineEdit(this);
    StPg->setObjectName(QStringLiteral("StPg"));
    StPg->setGeometry(76, 58, 70, 22);
    Label2 = new QLabel(QStringLiteral("ถึงหน้า"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(176, 58, 50, 22);
    EdPg = new QLineEdit(this);
    EdPg->setObjectName(QStringLiteral("EdPg"));
    EdPg->setGeometry(226, 58, 70, 22);
    // The document's last page is not known until Execute; BitBtn1Click reads the boxes with a
    // rule made from m_lastPage.
    DeclareCountBox(StPg, PageRule(1), QStringLiteral("จากหน้า"));
    DeclareCountBox(EdPg, PageRule(1), QStringLiteral("ถึงหน้า"));

    COpen = new QCheckBox(QStringLiteral("เปิดดูเมื่อสร้างเสร็จ"), this);
    COpen->setObjectName(QStringLiteral("COpen"));
    COpen->setGeometry(10, 92, 160, 24);
    COpen->setCursor(Qt::PointingHandCursor);

    BitBtn1 = new QPushButton(QStringLiteral("บันทึก"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setFlat(true);
    BitBtn1->setGeometry(174, 89, 80, 30);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("ยกเลิก"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setFlat(true);
    BitBtn2->setGeometry(260, 89, 80, 30);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    // Must come after both buttons are created, as it sets their glyphs.
    FormCreate();
}

TPDFOpt::~TPDFOpt()
{
    // A dialog created later takes the pointer over, and destroying an older one must not clear
    // it.
    if (PDFOpt == this)
        PDFOpt = nullptr;
}

void TPDFOpt::FormCreate()
{
    SetButtonGlyph(BitBtn1, GlyphSave);
    SetButtonGlyph(BitBtn2, GlyphRemove);
}

int TPDFOpt::ROptIndex() const
{
    // Gives -1 while neither item is checked.
    return m_group->checkedId();
}

void TPDFOpt::SetROptIndex(int index)
{
    if (index >= 0 && index < 2)
        m_items[index]->setChecked(true);
}

bool TPDFOpt::Execute(int &firstPage, int &lastPage, bool &openWhenDone)
{
    // Cancel is assumed from the start, so closing by the title bar or Escape, which runs neither
    // button handler, counts as cancel and not as the previous showing's answer.
    m_choice = 2;
    m_firstPage = firstPage;
    m_lastPage = lastPage;
    SetROptIndex(0);
    StPg->setText(QString::number(firstPage));
    EdPg->setText(QString::number(lastPage));
    ROpt2Click();
    COpen->setChecked(false);
    CentreOnScreen(this);
    exec();

    // The typed numbers count only after a save with the range item checked, the one path on which
    // BitBtn1Click has just filled them.
    if (m_choice == 1 && ROptIndex() == 1) {
        firstPage = m_typedFirst;
        lastPage = m_typedLast;
    } else {
        // All pages means all pages, even when a range was typed and then
        // the choice went back to all (or nothing was chosen at all).
        firstPage = m_firstPage;
        lastPage = m_lastPage;
    }
    // Set on cancel too, so the caller should look at the returned value first.
    openWhenDone = COpen->isChecked();
    return m_choice == 1;
}

void TPDFOpt::ROpt2Click()
{
    // One page leaves nothing to choose between.
    if (m_firstPage == m_lastPage)
        SetROptIndex(0);
    // With a single page the item has just been put back to 0, so a click on the range item leaves
    // the boxes disabled.
    const bool range = ROptIndex() == 1;
    StPg->setEnabled(range);
    EdPg->setEnabled(range);
    Label1->setEnabled(range);
    Label2->setEnabled(range);
}

void TPDFOpt::BitBtn1Click()
{
    // A typed range is read once, as pages of this document, before the
    // dialog closes: a page nobody typed is never exported.
    if (ROptIndex() == 1) {
        const std::optional<CountRange> pages = ReadCountRange(StPg, QStringLiteral("จากหน้า"), EdPg,
                                                               QStringLiteral("ถึงหน้า"), QStringLiteral("บันทึก"),
                                                               PageRule(m_lastPage));
        // Returning here leaves the dialog open and m_choice at 2, so a refused range followed by
        // closing the window is still a cancel.
        if (!pages)
            return;
        m_typedFirst = pages->first;
        m_typedLast = pages->last;
    }
    m_choice = 1;
    // close() ends exec() with the rejected result even after a save, which is why Execute judges
    // by m_choice and ignores what exec() returns.
    close();
}

void TPDFOpt::BitBtn2Click()
{
    m_choice = 2;
    close();
}
