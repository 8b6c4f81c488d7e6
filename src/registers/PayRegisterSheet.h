#pragma once

#include <vector>

struct PayRegisterRow;
struct ReportRun;

// The single-sheet register of report code 0 ("แบบเต็มแผ่นเดียว") on landscape
// pages: each person a boxed block of four lines with every income, expense
// and total, no page totals; with a page per sub-unit (reportOption 0) each
// sub-unit ends with its block "รวม ", and the register with "รวมทั้งสิ้น ".
// Printed continuously, each person's fourth line names its sub-unit.
void PrintPayRegisterSheet(ReportRun &run, const std::vector<PayRegisterRow> &rows);
