/*
 * Fills a database and its configuration with a small made-up office. AddOffice writes the lookup
 * rows and the captions; AddPersons adds salary rows that use unit, plan and position codes from
 * those lookup rows. A person's values all follow from the running number p, with nothing random,
 * so the same arguments give the same persons. Only the tax month depends on the day of the run.
 */
#include "tools/DemoOffice.h"

#include "foundation/Config.h"
#include "foundation/Currency.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"

#include <QDate>

namespace demo {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

const char *const Surnames[] = {"ใจดี", "รักไทย", "สุขสวัสดิ์", "ทองมา", "แสงจันทร์", "บุญมี", "ศรีสุข", "พรหมมา"};
// Men's and women's names alternate, women's at the odd places, to agree with the title AddPersons
// gives an odd p. The even length keeps the two in step when the list starts over.
const char *const Names[] = {"สมชาย", "สมหญิง", "วิชัย", "มาลี", "ประเสริฐ", "สุดา", "อนุชา", "กาญจนา", "ธนพล", "วันเพ็ญ"};

} // namespace

void AddOffice(db::Connection &conn, TConfig &config)
{
    conn.execute(u("insert into TB_DISTRICT (DCODE, NAME) values ('01', 'สำนักงานเขตพื้นที่การศึกษาประถมศึกษา')"));
    conn.execute(u("insert into TB_DISTRICT (DCODE, NAME) values ('02', 'กลุ่มโรงเรียนบ้านหนองบัว')"));
    // SCODE repeats between units ('01' stands under both), so only the pair with DCODE tells a
    // sub-unit.
    conn.execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '01', 'โรงเรียนบ้านหนองบัว')"));
    conn.execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '02', 'โรงเรียนวัดป่าไม้')"));
    conn.execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('02', '01', 'โรงเรียนชุมชนบ้านโคก')"));
    conn.execute(u("insert into TB_PLAN (LCODE, NAME) values ('01', 'งบบุคลากร')"));
    conn.execute(u("insert into TB_PLAN (LCODE, NAME) values ('02', 'งบดำเนินงาน')"));
    conn.execute(u("insert into TB_POSITION (PCODE, NAME) values ('001', 'ครู')"));
    conn.execute(u("insert into TB_POSITION (PCODE, NAME) values ('002', 'ผู้อำนวยการโรงเรียน')"));
    conn.execute(u("insert into TB_POSITION (PCODE, NAME) values ('003', 'เจ้าหน้าที่ธุรการ')"));

    const QString caption = u("Caption");
    const char *const incomes[] = {"เงินเดือน", "เงินประจำตำแหน่ง", "ค่าตอบแทนรายเดือน", "เงินวิทยฐานะ", "ค่าครองชีพ"};
    for (int n = 0; n < 5; ++n)
        config.WriteString(caption, u("REC%1").arg(n + 1), u(incomes[n]));
    config.WriteBool(caption, u("RET2"), true);
    const char *const expenses[] = {"ภาษี", "กบข.", "ฌกส.", "ฌสอ.", "ฌปส.", "สหกรณ์ออมทรัพย์ครู",
                                    "ธนาคารออมสิน", "ธนาคารกรุงไทย", "ค่าไฟฟ้า", "ค่าน้ำประปา"};
    for (int n = 0; n < 10; ++n)
        config.WriteString(caption, u("PAY%1").arg(n + 1), u(expenses[n]));
    config.WriteInteger(u("System"), u("Tax Month"), QDate::currentDate().month());
    config.WriteString(u("System"), u("Company"), u("สำนักงานเขตพื้นที่การศึกษาประถมศึกษาขอนแก่น เขต 1"));
    config.WriteString(u("System"), u("Address"), u("ถนนศรีจันทร์ ตำบลในเมือง อำเภอเมือง จังหวัดขอนแก่น 40000"));
}

void AddPersons(db::Connection &conn, int persons, bool oneScope)
{
    // The same pairs as in TB_SCHOOL above; the 3 in p % 3 and the size of numbers go with their
    // count.
    const char *const scopes[][2] = {{"01", "01"}, {"01", "02"}, {"02", "01"}};
    db::Transaction transaction(conn);
    // The values passed to execute follow the order of the question marks; LCODE, SAVRATE and PAY3
    // are fixed in the text.
    db::Statement insert(conn, u("insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, SUR, NAME, PTYPE, POSIT, "
                                 "PATH1, SALARY1, SAVRATE, PID, BID, BANKCODE, REC2, REC3, PAY1, PAY6, PAY7, PAY3) "
                                 "values (?, ?, '01', ?, ?, ?, ?, ?, ?, ?, 3, ?, ?, ?, ?, ?, ?, ?, ?, 1)"));
    int numbers[3] = {0, 0, 0};
    for (int p = 0; p < persons; ++p) {
        const int scope = oneScope ? 0 : p % 3;
        const bool woman = p % 2 == 1;
        // The surname changes every ten persons, so full names repeat after 80: p = 23 takes
        // Names[3] and Surnames[2], and p = 80 has the name of p = 0.
        const QString name = u(Names[p % 10]) + u(" ") + u(Surnames[(p / 10) % 8]);
        // Stays between 18000 and 47999: p = 41 gives 30217 % 30000 = 217, so 18217.
        const std::int64_t salary = 18000 + (p * 737) % 30000;
        // ITEMNUM counts from 1 within each sub-unit. For p = 5 PID is 3100110000005 and BID
        // 9800000005, both different for each person.
        insert.execute({u(scopes[scope][0]), u(scopes[scope][1]), Currency::baht(++numbers[scope]),
                        woman ? u("นาง") : u("นาย"), name, p % 7 == 6 ? u("2..พนักงานราชการ") : u("1..ข้าราชการ"),
                        p % 9 == 0 ? u("002..ผู้อำนวยการโรงเรียน") : u("001..ครู"), u("คศ.%1").arg(1 + p % 3),
                        Currency::baht(salary), u("31001%1").arg(10000000 + p, 8, 10, QLatin1Char('0')),
                        u("98%1").arg(p, 8, 10, QLatin1Char('0')), u("006 - KTB - ธ.กรุงไทย จก."),
                        Currency::baht(p % 4 == 0 ? 3500 : 0), Currency::baht(p % 3 == 0 ? 5600 : 0),
                        Currency::baht(salary / 40), Currency::baht(1500 + (p % 5) * 250),
                        Currency::baht(p % 2 == 0 ? 1200 : 0)});
    }
    transaction.commit();
}

} // namespace demo
