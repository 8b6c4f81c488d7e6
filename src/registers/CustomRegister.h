#pragma once

#include <QString>

class ReportPrompts;
struct ReportRun;

// Report code 10, the custom register: a table of the columns chosen in the
// designer (run.items, in order) with one row per payable person of the
// scope who passes the row test, numbered across the pages.  Each page has
// the heading text and the office (16 pt bold), the table heading (14 pt
// bold, ruled) and the body (14 pt) while HasRoomForLine holds; a remarks
// column "หมายเหตุ" fills the rest of the printable width when the chosen
// columns leave room.  The totals line stands boxed below the last page's
// table, "รวม" in the name column unless the first column has a total; it is
// left out when every total is 0.  A list of more than 49 columns is refused
// (EPrintError with "เลือกรายการพิมพ์ได้ไม่เกิน 49 รายการ") before anything is
// drawn.
void PrintCustomRegister(ReportRun &run, const QString &heading);

// The heading text the officer types ("ข้อความหัวตาราง"), "บัญชีสรุปจำนวนเงิน"
// when he cancels, then PrintCustomRegister.  A list too long to print is
// refused before he is asked.
void CustomRegisterReport(ReportRun &run, ReportPrompts &prompts);
