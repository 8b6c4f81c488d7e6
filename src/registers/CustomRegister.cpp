#include "registers/CustomRegister.h"

#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/db/Dataset.h"
#include "printengine/PrintControl.h"
#include "registers/CustomValues.h"
#include "registers/FittedText.h"
#include "registers/ReportHelpers.h"
#include "registers/ReportProgress.h"
#include "registers/ReportPrompts.h"
#include "registers/ReportRun.h"

namespace {

constexpr int Bold = 1;
constexpr int HeadingSize = 16;
constexpr int TableSize = 14;
// A rest narrower than this is no room for a remarks column.
constexpr float NoRoom = 0.01f;

class CustomRegisterDrawing
{
public:
    CustomRegisterDrawing(ReportRun &run, const QString &heading)
        : m_printer(run.printer)
        , m_data(run.data)
        , m_heading(heading)
        , m_columns(CustomColumns(run.items))
    {
    }

    void print();

private:
    void addRemarksColumn();
    int count() const { return static_cast<int>(m_columns.size()); }
    void fitAmounts();
    void pageHead();
    float tableHead();
    void bodyFont() { m_printer.SetFont(CfgPrintFont, TableSize, 0); }
    void printRow(const CustomRow &row);
    void printTotals(float top);

    TPrintControl &m_printer;
    TDatFrm &m_data;
    QString m_heading;
    std::vector<CustomColumn> m_columns;
    std::vector<CustomRow> m_rows;
    // The size of each amount column, one for all its amounts so that they
    // read evenly; 0 for a column of texts, which are fitted one by one.
    std::vector<int> m_amountSizes;
    // The size each text of a text column needs, found once: names, positions
    // and units repeat down the table.
    std::vector<QHash<QString, FittedCell>> m_textSizes;
    FittedHeads m_headings;
};

void CustomRegisterDrawing::print()
{
    TPrintControl &p = m_printer;
    const int persons = m_data.SalTbl.recordCount();
    {
        ReportProgress progress(QStringLiteral("รายละเอียดกำหนดเอง"), persons);
        m_rows = CustomRegisterRows(m_data, m_columns, progress.batch());
    }
    // The remarks column is no chosen entry: it holds no cell of the rows.
    addRemarksColumn();
    std::vector<float> widths;
    for (const CustomColumn &c : m_columns)
        widths.push_back(c.printWidth);
    // Nine wide items may together be wider than the paper.
    p.SetColumns(WidthsWithinPage(p, widths));
    bodyFont();
    fitAmounts();

    // A scope without persons leaves the page empty; persons none of whom
    // passes the row test still get the table's headings.
    std::size_t next = 0;
    while (persons > 0) {
        pageHead();
        const float bodyTop = tableHead();
        while (next < m_rows.size() && HasRoomForLine(p))
            printRow(m_rows[next++]);
        const float totalsTop = p.DrawColumnLines(1, count(), bodyTop, true);
        if (next >= m_rows.size()) {
            printTotals(totalsTop);
            break;
        }
        p.NewPage();
    }
}

void CustomRegisterDrawing::addRemarksColumn()
{
    float chosen = 0;
    for (const CustomColumn &c : m_columns)
        chosen += c.printWidth;
    const float rest = m_printer.RightLimit() - m_printer.LeftMargin() - chosen;
    if (rest > NoRoom)
        m_columns.push_back(CustomRemarksColumn(rest));
}

// Running numbers and the ID columns normally hold digits only, which report
// faces set at one width: the longest text is then the widest.  An ID typed
// with letters leaves its column fitted text by text.
bool IsDigitColumn(const CustomColumn &column, const std::vector<CustomRow> &rows, std::size_t i)
{
    if (column.code != 1 && column.code != 9 && column.code != 10)
        return false;
    for (const CustomRow &row : rows)
        for (const QChar ch : row[i].text)
            if (!ch.isDigit() && ch != QLatin1Char('.'))
                return false;
    return true;
}

void CustomRegisterDrawing::fitAmounts()
{
    m_amountSizes.assign(m_columns.size(), 0);
    m_textSizes.assign(m_columns.size(), {});
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const CustomColumn &c = m_columns[i];
        const int room = static_cast<int>(i) + 1;
        if (IsDigitColumn(c, m_rows, i)) {
            QString longest;
            for (const CustomRow &row : m_rows)
                if (row[i].text.size() > longest.size())
                    longest = row[i].text;
            m_amountSizes[i] = FittingSize(m_printer, {longest}, CellRoom(m_printer, room));
            continue;
        }
        if (!c.totalled && !c.inRowTest)
            continue;
        AmountRange range;
        QStringList texts;
        for (const CustomRow &row : m_rows)
            range.add(row[i].amount);
        range.add(c.total);
        texts = range.texts();
        // The fund rate prints its own short text.
        if (c.code == 11)
            for (const CustomRow &row : m_rows)
                if (!texts.contains(row[i].text))
                    texts << row[i].text;
        m_amountSizes[i] = FittingSize(m_printer, texts, CellRoom(m_printer, static_cast<int>(i) + 1));
    }
}

void CustomRegisterDrawing::pageHead()
{
    TPrintControl &p = m_printer;
    p.SetFont(CfgPrintFont, HeadingSize, Bold);
    p.WriteCenter(m_heading);
    p.NewLine();
    p.WriteCenter(CfgCompany);
    p.NewLine();
}

float CustomRegisterDrawing::tableHead()
{
    TPrintControl &p = m_printer;
    p.SetFont(CfgPrintFont, TableSize, Bold);
    const float top = p.GetY();
    p.DrawLine(1, p.ColumnLeft(1), top, p.ColumnRight(count()), top);
    // A heading too wide for its column takes a second line of the head.
    std::vector<std::pair<int, QString>> headings;
    for (int c = 1; c <= count(); ++c)
        headings.emplace_back(c, CustomPrintHeading(m_columns[static_cast<std::size_t>(c - 1)]));
    const int band = m_headings.bandLines(p, headings);
    for (const auto &[column, heading] : headings)
        m_headings.write(p, column, heading, top, band);
    p.SetY(top + static_cast<float>(band) * p.LineHeight());
    const float bodyTop = p.DrawColumnLines(1, count(), top, true);
    bodyFont();
    return bodyTop;
}

void CustomRegisterDrawing::printRow(const CustomRow &row)
{
    TPrintControl &p = m_printer;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (row[i].text.isEmpty())
            continue;
        const int column = static_cast<int>(i) + 1;
        const int alignment = m_columns[i].printAlignment;
        FittedCell cell{m_amountSizes[i], row[i].text};
        if (cell.size == 0) {
            QHash<QString, FittedCell> &known = m_textSizes[i];
            auto it = known.constFind(row[i].text);
            if (it == known.constEnd())
                it = known.insert(row[i].text, FitCellText(p, column, row[i].text));
            cell = it.value();
        }
        const SizedText sized(p, cell.size);
        if (alignment == 0)
            p.WriteColumnLeft(column, cell.text);
        else if (alignment == 1)
            p.WriteColumnCenter(column, cell.text);
        else
            p.WriteColumnRight(column, cell.text);
    }
    p.NewLine();
}

void CustomRegisterDrawing::printTotals(float top)
{
    TPrintControl &p = m_printer;
    bool any = false;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const Currency total = m_columns[i].total;
        if (total.isZero())
            continue;
        any = true;
        const SizedText sized(p, m_amountSizes[i] ? m_amountSizes[i] : p.Font().Size);
        p.WriteColumnRight(static_cast<int>(i) + 1, ReportMoney(total));
    }
    if (!any)
        return;
    if (m_columns.front().total.isZero()) {
        // The name column: the last T2 column, else the first.
        int nameColumn = 1;
        for (std::size_t i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].code == 2)
                nameColumn = static_cast<int>(i) + 1;
        p.WriteColumnCenter(nameColumn, QStringLiteral("รวม"));
    }
    p.NewLine();
    p.DrawColumnLines(1, count(), top, true);
}

} // namespace

void PrintCustomRegister(ReportRun &run, const QString &heading)
{
    const QString refusal = CustomPrintRefusal(run.items);
    if (!refusal.isEmpty())
        throw EPrintError(refusal);
    CustomRegisterDrawing(run, heading).print();
}

void CustomRegisterReport(ReportRun &run, ReportPrompts &prompts)
{
    const QString refusal = CustomPrintRefusal(run.items);
    if (!refusal.isEmpty())
        throw EPrintError(refusal);
    const QString heading = prompts.textPrompt(QStringLiteral("ข้อความหัวตาราง"), QStringLiteral("ใส่ข้อความส่วนหัวตารางพิมพ์"),
                                               QStringLiteral("บัญชีสรุปจำนวนเงิน"), BoxKind::Text);
    PrintCustomRegister(run, heading);
}
