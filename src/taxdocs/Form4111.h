#pragma once

#include "foundation/Currency.h"
#include "payrecords/Form4111Workbook.h"

#include <QString>

#include <vector>

struct ReportRun;
namespace db {
class Dataset;
}

// Form 4111, "แบบแสดงรายการบัญชีเงินเดือนตกเบิก": the back-pay entries
// claimed, grouped by person with subtotals and a grand total.

// How the entries are ordered on the form.
enum class Form4111Order {
    ByCitizenId = 0, // by PID, then start date: a person's entries come together
    AsCreated = 1,   // the list as it stands
};

// The rate cells: whole baht "15,000" (0 prints "0"), otherwise "15,000.50".
QString Form4111Rate(Currency rate);

// What one line of the form's body holds, in drawing order.  A person's head
// (post number, name, position, citizen ID) shares the line of its first entry.
struct Form4111Step
{
    enum Kind {
        PersonHead, // entry: the person's first entry on the form
        Entry,      // entry: one entry row, one line
        BlankLine,  // the free second name line of a person of one entry
        Subtotal,   // "รวมเบิกของ " + name with the person's totals, two lines
    };
    Kind kind = Entry;
    int entry = -1;
    QString name;
    Currency price, kbk;
};

// The body laid out: the steps of each page, the persons counted and the
// grand totals printed under the last page.
struct Form4111Plan
{
    std::vector<std::vector<Form4111Step>> pages;
    int persons = 0;
    Currency price, kbk;
};

// Lays out the entries whose staff type (COMMENT) is filter ("1".."4"; 0 takes
// every entry) on pages of linesPerPage body lines.  A person's entries under
// one name block keep one running subtotal across a page break; the subtotal
// is printed for a person of several entries whose claim is above 0.
Form4111Plan PlanForm4111(const std::vector<Form4111Entry> &entries, int filter, int linesPerPage);

// The back-pay list held for a run: its controls off, sorted by citizen ID and
// start date when asked, and given back in creation order ("ID asc") with its
// controls on however the run ends.
class BackPayListRun
{
public:
    BackPayListRun(db::Dataset &list, Form4111Order order);
    ~BackPayListRun();
    BackPayListRun(const BackPayListRun &) = delete;
    BackPayListRun &operator=(const BackPayListRun &) = delete;

private:
    db::Dataset &m_list;
    bool m_sorted;
};

// Code 204: the form over data.BacTbl, filtered by run.reportOption (0..4),
// headed with the month of run.reportDate.
void PrintForm4111(ReportRun &run, Form4111Order order);
