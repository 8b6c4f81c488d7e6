#pragma once

#include "payrecords/BatchProgress.h"

#include <cstdint>

class TConfig;
namespace db {
class Connection;
}

// Undoing a reduction run, and the never-lower mark.  Each is one transaction:
// after a failure nothing has changed and the error is thrown.

// Every payable person gets P_1nn 0 and PAYn := T_1nn wherever T_1nn is not 0
// (T_1nn stay); every consolidated row PAY 0 and BALANCE = PRICE; then
// Discount/Month 0 and CfgDiscountMonth 0.  Returns the persons written.
int CancelAllReductions(db::Connection &connection, TConfig &config, const BatchProgress &progress = {});

// One person: PAYn := T_1nn wherever T_1nn is not 0, then T_1nn and P_1nn 0.
// Consolidated rows and Discount/Month stay.
void CancelPersonReductions(db::Connection &connection, std::int64_t id);

// One expense column (6..34) of one person: PAYn, T_1nn and P_1nn all 0 (the
// expense itself goes).
void CancelColumnReduction(db::Connection &connection, std::int64_t id, int column);

// DIS_CHECK of one person, or of every person of the database.
void SetNeverLower(db::Connection &connection, std::int64_t id, bool never);
void SetNeverLowerForAll(db::Connection &connection, bool never);
