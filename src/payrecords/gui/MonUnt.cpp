#include "payrecords/gui/MonUnt.h"

#include "ui_MonUnt.h"

#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/gui/AmountBox.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/Utility.h"
#include "payrecords/FixedAmounts.h"
#include "payrecords/gui/SettingsDialogParts.h"

#include <QLineEdit>
#include <QShowEvent>

#include <array>
#include <optional>
#include <stdexcept>

TMonFrm::TMonFrm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , ui(new Ui::TMonFrm)
{
    ui->setupUi(this);
    {
        // A setting stored empty reads as 0: a cleared box means just that.
        AmountRule amount;
        amount.blankAllowed = true;
        for (QLineEdit *box : {ui->Edit1, ui->Edit2, ui->Edit3})
            DeclareAmountBox(box, amount);
    }
    setObjectName(QStringLiteral("MonFrm"));
    FormCreate();
}

TMonFrm::~TMonFrm()
{
    delete ui;
}

void TMonFrm::FormCreate()
{
    // The captions of the three counted expense columns name the boxes.
    ui->Label1->setBuddy(ui->Edit1);
    ui->Label2->setBuddy(ui->Edit2);
    ui->Label3->setBuddy(ui->Edit3);
    setFixedSize(194, 144);
    SetGlyph(30, ui->BitBtn1);
    SetGlyph(29, ui->BitBtn2);
    StyleButtonStrip(ui->Panel1);
    MoveOnWithEnter({ui->Edit1, ui->Edit2, ui->Edit3});
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    SetRoundedCorners(this);
}

void TMonFrm::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        FormActivate();
        CentreOnScreen(this);
    }
    QDialog::showEvent(event);
}

void TMonFrm::FormActivate()
{
    ui->Label1->setText(ExpenseCaptions[3]);
    ui->Label2->setText(ExpenseCaptions[4]);
    ui->Label3->setText(ExpenseCaptions[5]);
    const FixedAmounts amounts = FixedAmountsFromGlobals();
    // An amount stored as a text that is no amount was read as its default;
    // its box shows what is stored, so that the officer sees what to mend.
    if (!DatFrm)
        throw std::logic_error("the fixed amounts need the data module");
    const TConfig &config = DatFrm->Config();
    const std::array<std::pair<QLineEdit *, Currency>, 3> boxes{
        {{ui->Edit1, amounts.cpk}, {ui->Edit2, amounts.cps}, {ui->Edit3, amounts.ckny}}};
    const std::array<const char *, 3> items{"CPK", "CPS", "CKNY"};
    for (std::size_t k = 0; k < boxes.size(); ++k)
        boxes[k].first->setText(config.UnreadText(QStringLiteral("System"), QLatin1String(items[k]))
                                    .value_or(PlainMoneyText(boxes[k].second)));
}

void TMonFrm::BitBtn1Click()
{
    // Each amount multiplies a count of everybody's pay row: one that is no
    // number or negative is refused naming its box before the question.
    std::array<Currency, 3> amounts;
    const std::array<QLineEdit *, 3> boxes{ui->Edit1, ui->Edit2, ui->Edit3};
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        const std::optional<Currency> typed = ReadDeclaredAmount(boxes[k]);
        if (!typed)
            return;
        amounts[k] = *typed;
    }
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะบันทึกข้อมูลใช่หรือไม่ ?")))
        return;
    if (!DatFrm)
        throw std::logic_error("the fixed amounts need the data module");
    WriteFixedAmounts(DatFrm->Config(), FixedAmounts{amounts[0], amounts[1], amounts[2]});
    InfoBox(this, QStringLiteral("บันทึกข้อมูลเสร็จแล้ว"));
    accept();
}

void TMonFrm::BitBtn2Click()
{
    reject();
}
