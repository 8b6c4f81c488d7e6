#pragma once

struct ReportRun;

// Report code 0: the month's pay register of the payable persons of the
// scope, in the layout the officer chose (answers.layout 0 the three-part
// register, 1 the single sheet).
void PayRegisterReport(ReportRun &run);

// Report code 206: the message list whose print button started the run.
void MessageListReport(ReportRun &run);
