#include "banking/ControlRegister.h"

#include "banking/DirectPayPrompts.h"
#include "registers/PersonOrder.h"
#include "foundation/workbook/SheetCells.h"
#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/db/Transaction.h"
#include "foundation/workbook/Workbook.h"
#include "foundation/workbook/WorkbookFile.h"
#include "registers/ReportScope.h"


namespace {

using workbook::CellStyle;
using workbook::HAlign;
using workbook::VAlign;

const QString Sector = QStringLiteral("RECEIVE");

// Columns of the sheet, from 0.
constexpr int ColumnE = 4, ColumnF = 5, ColumnG = 6, ColumnH = 7, ColumnI = 8, ColumnL = 11, ColumnS = 18;

// The compensation part of the fund: 2 % of the salary, exact for amounts in
// satang, half away from zero beyond.
Currency compensation(Currency salary)
{
    const std::int64_t doubled = salary.raw() * 2;
    return Currency::fromRaw((doubled + (doubled < 0 ? -50 : 50)) / 100);
}

void headings(workbook::Workbook &book, workbook::Sheet &sheet, const ControlRegisterRequest &request)
{
    using sheetcell::Text;
    const QString w = request.wageEarners ? QStringLiteral("ค่าจ้าง") : QStringLiteral("เดือน");
    CellStyle centred;
    centred.horizontal = HAlign::Center;
    CellStyle upright;
    upright.horizontal = HAlign::Center;
    upright.vertical = VAlign::Center;
    const std::uint32_t centredStyle = book.styleIndex(centred);
    const std::uint32_t uprightStyle = book.styleIndex(upright);

    Text(sheet, 0, 0,
         QStringLiteral("ทะเบียนคุมการเบิกเงิน") + w + QStringLiteral("และเงินอื่น ๆ ที่จ่ายควบกับเงิน") + w
             + QStringLiteral(" ประจำเดือน") + ThaiMonthName(request.month, false) + QStringLiteral("  ")
             + QString::number(request.year),
         centredStyle);
    Text(sheet, 1, 0, request.company + QStringLiteral("    ") + request.departmentName, centredStyle);
    sheet.addMerge({0, 0, 0, ColumnS});
    sheet.addMerge({1, 0, 1, ColumnS});

    const QString tall[] = {QStringLiteral("ที่"), QStringLiteral("เลขประจำตัวประชาชน"), QStringLiteral("ชื่อ - นามสกุล"),
                            QStringLiteral("เลขที่ตำแหน่ง"), QStringLiteral("เงิน") + w};
    for (int c = 0; c <= ColumnE; ++c) {
        Text(sheet, 2, c, tall[c], uprightStyle);
        sheet.addMerge({2, c, 3, c});
    }
    const QString allowances[] = {QStringLiteral("ค่าตอบแทน"), QStringLiteral("ค่าตอบแทนเต็มขั้น"),
                                  QStringLiteral("รถประจำตำแหน่ง"), QStringLiteral("ค่าครองชีพ"),
                                  QStringLiteral("พตก."), QStringLiteral("พสร."),
                                  QStringLiteral("วิทยะฐานะ"), QStringLiteral("สปพ.")};
    for (int c = ColumnL; c <= ColumnS; ++c) {
        Text(sheet, 2, c, allowances[c - ColumnL], uprightStyle);
        sheet.addMerge({2, c, 3, c});
    }
    Text(sheet, 2, ColumnF, request.wageEarners ? QStringLiteral("กสจ.") : QStringLiteral("กบข."), centredStyle);
    sheet.addMerge({2, ColumnF, 2, ColumnH});
    Text(sheet, 2, ColumnI, QStringLiteral("เงินประจำตำแหน่ง"), centredStyle);
    sheet.addMerge({2, ColumnI, 2, ColumnI + 2});
    const QString parts[] = {QStringLiteral("สะสม"), QStringLiteral("ชดเชย"), QStringLiteral("ออมเพิ่ม"),
                             QStringLiteral("บริหาร"), QStringLiteral("วิชาชีพ"), QStringLiteral("เชี่ยวชาญ")};
    for (int c = ColumnF; c <= ColumnI + 2; ++c)
        Text(sheet, 3, c, parts[c - ColumnF], centredStyle);

    const double widths[] = {7, 18, 30, 13};
    for (int c = 0; c < 4; ++c)
        sheet.setColumnWidth(c, widths[c]);
    for (int c = ColumnE; c <= ColumnS; ++c)
        sheet.setColumnWidth(c, 12);
}

} // namespace

QString NoIncomeColumnLine()
{
    return QStringLiteral("0..ไม่ระบุชื่อช่องรายรับ");
}

QStringList IncomeChoiceLines()
{
    QStringList lines{NoIncomeColumnLine()};
    for (int n = 2; n <= 11; ++n)
        lines << QString::number(n) + QStringLiteral("..") + IncomeColumns[n].Caption;
    return lines;
}

QStringList ReadReceiveChoices(TConfig &config)
{
    const QHash<QString, QString> items = config.ReadSector(Sector);
    QStringList choices;
    for (int kind = 1; kind <= AllowanceKinds; ++kind)
        choices << items.value(QString::number(kind), NoIncomeColumnLine());
    return choices;
}

void StoreReceiveChoices(TDatFrm &dm, const QStringList &choices)
{
    db::Transaction transaction(dm.ZConnect);
    for (int kind = 1; kind <= AllowanceKinds; ++kind)
        dm.Config().WriteString(Sector, QString::number(kind), choices.value(kind - 1));
    transaction.commit();
}

int ChosenIncomeColumn(const QString &choice, const QStringList &lines)
{
    if (!lines.contains(choice))
        return 0;
    const int n = ProgramTextInt(ItemCode(choice));
    return n >= 2 && n <= 11 ? n : 0;
}

workbook::Workbook BuildControlRegister(db::Dataset &persons, const ControlRegisterRequest &request,
                                        const std::function<void()> &step)
{
    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("Data"));
    headings(book, sheet, request);
    const sheetcell::Styles styles = sheetcell::CommonStyles(book);
    const std::uint32_t centredStyle = styles.centred;
    const std::uint32_t moneyStyle = styles.money;

    const auto field = [&persons](const QString &name) -> const db::Field & { return persons.field(name); };
    const db::Field &pid = field(QStringLiteral("PID")), &fullName = field(QStringLiteral("FullName")),
                    &position = field(QStringLiteral("NOPOSIT")), &salary = field(QStringLiteral("P_SALARY")),
                    &rate = field(QStringLiteral("SAVRATE")), &fund1 = field(QStringLiteral("P_KBK1")),
                    &fund2 = field(QStringLiteral("P_KBK2"));
    // The income fields of the kinds, none where no column is chosen.
    std::array<const db::Field *, AllowanceKinds> incomes{};
    for (int kind = 0; kind < AllowanceKinds; ++kind)
        if (const int n = request.columns[static_cast<std::size_t>(kind)]; n >= 2 && n <= 11)
            incomes[static_cast<std::size_t>(kind)] = &field(QStringLiteral("REC") + QString::number(n));

    std::array<Currency, ColumnS - ColumnE + 1> totals{};
    int row = 4;
    const auto put = [&](int column, Currency amount) {
        sheetcell::Money(sheet, row, column, amount, moneyStyle);
        totals[static_cast<std::size_t>(column - ColumnE)] += amount;
    };
    // The amount of a kind's income column in its sheet column, when a column
    // is chosen and the amount is not 0.
    const auto AddIncomeCell = [&put](const db::Field *income, int column) {
        if (!income)
            return;
        if (const Currency amount = income->asCurrency(); !amount.isZero())
            put(column, amount);
    };
    for (persons.first(); !persons.eof(); persons.next()) {
        if (step)
            step();
        if (!TDatFrm::IsPayable(persons))
            continue;
        sheetcell::Number(sheet, row, 0, row - 3);
        sheetcell::Text(sheet, row, 1, pid.asString(), centredStyle);
        sheetcell::Text(sheet, row, 2, fullName.asString());
        sheetcell::Text(sheet, row, 3, position.asString(), centredStyle);
        const Currency paid = salary.asCurrency();
        put(ColumnE, paid);
        if (rate.asCurrency() > Currency()) {
            put(ColumnF, fund1.asCurrency());
            put(ColumnG, compensation(paid));
            put(ColumnH, fund2.asCurrency());
        }
        for (int kind = 0; kind < AllowanceKinds; ++kind)
            AddIncomeCell(incomes[static_cast<std::size_t>(kind)], ColumnI + kind);
        ++row;
    }
    for (int column = ColumnE; column <= ColumnS; ++column)
        sheetcell::Money(sheet, row, column, totals[static_cast<std::size_t>(column - ColumnE)], moneyStyle);
    return book;
}

void MakeControlRegister(TDatFrm &dm, const ReportScope &scope, const QStringList &choices, TDateTime today,
                         DirectPayPrompts &prompts)
{
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(today, year, month, day);
    if (!prompts.askMonth(QStringLiteral("เลือกเดือน"), month, year))
        return;
    const QString path = prompts.saveFileName(
        {QStringLiteral(".xls"), QStringLiteral("MS Excel(s). (*.xls)|*.xls|All File(s). (*.*)|*.*"), QString()});
    if (path.isEmpty())
        return;
    ControlRegisterRequest request;
    request.month = month;
    request.year = year;
    request.wageEarners = ItemCode(scope.staffType) == QStringLiteral("3");
    request.company = CfgCompany;
    request.departmentName = CfgDepartmentName;
    const QStringList lines = IncomeChoiceLines();
    for (int kind = 0; kind < AllowanceKinds; ++kind)
        request.columns[static_cast<std::size_t>(kind)] = ChosenIncomeColumn(choices.value(kind), lines);
    workbook::Workbook book;
    {
        db::Dataset persons(&dm.ZConnect);
        OpenScopePersons(dm, persons, ReportFilterStatement(scope));
        const auto progress = prompts.progress(QStringLiteral("ส่งข้อมูล"), persons.recordCount());
        book = BuildControlRegister(persons, request, [&progress] { progress->step(); });
    }
    workbook::SaveXls(book, path);
    prompts.showInfo(QStringLiteral("บันทึก \"") + path + QStringLiteral("\" เสร็จแล้ว"));
}
