/*
 * Tests check digits and builds the text lines of an ID report. The report reads the persons once
 * in PID order, for the check digits and the duplicate citizen IDs, and a second time in BID order
 * for the duplicate accounts. Each duplicate search compares neighbouring rows only, so it depends
 * on the order the query gave. Lines are joined with bars, and progress is restarted with a new
 * title and maximum before each of the three passes.
 */
#include "payrecords/IdCheck.h"

#include "foundation/reading/AmountText.h"
#include "foundation/db/Statement.h"

#include <algorithm>
#include <vector>

namespace {

// The digit a character shows, Arabic or Thai; any other character weighs 0.
int digitAt(const QString &text, int position)
{
    // position counts from 1, like the loop in CheckIdDigit, and must lie within 1..size. The
    // floor of 0 keeps a negative DigitValue out of the weighted sum.
    return std::max(DigitValue(text.at(position - 1)), 0);
}

struct IdRow
{
    QString name, pid, bid;
};

// NAME, PID and BID of every person in the order of one column; ID breaks
// ties, so that a duplicate names the same earlier person from run to run.
std::vector<IdRow> personIds(db::Connection &connection, const char *orderColumn)
{
    // The column name becomes part of the SQL text, since a name cannot be a bound parameter;
    // callers pass only the literals PID and BID.
    db::Statement query(connection,
                        QStringLiteral("select NAME, PID, BID from TB_SALARY order by %1 asc, ID asc")
                            .arg(QLatin1String(orderColumn)));
    query.execute();
    std::vector<IdRow> rows;
    while (query.next())
        rows.push_back({QString::fromUtf8(query.textValue(0)), QString::fromUtf8(query.textValue(1)),
                        QString::fromUtf8(query.textValue(2))});
    return rows;
}

QString verdict(bool passes)
{
    return passes ? QStringLiteral("ถูกต้อง") : QStringLiteral("ไม่ถูกต้อง");
}

// Walks rows in their order and adds a line for each one whose key equals the
// row before it; false when none did.
template <typename Key, typename Line>
bool addDuplicates(const std::vector<IdRow> &rows, const BatchProgress &progress, QStringList &lines, Key key,
                   Line line)
{
    bool found = false;
    // A starting key that lets even an empty first key count as new rather than as a repeat.
    QString previous = QStringLiteral("xx");
    QString previousName;
    for (const IdRow &row : rows) {
        progress.stepIt();
        if (key(row) == previous) {
            lines << line(row, previousName);
            found = true;
        } else {
            previous = key(row);
        }
        // Moves on for repeats too, so of three equal keys the third names the second, not the
        // first.
        previousName = row.name;
    }
    return found;
}

} // namespace

bool CheckIdDigit(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('-'));
    int n = static_cast<int>(digits.size());
    if (n == 11 || n == 12) {
        digits = digits.right(10);
        n = 10;
    }
    if (n != 13 && n != 10)
        return false;
    int sum = 0;
    for (int i = 1; i <= n - 1; ++i)
        sum += (n + 1 - i) * digitAt(digits, i);
    // Remainder 0 is the special case: r becomes 11, so 13 digits expect 12 - 11 = 1 and ten
    // digits expect 11 - 11 = 0. 1234567890121 sums to 352 = 32 * 11 and so must end in 1.
    // Remainder 1 gives 10, which is brought down to 0 below.
    const int c = (sum % 11 == 0 && n == 13) ? 12 : 11;
    int r = sum % 11;
    if (r == 0)
        r = 11;
    int expected = c - r;
    if (expected > 9)
        expected -= 10;
    return expected == digitAt(digits, n);
}

QStringList IdCheckLines(db::Connection &connection, const BatchProgress &progress)
{
    QStringList lines{QStringLiteral("5|30|20|15|20|15"),
                      QStringLiteral("ชื่อ - นามสกุล|เลขประชาชน|ผลการคำนวณ|เลขบัญชีธนาคาร|ผลการคำนวณ")};
    const QChar bar = QLatin1Char('|');

    const std::vector<IdRow> byPid = personIds(connection, "PID");
    progress.title(QStringLiteral("ตรวจสอบเลขประชาชน"));
    progress.max(static_cast<int>(byPid.size()));
    // One line carries both verdicts even when just one number fails. An empty account fails by
    // its length, so a person without one is listed.
    for (const IdRow &row : byPid) {
        progress.stepIt();
        const bool pidPasses = CheckIdDigit(row.pid);
        const bool bidPasses = CheckIdDigit(row.bid);
        if (!pidPasses || !bidPasses)
            lines << row.name + bar + row.pid + bar + verdict(pidPasses) + bar + row.bid + bar + verdict(bidPasses);
    }

    lines << QStringLiteral("ตรวจการซ้ำกันของเลขประชาชน");
    progress.title(QStringLiteral("ตรวจการซ้ำกัน"));
    progress.max(static_cast<int>(byPid.size()));
    if (!addDuplicates(
            byPid, progress, lines, [](const IdRow &r) { return r.pid; },
            [bar](const IdRow &r, const QString &before) {
                // The empty third field puts the note in the fourth, where the account duplicates
                // below have it too.
                return r.name + bar + r.pid + QStringLiteral("||ซ้ำกับ ") + before;
            }))
        lines << QStringLiteral("ไม่มีเลขประชาชนซ้ำกัน");

    const std::vector<IdRow> byBid = personIds(connection, "BID");
    lines << QStringLiteral("ตรวจการซ้ำกันของเลขบัญชีธนาคาร");
    progress.title(QStringLiteral("ตรวจเลขธนาคาร"));
    progress.max(static_cast<int>(byBid.size()));
    if (!addDuplicates(
            byBid, progress, lines, [](const IdRow &r) { return r.bid; },
            [bar](const IdRow &r, const QString &before) {
                return r.name + bar + r.pid + bar + r.bid + QStringLiteral("| ซ้ำกับ ") + before;
            }))
        lines << QStringLiteral("ไม่มีเลขบัญชีธนาคารซ้ำกัน");
    return lines;
}
