#pragma once

#include "registers/PersonOrder.h"
#include "foundation/Currency.h"
#include "registers/ReportScope.h"

#include <QString>

#include <cstdint>
#include <optional>

class ReportPrompts;
class TPrintControl;
namespace db {
class Dataset;
}

// What the printed direct-pay reports share.

// The person list during a report: reordered on the statement given, or only
// kept where it stands; either way its statement, values, sort and current
// person come back when the report ends or fails.
class KeptPersonList
{
public:
    KeptPersonList(db::Dataset &persons, const std::optional<ReportFilter> &statement);
    ~KeptPersonList();
    KeptPersonList(const KeptPersonList &) = delete;
    KeptPersonList &operator=(const KeptPersonList &) = delete;

private:
    db::Dataset &m_persons;
    SavedPersonQuery m_saved;
    std::int64_t m_id = -1;
};

// The chooser "การเรียงข้อมูล" of the reports, the first option preset: 0 (by
// name) or 1 (by citizen ID); cancelled, it ends the run (ReportCancelled).
int AskReportOrder(ReportPrompts &prompts);

// "###,###,###,##0.00", empty for 0 and in brackets below 0.
QString ReportAmount(Currency amount);

// The full name of the month of a date, two blanks and its Buddhist-era year.
QString MonthAndYear(double reportDate);
