/*
 * Reads the part of a person that both forms share and draws the page around their amounts.
 * Form4109Reader is called row by row during the walk and keeps the last unit and sub-unit codes;
 * Form4109Drawing later runs the page loop in drawPages and calls back into the form for entries
 * and totals. Within an entry the order is places, firstLine, secondLine, endEntry, since
 * firstLine leaves the position's bottom edge for endEntry. The table top passes in the same way
 * from heading to closeTable and on to closeCells.
 */
#include "taxdocs/Form4109Frame.h"

#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/db/Dataset.h"
#include "printengine/PrintControl.h"
#include "printengine/TextFit.h"
#include "registers/FittedText.h"
#include "registers/ReportHelpers.h"
#include "taxdocs/ClaimReportParts.h"

#include <algorithm>

namespace {

constexpr int EntryLines = 5;
// The most lines one heading may wrap to. placeLines and places must share this limit, or the room
// test would misjudge the height.
constexpr int PlaceLines = 3;

QString monthOf(TDateTime month)
{
    std::uint16_t y = 0, m = 0, d = 0;
    DecodeThaiDate(month, y, m, d);
    return QStringLiteral("ประจำเดือน    ") + ThaiMonthName(m, false) + QStringLiteral("    ") + QString::number(y);
}

} // namespace

// The field references are looked up through m_persons, so m_persons must stay declared before
// them.
Form4109Reader::Form4109Reader(TDatFrm &data)
    : m_data(data)
    , m_persons(data.SalTbl)
    , m_backTax(field("BACKTAX"))
    , m_fStatus(field("FSTATUS"))
    , m_number(field("NOPOSIT"))
    , m_sur(field("SUR"))
    , m_name(field("NAME"))
    , m_dCode(field("DCODE"))
    , m_sCode(field("SCODE"))
{
}

const db::Field &Form4109Reader::field(const char *name) const
{
    return m_persons.field(QLatin1String(name));
}

bool Form4109Reader::payable() const
{
    return m_backTax.asInteger() != 1 && m_fStatus.asInteger() != 1;
}

// Changes the reader's state: a second call on the same row would find the codes unchanged and
// return no headings. Codes are compared with the previous person read, so a unit that comes back
// later in the walk gets its heading again.
Form4109Person Form4109Reader::person()
{
    Form4109Person person;
    const QString dCode = m_dCode.asString();
    const QString sCode = m_sCode.asString();
    if (dCode != m_unit) {
        m_unit = dCode;
        person.newUnit = true;
        person.unitName = DistrictName(m_data, dCode);
    }
    // Only the sub-unit's own code counts: a new unit whose sub-unit has the
    // code of the last one gets no sub-unit heading.
    if (sCode != m_subUnit) {
        m_subUnit = sCode;
        person.newSubUnit = true;
        person.subUnitName = SchoolName(m_data, dCode, sCode);
    }
    person.number = m_number.asString();
    const NameParts name = SplitAtFirstBlank(m_name.asString());
    person.nameLine = m_sur.asString().trimmed() + name.first;
    person.surname = name.rest;
    person.position = PositionName(m_data);
    return person;
}

QString ClaimBasisText(const QString &text)
{
    if (CfgPrint && !text.isEmpty())
        return QLatin1Char('(') + text + QLatin1Char(')');
    return text;
}

Form4109Drawing::Form4109Drawing(TPrintControl &printer, const QString &staffType, TDateTime month,
                                 std::vector<float> widths, QStringList headings)
    : p(printer)
    , c(staffType)
    , monthText(monthOf(month))
    , widths(std::move(widths))
    , headings(std::move(headings))
{
}

void Form4109Drawing::drawPages(std::size_t count,
                                const std::function<const Form4109Person &(std::size_t)> &person,
                                const std::function<void(std::size_t)> &entry,
                                const std::function<void(bool closing)> &totals, int dots)
{
    std::size_t next = 0;
    heading();
    while (true) {
        // The first entry of a page is drawn without a room test; one too tall for a page would
        // otherwise bring new pages without end.
        bool first = true;
        while (next < count && (first || hasRoom(person(next)))) {
            entry(next++);
            first = false;
        }
        // Leaves before the carry line, so the last page gets the closing totals instead. With no
        // entries the form still has its heading, closing line and signature.
        if (next == count)
            break;
        totals(false);
        p.NewPage();
        heading();
    }
    totals(true);
    p.NewLine();
    signature(dots);
}

void Form4109Drawing::heading()
{
    // The whole code must match. Code 0 is in each list passed here, so it ticks all those boxes
    // together.
    const auto is = [this](std::initializer_list<const char *> codes) {
        for (const char *code : codes)
            if (c == QLatin1String(code))
                return true;
        return false;
    };
    p.SetColumns(widths);
    p.SetFont(CfgPrintFont, 14, 0);
    float y = p.GetY();
    p.WriteAt(QStringLiteral("แบบ 4109             "), 6.5f, y);
    p.DrawCheckBox(QStringLiteral("ประจำ"), is({"0", "3"}), 5.0f, y);
    p.NewLine();
    y = p.GetY();
    p.WriteLeft(QStringLiteral("แบบแนบฎีกา"));
    p.DrawCheckBox(QStringLiteral("ข้าราชการ"), is({"0", "1"}), 1.6f, y);
    p.DrawCheckBox(QStringLiteral("พนักงานราชการ"), is({"0", "2"}), 2.7f, y);
    p.DrawCheckBox(QStringLiteral("ลูกจ้าง"), is({"0", "3", "4"}), 4.0f, y);
    p.DrawCheckBox(QStringLiteral("ชั่วคราวรายเดือน"), is({"0", "4"}), 5.0f, y);
    p.DrawCheckBox(QStringLiteral("เบี้ยหวัดบำเหน็จบำนาญ"), false, 6.5f, y);
    p.NewLine();
    p.DrawCheckBox(QStringLiteral("ชั่วคราวรายวัน"), false, 5.0f, p.GetY());
    p.NewLine();
    y = p.GetY();
    // The office's name ends before the month does begin.
    p.TextInWidth(QStringLiteral("ส่วนราชการ    ") + CfgCompany, 1.0f, y, 5.0f - 0.1f - 1.0f, 0, false);
    p.WriteAt(monthText, 5.0f, y);
    p.NewLine();

    p.SetFont(CfgPrintFont, 14, fsBold);
    top = p.GetY();
    RuleAcross(p, 1, 8);
    for (int column = 1; column <= 8; ++column)
        p.WriteColumnCenter(column, headings.at(column - 1));
    p.NewLine();
    p.SetFont(CfgPrintFont, 14, 0);
    top = p.DrawColumnLines(1, 8, top, true);
}

bool Form4109Drawing::hasRoom(const Form4109Person &person)
{
    // Without headings the 2 lines are raised to 5; two one-line headings make 4 and still ask for
    // 5; two headings of three lines make 8 and ask for 8.
    int lines = 2;
    if (person.newUnit)
        lines += placeLines(unitHeading(person));
    if (person.newSubUnit)
        lines += placeLines(subUnitHeading(person));
    return HasRoomForLines(p, std::max(EntryLines, lines));
}

QString Form4109Drawing::unitHeading(const Form4109Person &person)
{
    return QStringLiteral("  หน่วย  ") + person.unitName;
}

QString Form4109Drawing::subUnitHeading(const Form4109Person &person)
{
    return QStringLiteral("  หน่วยย่อย    ") + person.subUnitName;
}

int Form4109Drawing::placeLines(const QString &text)
{
    // Measured in the bold type that places writes in; the caller's font is then put back, since
    // this runs between entries.
    const TPrintFont font = p.Font();
    p.SetFont(CfgPrintFont, 14, fsBold);
    const int lines = FitTextInWidth(p, text, CellRoom(p, 2), PlaceLines).depth;
    p.SetFont(font.Name, font.Size, font.Style, font.Color);
    return lines;
}

void Form4109Drawing::places(const Form4109Person &person)
{
    // A heading has its own line and may take more, inside the name column,
    // rather than running over the rules of the columns beside it.
    const auto place = [this](const QString &text) {
        p.SetFont(CfgPrintFont, 14, fsBold);
        const int lines = WriteColumnInBox(p, 2, 0, text, PlaceLines);
        p.SetFont(CfgPrintFont, 14, 0);
        p.NewLines(std::max(1, lines));
    };
    if (person.newUnit)
        place(unitHeading(person));
    if (person.newSubUnit)
        place(subUnitHeading(person));
}

void Form4109Drawing::firstLine(const Form4109Person &person)
{
    WriteColumnFitted(p, 1, 1, person.number);
    WriteColumnFitted(p, 2, 0, person.nameLine);
    // TextBox moves Y down past the wrapped position; that bottom is kept and Y goes back, so the
    // name's second line can follow directly.
    const float rowTop = p.GetY();
    p.TextBox(person.position, p.ColumnLeft(3), rowTop, p.ColumnRight(3) - p.ColumnLeft(3), 0, false);
    positionBottom = p.GetY();
    p.SetY(rowTop);
}

void Form4109Drawing::secondLine(const Form4109Person &person)
{
    WriteColumnFitted(p, 2, 0, QStringLiteral("     ") + person.surname);
}

void Form4109Drawing::endEntry()
{
    // A position of three lines ends below the two name lines and pushes the next entry down; a
    // shorter one changes nothing.
    if (positionBottom > p.GetY())
        p.SetY(positionBottom);
}

void Form4109Drawing::closeTable()
{
    top = p.DrawColumnLines(1, 8, top, true);
}

void Form4109Drawing::closeCells(int first, int last)
{
    // The table top is not moved here: after a carry line the next page's heading sets it anew.
    p.DrawColumnLines(first, last, top, true);
}

void Form4109Drawing::signature(int dots)
{
    p.WriteAt(QStringLiteral("ลงชื่อ") + QString(dots, QLatin1Char('.')) + QStringLiteral("ผู้เบิก"), 4.0f, p.GetY());
}
