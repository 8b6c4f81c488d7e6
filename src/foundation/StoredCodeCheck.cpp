/*
 * Reads chosen columns of a dataset through their code rules and turns the failures into text for
 * the officer. UnreadStoredCodes gathers the failures into a list, and the public functions after
 * it only format that list. The two refusals share one body that ends in a single closing line,
 * while UnreadCodesMessageList builds a table with a row for each failure. Nothing is kept between
 * calls.
 */
#include "foundation/StoredCodeCheck.h"

#include "foundation/reading/AmountText.h"
#include "foundation/reading/CodeRules.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/DatasetWalk.h"

namespace {

const QLatin1Char Bar('|');

QString cell(QString text)
{
    // The list's own separator may not stand in a cell.
    text.replace(Bar, QLatin1Char('/'));
    // A CR LF pair becomes two blanks, since each of the two characters is replaced on its own.
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

RefusedPerson StoredCodePerson(const QString &pid, const QString &name)
{
    // Named by his name alone, not by an ID that shows as nothing.
    return {TrimNumberText(pid).isEmpty() ? QString() : pid.trimmed(), name};
}

std::vector<UnreadCode> UnreadStoredCodes(db::Dataset &rows, const StoredCodeWalk &walk)
{
    std::vector<UnreadCode> unread;
    if (!rows.isOpen())
        return unread;
    // The check runs on a window's own list before the window asks anything.
    const DatasetWalk quiet(rows);
    // The fields are looked up once and their values read again on each row, so these references
    // have to stay good while the walk moves.
    const db::Field &pid = rows.field(walk.pidColumn);
    const db::Field &name = rows.field(walk.nameColumn);
    std::vector<const db::Field *> fields;
    for (const StoredCodeColumn &c : walk.columns)
        fields.push_back(&rows.field(c.column));
    for (rows.first(); !rows.eof(); rows.next()) {
        // carries gets no argument: it has to judge the row the dataset stands on at that moment.
        if (walk.carries && !walk.carries())
            continue;
        // fields[i] and walk.columns[i] belong together by index. A person with two unreadable
        // codes gives two entries.
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const TypedValue read = ReadStoredCode(fields[i]->asString(), walk.columns[i].rule);
            if (!read.taken())
                unread.push_back({StoredCodePerson(pid.asString(), name.asString()), walk.columns[i].column, read.problem});
        }
    }
    return unread;
}

QString UnreadCodeLine(const UnreadCode &unread)
{
    const QString person = PersonNameText(unread.person);
    return person.isEmpty() ? unread.problem : person + QLatin1Char(' ') + unread.problem;
}

namespace {

QString refusal(const std::vector<UnreadCode> &unread, const QString &deed)
{
    // An empty text is the sign that nothing stands in the way, so the closing line must not be
    // added for an empty list.
    if (unread.empty())
        return {};
    QStringList lines;
    for (const UnreadCode &u : unread)
        lines << UnreadCodeLine(u);
    lines << QStringLiteral("ไม่สามารถ") + deed + QStringLiteral(" ได้ โปรดกลับไปแก้ไขก่อน");
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString UnreadCodesRefusal(const std::vector<UnreadCode> &unread, const QString &file)
{
    return refusal(unread, QStringLiteral("สร้างแฟ้ม ") + file);
}

QString UnreadCodesPrintRefusal(const std::vector<UnreadCode> &unread, const QString &form)
{
    return refusal(unread, QStringLiteral("พิมพ์") + form);
}

QStringList UnreadCodesMessageList(const std::vector<UnreadCode> &unread,
                                   const std::function<QString(const UnreadCode &)> &outcome)
{
    // These two lines are there even when nobody is unread, so an empty result shows as a size of
    // 2, not 0.
    QStringList lines{QStringLiteral("3|35|20|45"),
                      QStringLiteral("ชื่อ - นามสกุล|เลขประชาชน|เลขที่ต้องแก้ไข")};
    // outcome is called for each entry without a test, unlike carries, so it must hold a function
    // whenever unread is not empty.
    for (const UnreadCode &u : unread)
        lines << cell(u.person.name.trimmed()) + Bar + cell(u.person.pid) + Bar
                     + cell(u.problem + QLatin1Char(' ') + outcome(u));
    return lines;
}
