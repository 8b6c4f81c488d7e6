#pragma once

class ReportCodes;

// Codes 219 to 226: the reduction reports and the consolidated reports.
void RegisterReductionReports(ReportCodes &codes);
