#include "payrecords/Form4111Workbook.h"

#include "foundation/Globals.h"
#include "foundation/StrUtil.h"
#include "foundation/ThaiDate.h"
#include "foundation/db/Dataset.h"
#include "foundation/workbook/SheetSink.h"
#include "foundation/workbook/WorkbookFile.h"
#include "foundation/workbook/XlsStreamWriter.h"

#include <QStringBuilder>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

using workbook::BorderStyle;
using workbook::CellStyle;
using workbook::CellType;
using workbook::HAlign;
using workbook::VAlign;

const QString MoneyFormat = QStringLiteral("###,###,###,##0.00");
const QString DataSheet = QStringLiteral("Data");
constexpr int LastColumn = 19; // T
enum Column { A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T };
enum Sides : unsigned { Left = 1, Right = 2, Top = 4, Bottom = 8, AllSides = 15 };

// A few rows of the sheet gathered before they go out, so that a row can be
// bordered before and after its values are written; the rows above the one
// the layout works on are complete and handed to the sink in order.  A cell's
// look is a few bits here, turned into a workbook style once per combination.
class FormSheet
{
public:
    explicit FormSheet(workbook::CellSink &out) : m_out(out) {}

    void text(int row, int column, const QString &value)
    {
        Slot &c = at(row, column);
        c.type = CellType::Text;
        c.text = value;
    }
    void money(int row, int column, Currency amount)
    {
        Slot &c = at(row, column);
        c.type = CellType::Number;
        c.number = amount.toDouble();
        c.look |= Money;
    }
    void borders(int row, int column, unsigned sides) { at(row, column).look |= sides; }
    void rowBorders(int row, int first, int last, unsigned sides)
    {
        for (int c = first; c <= last; ++c)
            borders(row, c, sides);
    }
    void align(int row, int column, HAlign h, VAlign v = VAlign::Bottom)
    {
        unsigned &look = at(row, column).look;
        look &= ~(HCentre | HRight | VCentre);
        if (h == HAlign::Center)
            look |= HCentre;
        else if (h == HAlign::Right)
            look |= HRight;
        if (v == VAlign::Center)
            look |= VCentre;
    }
    void bold(int row, int column) { at(row, column).look |= Bold; }
    void columnWidth(int column, double width) { m_out.setColumnWidth(column, width); }
    void merge(const workbook::CellRange &range) { m_out.addMerge(range); }

    // The rows above `row` are complete: they go to the sink.
    void finishBefore(int row)
    {
        const std::size_t done = std::min(m_rows.size(), static_cast<std::size_t>(std::max(0, row - m_first)));
        for (std::size_t r = 0; r < done; ++r)
            putRow(m_first + static_cast<int>(r), m_rows[r]);
        m_rows.erase(m_rows.begin(), m_rows.begin() + static_cast<std::ptrdiff_t>(done));
        m_first = std::max(m_first + static_cast<int>(done), row);
    }
    void finish() { finishBefore(m_first + static_cast<int>(m_rows.size())); }

private:
    enum Look : unsigned { Bold = 16, Money = 32, HCentre = 64, HRight = 128, VCentre = 256, LookCount = 512 };
    static std::array<std::int64_t, LookCount> filled(std::int64_t value)
    {
        std::array<std::int64_t, LookCount> a;
        a.fill(value);
        return a;
    }
    struct Slot
    {
        CellType type = CellType::Empty;
        unsigned look = 0;
        double number = 0;
        // Its own copy (a shared one, which costs a count): the entry it came
        // from is gone by the time a row is handed over.
        QString text;
    };
    using Row = std::array<Slot, LastColumn + 1>;

    Slot &at(int row, int column)
    {
        Q_ASSERT(row >= m_first);
        const auto index = static_cast<std::size_t>(row - m_first);
        if (index >= m_rows.size())
            m_rows.resize(index + 1);
        return m_rows[index][static_cast<std::size_t>(column)];
    }

    void putRow(int row, const Row &cells)
    {
        for (int c = 0; c <= LastColumn; ++c) {
            const Slot &slot = cells[static_cast<std::size_t>(c)];
            if (slot.type == CellType::Empty && slot.look == 0)
                continue;
            std::int64_t &style = m_styles[slot.look];
            if (style < 0)
                style = m_out.styleIndex(styleOf(slot.look));
            m_out.put(row, c, slot.type, slot.number, slot.text, static_cast<std::uint32_t>(style));
        }
    }

    static CellStyle styleOf(unsigned look)
    {
        CellStyle s;
        const auto side = [look](unsigned bit) { return look & bit ? BorderStyle::Thin : BorderStyle::None; };
        s.left = side(Left);
        s.right = side(Right);
        s.top = side(Top);
        s.bottom = side(Bottom);
        s.font.bold = (look & Bold) != 0;
        if (look & Money)
            s.numberFormat = MoneyFormat;
        s.horizontal = look & HCentre ? HAlign::Center : look & HRight ? HAlign::Right : HAlign::General;
        s.vertical = look & VCentre ? VAlign::Center : VAlign::Bottom;
        return s;
    }

    workbook::CellSink &m_out;
    // The rows from m_first on that the layout may still change.
    std::vector<Row> m_rows;
    int m_first = 0;
    // The workbook style of each look, -1 until it is first used.
    std::array<std::int64_t, LookCount> m_styles = filled(-1);
};

void writeHead(FormSheet &s, int tag, const Form4111Head &head)
{
    const double widths[] = {7, 10, 35, 14, 30, 7, 12, 12, 12, 7, 12, 12, 12, 15, 15, 15, 16, 14, 16, 14};
    for (int c = 0; c <= LastColumn; ++c)
        s.columnWidth(c, widths[c]);

    s.text(0, A, QStringLiteral("แบบแสดงรายการเงินเดือนตกเบิก"));
    s.bold(0, A);
    s.align(0, A, HAlign::Center);
    s.merge({0, A, 0, S});
    s.text(0, T, QStringLiteral("แบบ 4111"));
    const auto box = [](bool ticked) { return ticked ? QStringLiteral("/") : QStringLiteral("  "); };
    s.text(1, G, QStringLiteral("[ ") + box(tag == 1 || tag == 2) + QStringLiteral(" ]  เงินเดือน"));
    s.text(1, K, QStringLiteral("[ ") + box(tag == 3 || tag == 4) + QStringLiteral(" ]  ค่าจ้างประจำ"));
    s.text(2, A, QStringLiteral("ส่วนราชการ     ") + head.office + QStringLiteral("    จังหวัด") + head.province
                     + QStringLiteral("    ประจำเดือน    ") + ThaiMonthName(head.month, false) + QStringLiteral("  ")
                     + QString::number(head.year));
    s.align(2, A, HAlign::Center);
    s.merge({2, A, 2, R});

    // C4..T5: bold, and boxed but for Q, whose two rows read as one heading.
    for (int r = 3; r <= 4; ++r)
        for (int c = C; c <= T; ++c) {
            s.bold(r, c);
            s.align(r, c, HAlign::Center, VAlign::Center);
            if (c != Q)
                s.borders(r, c, AllSides);
        }
    s.text(3, A, QStringLiteral("ที่"));
    s.bold(3, A);
    s.align(3, A, HAlign::General, VAlign::Center);
    s.borders(3, A, AllSides);
    s.merge({3, A, 4, A});
    s.text(3, B, QStringLiteral("เลขประจำ"));
    s.text(4, B, QStringLiteral("ตำแหน่ง"));
    for (int r = 3; r <= 4; ++r) {
        s.bold(r, B);
        s.align(r, B, HAlign::Center);
    }
    s.borders(3, B, Top | Left | Right);
    s.borders(4, B, Left | Right | Bottom);

    const std::pair<int, const char *> tall[] = {{C, "ชื่อ - นามสกุล"}, {D, "เลขประชาชน"}, {E, "ตำแหน่ง"},
                                                 {N, "เบิกเพิ่มเดือนละ"}, {R, "รวมเบิก"}, {T, "หมายเหตุ"}};
    for (const auto &[c, caption] : tall) {
        s.text(3, c, QString::fromUtf8(caption));
        s.merge({3, c, 4, c});
    }
    s.text(3, S, head.fundCaption);
    s.merge({3, S, 4, S});
    const char *const rateHeads[] = {"ระดับขั้น", "ขั้น", "จำนวนอัตรา", "จำนวนเงิน"};
    for (const auto &[first, caption] : {std::pair<int, const char *>{F, "อัตราเก่า"}, {J, "อัตราใหม่"}}) {
        s.text(3, first, QString::fromUtf8(caption));
        s.merge({3, first, 3, first + 3});
        for (int k = 0; k < 4; ++k)
            s.text(4, first + k, QString::fromUtf8(rateHeads[k]));
    }
    s.text(3, O, QStringLiteral("ระยะเวลาตกเบิก"));
    s.merge({3, O, 3, P});
    s.text(4, O, QStringLiteral("ตั้งแต่"));
    s.text(4, P, QStringLiteral("ถึง"));
    s.text(3, Q, QStringLiteral("จำนวนวัน"));
    s.text(4, Q, QStringLiteral("เดือนขอเบิก"));
    s.borders(3, Q, Top | Left | Right);
    s.borders(4, Q, Left | Right | Bottom);
}

struct PersonSums
{
    QString pid, fullName;
    int rows = 0;
    Currency price, kbk;
};

void writeSums(FormSheet &s, int row, const QString &caption, Currency price, Currency kbk)
{
    s.text(row, Q, caption);
    s.align(row, Q, HAlign::Right);
    s.money(row, R, price);
    s.money(row, S, kbk);
    for (int c = Q; c <= S; ++c)
        s.bold(row, c);
    s.borders(row, R, AllSides);
    s.borders(row, S, AllSides);
}

// A person of several entries with something owed gets a subtotal row.
bool hasSubtotal(const PersonSums &p)
{
    return p.rows > 1 && p.price > Currency();
}

void writeSubtotal(FormSheet &s, int row, const PersonSums &p)
{
    s.rowBorders(row, A, T, Left | Right);
    writeSums(s, row, QStringLiteral("รวมเงินของ ") + p.fullName, p.price, p.kbk);
}

// The remark of an entry, "<order> ลว.<date>": made once for a run of entries
// of one order, which then share it.
class Remark
{
public:
    const QString &of(const Form4111Entry &e)
    {
        if (m_text.isNull() || e.cOrder != m_order || e.cName != m_name) {
            m_order = e.cOrder;
            m_name = e.cName;
            m_text = e.cOrder % QStringLiteral(" ลว.") % e.cName;
        }
        return m_text;
    }

private:
    QString m_order, m_name, m_text;
};

// `one` is the count of rates, "1", made once per run: the workbook's string
// table knows a text it holds by where its characters lie, which a literal
// made afresh for every entry would defeat.
void writeEntry(FormSheet &s, int row, const Form4111Entry &e, Remark &remark, const QString &one)
{
    s.text(row, F, e.oPath);
    s.money(row, G, e.oRate);
    s.text(row, H, one);
    s.money(row, I, e.oRate);
    s.text(row, J, e.nPath);
    s.money(row, K, e.nRate);
    s.text(row, L, one);
    s.money(row, M, e.nRate);
    s.money(row, N, e.pAdd);
    s.text(row, O, e.stName);
    s.text(row, P, e.edName);
    s.text(row, Q, e.pTime);
    s.money(row, R, e.pPrice);
    s.money(row, S, e.kbk);
    s.text(row, T, remark.of(e));
    for (int c : {A, B, D, F, G, H, J, K, L, O, P, Q})
        s.align(row, c, HAlign::Center);
    s.rowBorders(row, A, T, Left | Right);
}

// The form laid out entry by entry, in the list's order.  It keeps no
// reference to an entry: what it still needs of one (the person's ID and name,
// the texts of a row not yet handed over) it holds as values of its own.
class FormLayout
{
public:
    FormLayout(workbook::CellSink &out, int tag, const Form4111Head &head)
        : m_sheet(out), m_tagCode(QString::number(tag)), m_tag(tag)
    {
        writeHead(m_sheet, tag, head);
    }

    void add(const Form4111Entry &e)
    {
        if (m_tag != 0 && TrimBlanks(e.comment) != m_tagCode)
            return;
        FormSheet &s = m_sheet;
        int &r = m_row;
        s.finishBefore(r);
        if (!m_person || m_person->pid != e.pid) {
            if (m_person && hasSubtotal(*m_person)) {
                writeSubtotal(s, r, *m_person);
                s.rowBorders(r + 1, A, T, Left | Right);
                s.borders(r + 1, R, Top);
                s.borders(r + 1, S, Top);
                r += 2;
            } else if (m_person && m_person->rows == 1) {
                s.rowBorders(r, A, T, Left | Right);
                ++r;
            }
            ++m_persons;
            m_person = PersonSums{e.pid, e.fullName, 0, {}, {}};
            s.text(r, A, QString::number(m_persons) + QLatin1Char('.'));
            s.text(r, B, e.noPosit);
            s.text(r, C, e.fullName);
            s.text(r, D, e.pid);
            s.text(r, E, e.posit);
            s.align(r, E, HAlign::Center);
            s.rowBorders(r, A, E, Left | Right);
        }
        writeEntry(s, r, e, m_remark, m_one);
        m_person->price += e.pPrice;
        m_person->kbk += e.kbk;
        ++m_person->rows;
        m_grandPrice += e.pPrice;
        m_grandKbk += e.kbk;
        ++r;
    }

    // The closing rows and the total, after the last entry.
    void finish()
    {
        FormSheet &s = m_sheet;
        int &r = m_row;
        if (m_person && hasSubtotal(*m_person)) {
            writeSubtotal(s, r, *m_person);
            ++r;
        }
        s.rowBorders(r, A, T, Left | Right | Bottom);
        if (m_person && m_person->rows == 1)
            ++r;
        writeSums(s, r, QStringLiteral("รวมเบิก (") + QString::number(m_persons) + QStringLiteral(" ราย)"),
                  m_grandPrice, m_grandKbk);
        s.finish();
    }

private:
    FormSheet m_sheet;
    const QString m_tagCode;
    const int m_tag;
    int m_row = 5;
    int m_persons = 0;
    Currency m_grandPrice, m_grandKbk;
    std::optional<PersonSums> m_person;
    Remark m_remark;
    const QString m_one{QLatin1Char('1')};
};

// Reads the entries of the list in its order, handing each to `take`.  The walk runs with the list's controls off and
// leaves it on its last entry.
template <class Take>
void readEntries(db::Dataset &list, const BatchProgress &progress, Take &&take)
{
    if (!list.isOpen())
        return;
    list.disableControls();
    try {
        // The fields found once: a look-up by name on every row of a long list
        // costs more than reading the values.
        const auto field = [&list](const char *name) -> const db::Field & { return list.field(QLatin1String(name)); };
        const db::Field &pid = field("PID"), &fullName = field("FULLNAME"), &noPosit = field("NOPOSIT"),
                        &posit = field("POSIT"), &comment = field("COMMENT"), &oPath = field("O_PATH"),
                        &nPath = field("N_PATH"), &oRate = field("O_RATE"), &nRate = field("N_RATE"),
                        &pAdd = field("P_ADD"), &pPrice = field("P_PRICE"), &kbk = field("KBK"),
                        &stName = field("ST_NAME"), &edName = field("ED_NAME"), &pTime = field("P_TIME"),
                        &cOrder = field("C_ORDER"), &cName = field("C_NAME");
        progress.max(list.recordCount());
        // A text equal to the previous entry's shares its characters: most
        // fields of a long list repeat from entry to entry (one period, one
        // order), and a list that keeps a copy of each grows into fresh memory
        // row after row.
        Form4111Entry e, before;
        bool first = true;
        const auto text = [&before, &first](const db::Field &field, QString Form4111Entry::*member) {
            QString value = field.asString();
            if (!first && before.*member == value)
                return before.*member;
            return value;
        };
        for (list.first(); !list.eof(); list.next()) {
            progress.stepIt();
            e.pid = pid.asString();
            e.fullName = fullName.asString();
            e.noPosit = text(noPosit, &Form4111Entry::noPosit);
            e.posit = text(posit, &Form4111Entry::posit);
            e.comment = text(comment, &Form4111Entry::comment);
            e.oPath = text(oPath, &Form4111Entry::oPath);
            e.nPath = text(nPath, &Form4111Entry::nPath);
            e.oRate = oRate.asCurrency();
            e.nRate = nRate.asCurrency();
            e.pAdd = pAdd.asCurrency();
            e.pPrice = pPrice.asCurrency();
            e.kbk = kbk.asCurrency();
            e.stName = text(stName, &Form4111Entry::stName);
            e.edName = text(edName, &Form4111Entry::edName);
            e.pTime = text(pTime, &Form4111Entry::pTime);
            e.cOrder = text(cOrder, &Form4111Entry::cOrder);
            e.cName = text(cName, &Form4111Entry::cName);
            take(std::as_const(e));
            std::swap(e, before);
            first = false;
        }
        list.last();
    } catch (...) {
        list.enableControls();
        throw;
    }
    list.enableControls();
}

void layOut(const std::vector<Form4111Entry> &entries, int tag, const Form4111Head &head, workbook::CellSink &out)
{
    FormLayout form(out, tag, head);
    for (const Form4111Entry &e : entries)
        form.add(e);
    form.finish();
}

} // namespace

std::vector<Form4111Entry> Form4111EntriesOf(db::Dataset &list, const BatchProgress &progress)
{
    std::vector<Form4111Entry> entries;
    if (list.isOpen())
        entries.reserve(static_cast<std::size_t>(list.recordCount()));
    readEntries(list, progress, [&entries](const Form4111Entry &e) {
        entries.push_back(e);
    });
    return entries;
}

workbook::Workbook Form4111Workbook(const std::vector<Form4111Entry> &entries, int tag, const Form4111Head &head)
{
    workbook::Workbook book;
    workbook::SheetSink sheet(book, book.addSheet(DataSheet));
    layOut(entries, tag, head, sheet);
    return book;
}

void SaveForm4111Workbook(const std::vector<Form4111Entry> &entries, int tag, const Form4111Head &head,
                          const QString &path)
{
    workbook::SaveXlsStreamed(path, [&](workbook::XlsStreamWriter &out) {
        out.addSheet(DataSheet);
        layOut(entries, tag, head, out);
    });
}

int SaveForm4111Workbook(db::Dataset &list, int tag, const Form4111Head &head, const QString &path,
                         const BatchProgress &progress)
{
    // Each entry is laid out as it is read, on this thread: the list is never
    // held whole, and a list that fails before its end (or a progress window
    // that gives up) throws before the file is begun, so the old file stays.
    int read = 0;
    workbook::SaveXlsStreamed(path, [&](workbook::XlsStreamWriter &out) {
        out.addSheet(DataSheet);
        FormLayout form(out, tag, head);
        readEntries(list, progress, [&](const Form4111Entry &e) {
            form.add(e);
            ++read;
        });
        form.finish();
    });
    return read;
}

Form4111Head Form4111HeadOn(TDateTime day)
{
    Form4111Head head;
    head.office = CfgCompany;
    head.province = CfgProvince;
    std::uint16_t year = 0, month = 0, dayOfMonth = 0;
    DecodeThaiDate(day, year, month, dayOfMonth);
    head.month = month;
    head.year = year;
    head.fundCaption = ExpenseCaptions[2];
    return head;
}

QString Form4111FileName(const QString &chosen)
{
    return chosen.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ? chosen.chopped(1) : chosen;
}
