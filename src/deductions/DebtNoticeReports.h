#pragma once

#include "deductions/DebtLists.h"

class TPrintControl;
struct ReportRun;

// The printed lists of the debt lines: the summary per type and bank (report
// 209) and the detail per person (report 210).

// The lines of one bank within a type: the first three characters of the
// accounts, how many lines and their three sums.
struct DebtNoticeGroup
{
    QString bank;
    int count = 0;
    Currency notified, deducted, outstanding;

    void add(const DebtNoticeGroup &other);
};

struct DebtNoticeType
{
    QString name;
    std::vector<DebtNoticeGroup> groups;
    DebtNoticeGroup total;
};

// The types and their bank groups of lines read in TID, BID order.  Without
// lines there is one type without name or groups, so that the list still
// shows its first entry and zero totals.
std::vector<DebtNoticeType> DebtNoticeTypes(const std::vector<DebtLine> &lines);

// Report 209 on the page begun: returns the grand total.
DebtNoticeGroup PrintDeductionNoticeSummary(TPrintControl &printer, const std::vector<DebtNoticeType> &types,
                                            const QString &company, const QString &monthText,
                                            const BatchProgress &progress = {});

// Report 210 over lines read in PID, TID order; the carried totals close each
// page.  Without lines the page stays empty.  Returns the grand total.
DebtNoticeGroup PrintDeductionNoticeDetail(TPrintControl &printer, const std::vector<DebtLine> &lines,
                                           const QString &company, const QString &monthText,
                                           const BatchProgress &progress = {});

// The two reports as the dispatcher runs them, on TB_SAVING as it stands.
void PrintDeductionNoticeSummary(ReportRun &run);
void PrintDeductionNoticeDetail(ReportRun &run);
