#include "banking/LoanTxt.h"

#include "banking/DirectPayPrompts.h"
#include "banking/DirectPayText.h"
#include "banking/PersonOrder.h"
#include "foundation/DatUnt.h"
#include "foundation/StrUtil.h"
#include "foundation/workbook/CsvDocument.h"

std::optional<QString> FirstPayableWithoutPid(TDatFrm &dm)
{
    db::Dataset &persons = dm.SalTbl;
    const db::Field &pid = persons.field(QStringLiteral("PID"));
    for (persons.first(); !persons.eof(); persons.next())
        if (dm.IsPayable() && pid.asString().trimmed().isEmpty())
            return persons.field(QStringLiteral("FullName")).asString();
    return std::nullopt;
}

QString MissingPidText(const QString &fullName)
{
    return QStringLiteral("รายการของ \"") + fullName + QStringLiteral("\" ยังไม่ได้กำหนดเลขประชาชน โปรดกลับไปแก้ไขก่อน");
}

workbook::CsvDocument LoanTxtDocument(TDatFrm &dm, const QList<LoanItem> &items, const std::function<void()> &step)
{
    workbook::CsvDocument::Options options;
    options.encoding = workbook::CsvDocument::Encoding::Ansi;
    options.quoteOuterBlanks = true;
    workbook::CsvDocument document(options);
    db::Dataset &persons = dm.SalTbl;
    const db::Field &pid = persons.field(QStringLiteral("PID"));
    const db::Field &fullName = persons.field(QStringLiteral("FullName"));
    int row = -1;
    for (persons.first(); !persons.eof(); persons.next()) {
        if (step)
            step();
        if (!dm.IsPayable())
            continue;
        const QString id = PadLeftZeros(RemoveChar(pid.asString(), QLatin1Char('-')), 13);
        const QString name = RebuiltName(fullName.asString());
        int pair = LoanPairsPerRow;
        for (const LoanItem &item : items) {
            if (pair == LoanPairsPerRow) {
                ++row;
                document.setCell(0, row, id);
                document.setCell(1, row, name);
                pair = 0;
            }
            document.setCell(2 + 2 * pair, row, item.code);
            document.setCell(3 + 2 * pair, row, LoanAmountText(dm.DirectPayAmount(item.number)));
            ++pair;
        }
        for (; pair < LoanPairsPerRow; ++pair) {
            document.setCell(2 + 2 * pair, row, QStringLiteral("0"));
            document.setCell(3 + 2 * pair, row, QStringLiteral("0"));
        }
    }
    return document;
}

void MakeLoanTxt(TDatFrm &dm, const ReportScope &scope, const QString &staffTypeText, const QList<LoanItem> &items,
                 DirectPayPrompts &prompts)
{
    if (items.isEmpty()) {
        prompts.showError(QStringLiteral("ยังไม่ได้กำหนดรายการหนี้ที่ต้องการส่งออก"));
        return;
    }
    if (!prompts.confirm(QStringLiteral("ยืนยันจะส่งข้อมูลหนี้รายเดือนของ \"") + staffTypeText
                         + QStringLiteral("\" ใช่หรือไม่ ?")))
        return;
    const QString path = prompts.saveFileName(
        {QStringLiteral(".TXT"), QStringLiteral("Text File (*.txt)|*.txt|All File (*.*)|*.*"), QStringLiteral("LOAN.TXT")});
    if (path.isEmpty())
        return;
    prompts.checkThaiLocale();
    int order = 0;
    if (!prompts.selectOption(QStringLiteral("การเรียงข้อมูล"), QStringLiteral("เรียงตามชื่อ - นามสกุล"),
                              QStringLiteral("เรียงตามเลขประชาชน"), order))
        return;
    PersonOrder sorted(dm.SalTbl, SortedScopeStatement(scope, order));
    if (const std::optional<QString> person = FirstPayableWithoutPid(dm)) {
        sorted.restore();
        prompts.showError(MissingPidText(*person));
        return;
    }
    workbook::CsvDocument document;
    {
        const auto progress = prompts.progress(QStringLiteral("ข้อมูลหนี้รายเดือน"), dm.SalTbl.recordCount());
        document = LoanTxtDocument(dm, items, [&progress] { progress->step(); });
    }
    sorted.restore();
    document.save(path);
    prompts.showInfo(QStringLiteral("สร้างไฟล์ \"") + path + QStringLiteral("\" เสร็จแล้ว"));
}
