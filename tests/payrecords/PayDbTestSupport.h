#pragma once

// The data module on a real database with the pay calculation plugged in, kept
// apart from PayTestSupport.h so that the calculation tests need no database.

#include "payrecords/PayInstall.h"

#include "../foundation/DatFrmTestSupport.h"
#include "PayTestSupport.h"

namespace paytest {

// The data module of a fresh copy of the prepared database, its datasets
// calculating pay.
class PayDbTest : public datfrmtest::DatFrmTest
{
protected:
    void SetUp() override
    {
        DatFrmTest::SetUp();
        if (HasFatalFailure())
            return;
        InstallPayCalculation(*module);
    }
};

} // namespace paytest
