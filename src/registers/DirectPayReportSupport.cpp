/*
 * Holds what the direct-pay reports share: a guard that keeps or reorders the person list and puts
 * it back when it goes out of scope, the question about the order, and two formatters for amounts
 * and months.
 */
#include "registers/DirectPayReportSupport.h"

#include "registers/PersonOrder.h"
#include "foundation/MoneyText.h"
#include "foundation/ThaiDate.h"
#include "foundation/db/Dataset.h"
#include "printengine/PrintControl.h"
#include "registers/ReportPrompts.h"

KeptPersonList::KeptPersonList(db::Dataset &persons, const std::optional<ReportFilter> &statement)
    : m_persons(persons)
{
    // With a statement, SortPersonQuery's saved state is what the destructor restores. Without
    // one, only the current ID is remembered, -1 standing for a closed or empty list, and the
    // controls turned off here are turned on again there.
    if (statement) {
        m_saved = SortPersonQuery(persons, *statement);
        return;
    }
    if (persons.isOpen() && !persons.isEmpty())
        m_id = persons.field(QStringLiteral("ID")).asInteger();
    persons.disableControls();
}

KeptPersonList::~KeptPersonList()
{
    try {
        if (m_saved.active) {
            RestorePersonQuery(m_persons, m_saved);
        } else {
            if (m_id >= 0)
                m_persons.locate(QStringLiteral("ID"), m_id);
            m_persons.enableControls();
        }
    } catch (...) {
        // The report's own failure may be on its way out; a second one would end the program.
    }
}

int AskReportOrder(ReportPrompts &prompts)
{
    return prompts.choose(QStringLiteral("การเรียงข้อมูล"), QStringLiteral("เรียงตามชื่อ - นามสกุล"),
                          QStringLiteral("เรียงตามเลขประชาชน"), 0);
}

QString ReportAmount(Currency amount)
{
    return FormatMoneyAs(QStringLiteral("###,###,###,##0.00"), amount);
}

QString MonthAndYear(double reportDate)
{
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(reportDate, year, month, day);
    return ThaiMonthName(month, false) + QStringLiteral("  ") + QString::number(year);
}
