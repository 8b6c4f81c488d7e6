/*
 * Connects the pay calculation to the data module by handing it functions to call for each
 * dataset. Most tables take plain functions, while SalTbl and BacTbl go through lambdas because
 * their calculations also need settings.
 */
#include "payrecords/PayInstall.h"

#include "foundation/DatUnt.h"
#include "payrecords/BackPay.h"
#include "payrecords/CardFields.h"
#include "payrecords/PersonFields.h"
#include "payrecords/SmallTableFields.h"

void InstallPayCalculation(TDatFrm &dm)
{
    // The lambdas hold dm by reference and build PaySettings inside the call, so dm must outlive
    // them. Building the settings out here would freeze them at installation.
    PersonCalculation person;
    person.declareFields = DeclarePersonFields;
    person.calcFields = [&dm](db::Dataset &ds) { SalTblCalcFields(ds, PaySettings::FromGlobals(dm.PayMonth)); };
    person.beforePost = [&dm](db::Dataset &ds) {
        SalTblBeforePost(ds, PaySettings::FromGlobals(dm.PayMonth), PostContext::FromGlobals(dm.TaxYearCopyOpen));
    };
    person.expenseAmount = [&dm](int column) {
        return ExpenseAmount(dm.SalTbl, PaySettings::FromGlobals(dm.PayMonth), column);
    };
    dm.InstallPersonCalculation(std::move(person));

    dm.InstallCalcFields(dm.CopTbl, DeclareCopTblFields, CopTblCalcFields);
    dm.InstallCalcFields(dm.InsTbl, DeclareInsTblFields, InsTblCalcFields);
    dm.InstallCalcFields(dm.RmkTbl, DeclareRmkTblFields, RmkTblCalcFields);
    dm.InstallCalcFields(dm.SavTbl, DeclareSavTblFields, SavTblCalcFields);
    // Besides calculated fields, SavTbl gets a rule that runs before a post.
    dm.SavTbl.beforePost = SavTblBeforePost;
    dm.InstallCalcFields(dm.SumTbl, DeclareSumTblFields, SumTblCalcFields);
    dm.InstallCalcFields(dm.TaxTbl, DeclareTaxTblFields, TaxTblCalcFields);
    dm.InstallCalcFields(dm.PayTbl, DeclarePayTblFields, PayTblCalcFields);
    dm.InstallCalcFields(dm.C1cTbl, DeclareC1cTblFields, C1cTblCalcFields);
    dm.InstallCalcFields(dm.C2cTbl, DeclareC2cTblFields, C2cTblCalcFields);
    // The wrapper reads the rounding flags at each calculation and passes them on with the
    // dataset.
    dm.InstallCalcFields(dm.BacTbl, DeclareBacTblFields,
                         [](db::Dataset &ds) { BacTblCalcFields(ds, KbkRounding::FromGlobals()); });
}

Currency FlaggedIncome(TDatFrm &dm)
{
    return FlaggedIncome(dm.SalTbl, PaySettings::FromGlobals(dm.PayMonth));
}

Currency FlaggedIncomeTotal()
{
    // The null test lets callers ask before the data module exists.
    return DatFrm ? FlaggedIncome(*DatFrm) : Currency();
}
