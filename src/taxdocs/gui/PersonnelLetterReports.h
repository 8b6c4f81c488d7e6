#pragma once

class ReportCodes;

// Provides the office's letters about one person's pay to the dispatcher:
// code 202 (the salary certificate, after TP202Frm), 203 (form 5110, after
// TP203Frm) and 216 (form 5110's cover letter, after TP216Frm).  Each prints
// what the officer left in its start-up window.
void RegisterPersonnelLetters(ReportCodes &codes);
