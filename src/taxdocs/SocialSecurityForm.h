#pragma once

#include "registers/ReportProgress.h"

#include "foundation/Currency.h"

#include <QString>

#include <vector>

class TDatFrm;
class TPrintControl;
struct ReportRun;

// The Social Security Office's form SSO 1-10 of a month (report code 14,
// landscape): part 1, one page with the employer, the wage total, both
// contributions and their total in words, the number of insured persons and
// of attachment sheets; part 2, the sheets listing the insured persons with
// running totals at each foot.

// What the officer answered before the form is drawn.
struct SocialSecurityFormAnswers
{
    int month = 1;
    int year = 0; // Buddhist era
    QString account;
    QString branch;
};

// One line of part 2.
struct SocialSecurityFormPerson
{
    QString pid;
    QString name;
    Currency wage;
    Currency contribution;
};

// The insured persons of the print window's scope, in its order, chosen as
// the contribution file chooses them by default (paid, government employees
// and temporary employees, with a contribution): part 1's totals are the sums
// of exactly these lines, and the file of the month agrees with them.
struct SocialSecurityFormRows
{
    std::vector<SocialSecurityFormPerson> persons;
    Currency wage;         // W
    Currency contribution; // C
    int count() const { return static_cast<int>(persons.size()); } // N
};
// Each row of the list is a step of progress.
SocialSecurityFormRows SocialSecurityFormPersons(TDatFrm &data, ReportProgress &progress);

// The most persons one sheet of part 2 carries: 20, or fewer when the page
// cannot hold them.
constexpr int SocialSecurityPersonsPerSheet = 20;
int SocialSecurityRowsPerSheet(TPrintControl &printer);
// The number of part-2 sheets (M) for count persons, rowsPerSheet on each.
int SocialSecuritySheetCount(int count, int rowsPerSheet);

// Code 14 from its answers: the totals pass over run.data.SalTbl (progress
// "คำนวณเงินประกันสังคม"), part 1, then the sheets of part 2, whose number is
// counted before part 1 announces it.  Without paid persons there is no sheet.
void PrintSocialSecurityForm(ReportRun &run, const SocialSecurityFormAnswers &answers);
