#pragma once

class ReportCodes;

// Reports 209 and 210, the printed lists of the creditors' debt lines.
void RegisterDebtListReports(ReportCodes &codes);
