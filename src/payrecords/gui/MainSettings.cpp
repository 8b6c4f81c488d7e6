// The main window's commands that open the office's settings and registers.

#include "payrecords/gui/MainUnt.h"

#include "payrecords/gui/MonUnt.h"
#include "payrecords/gui/OptUnt.h"
#include "payrecords/gui/PayUnt.h"
#include "payrecords/gui/UntUnt.h"

void TMainFrm::MenuItem1Click()
{
    {
        TOptFrm optFrm(this);
        optFrm.exec();
    }
    // With -1 the current person's ID is noted before the list is queried again; if that person is
    // gone, the first row is taken.
    ReloadPersonList(-1);
}

void TMainFrm::MenuItem2Click()
{
    {
        TUntFrm untFrm(this);
        untFrm.exec();
    }
    // Plans are filled first, since loading the districts reruns the person query, which reads the
    // chosen plan.
    LoadPositionAndPlanLists();
    LoadDistrictCombo();
}

void TMainFrm::MenuItem3Click()
{
    {
        TPayFrm payFrm(this);
        payFrm.exec();
    }
    ItemCaptionsChanged();
}

void TMainFrm::BitBtn11Click()
{
    {
        TMonFrm monFrm(this);
        monFrm.exec();
    }
    if (DatFrm)
        DatFrm->RefreshSalTbl();
}
