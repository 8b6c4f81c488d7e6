#pragma once

#include "payrecords/MonthlyTax.h"

class TDatFrm;

// Saves the pay of a month into the history table TB_PAYMONTH: the rows of the
// month in year and in year − 2 (Buddhist era) go, then one row per payable
// person (neither reserved for the tax certificate nor suspended) with the
// incomes, the expenses and the calculated contribution and counted deductions
// of a person query of its own, as the data module's settings and working month
// give them.  One transaction: after an error the month's earlier rows are all
// still there and nothing new is.  Before anything is written every amount to
// be copied is held to PayRowAmountLimit: one beyond it refuses the month with a
// ConvertError naming the person and the column in Thai.  The data module's
// datasets are not touched.
// Returns the number of rows written.
int BackupPayMonth(TDatFrm &data, int month, int year, const BatchProgress &progress = {});

// The texts of the month and year as the history table keeps them: "03", "2568".
QString PayHistoryMonthText(int month);
QString PayHistoryYearText(int year);
