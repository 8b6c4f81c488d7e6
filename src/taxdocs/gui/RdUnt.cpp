/*
 * Lets the officer enter a tax year and choose between a text file and a workbook of the PND 1
 * data. The first button only opens a menu; the menu item picked reads the year box and, if the
 * year is accepted, hands the person table and the year to the matching run. The year box is
 * filled each time the window becomes active, until the officer types in it.
 */
#include "taxdocs/gui/RdUnt.h"

#include "ui_RdUnt.h"

#include "foundation/DatUnt.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/Utility.h"
#include "payrecords/TaxPeriod.h"
#include "taxdocs/gui/Pnd1Runs.h"
#include "taxdocs/gui/WindowParts.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include <stdexcept>

TRdFrm::TRdFrm(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TRdFrm)
{
    ui->setupUi(this);
    DeclareYearBox(ui->Edit1);
    // Set after setupUi, so that this is the name the window ends up with.
    setObjectName(QStringLiteral("RdFrm"));
    FormCreate();
}

TRdFrm::~TRdFrm()
{
    delete ui;
}

void TRdFrm::FormCreate()
{
    ColourButtonStrip(ui->Panel2);
    SetGlyph(30, ui->BitBtn1);
    SetGlyph(29, ui->BitBtn2);
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *text = m_menu->addAction(QStringLiteral("ไฟล์ข้อมูลฟอร์แมทกลางสรรพากร"));
    text->setObjectName(QStringLiteral("MenuItem1"));
    QAction *workbook = m_menu->addAction(QStringLiteral("ไฟล์ MS Excel ตามแบบสรรพากร"));
    workbook->setObjectName(QStringLiteral("MenuItem2"));
    connect(text, &QAction::triggered, this, [this] { MenuItem1Click(); });
    connect(workbook, &QAction::triggered, this, [this] { MenuItem2Click(); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    MoveFocusOnEnter(this, {ui->Edit1});
}

TDatFrm &TRdFrm::data() const
{
    // The window can be built without the data module; the lack of it shows only when a file is
    // asked for.
    if (!DatFrm)
        throw std::logic_error("the PND 1 files need the data module");
    return *DatFrm;
}

void TRdFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TRdFrm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Qt sends ActivationChange when a window loses activation too, so isActiveWindow lets only
    // the gain through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// setText clears the box's modified flag, so a year filled in here does not count as typed and is
// worked out again at the next activation.
void TRdFrm::FormActivate()
{
    // A year the officer typed stays, refused or not, until he mends it: the
    // window becomes active again after each of its messages, and a year put
    // back then would send this year's file at the next click.
    if (!ui->Edit1->isModified())
        ui->Edit1->setText(QString::number(TaxYear(Today())));
}

void TRdFrm::BitBtn1Click()
{
    // popup returns at once; the choice arrives later through the triggered connections made in
    // FormCreate.
    m_menu->popup(QCursor::pos());
}

void TRdFrm::BitBtn2Click()
{
    reject();
}

std::optional<int> TRdFrm::TaxYearOfBox()
{
    // The empty result comes after ReadTypedBox has dealt with the refusal, so the menu handlers
    // simply do nothing then.
    const std::optional<TypedValue> year = ReadTypedBox(ui->Edit1, {}, QStringLiteral("สร้างไฟล์"));
    if (!year)
        return std::nullopt;
    return static_cast<int>(year->number);
}

void TRdFrm::MenuItem1Click()
{
    // The year read before any question makes the window active again.
    if (const std::optional<int> year = TaxYearOfBox())
        RunPnd1TextOfPersons(this, data().SalTbl, *year);
}

void TRdFrm::MenuItem2Click()
{
    if (const std::optional<int> year = TaxYearOfBox())
        RunPnd1WorkbookOfPersons(this, data().SalTbl, *year);
}
