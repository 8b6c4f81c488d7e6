// Text files as the systems and officers of an office write them, each file by
// a writer of its own habits: its separator and how it writes an amount (plain,
// grouped with thousands commas, quoted, padded with zeros to a fixed width,
// grouped after such zeros, with thousands points and a decimal comma, in Thai
// digits, right-aligned, with only its last thousands grouped (two numbers
// as written where four digits or more stand before the comma), pasted after a
// space nobody sees, in whole baht as a sheet of General format saves them), now and then a field typed by hand in another habit, a
// remark after the amounts, and titles, totals, blank lines, lone IDs and
// short lines among the persons' lines.  Some of the amount columns are read.
// Every amount a run writes is the whole amount of its column on its person's
// line, a listed line writes nothing, and the workbook "ส่ง Excel" writes of
// the grid, read back, writes and lists the same.

#include "TextFileTestSupport.h"

#include <QRandomGenerator>

#include <algorithm>
#include <optional>

using namespace exchangetest;

namespace {

enum class Habit
{
    Plain,
    Grouped,
    Quoted,
    FixedWidth,
    ZeroGrouped,
    DecimalComma,
    ThaiDigits,
    RightAligned,
    LastThousands,
    Pasted,
    WholeBaht,
};
constexpr int Habits = 11;

QString thousands(const QString &digits, QChar mark = u',')
{
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += mark;
        out += digits[i];
    }
    return out;
}

// The amount (satang, not negative) as the habit writes it.
QString inHabit(Habit habit, std::int64_t satang)
{
    const QString whole = QString::number(satang / 100);
    const QString cents = QString::number(satang % 100).rightJustified(2, u'0');
    switch (habit) {
    case Habit::Plain: return whole + u'.' + cents;
    case Habit::Grouped: return thousands(whole) + u'.' + cents;
    case Habit::Quoted: return u'"' + thousands(whole) + u'.' + cents + u'"';
    case Habit::FixedWidth: return whole.rightJustified(10, u'0') + u'.' + cents;
    case Habit::ZeroGrouped: return thousands(whole.rightJustified(9, u'0')) + u'.' + cents;
    case Habit::DecimalComma: return thousands(whole, u'.') + u',' + cents;
    case Habit::ThaiDigits: {
        QString out = thousands(whole) + u'.' + cents;
        for (QChar &c : out)
            if (c.isDigit())
                c = QChar(0x0E50 + (c.unicode() - u'0'));
        return out;
    }
    case Habit::RightAligned: return (whole + u'.' + cents).rightJustified(16, u' ');
    case Habit::LastThousands:
        return (whole.size() > 3 ? whole.chopped(3) + u',' + whole.right(3) : whole) + u'.' + cents;
    case Habit::Pasted: return QChar(0x00A0) + thousands(whole) + u'.' + cents + QChar(0x200B);
    case Habit::WholeBaht: return whole;
    }
    return {};
}

// A writer of decimal commas separates its fields with ";" or "|"; in a file
// of commas only a field typed by hand has one, and below a thousand, where
// no point shows it, a comma-separated field cannot: "750,25" are two fields.
bool fits(Habit habit, QChar separator, std::int64_t satang)
{
    return habit != Habit::DecimalComma || separator != u',' || satang >= 100000;
}

struct PersonLine
{
    int person = 0;
    std::vector<std::optional<Currency>> amounts; // per amount column; none where the line holds none
};

const char *const Remarks[] = {"ลาป่วย 1 วัน", "ค่าเช่า 2 เดือน", "ย้อนหลัง, 3 งวด", "ok", "หัก 20 บาท"};

TEST_F(TextGridRunTest, FilesOfEveryWritersHabitsWriteWholeAmountsFromTheGridAndThroughExcel)
{
    constexpr int Persons = 30;
    const QStringList columns{QStringLiteral("PAY6"), QStringLiteral("PAY7"), QStringLiteral("PAY8")};
    std::vector<std::int64_t> persons;
    QStringList ids;
    for (int i = 0; i < Persons; ++i) {
        ids << QStringLiteral("35201000%1").arg(7000 + i * 37, 5, 10, QChar(u'0'));
        persons.push_back(person(ids.last(), u("ข")));
    }
    QRandomGenerator random(20241);
    int amountsWritten = 0, linesListed = 0;
    for (int file = 0; file < 80; ++file) {
        SCOPED_TRACE(file);
        const auto habit = static_cast<Habit>(random.bounded(Habits));
        const QChar separator = habit == Habit::DecimalComma
                                    ? QStringLiteral(";|").at(static_cast<qsizetype>(random.bounded(2)))
                                    : QStringLiteral(",,,,;|").at(static_cast<qsizetype>(random.bounded(6)));
        const int amountColumns = static_cast<int>(random.bounded(1, 4));
        const bool remarks = random.bounded(2) == 0;
        QStringList lines;
        std::map<int, PersonLine> byLine;
        for (int p = 0; p < Persons; ++p) {
            switch (random.bounded(14)) {
            case 0: lines << u("รายงานเงินเดือน ประจำเดือน มกราคม 2567"); break;
            case 1: lines << QString(); break;
            case 2: lines << ids[(p + 7) % Persons]; break;
            case 3: lines << u("รวม") + separator + inHabit(habit, random.bounded(100000, 2000000000)); break;
            default: break;
            }
            PersonLine written{p, {}};
            QString line = random.bounded(10) == 0 ? u(" ") + ids[p] + u("  ") : ids[p];
            // Now and then a line of fewer amounts than the others.
            const int held = random.bounded(15) == 0 ? static_cast<int>(random.bounded(amountColumns)) : amountColumns;
            for (int k = 0; k < held; ++k) {
                line += separator;
                if (random.bounded(20) == 0) {
                    line += random.bounded(2) ? QString() : u("   ");
                    written.amounts.emplace_back();
                    continue;
                }
                std::int64_t satang =
                    random.bounded(5) == 0 ? random.bounded(100000) : random.bounded(100000, 2000000000);
                Habit typed = habit;
                if (random.bounded(7) == 0 || !fits(habit, separator, satang))
                    do
                        typed = static_cast<Habit>(random.bounded(Habits));
                    while (!fits(typed, separator, satang));
                if (typed == Habit::WholeBaht)
                    satang -= satang % 100;
                line += inHabit(typed, satang);
                if (typed == Habit::LastThousands && separator == u',' && satang / 100 >= 1000000) {
                    // No written amount groups four digits or more before a
                    // comma: as written, two numbers, the rest the next field.
                    written.amounts.emplace_back(Currency::baht(satang / 100000));
                    written.amounts.emplace_back(Currency::fromRaw((satang % 100000) * (Currency::Scale / 100)));
                    continue;
                }
                written.amounts.emplace_back(Currency::fromRaw(satang * (Currency::Scale / 100)));
            }
            written.amounts.resize(static_cast<std::size_t>(amountColumns));
            if (remarks && held == amountColumns) {
                const QString remark = u(Remarks[random.bounded(5)]);
                line += separator + (random.bounded(3) == 0 && separator == u',' ? u'"' + remark + u'"' : remark);
            }
            lines << line;
            byLine[static_cast<int>(lines.size())] = written;
        }

        // Some of the amount columns, never none.
        std::vector<ImportPair> paired;
        std::vector<int> read;
        for (int k = 0; k < amountColumns; ++k)
            if (random.bounded(3) != 0 || (read.empty() && k + 1 == amountColumns)) {
                read.push_back(k);
                paired.push_back({QStringLiteral("P%1").arg(6 + k), QString(), k + 2});
            }
        const TextGrid grid = SplitTextLines(lines, separator, ImportLayouts(), 0);
        const RunOutcome fromGrid = runGrid(grid, 0, paired, columns, false);
        std::map<QString, QStringList> byId;
        for (const QString &row : fromGrid.amounts)
            byId[row.section(u'|', 0, 0)] = row.split(u'|').mid(1);
        for (const auto &[line, written] : byLine) {
            const bool listed = fromGrid.listed.count(line) > 0;
            linesListed += listed ? 1 : 0;
            const QStringList &stored = byId.at(QString::number(persons[static_cast<std::size_t>(written.person)]));
            for (const int k : read) {
                const std::optional<Currency> &amount = written.amounts[static_cast<std::size_t>(k)];
                const bool writes = !listed && amount.has_value();
                amountsWritten += writes ? 1 : 0;
                EXPECT_EQ(stored.value(k), writes ? QString::fromStdString(amount->toString(2)) : u("9.00"))
                    << "line " << line << " \"" << lines[line - 1].toStdString() << "\" column " << k + 2
                    << (listed ? " listed: " + fromGrid.listed.at(line).toStdString() : std::string());
            }
        }
        expectSameThroughExcel(grid, 0, paired, columns, fromGrid);
    }
    // Both ways are met: plain amounts are written, unclear lines listed.
    EXPECT_GT(amountsWritten, 1000);
    EXPECT_GT(linesListed, 300);
}

} // namespace
