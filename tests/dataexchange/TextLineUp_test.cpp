// Text files read by their own lines: ordinary sheets saved as text (whole
// baht with a line that differs, General format with satang on some, the
// offices' files) import every line; a line whose possible cut its file's
// other lines do not settle is listed, and the advice each is given, once
// followed, imports the amount meant.  Every run from the grid and through
// the workbook "ส่ง Excel" writes.

#include "TextFileTestSupport.h"

#include <string>
#include <vector>

using namespace exchangetest;

namespace {

constexpr int Persons = 12;

QString idOf(int person)
{
    return QStringLiteral("31001100020%1").arg(person, 2, 10, QChar(u'0'));
}

const int Salaries[Persons] = {18672, 20252, 36522, 9850, 15050, 45120, 27300, 8279, 31870, 12000, 56780, 22410};
// Deductions from 50 to 2,000, about half of three digits.
const int Mixed[Persons] = {100, 50, 210, 500, 1500, 75, 999, 2000, 365, 120, 1000, 80};
const int ThreeDigits[Persons] = {100, 210, 500, 999, 365, 120, 250, 700, 105, 480, 330, 600};
const char *const Names[] = {"นาย ก ไก่", "นาง ข ไข่", "น.ส. ค ควาย"};

struct OfficeFile
{
    const char *name;
    QChar separator;
    bool nameColumn;
    const int *deductions;
    int deductionColumns; // 1 or 2; the second from the same list, five persons on
    const char *decimals; // after the salary and after each deduction ("", ".00")
    const char *salaryDecimals;
    bool grouped = false; // thousands written with commas, quoted where the comma separates
};

// An ordinary sheet saved as text: each person's fields after his ID, the
// columns read from first on, as many as amounts.
struct OrdinarySheet
{
    std::string name;
    QChar separator;
    std::vector<QStringList> fields;
    int first = 2;
    int amounts = 2;
};

// A field as the run stores it: its number with two decimals, or the 9.00 a
// blank field leaves.
QString storedField(const QString &field)
{
    QString t = field;
    t.remove(u'"');
    t.remove(u',');
    t = t.trimmed();
    return t.isEmpty() ? u("9.00") : QString::number(t.toDouble(), 'f', 2);
}

// Deductions of a sheet in General format: whole baht on most, satang on some.
const char *const General[Persons] = {"100", "512.5", "1000", "1250.75", "250", "75.25",
                                      "999", "1500.5", "365", "120", "2000", "80.75"};

// The sheets offices save, as the officer meets them: whole baht with one
// line that differs (a blank cell kept as a field, a closing separator, a
// remark, a zero, a cut line retyped as its advice said, a deduction of four
// digits),
// deductions of three digits side by side, deductions in General format
// with satang on some, and the office files of a salary and one or two
// deductions (with or without a name column, comma or tab, with decimals or
// without, thousands grouped as a sheet saves them).
std::vector<OrdinarySheet> ordinarySheets()
{
    std::vector<OrdinarySheet> sheets;
    const std::pair<const char *, const char *> differing[] = {
        {"a blank cell kept as a field", "16000,"},      {"a closing separator", "16000,100,"},
        {"a remark", "16000,100,ลาป่วย"},                 {"a zero", "16000,0"},
        {"a cut line retyped", "1234.50,100"},
        {"a deduction of four digits", "16000,1500"},
    };
    for (const auto &[name, ninth] : differing) {
        OrdinarySheet sheet{std::string("whole baht, ") + name, u',', {}};
        for (int p = 0; p < 8; ++p)
            sheet.fields.push_back({QString::number(Salaries[p]), QString::number(ThreeDigits[(p + 3) % Persons])});
        sheet.fields.push_back(u(ninth).split(u','));
        sheets.push_back(sheet);
    }
    OrdinarySheet alone{"two deductions of three digits alone", u',', {}};
    for (int p = 0; p < 8; ++p)
        alone.fields.push_back({QString::number(ThreeDigits[p]), QString::number(ThreeDigits[(p + 3) % Persons])});
    alone.fields.push_back({u("240"), u("100")});
    sheets.push_back(alone);
    OrdinarySheet general{"General format, a deduction", u',', {}};
    OrdinarySheet generalTwo{"General format, two deductions", u',', {}, 2, 3};
    for (int p = 0; p < Persons; ++p) {
        general.fields.push_back({QString::number(Salaries[p]), u(General[p])});
        generalTwo.fields.push_back({QString::number(Salaries[p]), u(General[p]), u(General[(p + 5) % Persons])});
    }
    sheets.push_back(general);
    sheets.push_back(generalTwo);

    const OfficeFile files[] = {
        {"comma, a deduction", u',', false, Mixed, 1, "", ""},
        {"comma, deductions of three digits only", u',', false, ThreeDigits, 1, "", ""},
        {"comma, a name column", u',', true, Mixed, 1, "", ""},
        {"comma, a name column, deductions of three digits only", u',', true, ThreeDigits, 1, "", ""},
        {"comma, two deductions", u',', false, Mixed, 2, "", ""},
        {"comma, a name column, two deductions of three digits only", u',', true, ThreeDigits, 2, "", ""},
        {"comma, deductions with decimals", u',', false, ThreeDigits, 1, ".00", ""},
        {"comma, both with decimals", u',', true, Mixed, 2, ".00", ".00"},
        {"tab, a deduction", u'\t', false, ThreeDigits, 1, "", ""},
        {"tab, a name column, two deductions", u'\t', true, Mixed, 2, "", ""},
        {"comma, thousands quoted", u',', true, Mixed, 2, ".00", ".00", true},
        {"tab, thousands grouped", u'\t', false, Mixed, 2, ".00", ".00", true},
    };
    for (const OfficeFile &f : files) {
        OrdinarySheet sheet{std::string("office file, ") + f.name, f.separator, {}, f.nameColumn ? 3 : 2,
                            f.deductionColumns + 1};
        for (int p = 0; p < Persons; ++p) {
            QStringList fields;
            if (f.nameColumn)
                fields << u(Names[p % 3]);
            // As a sheet saves a number of its format: grouped, and quoted
            // where its comma would separate fields.
            const auto written = [&](int baht, const char *decimals) {
                if (!f.grouped || baht < 1000)
                    return QString::number(baht) + u(decimals);
                const QString text = QString::number(baht / 1000) + u',' + QString::number(baht % 1000).rightJustified(3, u'0')
                                     + u(decimals);
                return f.separator == u',' ? u'"' + text + u'"' : text;
            };
            fields << written(Salaries[p], f.salaryDecimals);
            for (int k = 0; k < f.deductionColumns; ++k)
                fields << written(f.deductions[(p + 5 * k) % Persons], f.decimals);
            sheet.fields.push_back(fields);
        }
        sheets.push_back(sheet);
    }
    return sheets;
}

using TextLineUpTest = TextGridRunTest;

// Every ordinary sheet imports whole, opened as the text page opens it (its
// separator guessed), from the grid and through "ส่ง Excel": each person's
// amounts as his line holds them, no line listed.
TEST_F(TextLineUpTest, OrdinarySheetsImportWhole)
{
    std::vector<std::int64_t> persons;
    for (int p = 0; p < Persons; ++p)
        persons.push_back(person(idOf(p), u("ก")));
    const QStringList columns{QStringLiteral("PAY6"), QStringLiteral("PAY7"), QStringLiteral("PAY8")};
    for (const OrdinarySheet &sheet : ordinarySheets()) {
        SCOPED_TRACE(sheet.name);
        QStringList lines, expected;
        for (std::size_t p = 0; p < sheet.fields.size(); ++p) {
            lines << idOf(static_cast<int>(p)) + sheet.separator + sheet.fields[p].join(sheet.separator);
            QString amounts = QString::number(persons[p]);
            for (int k = 0; k < 3; ++k)
                amounts += u'|' + (k < sheet.amounts ? storedField(sheet.fields[p].value(sheet.first - 2 + k)) : u("9.00"));
            expected << amounts;
        }
        for (std::size_t p = sheet.fields.size(); p < persons.size(); ++p)
            expected << QString::number(persons[p]) + u("|9.00|9.00|9.00");
        const TextGrid grid = gridOf(writeFile(QStringLiteral("sheet.txt"), lines.join(u'\n').toUtf8()), ImportLayouts(), 0);
        std::vector<ImportPair> paired;
        for (int k = 0; k < sheet.amounts; ++k)
            paired.push_back({QStringLiteral("P%1").arg(6 + k), QString(), sheet.first + k});
        const RunOutcome fromGrid = runGrid(grid, 0, paired, columns, false);
        EXPECT_EQ(fromGrid.amounts, expected);
        EXPECT_TRUE(fromGrid.listed.empty()) << fromGrid.listed.begin()->second.toStdString();
        expectSameThroughExcel(grid, 0, paired, columns, fromGrid);
    }
}

// A bank list: an account, the amount and a branch code of three digits after
// it, led by 0 on some lines.  Amounts of four digits and more head no cut;
// the branch codes are a column of codes.  An amount of three digits before a
// code reads as a cut as well, and its column holds four and five digits on
// the other lines: that line alone is listed, naming them; written with
// decimals all import.
TEST_F(TextLineUpTest, ABankListsAccountAmountAndBranchAreColumnsWhereItsLinesAgree)
{
    std::vector<std::int64_t> persons;
    for (int p = 0; p < 4; ++p)
        persons.push_back(person(idOf(p), u("ก")));
    const QStringList columns{QStringLiteral("PAY6")};
    const auto fileOf = [&](const QStringList &amounts) {
        const char *const rest[] = {",นาย ก,0123456789,%1,006", ",นาย ข,0123456790,%1,006", ",นาย ค,0123456791,%1,210",
                                    ",นาย ง,0123456792,%1,106"};
        QStringList lines;
        for (int p = 0; p < 4; ++p)
            lines << idOf(p) + u(rest[p]).arg(amounts[p]);
        return SplitTextLines(lines, u',', ImportLayouts(), 0);
    };
    const QStringList written{QString::number(persons[0]) + u("|8279.00"), QString::number(persons[1]) + u("|1500.00"),
                              QString::number(persons[2]) + u("|36522.00"), QString::number(persons[3]) + u("|1500.00")};
    for (const QStringList &amounts : {QStringList{u("8279"), u("1500"), u("36522"), u("1500")},
                                       QStringList{u("8279.00"), u("1500.00"), u("36522.00"), u("1500.00")}}) {
        SCOPED_TRACE(amounts.join(u' ').toStdString());
        const TextGrid grid = fileOf(amounts);
        const RunOutcome fromGrid = runGrid(grid, 0, pairs({{"P6", 4}}), columns, false);
        EXPECT_EQ(fromGrid.amounts, written);
        EXPECT_TRUE(fromGrid.listed.empty());
        expectSameThroughExcel(grid, 0, pairs({{"P6", 4}}), columns, fromGrid);
    }
    const TextGrid mixed = fileOf({u("8279"), u("500"), u("36522"), u("1500.00")});
    const RunOutcome listed = runGrid(mixed, 0, pairs({{"P6", 4}}), columns, false);
    EXPECT_EQ(listed.listedLines(), (std::set<int>{2}));
    for (const auto &[line, reason] : listed.listed)
        EXPECT_TRUE(reason.contains(u("เพราะบรรทัดอื่นมีตัวเลข 4 ถึง 5 หลักในคอลัมน์ D (เช่น บรรทัดที่ 1 มี 8279)")))
            << reason.toStdString();
    expectSameThroughExcel(mixed, 0, pairs({{"P6", 4}}), columns, listed);
}

struct ListedCase
{
    const char *name;
    const char *line;            // the first person's, after his ID and a comma
    std::vector<const char *> others; // the other persons' lines alike
    const char *reason;          // words of its reason, up to its advice's end
    std::vector<const char *> followed; // the line written as the advice says
    std::vector<const char *> amounts;  // PAY6 (column B) the line then writes
};

// Every shape a cut may take is listed where its line does not line up (and a
// short head or an amount of thousands points where it does but nothing
// settles it), with advice that names a form its column reads: the line
// rewritten so imports the amount meant, from the grid and through Excel.
TEST_F(TextLineUpTest, ListedShapesAreAdvisedAFormThatImportsWhenFollowed)
{
    std::vector<std::int64_t> persons;
    for (int p = 0; p < 4; ++p)
        persons.push_back(person(idOf(p), u("ก")));
    const std::vector<const char *> plain{"250.00", "300.00", "400.00"};
    const std::vector<const char *> full{"250.00,300.00,400.00", "350.00,100.00,50.00", "1500.00,20.00,75.00"};
    const char *const asOneQuoted = "ส่วนถ้าเป็นจำนวนเงินเดียว ให้เขียนในเครื่องหมายคำพูด หรือไม่ใส่เครื่องหมายคั่นหลักพัน)";
    const char *const asOnePlain = "ส่วนถ้าเป็นจำนวนเงินเดียว ให้เขียนโดยไม่ใส่เครื่องหมายคั่นหลักพัน)";
    const char *const digitsOnly = "(ให้เขียนจำนวนเงินเป็นตัวเลขเท่านั้น ไม่ใส่เครื่องหมายคั่นหลักพัน)";
    const ListedCase cases[] = {
        {"thousands commas", "1,234.50", plain,
         "จำนวนเงิน 1,234.50 ไม่อยู่ในเครื่องหมายคำพูด จึงถูกแยกที่เครื่องหมายคั่นหลักพันเป็นคอลัมน์ B ถึง C ไม่นำเข้า "
         "(ให้เขียนจำนวนเงินในเครื่องหมายคำพูด เช่น \"1,234.50\" หรือไม่ใส่เครื่องหมายคั่นหลักพัน เช่น 1234.50)",
         {"\"1,234.50\"", "1234.50"}, {"1234.50", "1234.50"}},
        {"zeros padding the groups", "000,001,234.50", plain,
         "000,001,234.50 ไม่อยู่ในเครื่องหมายคำพูด จึงถูกแยกที่เครื่องหมายคั่นหลักพันเป็นคอลัมน์ B ถึง D ไม่นำเข้า "
         "(ให้เขียนจำนวนเงินโดยไม่ใส่เครื่องหมายคั่นหลักพัน เช่น 1234.50)",
         {"1234.50"}, {"1234.50"}},
        {"a head of zero", "0,750", plain, "(ให้เขียนจำนวนเงินโดยไม่ใส่เครื่องหมายคั่นหลักพัน เช่น 750)", {"750"}, {"750.00"}},
                {"Thai digits after a head of zero", "๐,๕๐๐.๐๐", plain, "(ให้เขียนจำนวนเงินโดยไม่ใส่เครื่องหมายคั่นหลักพัน เช่น 500.00)",
         {"500.00", "๕๐๐.๐๐"}, {"500.00", "500.00"}},
        // A negative amount the run refuses in any form: no form is advised.
        {"a sign before a head of zero", "-0,500.00", plain,
         "ไม่นำเข้า (จำนวนเงินนี้ติดลบ ซึ่งนำเข้าไม่ได้ไม่ว่าจะเขียนแบบใด)", {}, {}},
        {"a unit after the amount", "1,234.50 บาท", plain, digitsOnly, {"1234.50"}, {"1234.50"}},
        {"a quoted head", "\"1\",234.50", plain, "เช่น \"1,234.50\" หรือไม่ใส่เครื่องหมายคั่นหลักพัน เช่น 1234.50)",
         {"\"1,234.50\""}, {"1234.50"}},
        {"thousands points and a decimal comma", "1.500,00", plain,
         "จำนวน 1.500,00 อาจเป็นจำนวนเงินที่ใช้เครื่องหมายจุลภาคเป็นจุดทศนิยม จึงถูกแยกเป็นคอลัมน์ B ถึง C ไม่นำเข้า "
         "(ให้ใช้เครื่องหมายจุดเป็นจุดทศนิยม และไม่ใส่เครื่องหมายคั่นหลักพัน เช่น 1500.00)",
         {"1500.00"}, {"1500.00"}},
        {"thousands points and a dash for no satang", "1.500,-", plain,
         "(ให้ใช้เครื่องหมายจุดเป็นจุดทศนิยม และไม่ใส่เครื่องหมายคั่นหลักพัน เช่น 1500)", {"1500"}, {"1500.00"}},
        {"thousands points and one decimal", "1.500,5", plain,
         "(ให้ใช้เครื่องหมายจุดเป็นจุดทศนิยม และไม่ใส่เครื่องหมายคั่นหลักพัน เช่น 1500.5)", {"1500.5"}, {"1500.50"}},
        // The lines line up, but no line without a possible cut settles them.
        {"a short head, every line alike", "22,350.00", {"3,150.00", "1,200.00", "45,000.00"},
         "อ่านได้สองแบบ คือ 22 ในคอลัมน์ B และ 350.00 ในคอลัมน์ C หรือจำนวนเงินเดียวที่เครื่องหมายคั่นหลักพันแยกเป็นคอลัมน์ B ถึง C",
         {"\"22\",\"350.00\"", "\"22,350.00\"", "22350.00"}, {"22.00", "22350.00", "22350.00"}},
        {"a head of zero, every line alike", "0,750", {"0,500", "0,120", "0,999"}, asOnePlain, {"750", "\"0\",\"750\""},
         {"750.00", "0.00"}},
        {"a short head, every line alike, one way quoted", "2,500", {"3,100", "1,000", "4,000"}, asOneQuoted,
         {"\"2,500\""}, {"2500.00"}},
        // A short line of one amount padded with zeros, as many fields as the
        // full lines of numbers: they settle no padded head.
        {"zeros padding the amount of a short line", "011,770,294.78",
         {"250.00,300.00,400.00", "350.00,100.00,50.00", "1500.00,20.00,75.00"},
         "อ่านได้สองแบบ คือ 011 ในคอลัมน์ B, 770 ในคอลัมน์ C และ 294.78 ในคอลัมน์ D", {"11770294.78"}, {"11770294.78"}},
        // A line one amount short whose cut brings it to the count of lines of
        // three amounts with decimals: its whole head is no number of theirs.
        {"one amount short, a head of one", "1,234.50,100.00", full,
         "อ่านได้สองแบบ คือ 1 ในคอลัมน์ B และ 234.50 ในคอลัมน์ C หรือจำนวนเงินเดียวที่เครื่องหมายคั่นหลักพันแยกเป็นคอลัมน์ B ถึง C "
         "ไม่นำเข้า เพราะบรรทัดที่ 2 มี 250.00 ในคอลัมน์ B",
         {"\"1,234.50\",100.00", "1.00,234.50,100.00"}, {"1234.50", "1.00"}},
        {"one amount short, a head of zero", "0,500.00,100.00", full, "เพราะบรรทัดที่ 2 มี 250.00 ในคอลัมน์ B", {"500.00,100.00"},
         {"500.00"}},
        {"one amount short, Thai digits", "๑,๒๓๔.๕๐,100.00", full, "เพราะบรรทัดที่ 2 มี 250.00 ในคอลัมน์ B", {"๑๒๓๔.๕๐,100.00"},
         {"1234.50"}},
        {"one amount short, a head of two", "22,350.00,100.00", full, "เพราะบรรทัดที่ 2 มี 250.00 ในคอลัมน์ B",
         {"\"22,350.00\",100.00"}, {"22350.00"}},
        // Lines that read as one number only in a file of thousands points.
        {"thousands points in a file of lines alike", "1.500,00", {"2.000,00", "3.000,00", "1.250,00"},
         "เช่น 1500.00)", {"1500.00"}, {"1500.00"}},
    };
    for (const ListedCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto fileWith = [&](const char *first) {
            QStringList lines{idOf(0) + u',' + u(first)};
            for (std::size_t k = 0; k < c.others.size(); ++k)
                lines << idOf(static_cast<int>(k) + 1) + u',' + u(c.others[k]);
            return SplitTextLines(lines, u',', ImportLayouts(), 0);
        };
        const QStringList column{QStringLiteral("PAY6")};
        const TextGrid grid = fileWith(c.line);
        const RunOutcome listed = runGrid(grid, 0, pairs({{"P6", 2}}), column, false);
        ASSERT_TRUE(listed.listed.count(1)) << c.line;
        EXPECT_TRUE(listed.listed.at(1).contains(u(c.reason))) << listed.listed.at(1).toStdString();
        EXPECT_EQ(listed.amounts.front(), QString::number(persons[0]) + u("|9.00"));
        expectSameThroughExcel(grid, 0, pairs({{"P6", 2}}), column, listed);
        for (std::size_t k = 0; k < c.followed.size(); ++k) {
            SCOPED_TRACE(c.followed[k]);
            const TextGrid rewritten = fileWith(c.followed[k]);
            const RunOutcome fromGrid = runGrid(rewritten, 0, pairs({{"P6", 2}}), column, false);
            EXPECT_FALSE(fromGrid.listed.count(1)) << fromGrid.listed.at(1).toStdString();
            EXPECT_EQ(fromGrid.amounts.front(), QString::number(persons[0]) + u'|' + u(c.amounts[k]));
            expectSameThroughExcel(rewritten, 0, pairs({{"P6", 2}}), column, fromGrid);
        }
    }
}

// Every piece of advice a line read two ways is given, followed for the whole
// file as written from a sheet or by hand, reads every line one way when the
// file is opened again (its separator guessed): each value quoted, another
// separator, cells of two decimals, tab-separated, the amount quoted or
// without its commas; and, where the lines' count leaves them two ways, the
// lines made alike.
TEST_F(TextLineUpTest, EveryPieceOfTwoWaysAdviceReadsWhenFollowed)
{
    std::vector<std::int64_t> persons;
    for (int p = 0; p < 4; ++p)
        persons.push_back(person(idOf(p), u("ก")));
    const QStringList columns{QStringLiteral("PAY6"), QStringLiteral("PAY7")};
    const auto paired = pairs({{"P6", 2}, {"P7", 3}});
    const auto gridOfLines = [&](const QStringList &afterIds) {
        QStringList lines;
        for (qsizetype p = 0; p < afterIds.size(); ++p)
            lines << idOf(static_cast<int>(p)) + afterIds[p];
        return gridOf(writeFile(QStringLiteral("advised.txt"), lines.join(u'\n').toUtf8()), ImportLayouts(), 0);
    };
    const auto amounts = [&](const QStringList &perPerson) {
        QStringList out;
        for (qsizetype p = 0; p < perPerson.size(); ++p)
            out << QString::number(persons[static_cast<std::size_t>(p)]) + u'|' + perPerson[p];
        return out;
    };
    struct Followed
    {
        const char *piece; // words of the reason that advise it
        QStringList lines;
        QStringList stored;
    };
    const QStringList asColumns{u("22.00|350.00"), u("3.00|150.00"), u("1.00|200.00"), u("45.00|0.00")};
    const QStringList asOne{u("22350.00|9.00"), u("3150.00|9.00"), u("1200.00|9.00"), u("45000.00|9.00")};
    const struct
    {
        const char *name;
        QStringList lines;
        std::vector<Followed> followed;
    } cases[] = {
        {"every line a short head before decimals",
         {u(",22,350.00"), u(",3,150.00"), u(",1,200.00"), u(",45,000.00")},
         {{"ให้เขียนแต่ละค่าในเครื่องหมายคำพูด",
           {u(",\"22\",\"350.00\""), u(",\"3\",\"150.00\""), u(",\"1\",\"200.00\""), u(",\"45\",\"000.00\"")}, asColumns},
          {"คั่นคอลัมน์ด้วยเครื่องหมายอื่น เช่น ;", {u(";22;350.00"), u(";3;150.00"), u(";1;200.00"), u(";45;000.00")}, asColumns},
          {"จัดรูปแบบเซลล์จำนวนเงินเป็นทศนิยม 2 ตำแหน่ง",
           {u(",22.00,350.00"), u(",3.00,150.00"), u(",1.00,200.00"), u(",45.00,0.00")}, asColumns},
          {"บันทึกเป็นแฟ้มข้อความแบบคั่นด้วยแท็บ",
           {u("\t22\t350.00"), u("\t3\t150.00"), u("\t1\t200.00"), u("\t45\t000.00")}, asColumns},
          {"ให้เขียนในเครื่องหมายคำพูด",
           {u(",\"22,350.00\""), u(",\"3,150.00\""), u(",\"1,200.00\""), u(",\"45,000.00\"")}, asOne},
          {"หรือไม่ใส่เครื่องหมายคั่นหลักพัน)", {u(",22350.00"), u(",3150.00"), u(",1200.00"), u(",45000.00")}, asOne}}},
        {"deductions side by side, one line longer",
         {u(",100,250"), u(",210,365"), u(",120,480,x"), u(",330,600")},
         {{"ให้ทุกบรรทัดมีช่องข้อมูลเท่ากัน", {u(",100,250"), u(",210,365"), u(",120,480"), u(",330,600")},
           {u("100.00|250.00"), u("210.00|365.00"), u("120.00|480.00"), u("330.00|600.00")}}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const RunOutcome listed = runGrid(gridOfLines(c.lines), 0, paired, columns, false);
        ASSERT_FALSE(listed.listed.empty());
        for (const Followed &f : c.followed) {
            SCOPED_TRACE(f.piece);
            for (const auto &[line, reason] : listed.listed)
                EXPECT_TRUE(reason.contains(u(f.piece))) << reason.toStdString();
            // One amount a line: its column alone is read.
            const bool one = f.stored.front().endsWith(u("|9.00"));
            const auto read_ = one ? pairs({{"P6", 2}}) : paired;
            const TextGrid grid = gridOfLines(f.lines);
            const RunOutcome read = runGrid(grid, 0, read_, columns, false);
            EXPECT_TRUE(read.listed.empty()) << read.listed.begin()->second.toStdString();
            EXPECT_EQ(read.amounts, amounts(f.stored));
            expectSameThroughExcel(grid, 0, read_, columns, read);
        }
    }
}

// A zero head quoted, as an officer may quote a cut, holds no decimal comma:
// the file's other quoted thousands still read as amounts.
TEST_F(TextLineUpTest, AQuotedZeroHeadMakesNoFileOfDecimalCommas)
{
    std::vector<std::int64_t> persons;
    for (int p = 0; p < 3; ++p)
        persons.push_back(person(idOf(p), u("ก")));
    const TextGrid grid = SplitTextLines({idOf(0) + u(",\"0,750\""), idOf(1) + u(",\"2,500\""), idOf(2) + u(",\"1,500\"")},
                                         u',', ImportLayouts(), 0);
    EXPECT_EQ(grid.checks.decimalComma.line, 0);
    const QStringList column{QStringLiteral("PAY6")};
    const RunOutcome outcome = runGrid(grid, 0, pairs({{"P6", 2}}), column, false);
    EXPECT_EQ(outcome.amounts, (QStringList{QString::number(persons[0]) + u("|9.00"),
                                            QString::number(persons[1]) + u("|2500.00"),
                                            QString::number(persons[2]) + u("|1500.00")}));
    EXPECT_EQ(outcome.listedLines(), std::set<int>{1});
    expectSameThroughExcel(grid, 0, pairs({{"P6", 2}}), column, outcome);
}

// A line of fewer fields than the others: the run writes the columns it holds
// and lists it only when it reads a column past them, from the grid and
// through the Excel send, whose reason says so.
TEST_F(TextLineUpTest, AShortLineIsWrittenUnlessAColumnPastItIsRead)
{
    std::vector<std::int64_t> persons;
    for (int p = 0; p < 2; ++p)
        persons.push_back(person(idOf(p), u("ก")));
    const TextGrid grid = SplitTextLines({idOf(0) + u(",100.00,200.00,300.00"), idOf(1) + u(",150.00,250.00")}, u',',
                                         ImportLayouts(), 0);
    EXPECT_EQ(grid.checks.workbookProblems(2, 1),
              (std::vector<LineProblem>{{u("บรรทัดที่ 2 ของแฟ้มมี 3 ช่องข้อมูล ไม่ถึงคอลัมน์ D "
                                           "(ถ้านำเข้าคอลัมน์ D เป็นต้นไป บรรทัดนี้ไม่นำเข้า)"),
                                         4, LineProblem::ToTheEnd, false}}));
    const QStringList columns{QStringLiteral("PAY6"), QStringLiteral("PAY7"), QStringLiteral("PAY8")};
    const RunOutcome held = runGrid(grid, 0, pairs({{"P6", 2}, {"P7", 3}}), columns, false);
    EXPECT_EQ(held.amounts, (QStringList{QString::number(persons[0]) + u("|100.00|200.00|9.00"),
                                         QString::number(persons[1]) + u("|150.00|250.00|9.00")}));
    expectSameThroughExcel(grid, 0, pairs({{"P6", 2}, {"P7", 3}}), columns, held);
    const RunOutcome past = runGrid(grid, 0, pairs({{"P6", 2}, {"P8", 4}}), columns, false);
    EXPECT_EQ(past.listedLines(), std::set<int>{2});
    expectSameThroughExcel(grid, 0, pairs({{"P6", 2}, {"P8", 4}}), columns, past);
    // Where only a line that may hold a cut is wider, a run may still read
    // past the short line.
    const TextGrid beside = SplitTextLines({idOf(0) + u(",100.00,1,200.00"), idOf(1) + u(",150.00")}, u',', ImportLayouts(), 0);
    const RunOutcome both = runGrid(beside, 0, pairs({{"P6", 2}, {"P7", 3}}), columns, false);
    EXPECT_EQ(both.listedLines(), (std::set<int>{1, 2}));
    expectSameThroughExcel(beside, 0, pairs({{"P6", 2}, {"P7", 3}}), columns, both);
}

} // namespace
