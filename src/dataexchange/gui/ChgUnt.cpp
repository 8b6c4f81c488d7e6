#include "dataexchange/gui/ChgUnt.h"

#include "dataexchange/gui/DialogButtons.h"
#include "foundation/ConvertError.h"
#include "foundation/Currency.h"
#include "foundation/DatUnt.h"
#include "foundation/gui/AmountBox.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"
#include "foundation/gui/UiUtil.h"
#include "payrecords/PersonEdits.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
AmountRule fundRateRule();
} // namespace

TChgFrm::TChgFrm(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    FormCreate();
}

void TChgFrm::FormCreate()
{
    setObjectName(QStringLiteral("TChgFrm"));
    // A window without a border: the heading panel is the whole window, its
    // tab at the top edge, the buttons on the card.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *panel = new HeadingPanel(QStringLiteral("เปลี่ยนอัตราหักสะสม -"), 1, this);
    panel->setObjectName(QStringLiteral("Panel1"));
    outer->addWidget(panel);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 36, 16, 12);
    auto *row1 = new QHBoxLayout;
    row1->addWidget(new QLabel(QStringLiteral("เลือกประเภท"), panel));
    m_category = new QComboBox(panel);
    m_category->setObjectName(QStringLiteral("ComboBox1"));
    m_category->addItems({QStringLiteral("เปลี่ยนให้กับทุกคนทุกประเภท"), QStringLiteral("เฉพาะประเภทข้าราชการ"),
                          QStringLiteral("เฉพาะประเภทพนักงานราชการ"), QStringLiteral("เฉพาะประเภทลูกจ้างประจำ"),
                          QStringLiteral("เฉพาะประเภทลูกจ้างชั่วคราว")});
    row1->addWidget(m_category, 1);
    layout->addLayout(row1);
    auto *row2 = new QHBoxLayout;
    auto *rateLabel = new QLabel(QStringLiteral("เปลี่ยนเป็นอัตรา"), panel);
    row2->addWidget(rateLabel);
    m_rate = new QLineEdit(panel);
    m_rate->setObjectName(QStringLiteral("Edit1"));
    rateLabel->setBuddy(m_rate);
    DeclareAmountBox(m_rate, fundRateRule());
    row2->addWidget(m_rate);
    row2->addWidget(new QLabel(QStringLiteral("%"), panel));
    layout->addLayout(row2);
    AddDialogButtons(this, layout, "SpeedButton1", QStringLiteral("ตกลง"), &TChgFrm::SpeedButton1Click, "SpeedButton2", &TChgFrm::SpeedButton2Click);
    Loaded();
}

void TChgFrm::Loaded()
{
    SetRoundedCorners(this);
}

namespace {

// The rate lands in every member's SAVRATE, held as the main window's box holds
// it.  Blank or 0 cannot be meant: the change reaches only members (a rate
// above 0), so a rate of 0 would make everybody a non-member for good.
AmountRule fundRateRule()
{
    AmountRule rule;
    rule.kind = AmountKind::Rate;
    rule.zeroAllowed = false;
    return rule;
}

} // namespace

bool TChgFrm::Execute(int &Category, Currency &Rate)
{
    m_category->setCurrentIndex(0);
    m_rate->setText(QStringLiteral("3"));
    m_chosenRaw = 0;
    const bool ok = exec() == QDialog::Accepted;
    Category = ok ? m_category->currentIndex() : -1;
    Rate = ok ? Currency::fromRaw(m_chosenRaw) : Currency();
    return ok;
}

void TChgFrm::SpeedButton1Click()
{
    const std::optional<Currency> rate = ReadDeclaredAmount(m_rate);
    if (!rate)
        return;
    // A member's contribution at this rate that the month's backup could not
    // keep is refused here, the box still open to mend, never after the window
    // has closed on a rate the officer confirmed.
    try {
        RefuseFundRateForAll(DatFrm->ZConnect, m_category->currentIndex(), *rate, BoxCaption(m_rate));
    } catch (const ConvertError &e) {
        RefuseBoxValue(m_rate, e.message());
        return;
    }
    m_chosenRaw = rate->raw();
    accept();
}

void TChgFrm::SpeedButton2Click()
{
    reject();
}
