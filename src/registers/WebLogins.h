#pragma once

struct ReportRun;

// Report code 232, "บัญชีรหัสเปิดสลิ๊ปบนเว็บ": every person of TB_SALARY with
// the user name and password of the web slip service, a section per unit and
// sub-unit on pages of its own, ordered by unit, sub-unit and NAME, numbered
// from 1 in each section; a section longer than a page goes on under a
// repeated heading with the numbers running on.  The print window's scope
// plays no part.
void PrintWebLogins(ReportRun &run);
