/*
 * Runs a modal search for a person and reports the row the list stands on when the dialog closes.
 * Execute lends the data module's ZQuery to the grid, and a change of search kind, text or check
 * box rebuilds the statement and reopens that same query through BuildSearchSql. The result is
 * read after the dialog closes but before the loan ends, because the end of the loan closes the
 * query. Deleting a person renumbers the place they were in and runs the search again.
 */
#include "payrecords/gui/FinUnt.h"

#include "ui_FinUnt.h"

#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/Utility.h"
#include "payrecords/PersonSearch.h"

#include <QAction>
#include <QButtonGroup>
#include <QCursor>
#include <QMenu>

#include <stdexcept>

namespace {

TDatFrm &dataModule()
{
    if (!DatFrm)
        throw std::logic_error("the person search needs the data module");
    return *DatFrm;
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Gives the scratch query back to the data module when the search returns,
// however it ends.
class QueryLoan
{
public:
    QueryLoan(db::DataSource &source, db::Dataset &query)
        : m_source(source)
        , m_query(query)
    {
        m_source.setDataset(&m_query);
    }
    ~QueryLoan()
    {
        // The source lets go of the query first, so the grid no longer follows it when it closes.
        m_source.setDataset(nullptr);
        m_query.close();
    }
    // A copy would end the loan a second time, detaching and closing the query while the first
    // loan still runs.
    QueryLoan(const QueryLoan &) = delete;
    QueryLoan &operator=(const QueryLoan &) = delete;

private:
    db::DataSource &m_source;
    db::Dataset &m_query;
};

} // namespace

TFinFrm::TFinFrm(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TFinFrm)
{
    ui->setupUi(this);
    DeclareTextBox(ui->Edit1);
    setObjectName(QStringLiteral("FinFrm"));
    FormCreate();
}

TFinFrm::~TFinFrm()
{
    // The grid is a child widget, destroyed by the base class after the member m_source is gone,
    // so it has to let go of the source here.
    ui->DBGrid1->SetDataSource(nullptr);
    delete ui;
}

void TFinFrm::FormCreate()
{
    SetGlyph(GlyphAccept, ui->BitBtn1);
    SetGlyph(GlyphRemove, ui->BitBtn2);

    m_kinds = new QButtonGroup(this);
    // The button ids are the search kinds themselves, so kind() can pass the checked id straight
    // to SearchStatement.
    m_kinds->addButton(ui->FRadio0, SearchByName);
    m_kinds->addButton(ui->FRadio1, SearchByCitizenId);
    m_kinds->addButton(ui->FRadio2, SearchByBankAccount);
    m_kinds->addButton(ui->FRadio3, SearchTaxReserved);
    ui->FRadio0->setChecked(true);

    m_xpop = new QMenu(this);
    m_xpop->setObjectName(QStringLiteral("XPop"));
    QAction *choose = m_xpop->addAction(QStringLiteral("เลือก"));
    choose->setObjectName(QStringLiteral("MenuItem1"));
    QAction *remove = m_xpop->addAction(QStringLiteral("ลบ"));
    remove->setObjectName(QStringLiteral("MenuItem3"));
    connect(choose, &QAction::triggered, this, [this] { BitBtn1Click(); });
    connect(remove, &QAction::triggered, this, [this] { MenuItem3Click(); });

    using C = DatasetTableModel::Column;
    ui->DBGrid1->SetDataSource(&m_source);
    ui->DBGrid1->SetColumns({C{QStringLiteral("PID"), QStringLiteral("เลขประชาชน"), Qt::AlignCenter, 100},
                             C{QStringLiteral("BID"), QStringLiteral("เลขธนาคาร"), Qt::AlignCenter, 90},
                             C{QStringLiteral("NAME"), QStringLiteral("ชื่อ - นามสกุล"),
                               Qt::AlignLeft | Qt::AlignVCenter, 190},
                             C{QStringLiteral("SNAME"), QStringLiteral("หน่วยย่อย"),
                               Qt::AlignLeft | Qt::AlignVCenter, 182}});

    // Setting a radio button or check box from code does not raise these clicked signals, so
    // Execute can preset them without starting a search. textChanged does follow changes made by
    // code, which is why Edit1 is cleared with its signals blocked.
    connect(m_kinds, &QButtonGroup::idClicked, this, [this] { FRadioClick(); });
    connect(ui->Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(ui->CheckBox2, &QCheckBox::clicked, this, [this] { Edit1Change(); });
    connect(ui->CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(ui->DBGrid1, &TDBGrid::rowDoubleClicked, this, [this] { DBGrid1DblClick(); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

int TFinFrm::kind() const
{
    // checkedId is -1 when no button is checked; the search then goes by name.
    return m_kinds->checkedId() < 0 ? SearchByName : m_kinds->checkedId();
}

bool TFinFrm::Execute(QString &dCode, QString &sCode, QString &lCode, std::int64_t &id)
{
    // Cleared first, since they are filled below only when the list has a row.
    dCode.clear();
    sCode.clear();
    lCode.clear();
    id = 0;
    m_chosen = false;
    TDatFrm &dm = dataModule();
    {
        // Without the blocker, clearing leftover text would run a search before the query is lent
        // to the grid.
        const QSignalBlocker quietEdit(ui->Edit1);
        ui->CheckBox1->setChecked(CfgSchool);
        ui->FRadio0->setChecked(true);
        ui->Edit1->clear();
    }
    // Has to live to the end of the function: the fields below are read from ZQuery, which the
    // destructor closes.
    const QueryLoan loan(m_source, dm.ZQuery);
    BuildSearchSql();
    CentreOnScreen(this);
    exec();
    db::Dataset &found = dm.ZQuery;
    // The row is handed back after a cancel as well, so a caller must go by the return value and
    // not by a nonzero id.
    if (found.isOpen() && !found.isEmpty()) {
        dCode = found.field(QStringLiteral("DCODE")).asString();
        sCode = found.field(QStringLiteral("SCODE")).asString();
        lCode = found.field(QStringLiteral("LCODE")).asString();
        id = found.field(QStringLiteral("ID")).asInteger();
    }
    return m_chosen;
}

void TFinFrm::BuildSearchSql()
{
    const ScopeStatement search =
        SearchStatement(kind(), ui->Edit1->text(), ui->CheckBox2->isChecked(), ui->CheckBox1->isChecked());
    db::Dataset &query = dataModule().ZQuery;
    // The query is closed before its statement and parameters are replaced, and reopening it gives
    // the grid the new result.
    query.close();
    query.setSql(search.sql);
    query.setParams(search.params);
    query.open();
}

void TFinFrm::FRadioClick()
{
    {
        // Text typed for one kind of search is dropped when the kind changes. The signal is
        // blocked so that one search runs, not a second one from Edit1Change.
        const QSignalBlocker quiet(ui->Edit1);
        ui->Edit1->clear();
    }
    BuildSearchSql();
}

void TFinFrm::Edit1Change()
{
    BuildSearchSql();
}

void TFinFrm::CheckBox1Click()
{
    // Kept both in the global and in the configuration; the next Execute presets the check box
    // from the global.
    CfgSchool = ui->CheckBox1->isChecked();
    dataModule().Config().WriteBool(QStringLiteral("System"), QStringLiteral("School"), CfgSchool);
    BuildSearchSql();
}

void TFinFrm::DBGrid1DblClick()
{
    db::Dataset &found = dataModule().ZQuery;
    if (!found.isOpen() || found.isEmpty())
        return;
    const QString name = quoted(found.field(QStringLiteral("NAME")).asString());
    m_xpop->findChild<QAction *>(QStringLiteral("MenuItem1"))->setText(QStringLiteral("เลือก ") + name);
    // MenuItem3Click uses this text as the start of its question, so the name put here is also the
    // one the user confirms.
    m_xpop->findChild<QAction *>(QStringLiteral("MenuItem3"))->setText(QStringLiteral("ลบ ") + name);
    m_xpop->popup(QCursor::pos());
}

void TFinFrm::MenuItem3Click()
{
    TDatFrm &dm = dataModule();
    db::Dataset &found = dm.ZQuery;
    if (!found.isOpen() || found.isEmpty())
        return;
    const QString question = m_xpop->findChild<QAction *>(QStringLiteral("MenuItem3"))->text();
    if (!ConfirmBox(this, question + QStringLiteral(" ใช่หรือไม่ ?")))
        return;
    // The place and ID are copied out before the delete, because RenumberItems needs the place the
    // person has left and the row may no longer be there to read.
    const QString dCode = found.field(QStringLiteral("DCODE")).asString();
    const QString sCode = found.field(QStringLiteral("SCODE")).asString();
    const QString lCode = found.field(QStringLiteral("LCODE")).asString();
    const std::int64_t id = found.field(QStringLiteral("ID")).asInteger();
    dm.DeletePersonCascade(id);
    dm.RenumberItems(dCode, sCode, lCode);
    BuildSearchSql();
}

void TFinFrm::BitBtn1Click()
{
    // Set before the dialog closes, as Execute returns it after exec. The close box passes through
    // neither button handler, so the false set at the start of Execute stands.
    m_chosen = true;
    accept();
}

void TFinFrm::BitBtn2Click()
{
    m_chosen = false;
    reject();
}
