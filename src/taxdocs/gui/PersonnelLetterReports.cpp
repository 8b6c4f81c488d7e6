/*
 * Ties report codes 202, 203 and 216 to their windows by two callbacks each: one shows the window
 * and answers whether to print, the other prints what it holds. Printing relies on that answer
 * being true; a window that is null answers false.
 */
#include "taxdocs/gui/PersonnelLetterReports.h"

#include "foundation/DatUnt.h"
#include "registers/ReportCodes.h"
#include "registers/ReportRun.h"
#include "taxdocs/gui/P202Unt.h"
#include "taxdocs/gui/P203Unt.h"
#include "taxdocs/gui/P216Unt.h"

void RegisterPersonnelLetters(ReportCodes &codes) {
  codes.provide(
      202,
      [](ReportRun &run) {
        PrintSalaryCertificate(run.printer, run.data.AppDir(),
                               P202Frm->Certificate());
      },
      [](QStringList &) { return P202Frm && P202Frm->Execute(); });
  codes.provide(
      203, [](ReportRun &run) { PrintForm5110(run.printer, P203Frm->Form()); },
      [](QStringList &) { return P203Frm && P203Frm->Execute(); });
  codes.provide(
      216,
      [](ReportRun &run) {
        PrintForm5110Letter(run.printer, run.data.AppDir(), P216Frm->Letter());
      },
      [](QStringList &) { return P216Frm && P216Frm->Execute(); });
}
