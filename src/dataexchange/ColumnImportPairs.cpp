/*
 * Turns the choices of the column import into data the run can use: a fixed table leads from an
 * item's code to its TB_SALARY column, and a pair is kept as one display text that is both shown
 * and parsed back. An item chosen from the list first passes the pairing check, which tells
 * whether a month is needed; its key is then compared with the pairs already listed, and the pair
 * text is built last. Writer and parser share one text format, so its separators must change in
 * both together.
 */
#include "dataexchange/ColumnImportPairs.h"

#include "foundation/Globals.h"
#include "foundation/workbook/Excel.h"

#include <QHash>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Fills the table once. A column has to be spelled as the catalogue has it in upper case, because
// the run looks it up there and skips a pair whose column it does not find.
QHash<QString, ImportTarget> buildTargets()
{
    QHash<QString, ImportTarget> t;
    const auto text = [&t](const char *code, const char *column, int limit) {
        t.insert(QLatin1String(code), {QLatin1String(code), QLatin1String(column), ImportKind::Text, limit});
    };
    const auto number = [&t](const char *code, const char *column) {
        t.insert(QLatin1String(code), {QLatin1String(code), QLatin1String(column), ImportKind::Number, 0});
    };
    text("T1", "SUR", 20);
    text("T2", "NAME", 80);
    text("T3", "NOPOSIT", 10);
    text("T4", "PATH1", 10);
    number("T5", "SALARY1");
    text("T6", "PATH2", 10);
    number("T7", "SALARY2");
    // The account keeps the column's own length: other banks' accounts are longer than 13.
    text("T8", "BID", ImportTarget::ColumnLength);
    number("T9", "SAVRATE");
    // T10 to T14 give the stems A1 to A5, and the run appends the pair's two-digit month: T12 with
    // month "04" writes A304.
    for (int i = 10; i <= 14; ++i) {
        ImportTarget backward{QStringLiteral("T") + QString::number(i), QStringLiteral("A") + QString::number(i - 9),
                              ImportKind::Number, 0, true};
        t.insert(backward.code, backward);
    }
    text("T15", "MOOHOME", 50);
    text("T16", "ROOMNUM", 10);
    text("T17", "CLASSNUM", 5);
    text("T18", "HOMENUM", 25);
    text("T19", "MOO", 3);
    text("T20", "SOI", 30);
    text("T21", "ROAD", 30);
    text("T22", "TUMBOL", 30);
    text("T23", "AMPHER", 30);
    text("T24", "PROVINCE", 30);
    text("T25", "POSTCODE", 5);
    // Limit 0 from here on: the value is not cut, and the run lists the row of one longer than its
    // column, since a shortened number or address would be a different one.
    text("T26", "COPID", 0);
    text("T27", "BANKCODE", 0);
    text("T28", "TELPHONE", 0);
    text("T29", "EMAIL", 0);
    for (int i = 2; i <= 11; ++i)
        t.insert(QStringLiteral("R") + QString::number(i),
                 {QStringLiteral("R") + QString::number(i), QStringLiteral("REC") + QString::number(i)});
    number("P1", "PAY1");
    // P2 is left out on purpose: it is calculated, so a lookup of its code finds no target.
    for (int i = 3; i <= 5; ++i)
        t.insert(QStringLiteral("P") + QString::number(i),
                 {QStringLiteral("P") + QString::number(i), QStringLiteral("PAY") + QString::number(i), ImportKind::Whole});
    for (int i = 6; i <= 34; ++i) {
        ImportTarget pay{QStringLiteral("P") + QString::number(i), QStringLiteral("PAY") + QString::number(i)};
        pay.expense = i;
        t.insert(pay.code, pay);
        // The reduction carries no expense number, so clearing before an import of D6 empties
        // P_106 alone, while P6 also clears T_106, P_106 and the consolidated rows.
        t.insert(QStringLiteral("D") + QString::number(i),
                 {QStringLiteral("D") + QString::number(i), QStringLiteral("P_1") + QString::number(i).rightJustified(2, u'0')});
    }
    return t;
}

} // namespace

std::optional<ImportTarget> ImportTargetOf(const QString &code)
{
    // Built on the first call and only read afterwards.
    static const QHash<QString, ImportTarget> targets = buildTargets();
    const auto it = targets.constFind(code);
    if (it == targets.constEnd())
        return std::nullopt;
    return *it;
}

QStringList ColumnImportItems(int mode)
{
    QStringList items;
    const auto captioned = [](const QString &prefix, const QString &caption, const QString &code) {
        return prefix + QStringLiteral("\"") + caption + QStringLiteral("\"  (") + code + QStringLiteral(")");
    };
    if (mode == 1) {
        items << u("*** รายการรับ ***") << captioned(u("รายรับ "), IncomeColumns[1].Caption, QStringLiteral("T5"));
        for (int i = 2; i <= 11; ++i)
            items << captioned(u("รายรับ "), IncomeColumns[i].Caption, QStringLiteral("R") + QString::number(i));
        items << u("*** รายการจ่าย ***");
        // P2 is listed like the others although it cannot be imported; CheckImportPairing refuses
        // it and points to T9.
        for (int i = 1; i <= 34; ++i)
            items << captioned(u("รายจ่าย "), ExpenseCaptions[i], QStringLiteral("P") + QString::number(i));
        items << u("*** ข้อมูลปรับลดรายจ่าย ***");
        for (int i = 6; i <= 34; ++i)
            items << captioned(u("ปรับลด "), ExpenseCaptions[i], QStringLiteral("D") + QString::number(i));
    }
    // In mode 1 the salary is offered twice, among the incomes and here. Both carry T5, so they
    // have the same key and only one of them can be paired.
    for (const char *item :
         {"*** ข้อมูลอื่น ***", "คำนำหน้าชื่อ  (T1)", "ชื่อ นามสกุล  (T2)", "เลขประจำตำแหน่ง  (T3)", "ระดับ  (T4)",
          "เงินเดือน/ค่าจ้าง  (T5)", "ระดับอาศัยเบิก  (T6)", "เงินเดือนอาศัยเบิก  (T7)", "เลขบัญชีธนาคาร  (T8)",
          "รหัสธนาคาร  (T27)", "เลขสมาชิกสหกรณ์  (T26)", "อัตราสะสม กบข./กสจ.  (T9)", "เงินเดือนย้อนหลัง  (T10)",
          "ภาษีย้อนหลัง  (T11)", "กบข./กสจ.ย้อนหลัง  (T12)", "ตกเบิกย้อนหลัง  (T13)", "เงินจ่ายควบย้อนหลัง  (T14)",
          "*** ข้อมูลที่อยู่ ***", "ชื่อหมู่บ้าน  (T15)", "ห้องที่  (T16)", "ชั้นที่  (T17)", "บ้านเลขที่  (T18)",
          "หมู่ที่  (T19)", "ชื่อซอย  (T20)", "ชื่อถนน  (T21)", "ชื่อตำบล/แขวง  (T22)", "ชื่ออำเภอ/เขต  (T23)",
          "ชื่อจังหวัด  (T24)", "รหัสไปรษณีย์  (T25)", "โทรศัพท์  (T28)", "EMail  (T29)"})
        items << u(item);
    return items;
}

bool IsImportHeading(const QString &item)
{
    return item.trimmed().startsWith(u'*');
}

QString ImportItemCode(const QString &item)
{
    // The last "(" is taken because a caption may hold brackets of its own; the code must
    // therefore stay the last bracketed part of an item.
    const qsizetype open = item.lastIndexOf(u'(');
    const qsizetype close = item.indexOf(u')', open);
    if (open < 0 || close < 0)
        return QString();
    return item.mid(open + 1, close - open - 1);
}

QStringList ImportSourceItems()
{
    QStringList items;
    // List position 0 is column A, so a source column is its position plus 1.
    for (int n = 1; n <= ImportSourceColumns; ++n)
        items << u("คอลัมน์ ") + ColumnLetters(n);
    return items;
}

QString ImportPairText(const QString &item, const QString &month, int sourceColumn)
{
    QString text = item;
    if (!month.isEmpty())
        text += QStringLiteral(" [") + month + QStringLiteral("]");
    return text + QStringLiteral(" <= ") + u("คอลัมน์ ") + ColumnLetters(sourceColumn) + u':' + QString::number(sourceColumn);
}

ImportPair ParseImportPair(const QString &pairText)
{
    ImportPair pair;
    // Searched from the end, so that an arrow inside a caption does not split the text; without an
    // arrow the whole text is the item.
    const qsizetype arrow = pairText.lastIndexOf(QStringLiteral(" <= "));
    const QString item = arrow < 0 ? pairText : pairText.left(arrow);
    pair.code = ImportItemCode(item);
    const qsizetype bracket = item.lastIndexOf(QStringLiteral(" ["));
    // The 3 taken off is the two characters of " [" and the closing "]": for an item ending in "
    // [04]" the size is bracket + 5, which leaves two characters, "04".
    if (bracket >= 0 && item.endsWith(u']'))
        pair.month = item.mid(bracket + 2, item.size() - bracket - 3);
    // The number after the last colon counts, not the letters before it; text that is no number
    // gives column 0.
    pair.sourceColumn = pairText.mid(pairText.lastIndexOf(u':') + 1).toInt();
    return pair;
}

QString ImportNewPairKey(const QString &code, const QString &month)
{
    // The unpaired ")" mirrors the pair text, where "(T10) [04]" holds the key "T10) [04]". With
    // the month in the key, one backward item can be paired once for each month.
    return month.isEmpty() ? code : code + QStringLiteral(") [") + month + QStringLiteral("]");
}

QString ImportPairKey(const QString &pairText)
{
    const ImportPair pair = ParseImportPair(pairText);
    return ImportNewPairKey(pair.code, pair.month);
}

PairingCheck CheckImportPairing(const QString &item, int sourceIndex, int textColumns)
{
    PairingCheck check;
    if (item.isEmpty() || sourceIndex < 0) {
        check.refusal = u("ยังไม่ได้เลือกข้อมูล");
        return check;
    }
    const QString chosen = item.trimmed();
    if (IsImportHeading(chosen)) {
        check.refusal = u("เป็นหัวข้อรายการไม่สามารถถ่ายโอนข้อมูลได้");
        return check;
    }
    // With 5 data columns, position 5 (column F, the sixth) is refused and position 4 is the last
    // one accepted.
    if (textColumns >= 0 && sourceIndex + 1 > textColumns) {
        check.refusal = QStringLiteral("\"") + ImportSourceItems().value(sourceIndex)
                        + u("\" เกินขอบเขตข้อมูล กรุณาตรวจสอบและเลือกคอลัมน์ใหม่");
        return check;
    }
    check.code = ImportItemCode(chosen);
    // Tested by code before the target lookup, which would find nothing for P2 and let it through
    // without a word.
    if (check.code == QStringLiteral("P2")) {
        check.refusal = u("ช่องรายการที่เลือกเป็นช่องที่มาจากการคำนวณ กรุณานำอัตราเข้าในช่อง \"อัตราสะสม กบข./กสจ. (T9)\" แทน");
        return check;
    }
    if (check.code == QStringLiteral("P3") || check.code == QStringLiteral("P4") || check.code == QStringLiteral("P5"))
        check.warning = u("ช่อง ชพค., ชพส. และ ") + ExpenseCaptions[5] + u(" จะใช้นำเข้าข้อมูลเป็นจำนวนใบ โปรดระมัดระวัง");
    else if (check.code == QStringLiteral("T1") || check.code == QStringLiteral("T2"))
        check.warning = u("ช่องคำนำหน้า และชื่อ - นามสกุลไม่ควรนำเข้าถ้ามีข้อมูลอยู่แล้ว โปรดระมัดระวัง");
    const std::optional<ImportTarget> target = ImportTargetOf(check.code);
    // A code without a target asks for no month.
    check.needsMonth = target && target->monthly;
    return check;
}

QString DuplicatePairRefusal(const QStringList &pairs, const QString &newKey)
{
    for (const QString &pair : pairs) {
        // The source column is not part of the key: an item already paired with column F is
        // refused for column G too, as both would write the same TB_SALARY column.
        if (ImportPairKey(pair) != newKey)
            continue;
        return u("ได้เพิ่มคอลัมน์ \"") + pair.left(pair.indexOf(u'<')) + u("\" ไว้ก่อนแล้ว ไม่สามารถเพิ่มได้อีก");
    }
    return QString();
}
