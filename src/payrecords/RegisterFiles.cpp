/*
 * Moves three master registers between database tables and comma-separated text files. One fixed
 * descriptor per register gives the order of its columns, which of them are numbers and their
 * captions, and every step indexes rows by it, so a row's values must stand in that order. Export
 * runs from RegisterRowsOf through RegisterFileBytes to SaveRegisterFile; import runs from
 * ReadRegisterFile, which splits lines with rowOfLine, to ImportRegisterRows. A caller has to
 * check ok() in between: a refused file yields no rows, and importing no rows with replace on
 * commits an emptied table.
 */
#include "payrecords/RegisterFiles.h"

#include "foundation/Config.h"
#include "foundation/OutsideLines.h"
#include "foundation/StrUtil.h"
#include "foundation/ThaiText.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/workbook/SheetAmount.h"
#include "foundation/workbook/WorkbookFile.h"

#include <stdexcept>
#include <variant>

namespace {

const QByteArray LineEnd("\r\n");

struct RegisterColumn
{
    const char *name;
    bool numeric;
    const char *caption;
};

// Names, number flags and captions are appended in the same pass, so the three lists have equal
// length and one index serves them all.
RegisterFileKind makeKind(const char *keyword, const char *name, const char *table, const QString &title,
                          std::initializer_list<RegisterColumn> columns)
{
    RegisterFileKind kind;
    kind.keyword = QLatin1String(keyword);
    kind.defaultName = QLatin1String(name);
    kind.table = QLatin1String(table);
    kind.importTitle = title;
    for (const RegisterColumn &column : columns) {
        kind.columns << QLatin1String(column.name);
        kind.numeric.push_back(column.numeric);
        kind.captions << QString::fromUtf8(column.caption);
    }
    return kind;
}

QByteArray numberText(const db::Value &value)
{
    return PlainMoneyText(db::valueToCurrency(value)).toLatin1();
}

QByteArray text(const db::Value &value)
{
    return Utf8ToAnsi(db::valueToString(value));
}

// The bands' and rates' amounts are NUMERIC(15,2): read as a box of such a
// column reads one, a number the grid itself would take.
AmountRule registerAmountRule()
{
    AmountRule rule;
    // Fifteen digits with two after the point leave thirteen before it.
    rule.limit = DeclaredAmountLimit(15, 2);
    rule.negativeAllowed = true;
    rule.decimals = 2;
    return rule;
}

// The values of one data line in the kind's column order, or the reason one of
// its number fields cannot be read.
std::variant<RegisterRow, QString> rowOfLine(RegisterKind kind, QString line, int rowNumber)
{
    // The line is taken by value because NextToken cuts each field off its front. Each case below
    // must produce exactly as many fields as the kind has columns (8, 3 and 4), since the loop
    // after the switch uses the field's position to index numeric and captions.
    const RegisterFileKind &k = RegisterFile(kind);
    QStringList fields;
    switch (kind) {
    case RegisterKind::Bands: {
        const QString name = NextToken(line, QLatin1Char(','));
        // The file carries no band code, so it is made from the row number: row 7 becomes "007".
        // An unnamed band takes the same number, unpadded, into its name.
        fields << PadLeftZeros(QString::number(rowNumber), 3)
               << (name.isEmpty() ? QStringLiteral("อัตรา ") + QString::number(rowNumber) : name);
        for (int i = 0; i < 6; ++i)
            fields << NextToken(line, QLatin1Char(','));
        break;
    }
    case RegisterKind::Positions:
        for (int i = 0; i < 3; ++i)
            fields << NextToken(line, QLatin1Char(','));
        break;
    case RegisterKind::Rates:
        for (int i = 0; i < 3; ++i)
            fields << NextToken(line, QLatin1Char(','));
        // What is left after three fields goes whole into RATE2, further commas included, so
        // surplus text reaches the number check instead of being dropped.
        fields << line;
        break;
    }
    RegisterRow row;
    QStringList problems;
    for (qsizetype c = 0; c < fields.size(); ++c) {
        if (!k.numeric[static_cast<std::size_t>(c)]) {
            row.emplace_back(fields[c]);
            continue;
        }
        // Reading goes on after a bad field, so that one message names every unreadable number of
        // the line. The amount is appended even then, but a row with a problem is thrown away
        // below.
        const BoxAmount number = ReadBoxAmount(fields[c], registerAmountRule());
        if (!number.problem.isEmpty())
            problems << QStringLiteral("ช่อง \"") + k.captions[c] + QStringLiteral("\" ") + number.problem;
        row.emplace_back(number.amount);
    }
    if (!problems.isEmpty())
        return problems.join(QStringLiteral(", "));
    return row;
}

} // namespace

// The descriptors are built on the first call and live until the program ends, so callers may keep
// the reference. Column order here decides the layout of rows, files and insert statements alike;
// moving an entry means changing rowOfLine and the separator rule in RegisterFileBytes with it.
const RegisterFileKind &RegisterFile(RegisterKind kind)
{
    static const RegisterFileKind bands =
        makeKind("PATHPOSITION", "pathpos.txt", "TB_PATHRATE", QStringLiteral("นำเข้าค่ากลาง"),
                 {{"RCODE", false, "รหัส"},
                  {"NAME", false, "ชื่อค่ากลาง"},
                  {"R1START", true, "ขั้นต่ำ ตั้งแต่"},
                  {"R1END", true, "ขั้นต่ำ ถึง"},
                  {"R1MIDDLE", true, "ขั้นต่ำ ค่ากลาง"},
                  {"R2START", true, "ขั้นสูง ตั้งแต่"},
                  {"R2END", true, "ขั้นสูง ถึง"},
                  {"R2MIDDLE", true, "ขั้นสูง ค่ากลาง"}});
    static const RegisterFileKind positions =
        makeKind("POSITION", "position.txt", "TB_POSITION", QStringLiteral("นำเข้าตำแหน่ง"),
                 {{"PCODE", false, "รหัสตำแหน่ง"}, {"NAME", false, "ชื่อตำแหน่ง"}, {"RCODE", false, "รหัสค่ากลาง"}});
    static const RegisterFileKind rates =
        makeKind("PATHRATE", "rate.txt", "TB_RATE", QStringLiteral("นำเข้าอัตราเงินเดือน"),
                 {{"PATH1", false, "ระดับ (บัญชีเงินเดือนปัจจุบัน)"},
                  {"RATE1", true, "อัตรา (บัญชีเงินเดือนปัจจุบัน)"},
                  {"PATH2", false, "ระดับ (ใช้ในกรณีเทียบบัญชี)"},
                  {"RATE2", true, "อัตรา (ใช้ในกรณีเทียบบัญชี)"}});
    switch (kind) {
    case RegisterKind::Bands:
        return bands;
    case RegisterKind::Positions:
        return positions;
    case RegisterKind::Rates:
        // Rates leaves the switch for the final return, which gives the function a result on every
        // path.
        break;
    }
    return rates;
}

QByteArray RegisterFileBytes(RegisterKind kind, const std::vector<RegisterRow> &rows)
{
    const RegisterFileKind &k = RegisterFile(kind);
    QByteArray bytes = k.keyword.toLatin1() + LineEnd;
    for (const RegisterRow &row : rows) {
        QByteArray line;
        // Bands leave their code out: the reader numbers them in file order.
        const std::size_t first = kind == RegisterKind::Bands ? 1 : 0;
        // A row shorter than the column list ends its line early instead of being read past its
        // end. For bands column 5 is R2START, where the upper range begins, giving for example
        // "A,100,200,150, 300,400,350".
        for (std::size_t c = first; c < k.numeric.size() && c < row.size(); ++c) {
            if (c > first)
                line += kind == RegisterKind::Bands && c == 5 ? QByteArray(", ") : QByteArray(",");
            line += k.numeric[c] ? numberText(row[c]) : text(row[c]);
        }
        bytes += line + LineEnd;
    }
    return bytes;
}

QString WrongRegisterFileText()
{
    return QStringLiteral("แฟ้มข้อมูลที่เลือกไม่ใช่แฟ้มข้อมูลที่ต้องการ");
}

RegisterFileRead ReadRegisterFile(RegisterKind kind, const QByteArray &bytes)
{
    RegisterFileRead read;
    OutsideLines file;
    // Undecodable bytes are turned into an ordinary refusal here, so the caller gets one kind of
    // answer for any file that is not the register asked for.
    try {
        file = ReadOutsideLines(bytes);
    } catch (const std::runtime_error &) {
        read.error = WrongRegisterFileText(); // UTF-16 or UTF-32 that is none: no register file
        return read;
    }
    const std::vector<OutsideLine> &lines = file.lines;
    // The emptiness test has to come first, because front() needs at least one line. Blanks and
    // letter case around the keyword are forgiven: " pathrate " passes for Rates, while "POSITION"
    // is refused for Bands.
    if (lines.empty() || !lines.front().problem.isEmpty()
        || TrimBlanks(lines.front().text).toUpper() != RegisterFile(kind).keyword) {
        read.error = WrongRegisterFileText();
        return read;
    }
    int rowNumber = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const QString &line = lines[i].text;
        if (TrimBlanks(line).isEmpty())
            continue;
        // A name read without a byte the file holds is another name.
        if (!lines[i].problem.isEmpty()) {
            ++rowNumber;
            read.badLines.push_back({static_cast<int>(i) + 1, lines[i].problem});
            continue;
        }
        std::variant<RegisterRow, QString> row = rowOfLine(kind, line, ++rowNumber);
        if (const QString *problem = std::get_if<QString>(&row))
            read.badLines.push_back({static_cast<int>(i) + 1, *problem});
        else
            read.rows.push_back(std::move(std::get<RegisterRow>(row)));
    }
    // Nothing of a file with a line that cannot be read is stored.
    if (!read.badLines.empty())
        read.rows.clear();
    return read;
}

QString BadRegisterFileText(const RegisterFileRead &read)
{
    return QStringLiteral("แฟ้มข้อมูลมีบรรทัดที่ไม่ถูกต้อง %1 บรรทัด ไม่ได้นำเข้าข้อมูลใด ๆ กรุณาแก้ไขแล้วอ่านใหม่")
        .arg(read.badLines.size());
}

QStringList BadRegisterLinesList(const RegisterFileRead &read)
{
    QStringList list{QStringLiteral("2|15|85"), QStringLiteral("บรรทัดที่|ความผิดพลาด")};
    for (const BadRegisterLine &bad : read.badLines)
        list << QString::number(bad.line) + QLatin1Char('|') + bad.problem;
    return list;
}

// Column positions are looked up by name once, then each value is fetched by record number and
// position, which is what leaves the dataset's current row alone.
std::vector<RegisterRow> RegisterRowsOf(db::Dataset &dataset, RegisterKind kind)
{
    const RegisterFileKind &k = RegisterFile(kind);
    std::vector<int> fieldIndexes;
    for (const QString &column : k.columns)
        fieldIndexes.push_back(dataset.field(column).index());
    std::vector<RegisterRow> rows;
    for (int r = 0; r < dataset.recordCount(); ++r) {
        RegisterRow row;
        for (const int index : fieldIndexes)
            row.push_back(dataset.valueAt(r, index));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The delete and all inserts share one transaction that is committed last, so an exception from
// any of them, or from a progress callback, leaves before the commit.
void ImportRegisterRows(db::Connection &connection, RegisterKind kind, const std::vector<RegisterRow> &rows,
                        bool replace, const RegisterProgress &progress)
{
    const RegisterFileKind &k = RegisterFile(kind);
    db::Transaction transaction(connection);
    if (replace)
        connection.execute(QStringLiteral("delete from ") + k.table);
    // One mark per column keeps the statement in step with the descriptor. Positions give "insert
    // into TB_POSITION (PCODE, NAME, RCODE) values (?, ?, ?)", and each row is bound to the marks
    // in that same order.
    QStringList marks;
    for (qsizetype i = 0; i < k.columns.size(); ++i)
        marks << QStringLiteral("?");
    db::Statement insert(connection, QStringLiteral("insert into %1 (%2) values (%3)")
                                         .arg(k.table, k.columns.join(QStringLiteral(", ")),
                                              marks.join(QStringLiteral(", "))));
    progress.begin(k.importTitle, static_cast<int>(rows.size()));
    for (const RegisterRow &row : rows) {
        insert.execute(row);
        progress.advance();
    }
    transaction.commit();
}

void SaveRegisterFile(const QString &path, RegisterKind kind, const std::vector<RegisterRow> &rows)
{
    // The bytes are complete in memory before the save starts, so an error while formatting a row
    // leaves an existing file at path untouched.
    workbook::SaveFileAtomically(path, RegisterFileBytes(kind, rows));
}
