// The main window's commands on the cooperative register.  The windows do the
// work; here the pending edit of the person is saved first and the record
// chosen in the grid is handed over.

#include "payrecords/gui/MainUnt.h"

#include "deductions/gui/CoeUnt.h"
#include "deductions/gui/CopUnt.h"
#include "deductions/gui/CoxUnt.h"
#include "foundation/DatUnt.h"

void TMainFrm::MenuItem55Click()
{
    if (!DatFrm || !DatFrm->SalTbl.isOpen() || DatFrm->SalTbl.isEmpty() || !SavePendingPerson())
        return;
    TCopFrm window(this);
    window.Execute(-1);
}

void TMainFrm::DBGrid7DblClick()
{
    if (!DatFrm || !DatFrm->CopTbl.isOpen() || DatFrm->CopTbl.isEmpty() || !SavePendingPerson())
        return;
    TCopFrm window(this);
    window.Execute(DatFrm->CopTbl.field(QStringLiteral("ID")).asInteger());
}

void TMainFrm::MenuItem58Click()
{
    if (!SavePendingPerson())
        return;
    TCoeFrm window(this);
    window.Execute();
}

void TMainFrm::MenuItem60Click()
{
    TCoxFrm window(this);
    window.Execute();
}
