// The tax year and period of the withholding documents, and a person's
// address in one line, read from person rows of a real database.

#include "payrecords/PersonAddress.h"
#include "payrecords/TaxPeriod.h"

#include "foundation/Globals.h"

#include "PayDbTestSupport.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Gives the tests a table with a single person in it, so the functions under test can read the
// dataset's current row without a search.
class TaxPeriod : public paytest::PayDbTest
{
protected:
    // The only person, with the given amounts of kind 1 (salary) and 2 (tax) by month.
    db::Dataset &personWith(const std::vector<std::pair<QString, QString>> &columns)
    {
        // Clears the persons first, so that the helper can be called several times in one test and
        // still leave just one row.
        conn().execute(u("delete from TB_SALARY"));
        QStringList names{u("NAME")};
        db::Params values{u("คนหนึ่ง")};
        for (const auto &[name, value] : columns) {
            names << name;
            values.push_back(value);
        }
        // The column names go into the statement as text while the values are bound. NAME is put
        // in beforehand, so the lists are not empty even when the caller gives no columns.
        conn().execute(u("insert into TB_SALARY (") + names.join(u(", ")) + u(") values (")
                           + QStringList(names.size(), u("?")).join(u(", ")) + u(")"),
                       values);
        // Closed and opened again to read the new row. The reference returned is the module's own
        // dataset, so a later call changes what an earlier result shows.
        module->SalTbl.close();
        module->SalTbl.open();
        return module->SalTbl;
    }
};

TEST_F(TaxPeriod, TheYearTurnsInJune)
{
    struct Case
    {
        int year, month, day, taxYear;
    };
    // 31 May 2567 still belongs to tax year 2566, and the next day starts 2567. January and April
    // 2568 stay in 2567, as they come before the next June.
    for (const Case &c : {Case{2567, 5, 31, 2566}, Case{2567, 6, 1, 2567}, Case{2568, 1, 1, 2567},
                          Case{2568, 4, 10, 2567}, Case{2567, 12, 31, 2567}}) {
        EXPECT_EQ(TaxYear(EncodeDateBE(c.year, c.month, c.day)), c.taxYear) << c.month << "/" << c.year;
    }
    db::Dataset &person = personWith({});
    // With 0 as its first argument the text is the tax year alone, even for a person without any
    // amounts.
    EXPECT_EQ(TaxPeriodText(0, person, EncodeDateBE(2567, 5, 31)), u("2566"));
    EXPECT_EQ(TaxPeriodText(0, person, EncodeDateBE(2567, 6, 1)), u("2567"));
}

TEST_F(TaxPeriod, MonthsWithSalaryOrTax)
{
    const TDateTime june2567 = EncodeDateBE(2567, 6, 1);
    std::vector<std::pair<QString, QString>> everyMonth;
    // The month is padded to two digits, giving the columns A101 to A112.
    for (int m = 1; m <= 12; ++m)
        everyMonth.emplace_back(u("A1%1").arg(m, 2, 10, QLatin1Char('0')), u("25000"));
    struct Case
    {
        std::vector<std::pair<QString, QString>> columns;
        const char *text;
    };
    // The period runs from the first to the last month with salary or tax, whichever kind gives
    // it: tax in February and salary in November read as one span, with the gap not shown. A
    // negative amount does not count, nor do kinds 3 and 4. With no month left, the year keeps the
    // blank before it.
    const Case cases[] = {
        {everyMonth, "ม.ค.-ธ.ค. 2567"},
        {{{u("A103"), u("100")}}, "มี.ค. 2567"},
        {{{u("A205"), u("350")}}, "พ.ค. 2567"},
        {{{u("A202"), u("10")}, {u("A111"), u("10")}}, "ก.พ.-พ.ย. 2567"},
        {{{u("A104"), u("-5")}, {u("A304"), u("900")}, {u("A404"), u("900")}}, " 2567"},
        {{}, " 2567"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TaxPeriodText(1, personWith(c.columns), june2567), u(c.text)) << c.text;
}

TEST_F(TaxPeriod, AddressInOneLineOrTheOffice)
{
    // The office's address, which must be returned when the person has none.
    CfgAddress = u("99 หมู่ 4 ต.หนองบัว");
    EXPECT_EQ(PersonAddress(personWith({})), CfgAddress);
    EXPECT_EQ(PersonAddress(personWith({{u("MOO"), u("  ")}, {u("ROAD"), u(" ")}})), CfgAddress) << "blanks only";
    // Each filled column brings its own label and spacing. The comparison is exact, down to the
    // blank after the postcode.
    EXPECT_EQ(PersonAddress(personWith({{u("MOOHOME"), u("สุขใจ")},
                                        {u("ROOMNUM"), u("12")},
                                        {u("CLASSNUM"), u("3")},
                                        {u("HOMENUM"), u("5/1")},
                                        {u("MOO"), u("4")},
                                        {u("SOI"), u("2")},
                                        {u("ROAD"), u("มิตรภาพ")},
                                        {u("TUMBOL"), u("หนองบัว")},
                                        {u("AMPHER"), u("เมือง")},
                                        {u("PROVINCE"), u("อุดรธานี")},
                                        {u("POSTCODE"), u("41000")}})),
              u("หมู่บ้าน  สุขใจ   ห้องที่  12   ชั้น  3   บ้านเลขที่  5/1   หมู่  4    ซ.2    ถ.มิตรภาพ   ต.หนองบัว "
                "   อ.เมือง    จ.อุดรธานี   รหัสไปรษณีย์  41000 "));
}

} // namespace
