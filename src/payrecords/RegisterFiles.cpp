#include "payrecords/RegisterFiles.h"

#include "foundation/Config.h"
#include "foundation/StrUtil.h"
#include "foundation/ThaiText.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/workbook/WorkbookFile.h"

#include <optional>

namespace {

const QByteArray LineEnd("\r\n");

RegisterFileKind makeKind(const char *keyword, const char *name, const char *table, const QString &title,
                          std::initializer_list<std::pair<const char *, bool>> columns)
{
    RegisterFileKind kind;
    kind.keyword = QLatin1String(keyword);
    kind.defaultName = QLatin1String(name);
    kind.table = QLatin1String(table);
    kind.importTitle = title;
    for (const auto &[column, numeric] : columns) {
        kind.columns << QLatin1String(column);
        kind.numeric.push_back(numeric);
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

// The lines as a text editor shows them: CR LF, LF or CR ends a line, and a
// break at the very end starts no further line.
QList<QByteArray> splitLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines << bytes.mid(start, i - start);
        if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines << bytes.mid(start);
    return lines;
}

std::optional<Currency> decimalNumber(const QString &field)
{
    const QString trimmed = TrimBlanks(field);
    if (trimmed.isEmpty())
        return std::nullopt;
    return Currency::fromProgramText(trimmed.toStdString());
}

// The values of one data line in the kind's column order, or nothing when one
// of its number fields is not a decimal number.
std::optional<RegisterRow> rowOfLine(RegisterKind kind, QString line, int rowNumber)
{
    const RegisterFileKind &k = RegisterFile(kind);
    QStringList fields;
    switch (kind) {
    case RegisterKind::Bands: {
        const QString name = NextToken(line, QLatin1Char(','));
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
        fields << line;
        break;
    }
    RegisterRow row;
    for (qsizetype c = 0; c < fields.size(); ++c) {
        if (!k.numeric[static_cast<std::size_t>(c)]) {
            row.emplace_back(fields[c]);
            continue;
        }
        const std::optional<Currency> number = decimalNumber(fields[c]);
        if (!number)
            return std::nullopt;
        row.emplace_back(*number);
    }
    return row;
}

} // namespace

const RegisterFileKind &RegisterFile(RegisterKind kind)
{
    static const RegisterFileKind bands =
        makeKind("PATHPOSITION", "pathpos.txt", "TB_PATHRATE", QStringLiteral("นำเข้าค่ากลาง"),
                 {{"RCODE", false},
                  {"NAME", false},
                  {"R1START", true},
                  {"R1END", true},
                  {"R1MIDDLE", true},
                  {"R2START", true},
                  {"R2END", true},
                  {"R2MIDDLE", true}});
    static const RegisterFileKind positions =
        makeKind("POSITION", "position.txt", "TB_POSITION", QStringLiteral("นำเข้าตำแหน่ง"),
                 {{"PCODE", false}, {"NAME", false}, {"RCODE", false}});
    static const RegisterFileKind rates =
        makeKind("PATHRATE", "rate.txt", "TB_RATE", QStringLiteral("นำเข้าอัตราเงินเดือน"),
                 {{"PATH1", false}, {"RATE1", true}, {"PATH2", false}, {"RATE2", true}});
    switch (kind) {
    case RegisterKind::Bands:
        return bands;
    case RegisterKind::Positions:
        return positions;
    case RegisterKind::Rates:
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

QString BadRegisterLineText(int line)
{
    return QStringLiteral("บรรทัดที่ %1 ของแฟ้มข้อมูลไม่ถูกต้อง").arg(line);
}

RegisterFileRead ReadRegisterFile(RegisterKind kind, const QByteArray &bytes)
{
    RegisterFileRead read;
    const QList<QByteArray> lines = splitLines(bytes);
    if (lines.isEmpty() || TrimBlanks(AnsiToQString(lines.first())).toUpper() != RegisterFile(kind).keyword) {
        read.error = WrongRegisterFileText();
        return read;
    }
    int rowNumber = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = AnsiToQString(lines[i]);
        if (TrimBlanks(line).isEmpty())
            continue;
        std::optional<RegisterRow> row = rowOfLine(kind, line, ++rowNumber);
        if (!row) {
            read.rows.clear();
            read.error = BadRegisterLineText(static_cast<int>(i) + 1);
            return read;
        }
        read.rows.push_back(std::move(*row));
    }
    return read;
}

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

void ImportRegisterRows(db::Connection &connection, RegisterKind kind, const std::vector<RegisterRow> &rows,
                        bool replace, const RegisterProgress &progress)
{
    const RegisterFileKind &k = RegisterFile(kind);
    db::Transaction transaction(connection);
    if (replace)
        connection.execute(QStringLiteral("delete from ") + k.table);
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
    workbook::SaveFileAtomically(path, RegisterFileBytes(kind, rows));
}
