/*
 * Finds the pay rows that belong to a citizen ID. CleanCitizenId makes the key, Read groups the
 * rows of TB_SALARY under it, and ChosenBefore puts the rows of each key in order. The look-ups do
 * no cleaning themselves, so callers must pass an ID that has been through CleanCitizenId.
 * ChooseRow applies the same order one row at a time, without the index.
 */
#include "payrecords/CitizenIds.h"

#include "foundation/StrUtil.h"
#include "foundation/reading/AmountText.h"
#include "foundation/reading/CodeRules.h"
#include "foundation/workbook/Excel.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"

#include <algorithm>
#include <string_view>

namespace {

QString textAt(const db::Statement &s, int index)
{
    if (s.isNull(index))
        return QString();
    const std::string_view text = s.textValue(index);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A null flag counts as 0, so a row with neither flag stored is payable.
int flagAt(const db::Statement &s, int index)
{
    return s.isNull(index) ? 0 : static_cast<int>(s.integerValue(index));
}

} // namespace

QString CleanCitizenId(const QString &text)
{
    // A text with nothing left after trimming passes the digit test below, as all_of holds for an
    // empty range, and comes back empty.
    const QString trimmed = TrimBlanks(text);
    // Most IDs are stored and typed as bare digits: nothing to read again.
    if (std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return trimmed;
    // A sheet may write the ID as the card does, in Thai digits or with its
    // groups parted by dashes or blanks: the citizen ID's own reader gives its
    // digits, so the ID finds the person its box would.
    if (const TypedValue read = ReadCodeText(trimmed, CitizenIdRule()); read.taken() && !read.blank)
        return read.text;
    // For example "12-34 5A" becomes "12345A".
    QString id;
    id.reserve(trimmed.size());
    for (const QChar c : trimmed)
        if (c != u'-' && !c.isSpace())
            id += c;
    // Not an ID, but matched as the same digits wherever it is written.
    return ArabicDigits(id);
}

QString CitizenIdTooLongText(int column)
{
    return QStringLiteral("เลขประชาชนเกิน %1 หลัก (คอลัมน์ %2)").arg(CitizenIdLength).arg(ColumnLetters(column));
}

bool ChosenBefore(const PayRow &a, const PayRow &b)
{
    // A payable row 9 stands before a suspended row 4; the ID decides only between rows alike in
    // this.
    if (a.payable() != b.payable())
        return a.payable();
    return a.id < b.id;
}

bool ChooseRow(QHash<QString, PayRow> &chosen, const QString &key, const PayRow &row)
{
    // The first row for a key is always taken; a later one replaces it only if the rule puts it
    // ahead, so the order of the walk does not change the result.
    const auto it = chosen.constFind(key);
    if (it != chosen.constEnd() && !ChosenBefore(row, *it))
        return false;
    chosen.insert(key, row);
    return true;
}

PayRowsByCitizenId PayRowsByCitizenId::Read(db::Connection &connection, Names names)
{
    PayRowsByCitizenId index;
    const bool withNames = names == Names::Read;
    // The names are added at the end, so columns 0 to 3 keep their places and 4 and 5 exist only
    // with names.
    db::Statement s = connection.query(QStringLiteral("select ID, PID, BACKTAX, FSTATUS%1 from TB_SALARY")
                                           .arg(withNames ? QStringLiteral(", SUR, NAME") : QString()));
    while (s.next()) {
        // Counted before rows without an ID are skipped; otherwise everyRowIn could say yes while
        // such rows were still unwritten.
        ++index.m_tableRows;
        const QString id = CleanCitizenId(textAt(s, 1));
        if (id.isEmpty())
            continue;
        PayRow row{s.integerValue(0), flagAt(s, 2), flagAt(s, 3), {}, {}};
        if (withNames) {
            row.title = textAt(s, 4);
            row.name = textAt(s, 5);
        }
        index.m_rows[id].push_back(std::move(row));
    }
    // The query asks for no order, so the rule's order comes from this sort alone.
    for (std::vector<PayRow> &rows : index.m_rows)
        if (rows.size() > 1)
            std::sort(rows.begin(), rows.end(), ChosenBefore);
    return index;
}

// The pointer leads into this index and must not outlive it.
const std::vector<PayRow> *PayRowsByCitizenId::rows(const QString &cleanedId) const
{
    const auto it = m_rows.constFind(cleanedId);
    return it == m_rows.constEnd() ? nullptr : &*it;
}

const PayRow *PayRowsByCitizenId::chosen(const QString &cleanedId) const
{
    // A key exists only once a row has been stored under it, so a list that is found has a first
    // row.
    const std::vector<PayRow> *found = rows(cleanedId);
    return found ? &found->front() : nullptr;
}

bool PayRowsByCitizenId::shared(const QString &cleanedId) const
{
    const std::vector<PayRow> *found = rows(cleanedId);
    return found && found->size() > 1;
}

QString SharedCitizenIdText(const QString &cleanedId, const std::vector<PayRow> &rows)
{
    // The ID shown is that of the first row, so the list must already be in the rule's order; an
    // empty list shows 0.
    return QStringLiteral("เลขประชาชน %1 มี %2 รายการในแฟ้มข้อมูล บันทึกเฉพาะรายการ ID %3")
        .arg(cleanedId)
        .arg(rows.size())
        .arg(rows.empty() ? 0 : rows.front().id);
}
