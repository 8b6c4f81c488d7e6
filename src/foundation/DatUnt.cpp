/*
 * Sets up the datasets the windows share, ties them to one database connection, and opens,
 * refreshes and closes them together. The constructor prepares datasets and settings first, then
 * opens the file through DatabaseFile, which is given hooks back into this module for closing,
 * opening and loading settings. Moving in the person list drives the detail lists and the main
 * window through SalSrcDataChange. Pay amounts come from a calculation plugged in from outside,
 * with the stored columns as the fallback. Datasets must be closed before the connection is
 * dropped.
 */
#include "foundation/DatUnt.h"

#include "foundation/Config.h"
#include "foundation/Globals.h"
#include "foundation/MergeFields.h"
#include "foundation/MoneyText.h"
#include "foundation/StartupSettings.h"
#include "foundation/StrUtil.h"
#include "foundation/UpdateSource.h"
#include "foundation/db/ErrorText.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/schema/OpenProblem.h"
#include "foundation/schema/ScriptError.h"
#include "foundation/schema/SchemaRoutines.h"

#include <QDate>

#include <utility>

// Points at the module constructed last; its destructor clears the pointer unless a later module
// has taken it over.
TDatFrm *DatFrm = nullptr;

namespace {

// Pads a code column before a register row is written: "1" becomes "01".
void padCode(db::Dataset &ds, const char *column, int width)
{
    db::Field &f = ds.field(QLatin1String(column));
    f.setString(PadLeftZeros(f.asString(), width));
}

// A field of the current row that may not be declared (a calculated field of the
// pay calculation before it is plugged in) reads as zero.
Currency currencyOf(db::Dataset &ds, const QString &name)
{
    db::Field *f = ds.findField(name);
    return f ? f->asCurrency() : Currency();
}

// The same rule for whole numbers: a missing DIS_CHECK reads as 0, so the window's check is shown
// as not set.
std::int64_t integerOf(db::Dataset &ds, const QString &name)
{
    db::Field *f = ds.findField(name);
    return f ? f->asInteger() : 0;
}

// Picks the text to show for a failure. The program's own exception types are tried first because
// they bring a message of their own; anything else falls back to what(), read as UTF-8.
QString messageOf(const std::exception &e)
{
    if (const auto *script = dynamic_cast<const schema::ScriptError *>(&e))
        return script->message();
    // Its message is the whole text for the office already.
    if (const auto *open = dynamic_cast<const schema::OpenError *>(&e))
        return open->message();
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&e))
        return db::ShownText(*dbError);
    return QString::fromUtf8(e.what());
}

} // namespace

TDatFrm::TDatFrm(const QString &appDir, DatFrmHooks hooks)
    : m_appDir(appDir)
    , m_hooks(std::move(hooks))
{
    DatFrm = this;
    // Which update sites the officer confirmed is kept beside the program, where
    // a restored database cannot change it.
    UseUpdateSiteRecord(UpdateSiteRecord(appDir));
    TaxYearCopyOpen = false;
    // A valid month stands here before the settings are read, so a failed open still leaves
    // PayMonth within 1 to 12.
    PayMonth = QDate::currentDate().month();
    SetUpDatasets();
    // Must exist before the file is opened, because the loadSettings hook reads through m_config.
    m_config = std::make_unique<TConfig>(ZConnect);

    // These hooks look into m_hooks at the time of each call and test for an empty one, so a hook
    // may be left out or set later by SetHooks.
    schema::OpenHooks open;
    open.closeDatasets = [this] { CloseDatasets(); };
    open.openDatasets = [this] { OpenDatasets(); };
    open.loadSettings = [this] { LoadSettings(); };
    // Works on the connection it is handed rather than on ZConnect, so it needs nothing from this
    // module.
    open.createConfigTable = [](db::Connection &conn) { TConfig::CreateTable(conn); };
    open.foundFileHeld = [this](const QString &file) {
        if (m_hooks.foundFileHeld)
            m_hooks.foundFileHeld(file);
    };
    open.showError = [this](const QString &message) {
        if (m_hooks.showError)
            m_hooks.showError(message);
    };
    open.progress = [this](int step, int max) {
        if (m_hooks.progress)
            m_hooks.progress(step, max);
    };
    m_file = std::make_unique<schema::DatabaseFile>(ZConnect, appDir, std::move(open));

    // Runs when datasets, settings store and file object exist but this constructor has opened
    // nothing yet, so a calculation installed here is in place before the first rows are read.
    if (m_hooks.beforeOpen)
        m_hooks.beforeOpen(*this);
    // The module outlives a failed open (a missing table script, a refused upgrade
    // step): the error is shown and the datasets stay closed.
    try {
        OpenDatabaseFile();
    } catch (const std::exception &e) {
        if (m_hooks.showError)
            m_hooks.showError(messageOf(e));
    }
}

TDatFrm::~TDatFrm()
{
    // Cleared first so that dataset events raised while closing find no window to call; the
    // handlers that use m_mainWindow test it for null.
    m_mainWindow = nullptr;
    m_config.reset();
    // Closing comes before Disconnect, since the datasets depend on the connection.
    CloseDatasets();
    Disconnect();
    if (DatFrm == this)
        DatFrm = nullptr;
}

// Takes effect from the next hook call without rebuilding m_file, because the functions given to
// it capture the module and not the hooks themselves.
void TDatFrm::SetHooks(DatFrmHooks hooks)
{
    m_hooks = std::move(hooks);
}

void TDatFrm::SetUpDatasets()
{
    struct Setup
    {
        db::Dataset &ds;
        const char *sql;
        const char *sort;
    };
    // SumTbl, GrpTbl and ChkTbl get no SQL here and need one set before they are opened.
    const Setup setups[] = {
        {DisTbl, "select * from TB_DISTRICT", "DCODE"},
        {SchTbl, "select * from TB_SCHOOL", "DCODE;SCODE"},
        {PlaTbl, "select * from TB_PLAN", "LCODE"},
        {PosTbl, "select * from TB_POSITION", "PCODE"},
        {SalTbl, "select * from TB_SALARY", "DCODE;SCODE;LCODE;ITEMNUM"},
        {C1cTbl, "select * from TB_C1CARD", "ID"},
        {C2cTbl, "select * from TB_C2CARD", "CYEAR;CTYPE;ID"},
        {PatTbl, "select * from TB_PATHRATE", "RCODE"},
        {BacTbl, "select * from TB_BACKPAY", "SAL_ID"},
        {RatTbl, "select * from TB_RATE", "PATH1;RATE1"},
        {InsTbl, "select * from TB_INSURE", "PID;PAYNO"},
        {DebTbl, "select * from TB_DEBT", ""},
        {SavTbl, "select * from TB_SAVING", "PID;BID"},
        {RmkTbl, "select * from TB_REMARK", "PID;ID"},
        {CopTbl, "select * from TB_COPPER", ""},
        {PayTbl, "select * from tb_paymonth", ""},
        {TaxTbl, "select * from tb_taxtb", ""},
        {SumTbl, "", ""},
        {GrpTbl, "", ""},
        {ChkTbl, "", ""},
    };
    for (const Setup &s : setups) {
        s.ds.setSql(QLatin1String(s.sql));
        s.ds.setSortedFields(QLatin1String(s.sort));
    }

    DisTbl.beforePost = [](db::Dataset &ds) { padCode(ds, "DCODE", 2); };
    SchTbl.beforePost = [](db::Dataset &ds) {
        db::Field &dCode = ds.field(QStringLiteral("DCODE"));
        // A school posted without a district code takes the one of the current scope. The test
        // trims, so a code of spaces counts as missing too.
        if (dCode.asString().trimmed().isEmpty())
            dCode.setString(ScopeDCode);
        padCode(ds, "SCODE", 2);
    };
    PlaTbl.beforePost = [](db::Dataset &ds) { padCode(ds, "LCODE", 2); };
    PosTbl.beforePost = [](db::Dataset &ds) { padCode(ds, "PCODE", 3); };
    PatTbl.beforePost = [](db::Dataset &ds) { padCode(ds, "RCODE", 2); };

    // SalTbl is left out of this list because its own handler must also find the person again
    // after the refresh; BacTbl has the totals handler instead.
    const db::Dataset::Handler refresh = [](db::Dataset &ds) { ds.refresh(); };
    for (db::Dataset *ds : {&DisTbl, &SchTbl, &PlaTbl, &PosTbl, &PatTbl, &RatTbl, &InsTbl, &DebTbl, &SavTbl})
        ds->afterPost = refresh;

    // TDatFrm.BacTblAfterPost: the back-pay tab's totals follow the list.
    const db::Dataset::Handler backPayTotals = [this](db::Dataset &) {
        if (m_mainWindow)
            m_mainWindow->ShowBackPayTotals();
    };
    // One handler serves all four events, so the totals follow the list whichever way its rows
    // change. Without a main window it does nothing.
    BacTbl.afterOpen = backPayTotals;
    BacTbl.afterPost = backPayTotals;
    BacTbl.afterDelete = backPayTotals;
    BacTbl.afterRefresh = backPayTotals;

    SalTbl.afterOpen = [this](db::Dataset &) { NoteItemCount(); };
    // The refresh comes before the count, so that NextItemNum is worked out from the rows as
    // re-read after the post.
    SalTbl.afterPost = [this](db::Dataset &) {
        RefreshSalTbl();
        NoteItemCount();
    };
    QObject::connect(&SalSrc, &db::DataSource::dataChange, &SalSrc,
                     [this](const QString &field) { SalSrcDataChange(field); });

    // The debt list shows a total column that nothing fills.
    DebTbl.addCalcField(QStringLiteral("P_TOTAL"), db::FieldType::Currency);

    // Display formats.  The person list shows most amounts without a leading zero
    // (zero as ".00"); salaries, the first-half salary, the reserve and the year
    // totals show "0.00".
    const QString wholeZero = QStringLiteral("###,###,###,##0.00");
    const QString noZero = QStringLiteral("###,###,###,###.00");
    auto salFormat = [this](const QString &name, const QString &pattern) { SalTbl.setDisplayFormat(name, pattern); };
    for (const char *name : {"SALARY1", "SALARY2", "OSALARY1", "OSALARY2", "REC11", "TAXRESERV"})
        salFormat(QLatin1String(name), wholeZero);
    for (int k = 1; k <= 5; ++k)
        salFormat(QStringLiteral("P_TA%1").arg(k), wholeZero);
    salFormat(QStringLiteral("DIS_MONEY"), QStringLiteral("###,###,##0.00"));
    salFormat(QStringLiteral("UPSALPER"), QStringLiteral("#0.00"));
    for (const char *name : {"PAY3", "PAY4", "PAY5"})
        salFormat(QLatin1String(name), QStringLiteral("###,###,###,###"));
    salFormat(QStringLiteral("ITEMNUM"), QStringLiteral("#####0"));
    // Stops at 10 because REC11 already has its "0.00" pattern from the list above; running on
    // would overwrite it.
    for (int n = 2; n <= 10; ++n)
        salFormat(QStringLiteral("REC%1").arg(n), noZero);
    salFormat(QStringLiteral("PAY1"), noZero);
    // PAY numbers are written plain and the other two padded to two digits after a fixed 1: n = 6
    // formats PAY6, T_106 and P_106.
    for (int n = 6; n <= 34; ++n) {
        salFormat(QStringLiteral("PAY%1").arg(n), noZero);
        salFormat(QStringLiteral("T_1%1").arg(n, 2, 10, QLatin1Char('0')), noZero);
        salFormat(QStringLiteral("P_1%1").arg(n, 2, 10, QLatin1Char('0')), noZero);
    }
    // One digit for k and two for the month: k = 3 and m = 7 give A307, 60 columns in all.
    for (int k = 1; k <= 5; ++k)
        for (int m = 1; m <= 12; ++m)
            salFormat(QStringLiteral("A%1%2").arg(k).arg(m, 2, 10, QLatin1Char('0')), noZero);
    for (const char *name : {"COPBOND", "COPDEBT", "COPDEPT", "COPINVA", "P_SALARY", "P_SALADD", "P_TOTAL1",
                             "P_TOTAL2", "P_TOTAL3", "P_SALAFTER", "P_KBK", "P_KBK1", "P_KBK2", "P_CPK", "P_CPS",
                             "P_CKNY", "DIS_SALARY", "DIS_PERCENT", "DIS_TRANFER"})
        salFormat(QLatin1String(name), noZero);

    auto money = [&wholeZero](db::Dataset &ds, std::initializer_list<const char *> names) {
        for (const char *name : names)
            ds.setDisplayFormat(QLatin1String(name), wholeZero);
    };
    money(PatTbl, {"R1START", "R1END", "R1MIDDLE", "R2START", "R2END", "R2MIDDLE"});
    for (const char *name : {"RATE1", "RATE2", "ADDIT1", "ADDIT2", "ADDIT3", "ADDIT4", "Total"})
        C1cTbl.setDisplayFormat(QLatin1String(name), QStringLiteral("###,###,###,##0"));
    for (int m = 1; m <= 12; ++m)
        C2cTbl.setDisplayFormat(QStringLiteral("RATE%1").arg(m), wholeZero);
    for (const char *name : {"RATE1", "RATE2"})
        RatTbl.setDisplayFormat(QLatin1String(name), QStringLiteral("###,###,###,###.##"));
    for (const char *name : {"O_RATE", "N_RATE"})
        BacTbl.setDisplayFormat(QLatin1String(name), QStringLiteral("###,###,###,##0.##"));
    money(BacTbl, {"P_PRICE", "P_ADD", "KBK", "KBKRATE"});
    money(InsTbl, {"PRICE"});
    money(DebTbl, {"PRICE", "PAY", "P_TOTAL"});
    money(SavTbl, {"PRICE", "PAY", "BALANCE", "P_BALANCE"});
    money(CopTbl, {"CAPITAL", "DEBT", "DEPOSIT", "TARIFF", "BALANCE"});
    for (int n = 1; n <= 12; ++n)
        PayTbl.setDisplayFormat(QStringLiteral("REC%1").arg(n), wholeZero);
    for (int n = 1; n <= 34; ++n)
        PayTbl.setDisplayFormat(QStringLiteral("PAY%1").arg(n), wholeZero);
    money(PayTbl, {"TOTAL1", "TOTAL2", "TOTAL3"});
    money(TaxTbl, {"MONEY", "TAX", "MONEYINP"});
    money(SumTbl, {"PRICE", "PAY", "BALANCE", "TOTAL"});
    money(GrpTbl, {"PRICE", "PAY", "BALANCE"});
    GrpTbl.setDisplayFormat(QStringLiteral("AMOUNT"), QStringLiteral("###,###,###.##"));
    money(ChkTbl, {"SALMONEY", "EXCMONEY"});
}

// Every dataset is closed before the connection is dropped or another file takes
// the live one's place: a dataset left open would show, and write back by ID
// into, rows of the database that is gone.
void TDatFrm::CloseDatasets()
{
    for (db::Dataset *ds : {&DisTbl, &RatTbl, &InsTbl, &DebTbl, &SchTbl, &PlaTbl, &PosTbl, &SalTbl, &C1cTbl, &C2cTbl,
                            &PatTbl, &BacTbl, &SavTbl, &CopTbl, &SumTbl, &GrpTbl, &RmkTbl, &PayTbl, &TaxTbl, &ChkTbl,
                            &ZQuery})
        ds->close();
}

// PayTbl, TaxTbl, SumTbl, GrpTbl and ChkTbl are not opened here, although CloseDatasets closes
// them; code that needs them opens them itself.
void TDatFrm::OpenDatasets()
{
    // The person list's data change may have opened the detail lists already.
    for (db::Dataset *ds : {&DisTbl, &RatTbl, &InsTbl, &RmkTbl, &DebTbl, &SchTbl, &PlaTbl, &PosTbl, &SalTbl, &C1cTbl,
                            &C2cTbl, &PatTbl, &BacTbl, &SavTbl, &CopTbl}) {
        if (ds == &SalTbl && m_hooks.personListOpenedByWindow) {
            // Open with its fields and calculation but no rows, so controls
            // bound before the window shows find their columns.  The key is
            // never empty: the engine answers from its index without visiting
            // a row (a constant false condition would still read them all).
            SalTbl.setSql(QStringLiteral("select * from TB_SALARY where ID is null"));
            // The replacement query has no placeholders, so parameters kept from an earlier person
            // query must go.
            SalTbl.setParams({});
        }
        ds->open();
    }
}

// This and the three methods below pass straight to m_file, which was given the hooks that close
// and reopen the datasets, so it must have been built first.
bool TDatFrm::Connect()
{
    return m_file->Connect();
}

void TDatFrm::Disconnect()
{
    m_file->Disconnect();
}

bool TDatFrm::OpenDatabaseFile()
{
    return m_file->OpenDatabaseFile();
}

bool TDatFrm::UpgradeSchema(bool open)
{
    return m_file->UpgradeSchema(open);
}

// Brings everything derived from the settings in line with the database now connected. Old notes
// are dropped before reading, and the month is checked last because the settings may have replaced
// it. The call with :: reaches the free function; the plain name would find this method, which
// takes no argument.
void TDatFrm::LoadSettings()
{
    // Another database (a restore, a yearly tax copy) brings its own channels.
    ReloadDirectPayChannels();
    // What the store noted of the database before is no longer what is stored.
    m_config->ForgetUnreadSettings();
    ::LoadSettings(*m_config);
    // Kept for the message of a later database swap that cannot connect, when
    // the settings can no longer be read.
    m_file->setSupportContact(
        m_config->ReadString(QStringLiteral("System"), QStringLiteral("Maker Contact"), QString()));
    // The working month names the tax-certificate columns every post writes
    // (A1mm..A5mm): a month outside 1..12 would write columns that do not exist.
    if (PayMonth < 1 || PayMonth > 12) {
        // Kept before PayMonth is overwritten, as the message names both the wrong month and the
        // one used instead.
        const int wrong = PayMonth;
        PayMonth = QDate::currentDate().month();
        if (m_hooks.showError)
            m_hooks.showError(PayMonthRepairedText(wrong, PayMonth));
    }
}

// The first arg call fills %1 with the wrong month and the second fills %2 with the month used, so
// their order must match the text.
QString PayMonthRepairedText(int wrong, int used)
{
    return QStringLiteral("เดือนทำงานที่กำหนดไว้ (%1) ไม่ถูกต้อง ต้องเป็นเดือน 1 ถึง 12\n"
                          "โปรแกรมจะใช้เดือนปัจจุบัน (%2) แทน")
        .arg(wrong)
        .arg(used);
}

// Counts the rows of the open list rather than looking for the highest ITEMNUM: 12 persons give
// 13, and an empty list gives 1.
void TDatFrm::NoteItemCount()
{
    NextItemNum = SalTbl.recordCount() + 1;
}

// Does nothing for a closed dataset or one not being edited. The person list is refreshed
// whichever dataset was posted. When that is SalTbl itself, its afterPost has already refreshed
// once and set RelocateMode back to 2, so the second refresh stays on the row the first one found.
void TDatFrm::PostIfEditing(db::Dataset &dataset)
{
    if (!dataset.isOpen() || !dataset.isEditing())
        return;
    dataset.post();
    RefreshSalTbl();
}

// Rereads the person list and returns to a row by ID. RelocateMode 3 asks for the newest person;
// any other value keeps the current one.
void TDatFrm::RefreshSalTbl()
{
    if (SalTbl.isOpen()) {
        // The person just added is the last ID the generator issued.
        std::int64_t id = -1;
        // The ID is taken before the refresh, while the current row is still known. An empty list
        // outside mode 3 leaves -1, which means there is nothing to look for.
        if (RelocateMode == 3)
            id = schema::GeneratorValue(ZConnect, QStringLiteral("SALARY"));
        else if (!SalTbl.isEmpty())
            id = SalTbl.field(QStringLiteral("ID")).asInteger();
        SalTbl.refresh();
        if (id != -1)
            SalTbl.locate(QStringLiteral("ID"), id);
    }
    // Mode 3 lasts for one call, even when the list is closed; otherwise later refreshes would
    // keep jumping to the newest person.
    RelocateMode = 2;
}

// Closes gaps and repeats in the numbering of one plan within one school: 2, 5, 5 become 1, 2, 3.
// The commit comes after the last row, so the new numbers are stored as one change. SalTbl is not
// refreshed here; the caller has to do that.
void TDatFrm::RenumberItems(const QString &dCode, const QString &sCode, const QString &lCode)
{
    db::Transaction transaction(ZConnect);
    // ID breaks ties, so that equal numbers keep one order from run to run.
    const db::Rows rows = ZConnect.fetchAll(QStringLiteral("select ID from TB_SALARY "
                                                           "where DCODE = ? and SCODE = ? and LCODE = ? "
                                                           "order by ITEMNUM, ID"),
                                            {dCode, sCode, lCode});
    db::Statement update(ZConnect, QStringLiteral("update TB_SALARY set ITEMNUM = ? where ID = ?"));
    std::int64_t number = 0;
    for (const auto &row : rows)
        update.execute({Currency::baht(++number), row.at(0)});
    transaction.commit();
}

void TDatFrm::DeletePersonCascade(std::int64_t id)
{
    DeletePersonsCascade({id});
}

void TDatFrm::DeletePersonsCascade(const std::vector<std::int64_t> &ids)
{
    // Each delete is prepared once for the whole list: preparing it again for
    // every person cost more than the deletes themselves.  Memo notes are
    // keyed by the person's ID written as text.
    db::Transaction transaction(ZConnect);
    struct Dependant
    {
        db::Statement statement;
        // Chooses between the two forms of the same key, so person 57 is bound as the number 57 or
        // as the text "57".
        bool byText;
    };
    std::vector<Dependant> deletes;
    // The person's own row is deleted last, after the rows that refer to it. A further table keyed
    // by person belongs above TB_SALARY, with the flag matching how its key is stored.
    for (const auto &[sql, byText] : {std::pair{"delete from TB_INSURE where SAL_ID = ?", false},
                                      std::pair{"delete from TB_DEBT where SAL_ID = ?", false},
                                      std::pair{"delete from TB_C1CARD where SAL_ID = ?", false},
                                      std::pair{"delete from TB_C2CARD where SAL_ID = ?", false},
                                      std::pair{"delete from TB_REMARK where PID = ?", true},
                                      std::pair{"delete from TB_SUMARYTB where SALID = ?", false},
                                      std::pair{"delete from TB_SALARY where ID = ?", false}})
        deletes.push_back({db::Statement(ZConnect, QLatin1String(sql)), byText});
    for (const std::int64_t id : ids) {
        const db::Params byId{id};
        const db::Params byIdText{QString::number(id)};
        for (Dependant &d : deletes)
            d.statement.execute(d.byText ? byIdText : byId);
    }
    // One commit covers the whole list, so the persons are deleted together and not one by one. An
    // empty list runs no delete.
    transaction.commit();
}

bool TDatFrm::IsPayable()
{
    return IsPayable(SalTbl);
}

// Judges the current row of the dataset given, which needs both columns. A 1 in either BACKTAX or
// FSTATUS rules the person out; other values do not.
bool TDatFrm::IsPayable(const db::Dataset &persons)
{
    return persons.field(QStringLiteral("BACKTAX")).asInteger() != 1
           && persons.field(QStringLiteral("FSTATUS")).asInteger() != 1;
}

// Gives one expense column of the current person. A number outside 1 to 34 is zero rather than an
// error, so callers may pass a column without testing it.
Currency TDatFrm::ExpenseAmount(int column)
{
    if (column < 1 || column > 34)
        return Currency();
    // An installed calculation decides for every valid column, including 2; the stored PAY columns
    // below serve when there is none.
    if (m_expenseAmount)
        return m_expenseAmount(column);
    if (column == 2)
        return Currency();
    return SalTbl.field(QStringLiteral("PAY%1").arg(column)).asCurrency();
}

// Items 1 to 34 are the expense columns themselves, and higher ones are channels counted from 35.
// Item 36 asks for channel 2 and adds up the amounts of its columns. Zero and negative items give
// zero.
Currency TDatFrm::DirectPayAmount(int item)
{
    if (item <= 0)
        return Currency();
    if (item <= 34)
        return ExpenseAmount(item);
    // Read from the settings when a channel is first asked for and then kept, since this may run
    // for many persons; LoadSettings calls ReloadDirectPayChannels when the database changes.
    if (!m_channels)
        m_channels = DirectPayChannels::Read(*m_config);
    Currency total;
    for (const int column : m_channels->Columns(item - 34))
        total += ExpenseAmount(column);
    return total;
}

// Plugs the pay calculation into the person list. The two field functions are copied because
// PreparePersonQuery needs them again for other datasets, while beforePost and expenseAmount have
// a single owner and are moved.
void TDatFrm::InstallPersonCalculation(PersonCalculation calculation)
{
    m_declarePersonFields = calculation.declareFields;
    m_personCalcFields = calculation.calcFields;
    InstallCalcFields(SalTbl, calculation.declareFields, calculation.calcFields);
    SalTbl.beforePost = std::move(calculation.beforePost);
    m_expenseAmount = std::move(calculation.expenseAmount);
}

// Gives another dataset the same calculated fields as the person list. It is left closed and
// read-only, so the caller still has to set the SQL and open it. Install the calculation first, or
// no extra fields are declared.
void TDatFrm::PreparePersonQuery(db::Dataset &dataset) const
{
    dataset.close();
    dataset.setReadOnly(true);
    if (m_declarePersonFields)
        m_declarePersonFields(dataset);
    dataset.onCalcFields = m_personCalcFields;
}

// The dataset is closed while its fields are declared and reopened if it was open before, so
// installing a calculation does not open a list that was closed.
void TDatFrm::InstallCalcFields(db::Dataset &dataset, const std::function<void(db::Dataset &)> &declareFields,
                                db::Dataset::Handler calcFields)
{
    const bool wasOpen = dataset.isOpen();
    dataset.close();
    if (declareFields)
        declareFields(dataset);
    dataset.onCalcFields = std::move(calcFields);
    if (wasOpen)
        dataset.open();
}

// Replaces the query and its parameters while the dataset is closed; the parameters must follow
// the order of the placeholders in the new text.
void TDatFrm::Reopen(db::Dataset &dataset, const QString &sql, const db::Params &params)
{
    dataset.close();
    dataset.setSql(sql);
    dataset.setParams(params);
    dataset.open();
}

// Brings the main window in line with the current person. The field name is ignored, so an edit of
// one column does the same work as a move to another row. Without a window or an open person list
// it does nothing.
void TDatFrm::SalSrcDataChange(const QString &field)
{
    Q_UNUSED(field);
    if (!m_mainWindow || !SalTbl.isOpen())
        return;
    m_mainWindow->SetNoReductionCheck(integerOf(SalTbl, QStringLiteral("DIS_CHECK")) == 1);
    m_mainWindow->SetReductionTextRed(currencyOf(SalTbl, QStringLiteral("DIS_TRANFER")).isNegative());

    const std::int64_t id = SalTbl.field(QStringLiteral("ID")).asInteger();
    // The detail lists are queried for the pages now showing; a hidden page costs no query as the
    // user moves through the persons.
    const bool accounts = m_mainWindow->AccountsPageShowing();
    if (accounts) {
        Reopen(InsTbl, QStringLiteral("select * from TB_INSURE where SAL_ID = ?"), {id});
        Reopen(RmkTbl, QStringLiteral("select * from TB_REMARK where PID = ?"), {QString::number(id)});
        Reopen(CopTbl, QStringLiteral("select * from TB_COPPER where SAL_ID = ? order by PAYNO"), {id});
    }
    if (m_mainWindow->SalaryCardPageShowing()) {
        const QString pid = SalTbl.field(QStringLiteral("PID")).asString();
        // With a PID the rows are found by it, whichever SAL_ID they carry. A PID that is empty or
        // all spaces identifies nobody, so the row ID is used instead.
        if (!pid.trimmed().isEmpty())
            Reopen(C1cTbl, QStringLiteral("select * from TB_C1CARD where PID = ?"), {pid});
        else
            Reopen(C1cTbl, QStringLiteral("select * from TB_C1CARD where SAL_ID = ?"), {id});
        Reopen(C2cTbl, QStringLiteral("select * from TB_C2CARD where PID = ?"), {pid});
    }
    // Needs both pages showing, and comes after the account lists have been reopened for this
    // person.
    if (accounts && m_mainWindow->DirectPayPageShowing())
        m_mainWindow->ComboBox2Change();
    m_mainWindow->SetScopeCaption(QStringLiteral("กำหนดขอบเขตข้อมูล (") + QString::number(SalTbl.recordCount())
                                  + QStringLiteral(" ราย) .-"));
}

// Blank is tested on the trimmed value, but the value is joined as it stands, with a space after
// it: "No." and "5" give "No.5 ", and a value of spaces gives nothing.
QString PrefixIfFilled(const QString &prefix, const QString &value)
{
    if (value.trimmed().isEmpty())
        return QString();
    return prefix + value + QLatin1Char(' ');
}

// Unlike PrefixIfFilled this does not trim, so a value of one space counts as filled and gets its
// comma.
QString AppendCommaIfFilled(const QString &value)
{
    return value.isEmpty() ? QString() : value + QStringLiteral(", ");
}

QStringList TDatFrm::MergeFieldLines() const
{
    return MergeFieldCatalogue();
}

// Reads from the current row of SalTbl, so the list must stand on the wanted person. The :: picks
// the free function; the plain name would find this method, which takes two arguments.
QString TDatFrm::MergeFieldValue(int code, bool plainMoney)
{
    return ::MergeFieldValue(SalTbl, ZQuery, code, plainMoney);
}
