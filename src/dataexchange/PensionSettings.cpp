/*
 * Keeps the choices of a pension run: the kinds of amount a workbook can carry, the sheet layout
 * remembered for each kind, and the program fields an amount can go to or be compared with. A kind
 * is a position in the list of kinds, and it picks both the default amount column and the
 * configuration section of its layout. A target starts as a list line, is cut back to its code,
 * and the code is resolved to a stored column or a direct-pay item number. The refusal check draws
 * these together and gives an empty text when the run may start.
 */
#include "dataexchange/PensionSettings.h"

#include "banking/DirectPaySettings.h"
#include "foundation/Config.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"

#include <array>

namespace {

const QString ITax = QStringLiteral("ITax");

// Income kind k and deduction kind k share the k-th default column.
const std::array<const char *, 14> DefaultColumns = {"D", "I", "N", "R", "T", "X", "Z",
                                                     "AE", "AF", "AI", "AK", "AM", "AP", "AU"};
// Position of the second heading in PensionKindLines: incomes are 1 to 7, deductions start at 9.
// An income line added there shifts this number and the section each deduction's layout is stored
// under.
constexpr int DeductionHeading = 8;

} // namespace

QStringList PensionKindLines()
{
    QStringList lines{QStringLiteral("   *** รายการรับ ***"), QStringLiteral("เงินปกติ+เงินเพิ่ม"),
                      QStringLiteral("เงินเพิ่มตาม ม.46"),     QStringLiteral("สปช. 25%"),
                      QStringLiteral("บ.ท.ช."),                 QStringLiteral("ช.ค.บ."),
                      QStringLiteral("ช.ร.บ."),                 QStringLiteral("ตกเบิก"),
                      QStringLiteral("   *** รายการหัก ***"),  QStringLiteral("ภาษี"),
                      QStringLiteral("เบิกหักผลักส่ง"),          QStringLiteral("หนี้สหกรณ์")};
    for (int n = 2; n <= 10; ++n)
        lines << QStringLiteral("หนี้รายที่ ") + QString::number(n);
    lines << QStringLiteral("สรจ.9") << QStringLiteral("บำเหน็จค้ำประกัน");
    return lines;
}

bool IsPensionKindHeading(const QString &line)
{
    return line.trimmed().startsWith(QStringLiteral("***"));
}

QString PensionKindDefaultColumn(int kind)
{
    if (kind <= 0 || kind == DeductionHeading || kind >= PensionKindCount)
        return QString();
    // Deductions count from 1 again after their heading: kind 9 gives k = 1 and column D, kind 22
    // gives k = 14 and AU, the last entry.
    const int k = kind < DeductionHeading ? kind : kind - DeductionHeading;
    return QString::fromLatin1(DefaultColumns.at(static_cast<std::size_t>(k - 1)));
}

QString PensionSector(int kind)
{
    return ITax + IntToStrZero(kind, 2);
}

PensionLayout ReadPensionLayout(TConfig &config, int kind)
{
    const QString sector = PensionSector(kind);
    PensionLayout l;
    l.firstRow = config.ReadInteger(sector, QStringLiteral("1"), 14);
    // Both rows default to 14, so a kind never stored comes out with equal rows, which
    // PensionRunRefusal turns down until a range is set.
    l.lastRow = config.ReadInteger(sector, QStringLiteral("2"), 14);
    l.detail = config.ReadInteger(sector, QStringLiteral("3"), kind > DeductionHeading ? 1 : 0);
    l.amountColumn = config.ReadString(sector, QStringLiteral("4"), PensionKindDefaultColumn(kind));
    l.orderColumn = config.ReadString(sector, QStringLiteral("5"), QStringLiteral("B"));
    l.idColumn = config.ReadString(sector, QStringLiteral("6"), QStringLiteral("D"));
    l.targetPosition = config.ReadInteger(sector, QStringLiteral("7"), 1);
    return l;
}

void StorePensionLayout(TConfig &config, int kind, const PensionLayout &layout)
{
    const QString sector = PensionSector(kind);
    config.WriteInteger(sector, QStringLiteral("1"), layout.firstRow);
    config.WriteInteger(sector, QStringLiteral("2"), layout.lastRow);
    config.WriteInteger(sector, QStringLiteral("3"), layout.detail);
    config.WriteString(sector, QStringLiteral("4"), layout.amountColumn);
    config.WriteString(sector, QStringLiteral("5"), layout.orderColumn);
    config.WriteString(sector, QStringLiteral("6"), layout.idColumn);
    config.WriteInteger(sector, QStringLiteral("7"), layout.targetPosition);
    // The kind itself goes into the bare ITax section, where LastPensionKind finds it; the same
    // key in the kind's own section holds the target position.
    config.WriteInteger(ITax, QStringLiteral("7"), kind);
}

int LastPensionKind(TConfig &config)
{
    return config.ReadInteger(ITax, QStringLiteral("7"), 1);
}

QStringList PensionTargetLines(TConfig &config)
{
    const QString dash = QStringLiteral(" - ");
    QStringList lines{QStringLiteral("   *** รายรับ ***")};
    for (int n = 1; n <= 10; ++n)
        lines << QStringLiteral("REC") + QString::number(n) + dash + IncomeColumns[n].Caption;
    lines << QStringLiteral("   *** รายจ่าย ***");
    for (int n = 1; n <= 34; ++n)
        lines << QStringLiteral("PAY") + QString::number(n) + dash + ExpenseCaptions[n];
    lines << QStringLiteral("   *** ยอดส่ง สลจ.6 ***");
    const DirectPaySettings settings = DirectPaySettings::Read(config);
    for (const LoanItem &item : settings.loanItems) {
        const int c = item.number;
        if (c <= 0)
            continue;
        // Numbers past 34 count the channels, so 35 is channels.at(0). A number beyond the last
        // channel still gets its line, with an empty caption.
        QString caption;
        if (c <= 34)
            caption = ExpenseCaptions[c];
        else if (c - 34 <= settings.channels.size())
            caption = settings.channels.at(c - 35).name;
        lines << QStringLiteral("SLJ") + QString::number(c) + dash + caption;
    }
    return lines;
}

bool IsPensionTargetHeading(const QString &line)
{
    return line.trimmed().startsWith(QLatin1Char('*'));
}

QString PensionTargetCode(const QString &line)
{
    const QString text = line.trimmed();
    // The first dash ends the code, so codes must hold none, while a caption may: "PAY12 - a-b"
    // gives PAY12.
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    return (dash < 0 ? text : text.left(dash)).trimmed();
}

namespace {

// The number after a prefix when the rest is a plain number ("PAY12" → 12); 0 otherwise.
int numberAfter(const QString &code, const QString &prefix)
{
    if (!code.startsWith(prefix))
        return 0;
    const QString rest = code.mid(prefix.size());
    const int n = ProgramTextInt(rest);
    // The number written back must equal the text, so "PAY012" and a bare "PAY" both give 0.
    return QString::number(n) == rest ? n : 0;
}

} // namespace

QString PensionTargetColumn(const QString &code)
{
    // REC1 is the one code whose column has a different name; the others are column names
    // themselves.
    if (const int n = numberAfter(code, QStringLiteral("REC")); n >= 1 && n <= 10)
        return n == 1 ? QStringLiteral("SALARY1") : code;
    if (const int n = numberAfter(code, QStringLiteral("PAY")); n >= 1 && n <= 34 && n != 2)
        return code;
    return QString();
}

int PensionTargetItem(const QString &code)
{
    return numberAfter(code, QStringLiteral("SLJ"));
}

QString PensionHeadingTargetText(const QString &line)
{
    return QStringLiteral("รายจ่ายช่อง \"") + line + QStringLiteral("\" ไม่ใช่ช่องรายรับ/รายจ่าย ไม่สามารถนำเข้าได้");
}

QString PensionRunRefusal(const PensionLayout &layout, const QString &targetLine, bool forImport)
{
    if (layout.firstRow == layout.lastRow)
        return QStringLiteral("บรรทัดข้อมูลถูกระบุเป็นบรรทัดเดียวกัน โปรดตรวจสอบ");
    if (layout.detail != 0 && layout.detail != 1)
        return QStringLiteral("ระยะบรรทัดต้องเป็น 0 หรือ 1 เท่านั้น");
    if (targetLine.isEmpty() || IsPensionTargetHeading(targetLine))
        return PensionHeadingTargetText(targetLine);
    const QString code = PensionTargetCode(targetLine);
    // A check accepts an item that has a number. SLJ without one falls through, finds no column
    // and gets the heading text.
    if (code.left(3) == QStringLiteral("SLJ")) {
        if (forImport)
            return QStringLiteral("ช่องนำเข้าข้อมูลเป็นรายการส่งออกของ สลจ.6 ไม่สามารถนำเข้าได้");
        if (PensionTargetItem(code) > 0)
            return QString();
    }
    // Asked before the column test, because PensionTargetColumn is empty for PAY2 too and the
    // general text would hide the reason.
    if (code == QStringLiteral("PAY2"))
        return QStringLiteral("รายจ่ายช่อง \"") + targetLine
            + QStringLiteral("\" เป็นช่องที่มาจากการคำนวณ ไม่สามารถนำเข้าได้");
    if (PensionTargetColumn(code).isEmpty())
        return PensionHeadingTargetText(targetLine);
    return QString();
}
