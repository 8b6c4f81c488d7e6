/*
 * Builds the list of merge fields and answers the text of one field for the current person row. A
 * code is first offered to MergeMoneyColumn; when that names a column, the amount is read from the
 * person row and written as money, otherwise a switch handles the code as text. Two names come
 * from lookups through the second dataset, which is closed before and after each use. The
 * catalogue's tokens and the code ranges are tied only by the marker arithmetic, so a change to
 * one has to be carried to the other.
 */
#include "foundation/MergeFields.h"

#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/db/Dataset.h"

namespace {

// Caption ABC with marker "@" and n 3 ends the line in "  :@3:". The token has to stay last, since
// that is where a catalogue line carries its code.
QString itemLine(const char *word, const QString &caption, QChar marker, int n)
{
    return QString::fromUtf8(word) + QStringLiteral(" \"") + caption + QStringLiteral("\"  :") + marker
           + QString::number(n) + QLatin1Char(':');
}

QString moneyText(Currency amount, bool plainMoney)
{
    // Tested on the exact amount, not the rounded one: 0.0040 is not zero here and the plain form
    // writes it as "0.00".
    if (amount.isZero())
        return QString();
    return plainMoney ? FormatFloat(QStringLiteral("###########0.00"), amount)
                      : FormatMoneyAs(QStringLiteral("###,###,###,##0.00"), amount);
}

QString twoDigits(int n)
{
    // The column names need the leading zero: code 2206 must read P_106, not P_16.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Closes the shared query also when reading it fails.
struct ClosedAfter
{
    // A reference, because the dataset belongs to the caller; it has to outlive this guard.
    db::Dataset &query;
    ~ClosedAfter() { query.close(); }
};

// NAME of the one row the statement finds, or "" when there is none.
QString lookUpName(db::Dataset &query, const QString &sql, const db::Params &params)
{
    // The shared dataset may still be open from an earlier use, so it is closed before its
    // statement and parameters are replaced.
    query.close();
    query.setSql(sql);
    query.setParams(params);
    // Set up before open(), so that an error from open() or from the field read still closes the
    // dataset. The answer is built before the guard is destroyed, while the row can still be read.
    ClosedAfter closing{query};
    query.open();
    return query.isEmpty() ? QString() : query.field(QStringLiteral("NAME")).asString();
}

// Two parts joined by "/" when both are filled.
QString joined(const QString &first, const QString &second)
{
    // With one part empty the other stands without a stray slash: "5" and "" give "5".
    return first + (!first.isEmpty() && !second.isEmpty() ? QStringLiteral("/") : QString()) + second;
}

} // namespace

QStringList MergeFieldCatalogue()
{
    QStringList lines;
    lines << QStringLiteral("*** ข้อมูลอื่น ***");
    lines << QStringLiteral("คำนำหน้าชื่อ  :#1:") << QStringLiteral("ชื่อ นามสกุล  :#2:")
          << QStringLiteral("เฉพาะชื่ออย่างเดียว :#3:") << QStringLiteral("เฉพาะนามสกุลอย่างเดียว :#4:")
          << QStringLiteral("เลขประจำตำแหน่ง  :#5:") << QStringLiteral("ตำแหน่ง :#32:")
          << QStringLiteral("ระดับ  :#6:") << QStringLiteral("อัตราเงินเดือน  :#7:")
          << QStringLiteral("ระดับอาศัยเบิก  :#8:") << QStringLiteral("อัตราเงินเดือนอาศัยเบิก  :#9:")
          << QStringLiteral("เลขประชาชน  :#10:") << QStringLiteral("รหัสธนาคารจากเลขบัญชี  :#31:")
          << QStringLiteral("สาขาธนาคารจากที่บันทึก  :#27:") << QStringLiteral("เลขบัญชีธนาคาร  :#11:")
          << QStringLiteral("เลขสมาชิกสหการณ์  :#26:") << QStringLiteral("อัตราสะสม  :#12:")
          << QStringLiteral("กบข./กสจ.  :#13:") << QStringLiteral("รวมรายรับทั้งหมด  :#14:")
          << QStringLiteral("รวมรายจ่ายทั้งหมด  :#15:") << QStringLiteral("คงเหลือโอนเข้าบัญชี  :#16:")
          << QStringLiteral("รหัสหน่วย  :#17:") << QStringLiteral("ชื่อหน่วย  :#18:")
          << QStringLiteral("รหัสหน่วยย่อย  :#19:") << QStringLiteral("ชื่อหน่วยย่อย  :#20:")
          << QStringLiteral("เงินเดือนย้อนหลัง  :#21:") << QStringLiteral("ภาษีย้อนหลัง  :#22:")
          << QStringLiteral("กบข./กสจ.ย้อนหลัง  :#23:") << QStringLiteral("ตกเบิกย้อนหลัง  :#24:")
          << QStringLiteral("เงินจ่ายควบย้อนหลัง  :#25:");

    lines << QStringLiteral("*** รายการรับ ***");
    // n is both the array index and the number in the token, so index 0 is not used; @1 becomes
    // code 801, column P_SALARY.
    for (int n = 1; n <= 11; ++n)
        lines << itemLine("รายรับ", IncomeColumns[n].Caption, QLatin1Char('@'), n);
    lines << QStringLiteral("รวมรายรับทั้งหมด  :#14:");

    lines << QStringLiteral("*** รายการจ่าย ***");
    // &1 to &5 become 901 to 905, which have column names of their own; from &6 on the name is
    // built from the number, as PAY6 from 906.
    for (int n = 1; n <= 34; ++n)
        lines << itemLine("รายจ่าย", ExpenseCaptions[n], QLatin1Char('&'), n);
    lines << QStringLiteral("รวมรายจ่ายทั้งหมด  :#15:") << QStringLiteral("คงเหลือโอนเข้าบัญชี  :#16:");

    lines << QStringLiteral("*** ข้อมูลปรับลด คชจ. ***");
    // Starts at 6, leaving out the five items with names of their own; %6 becomes 2206, column
    // P_106.
    for (int n = 6; n <= 34; ++n)
        lines << itemLine("ปรับลด", ExpenseCaptions[n], QLatin1Char('%'), n);

    lines << QStringLiteral("*** ข้อมูลส่งหักก่อนปรับลด ***");
    // The same items under another marker: ^6 becomes 2306, column T_106.
    for (int n = 6; n <= 34; ++n)
        lines << itemLine("ส่งหัก", ExpenseCaptions[n], QLatin1Char('^'), n);

    lines << QStringLiteral("*** ข้อมูลที่อยู่ ***") << QStringLiteral("บ้านเลขที่  :$17:")
          << QStringLiteral("หมู่ที่/หมู่บ้าน  :$18:") << QStringLiteral("ถนน/ตรอก/ซอย  :$19:")
          << QStringLiteral("ตำบล  :$20:") << QStringLiteral("อำเภอ  :$21:") << QStringLiteral("จังหวัด  :$22:")
          << QStringLiteral("รหัสไปรษณีย์  :$23:") << QStringLiteral("โทรศัพท์  :$24:")
          << QStringLiteral("E-Mail  :$25:");
    return lines;
}

// An empty answer means "not money" to MergeFieldValue, so a code that shows text must stay out of
// every range here. For the monthly items, 21 in month 3 is (21 − 20) × 100 + 3 = 103, column
// A103.
QString MergeMoneyColumn(int code)
{
    switch (code) {
    case 7: return QStringLiteral("SALARY1");
    case 9: return QStringLiteral("SALARY2");
    case 12: return QStringLiteral("SAVRATE");
    case 13: return QStringLiteral("P_KBK");
    case 14: return QStringLiteral("P_TOTAL1");
    case 15: return QStringLiteral("P_TOTAL2");
    case 16: return QStringLiteral("P_TOTAL3");
    case 801: return QStringLiteral("P_SALARY");
    case 901: return QStringLiteral("PAY1");
    case 902: return QStringLiteral("P_KBK");
    case 903: return QStringLiteral("P_CPK");
    case 904: return QStringLiteral("P_CPS");
    case 905: return QStringLiteral("P_CKNY");
    default: break;
    }
    // 26, 27, 31 and 32 are texts among the past months' amounts.
    if (code >= 21 && code <= 699 && code != 26 && code != 27 && code != 31 && code != 32)
        return QLatin1Char('A') + QString::number(code);
    if (code >= 802 && code <= 899)
        return QStringLiteral("REC") + QString::number(code - 800);
    if (code >= 906 && code <= 1999)
        return QStringLiteral("PAY") + QString::number(code - 900);
    // Reaches A columns whose plain numbers are taken by text codes: 2026 gives A26, while 26 is a
    // text.
    if (code >= 2001 && code <= 2199)
        return QLatin1Char('A') + QString::number(code - 2000);
    if (code >= 2201 && code <= 2299)
        return QStringLiteral("P_1") + twoDigits(code - 2200);
    if (code >= 2301 && code <= 2399)
        return QStringLiteral("T_1") + twoDigits(code - 2300);
    return QString();
}

QString MergeFieldValue(db::Dataset &person, db::Dataset &query, int code, bool plainMoney)
{
    auto text = [&person](const char *column) { return person.field(QLatin1String(column)).asString(); };
    // Amounts are settled first, so a code that MergeMoneyColumn knows never reaches the switch
    // below.
    if (const QString column = MergeMoneyColumn(code); !column.isEmpty())
        return moneyText(person.field(column).asCurrency(), plainMoney);

    switch (code) {
    case 1: return text("SUR");
    case 2: return text("NAME");
    case 3:
    case 4: {
        const QString name = text("NAME");
        const qsizetype blank = name.indexOf(QLatin1Char(' '));
        // The first blank divides the name: "A B C" gives "A" for 3 and "B C" for 4. A name
        // without a blank goes whole to 3 and leaves 4 empty.
        if (blank < 0)
            return code == 3 ? name : QString();
        return (code == 3 ? name.left(blank) : name.mid(blank + 1)).trimmed();
    }
    case 5: return text("NOPOSIT");
    case 6: return text("PATH1");
    case 8: return text("PATH2");
    case 10: return text("PID");
    case 11: {
        // Accounts of bank 034 are written with 16 digits.
        const QString bid = text("BID");
        const QString bank = text("BANKCODE").trimmed();
        // Zeros go in front and nothing is cut: 12 digits get four zeros, while 16 or more
        // characters stay as they are.
        if (!bank.isEmpty() && bank.left(3) == u"034")
            return bid.rightJustified(16, QLatin1Char('0'));
        return bid;
    }
    case 17: return text("DCODE");
    case 18:
        return lookUpName(query, QStringLiteral("select * from TB_DISTRICT where DCODE = ?"), {text("DCODE")});
    case 19: return text("SCODE");
    case 20:
        // Parameters follow the order of the question marks: unit code first, then sub-unit code.
        return lookUpName(query, QStringLiteral("select * from TB_SCHOOL where DCODE = ? and SCODE = ?"),
                          {text("DCODE"), text("SCODE")});
    case 26: return text("COPID");
    case 27: return text("BANKCODE").left(3);
    case 31: {
        const QString bid = text("BID");
        // Drops the last seven characters, so ten digits leave the first three. The lower bound of
        // 0 matters for short accounts, because left() with a negative count returns the whole
        // text.
        return bid.left(std::max<qsizetype>(0, bid.size() - 7));
    }
    case 32: return ItemText(text("POSIT"));
    default: break;
    }

    // Address item $17 arrives as 717. Numbers of this block without a column, such as 701, answer
    // "0" and not "".
    if (code >= 701 && code <= 799) {
        switch (code - 700) {
        case 17: return text("HOMENUM");
        case 18: return joined(text("MOO"), text("MOOHOME"));
        case 19: return joined(text("ROAD"), text("SOI"));
        case 20: return text("TUMBOL");
        case 21: return text("AMPHER");
        case 22: return text("PROVINCE");
        case 23: return text("POSTCODE");
        case 24: return text("TELPHONE");
        case 25: return text("EMAIL");
        default: return QStringLiteral("0");
        }
    }
    return QString();
}
