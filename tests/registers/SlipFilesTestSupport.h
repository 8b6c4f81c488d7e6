#pragma once

// The slip files on a real database: the data module with the pay calculation,
// two units with their sub-units, persons made to measure, the person list as
// the print window's send button leaves it, an officer from a script and the
// export's windows noting what they were asked.

#include "foundation/Globals.h"
#include "foundation/ThaiText.h"
#include "payrecords/PayHistory.h"
#include "registers/ReportScope.h"
#include "registers/SlipExports.h"

#include "payrecords/PayDbTestSupport.h"
#include "registers/ReportTestSupport.h"
#include "support/TestSupport.h"

#include <QFile>

#include <deque>
#include <utility>

namespace sliptest {

using reporttest::u;

// Values of one person: column name and value.
using Columns = std::vector<std::pair<QString, db::Value>>;

// The scripted officer, who also types the texts given, one per text prompt in
// order (past the end: the proposed text, as a cancelled prompt leaves it).
class Officer : public reporttest::ScriptedPrompts
{
public:
    std::deque<QString> texts;
    std::vector<QString> proposedTexts;

    // Each text prompt's caption and the kind its box was declared to hold.
    std::vector<std::pair<QString, BoxKind>> textKinds;
    // One asking: the next of the texts, or a cancel past their end.
    std::optional<QString> typeText(const QString &caption, const QString &prompt, const QString &start, BoxKind kind,
                                    const BoxRule &rule) override
    {
        asked.push_back(u("text: ") + caption + u(" / ") + prompt);
        textKinds.emplace_back(caption, kind);
        proposedTexts.push_back(start);
        // What a prompt proposes its own reader takes, or the officer could
        // never accept it as it stands, cancelled or not. The one excuse: the
        // prompt asked again right after refusing the script's answer, and
        // proposing that very answer back, which is none of the prompt's doing.
        const bool reAskedAfterRefusal = refusedBefore && start == lastAnswer;
        refusedBefore = false;
        EXPECT_TRUE(start.isEmpty() || ReadTypedText(kind, rule, start).taken() || reAskedAfterRefusal)
            << caption.toStdString() << ": \"" << start.toStdString() << "\" "
            << ReadTypedText(kind, rule, start).problem.toStdString();
        if (texts.empty())
            return std::nullopt;
        const QString answer = texts.front();
        texts.pop_front();
        refusedBefore = !ReadTypedText(kind, rule, answer).taken();
        lastAnswer = answer;
        return answer;
    }

private:
    bool refusedBefore = false;
    QString lastAnswer;
};

// The windows of an export: a save dialog and a folder dialog that answer as
// set, and boxes and lists that are noted.
struct Windows
{
    QString file;   // what the save dialog returns ("" cancels)
    QString folder; // what the folder dialog returns ("" cancels)
    std::vector<QString> proposed, filters, suffixes;
    QStringList information;
    std::vector<QStringList> lists;
    std::vector<std::pair<int, int>> histories;
    std::function<void(int, int)> onHistory;

    ExportWindows make()
    {
        ExportWindows w;
        w.saveFile = [this](const QString &name, const QString &filter, const QString &suffix) {
            proposed.push_back(name);
            filters.push_back(filter);
            suffixes.push_back(suffix);
            return file;
        };
        w.chooseFolder = [this] { return folder; };
        w.information = [this](const QString &text) { information << text; };
        w.messageList = [this](const QStringList &lines) { lists.push_back(lines); };
        w.savePayHistory = [this](int month, int year) {
            histories.emplace_back(month, year);
            if (onHistory)
                onHistory(month, year);
        };
        return w;
    }
};

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines of a file written in the code page of agency files, each split at "|".
inline std::vector<QStringList> fileFields(const QString &path)
{
    QString text = AnsiToQString(readBytes(path));
    std::vector<QStringList> lines;
    for (const QString &line : text.split(u("\r\n"))) {
        if (!line.isEmpty())
            lines.push_back(line.split(QLatin1Char('|')));
    }
    return lines;
}

inline QByteArray goldenBytes(const char *name)
{
    return readBytes(testsupport::sourceDir() + u("/tests/registers/data/") + QLatin1String(name));
}

// Units 01 and 02 with sub-units 01-01, 01-02 and 02-01.
inline void addUnits(db::Connection &conn)
{
    for (const char *sql : {"insert into TB_DISTRICT (DCODE, NAME) values ('01', 'กลุ่มโรงเรียนหนองบัว')",
                            "insert into TB_DISTRICT (DCODE, NAME) values ('02', 'กลุ่มโรงเรียนโนนสูง')",
                            "insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '01', 'โรงเรียนบ้านหนองบัว')",
                            "insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '02', 'โรงเรียนวัดป่าไม้')",
                            "insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('02', '01', 'โรงเรียนโนนสูงวิทยา')"})
        conn.execute(u(sql));
}

inline Currency baht(double amount)
{
    return Currency::fromDouble(amount);
}

inline Columns everyMonth(int kind, Currency amount, int from = 1, int to = 12)
{
    Columns c;
    for (int m = from; m <= to; ++m)
        c.emplace_back(u("A%1%2").arg(kind).arg(m, 2, 10, QLatin1Char('0')), amount);
    return c;
}

inline Columns operator+(Columns a, const Columns &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The data module with the pay calculation, units 01 and 02, sub-units
// 01-01, 01-02 and 02-01, and the office.
class SlipFilesTest : public paytest::PayDbTest
{
protected:
    void SetUp() override
    {
        PayDbTest::SetUp();
        if (HasFatalFailure())
            return;
        addUnits(conn());
        CfgCompany = u("สำนักงานเขตพื้นที่การศึกษาประถมศึกษาอุดรธานี เขต 1");
        CfgAddress = u("99 หมู่ 4 ต.หนองบัว อ.เมือง จ.อุดรธานี 41000");
        CfgTax13Digit = u("0994000123456");
    }

    // A person of the unit and sub-unit with the given columns; its ID.
    std::int64_t person(const char *dCode, const char *sCode, int itemNum, const Columns &columns)
    {
        QStringList names{u("DCODE"), u("SCODE"), u("LCODE"), u("ITEMNUM")};
        db::Params values{u(dCode), u(sCode), u("01"), Currency::baht(itemNum)};
        for (const auto &[name, value] : columns) {
            names << name;
            values.push_back(value);
        }
        const QString marks = QStringList(names.size(), u("?")).join(u(", "));
        return std::get<std::int64_t>(conn().scalar(
            u("insert into TB_SALARY (") + names.join(u(", ")) + u(") values (") + marks + u(") returning ID"), values));
    }

    // Five persons of sub-units 01-01 and 01-02: paid with withheld parts in
    // columns 7 and 12; suspended; reserved for the tax certificate; with a
    // web log-in; with a user name but a blank password.
    void office()
    {
        person("01", "01", 1,
               Columns{{u("SUR"), u("นาย")},          {u("NAME"), u("สมชาย ใจดี")},
                       {u("PID"), u("3100100123451")}, {u("BID"), u("1234567890 ")},
                       {u("PTYPE"), u("1..ข้าราชการ")}, {u("SALARY1"), baht(30000)},
                       {u("SAVRATE"), baht(3)},        {u("REC2"), baht(1500)},
                       {u("REC11"), baht(15000)},      {u("PAY1"), baht(1200.50)},
                       {u("PAY7"), baht(2000)},        {u("P_107"), baht(500)},
                       {u("PAY12"), baht(1000)},       {u("P_112"), baht(250)},
                       {u("HOMENUM"), u("12/3")},      {u("ROAD"), u("มิตรภาพ")},
                       {u("PROVINCE"), u("อุดรธานี")}}
                   + everyMonth(1, baht(30000)) + everyMonth(2, baht(1000)) + everyMonth(3, baht(900)));
        person("01", "01", 2,
               {{u("SUR"), u("นางสาว")},
                {u("NAME"), u("มาลี สุขใจ")},
                {u("PID"), u("3100100123452")},
                {u("BID"), u("2345678901")},
                {u("PTYPE"), u("1..ข้าราชการ")},
                {u("SALARY1"), baht(25000)},
                {u("SAVRATE"), baht(3)},
                {u("FSTATUS"), std::int64_t(1)}});
        person("01", "01", 3,
               Columns{{u("SUR"), u("นาง")},
                       {u("NAME"), u("บุญมี ศรีสุข")},
                       {u("PID"), u("3100100123453")},
                       {u("BID"), u("3456789012")},
                       {u("PTYPE"), u("4..ลูกจ้างชั่วคราว")},
                       {u("BACKTAX"), std::int64_t(1)}}
                   + everyMonth(1, baht(9000), 1, 3));
        person("01", "02", 1,
               Columns{{u("SUR"), u("นาย")},
                       {u("NAME"), u("สมศักดิ์ รักเรียน")},
                       {u("PID"), u("3100100123454")},
                       {u("BID"), u("4567890123")},
                       {u("USERNAME"), u(" somsak.r ")},
                       {u("PASSWORD"), u("Kx7#pQ2m")},
                       {u("PTYPE"), u("2..พนักงานราชการ")},
                       {u("SALARY1"), baht(18000)},
                       {u("MOO"), u("7")},
                       {u("PROVINCE"), u("ขอนแก่น")},
                       {u("A405"), baht(5000)},
                       {u("A505"), baht(1000)},
                       {u("A205"), baht(500.50)}}
                   + everyMonth(1, baht(20000), 1, 5));
        person("01", "02", 2,
               {{u("SUR"), u("นาย")},
                {u("NAME"), u("ประเสริฐ มั่นคง")},
                {u("PID"), u("3100100123455")},
                {u("BID"), u("5678901234")},
                {u("USERNAME"), u("prasert")},
                {u("PASSWORD"), u("  ")},
                {u("PTYPE"), u("3..ลูกจ้างประจำ")},
                {u("SALARY1"), baht(12000)},
                {u("REC11"), baht(12000)}});
    }

    // The person list as the send button leaves it: everybody, in unit,
    // sub-unit, plan and item order, on the first row.
    db::Dataset &everybody()
    {
        ApplyReportFilter(module->SalTbl, ReportScope{});
        return module->SalTbl;
    }

    void webFile(int mode)
    {
        everybody();
        RunWebExportFile(*module, mode, officer, windows.make(), today);
    }

    void excelSlips()
    {
        everybody();
        RunExcelSlipExport(*module, officer, windows.make(), today);
    }

    Officer officer;
    Windows windows;
    TDateTime today = EncodeDateBE(2567, 3, 20);
    testsupport::TempFolder out;
};

} // namespace sliptest
