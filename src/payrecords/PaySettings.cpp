/*
 * Copies the configuration globals into a PaySettings value. Later changes to the globals do not
 * reach a copy already taken, so code that wants current settings must call FromGlobals again.
 */
#include "payrecords/PaySettings.h"

PaySettings PaySettings::FromGlobals(int payMonth)
{
    PaySettings s;
    // Comes from the caller, not from a global.
    s.payMonth = payMonth;
    s.calcAuto = CfgCalcAuto;
    s.kbk = CfgKBK;
    s.kbkFlag = CfgKBKFlag;
    s.ksj = CfgKSJ;
    s.ksjFlag = CfgKSJFlag;
    s.goven = CfgGOVEN;
    s.govenRate = CfgGovenRate;
    s.govenLow = CfgGovenLow;
    s.goven1Flag = CfgGoven1Flag;
    s.goven2Flag = CfgGoven2Flag;
    s.employee = CfgEmployee;
    s.cpk = CfgCPK;
    s.cps = CfgCPS;
    s.ckny = CfgCKNY;
    s.discountRate = CfgDiscountRate;
    s.taxReservMonth = CfgTaxReserv;
    for (int n = 1; n <= 11; ++n)
        s.taxReserve[n] = IncomeColumns[n].TaxReserve;
    // Column 11, the first-half salary, never counts, whatever a settings row says.
    s.taxReserve[11] = false;
    return s;
}
