#pragma once

#include "foundation/ThaiDate.h"

#include <QString>

namespace db {
class Dataset;
}

// The tax year the yearly withholding documents certify on a given day: the
// Buddhist-era year, one less from January to May, while last year's returns
// and certificates are still being made.
int TaxYear(TDateTime today);

// TaxPeriodText: mode 0 the tax year alone ("2567"); any other mode the first
// and last month in which the person's salary (A1mm) or tax (A2mm) is above 0,
// then the year: "ม.ค.-ธ.ค. 2567", "มี.ค. 2567", " 2567" without such a month.
// person is any dataset over TB_SALARY, on the row to describe.
QString TaxPeriodText(int mode, const db::Dataset &person, TDateTime today);
// The same for a tax year given (Buddhist era) rather than worked out from today.
QString TaxPeriodTextOfYear(int mode, const db::Dataset &person, int taxYear);
