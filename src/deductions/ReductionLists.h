#pragma once

#include "deductions/ReductionReportParts.h"

#include <functional>

struct ReportRun;

// Reports 220 (a section per expense column) and 221 (a line per reduced person).

struct CreditorListRow
{
    bool marked = false; // nothing recorded as sent: the deducted amount stands for it
    QString name, pid, dCode, sCode;
    Currency sent, deducted, reduced;
};
// The persons of column n with an amount sent or deducted, in the order given.
std::vector<CreditorListRow> CreditorRowsOf(const std::vector<ReductionPersonRow> &rows, int n);

struct ReductionListSettings
{
    Currency rate;
    QString company;
    int month = 1;
    TDateTime today = 0;
    std::function<QString(const QString &, const QString &)> schoolName;
};

// Code 220 over the persons in unit and sub-unit order.  With no column
// sending or deducting from anybody nothing is drawn and NothingToPrint says
// so; so does code 221 in a month in which nobody was reduced.
void PrintReductionByCreditor(TPrintControl &p, const std::vector<ReductionPersonRow> &rows,
                              const ReductionListSettings &s, const BatchProgress &progress = {});
// "caption=amount" of every reduced column in column order, joined by ", ".
QString ReducedDetailText(const ReductionPersonRow &row);
// Code 221: month and year of s.today.
void PrintReductionByPerson(TPrintControl &p, const std::vector<ReductionPersonRow> &rows,
                            const ReductionListSettings &s, const BatchProgress &progress = {});

void PrintReductionByCreditor(ReportRun &run);
void PrintReductionByPerson(ReportRun &run);
