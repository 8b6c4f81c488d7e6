/*
 * Prints the sheet of user names and passwords from one read-only pass over TB_SALARY. The query's
 * sort order does the grouping: a section begins wherever DCODE or SCODE differs from the values
 * remembered from the row before. The outer loop runs once for a page opened after a full one, and
 * the inner loop places persons and also turns the page itself when the section changes. Both
 * loops share the dataset's position, the remembered codes and the running number, so whichever
 * loop ends a page, the other carries on from the right person.
 */
#include "registers/WebLogins.h"

#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/db/Dataset.h"
#include "printengine/PrintControl.h"
#include "registers/ReportHelpers.h"
#include "registers/ReportRun.h"
#include "registers/RunProgress.h"

namespace {

constexpr int Bold = 1;

// PrintWebLoginsHeading: the section's heading and column heads; the Y below
// them, where the table starts.
float PrintWebLoginsHeading(TPrintControl &printer, TDatFrm &data, const QString &dCode, const QString &sCode)
{
    printer.SetFont(CfgPrintFont, 16, Bold);
    printer.WriteCenter(QStringLiteral("บัญชีรหัสเปิดสลิ๊ปบนเว็บ"));
    printer.NewLine();
    printer.WriteCenter(CfgCompany);
    printer.NewLine();
    printer.SetFont(CfgPrintFont, 14, Bold);
    printer.WriteCenter(QStringLiteral("หน่วย ") + DistrictName(data, dCode) + QStringLiteral("    หน่วยย่อย ")
                        + SchoolName(data, dCode, sCode));
    printer.NewLine();
    // Kept as the top of the table, so that the column lines drawn after the heads start from the
    // same height as this rule.
    const float top = printer.GetY();
    printer.DrawLine(1, printer.ColumnLeft(1), top, printer.ColumnRight(5), top);
    printer.PrintColumnArray({1, 2, 3, 4, 5}, {1, 1, 1, 1, 1},
                             {QStringLiteral("ที่"), QStringLiteral("ชื่อนามสกุล"), QStringLiteral("Username"),
                              QStringLiteral("Password"), QStringLiteral("หมายเหตุ")});
    printer.DrawColumnLines(1, 5, top, true);
    printer.SetFont(CfgPrintFont, 14, 0);
    return printer.GetY();
}

} // namespace

void PrintWebLogins(ReportRun &run)
{
    TPrintControl &printer = run.printer;
    TDatFrm &data = run.data;
    db::Dataset persons(&data.ZConnect);
    persons.setSql(QStringLiteral("SELECT * FROM TB_SALARY ORDER BY DCODE ASC, SCODE ASC, NAME ASC"));
    persons.setReadOnly(true);
    persons.open();
    RunProgress progress(QStringLiteral("บัญชีรหัสเปิดสลิ๊ปบนเว็บ"), persons.recordCount());
    // The field references are taken once, before the loop, and read again for each record as
    // persons.next() moves on.
    const db::Field &dCode = persons.field(QStringLiteral("DCODE")), &sCode = persons.field(QStringLiteral("SCODE"));
    const db::Field &sur = persons.field(QStringLiteral("SUR")), &name = persons.field(QStringLiteral("NAME"));
    const db::Field &user = persons.field(QStringLiteral("USERNAME"));
    const db::Field &password = persons.field(QStringLiteral("PASSWORD"));

    // The five widths add up to 7.4. The rows fill columns 1 to 4 only, so the fifth, the remarks
    // column, stays blank.
    printer.SetColumns({0.7f, 2.0f, 1.2f, 1.2f, 2.3f});
    const float pageEnd = printer.BottomLimit() - printer.TopMargin() - 0.2f;
    QString sectionD, sectionS;
    int number = 0;
    persons.first();
    while (!persons.eof()) {
        // A page that opens on a new section starts that section, numbered from 1.
        if (number == 0 || dCode.asString() != sectionD || sCode.asString() != sectionS) {
            sectionD = dCode.asString();
            sectionS = sCode.asString();
            number = 0;
        }
        float top = PrintWebLoginsHeading(printer, data, sectionD, sectionS);
        // False until a person stands under the current heading. The fit test below is skipped for
        // that first row, so a row too deep for any page is still printed and the loop moves on
        // instead of opening pages for ever.
        bool onPage = false;
        while (!persons.eof() && printer.GetY() < pageEnd) {
            // Tested before the fit test, so the row is measured under the heading it will really
            // stand below. The old table is closed with its own top before the page is turned.
            if (dCode.asString() != sectionD || sCode.asString() != sectionS) {
                printer.DrawColumnLines(1, 5, top, true);
                printer.NewPage();
                sectionD = dCode.asString();
                sectionS = sCode.asString();
                number = 0;
                onPage = false;
                top = PrintWebLoginsHeading(printer, data, sectionD, sectionS);
            }
            // Reads the current record and number whenever it is called, so both may move on only
            // after the row has been printed.
            const auto row = [&] {
                printer.PrintColumnArray(
                    {1, 2, 3, 4}, {1, 0, 1, 1},
                    {QString::number(number + 1) + QLatin1Char('.'),
                     sur.asString().trimmed() + name.asString().trimmed(), user.asString(), password.asString()});
            };
            // A person as deep as the name wraps, with the table's foot under it.
            if (onPage && !printer.BlockFits(row, [&] { printer.DrawColumnLines(1, 5, top, true); }))
                break;
            progress.step();
            row();
            ++number;
            onPage = true;
            persons.next();
        }
        printer.DrawColumnLines(1, 5, top, true);
        // No page is turned after the last person, which would leave an empty sheet at the end.
        if (!persons.eof())
            printer.NewPage();
    }
}
