/*
 * Lets the officer pick one back-pay entry from a list that narrows while typing. Execute clears
 * the search, fills the grid through BitBtn1Click and runs the window modally. The query is a
 * member, so its cursor still stands on the chosen row when Execute reads ID after the window has
 * closed.
 */
#include "payrecords/gui/BidUnt.h"

#include "ui_BidUnt.h"

#include "foundation/DatUnt.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/Utility.h"
#include "payrecords/BackPayList.h"

#include <stdexcept>

TBidFrm::TBidFrm(QWidget *owner)
    : QDialog(owner)
    , ui(new Ui::TBidFrm)
{
    if (!DatFrm)
        throw std::logic_error("the back-pay search needs the data module");
    ui->setupUi(this);
    DeclareTextBox(ui->Edit1);
    setObjectName(QStringLiteral("BidFrm"));
    m_query.setConnection(&DatFrm->ZConnect);
    m_query.setReadOnly(true);
    FormCreate();
}

TBidFrm::~TBidFrm()
{
    // The grid is a child widget and outlives the members m_source and m_query, so it must let go
    // of the source before they are destroyed.
    ui->DBGrid1->SetDataSource(nullptr);
    delete ui;
}

void TBidFrm::FormCreate()
{
    SetGlyph(40, ui->BitBtn1);
    SetGlyph(GlyphSave, ui->BitBtn3);
    SetGlyph(GlyphRemove, ui->BitBtn2);
    for (const char *name : {"O_RATE", "N_RATE"})
        m_query.setDisplayFormat(QLatin1String(name), QStringLiteral("###,##0"));
    using C = DatasetTableModel::Column;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    ui->DBGrid1->SetDataSource(&m_source);
    ui->DBGrid1->SetColumns({C{QStringLiteral("PID"), QStringLiteral("เลขประชาชน"), Qt::AlignCenter, 110},
                             C{QStringLiteral("FULLNAME"), QStringLiteral("ชื่อ - นามสกุล"), Qt::AlignLeft | Qt::AlignVCenter, 216},
                             C{QStringLiteral("O_RATE"), QStringLiteral("อัตราเก่า"), right, 80},
                             C{QStringLiteral("N_RATE"), QStringLiteral("อัตราใหม่"), right, 80}});
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // Each change of the text runs the search again, so the button is needed only to repeat it.
    connect(ui->Edit1, &QLineEdit::textChanged, this, [this] { BitBtn1Click(); });
    connect(ui->BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(ui->DBGrid1, &TDBGrid::rowDoubleClicked, this, [this] { BitBtn3Click(); });
}

bool TBidFrm::Execute(std::int64_t &Id)
{
    {
        // Clearing the box would fire textChanged and run the search; with the signal held back,
        // the call below runs it once, also when the box was already empty.
        const QSignalBlocker quiet(ui->Edit1);
        ui->Edit1->clear();
    }
    BitBtn1Click();
    const bool chosen = exec() == QDialog::Accepted;
    // Read whichever way the window was closed. The list may be empty when it is accepted, so a
    // true result can come with Id 0.
    Id = m_query.isOpen() && !m_query.isEmpty() ? m_query.field(QStringLiteral("ID")).asInteger() : 0;
    return chosen;
}

void TBidFrm::BitBtn1Click()
{
    OpenBackPaySearch(m_query, ui->Edit1->text());
}

void TBidFrm::BitBtn2Click()
{
    reject();
}

void TBidFrm::BitBtn3Click()
{
    accept();
}
