#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// The tables and columns the program adds to a database made from the template and
// the table script.  There is no schema version: each step is guarded by a test of
// its first object, so a database of any age is brought up to date at every open.
namespace schema {

// Column texts of the tables the program creates itself, for CreateTable.
QString SavingColumns();
QString RemarkColumns();
QString CopperColumns();
QString PayMonthColumns();
QString TaxColumns();
QString SummaryColumns();
QString GroupColumns();
QString CheckColumns();

// TB_CONFIG, the settings table: no ID, no generator, no trigger.
void CreateConfigTable(db::Connection &conn);

// TB_SALARY.BID declared with 13 characters is widened to 20.
void WidenBankAccountColumn(db::Connection &conn);
void CreateSavingTable(db::Connection &conn);
void CreateRemarkTable(db::Connection &conn);
void CreateCopperTable(db::Connection &conn);
// TB_SAVING, TB_REMARK and TB_COPPER, each when missing, in this order; one
// that exists gets its generator or trigger when it lacks them.
void CreateMissingProgramTables(db::Connection &conn);
// COPID and the four cooperative amounts of TB_SALARY, when COPID is missing.
void AddCooperativeColumns(db::Connection &conn);

// TB_GROUPTB rows that no TB_SUMARYTB row refers to are deleted.
void DeleteUnusedGroups(db::Connection &conn);

// The upgrade steps run at every open, in order, each guarded by its first object
// only (a group whose first column exists is taken as complete).  An error stops the
// remaining steps.  Then every table that lacks its generator or trigger gets it.
void RunUpgradeSteps(db::Connection &conn);

// The tables with an ID column that lack their generator or their trigger.
QStringList TablesWithoutKeyObjects(db::Connection &conn);
// EnsureAutoId for each of them.
void CreateMissingKeyObjects(db::Connection &conn);

// True when no step of the open sequence has anything to make: the bank account
// column, the program's tables, the cooperative and upgrade columns, and every
// table's generator and trigger.  Only reads.
bool SchemaUpToDate(db::Connection &conn);
// Every step that SchemaUpToDate finds missing, in the order of the open
// sequence.  The clean-up of the group table is not one of them: it changes
// rows, not the schema, and is left to the caller (DeleteUnusedGroups).
void BringSchemaUpToDate(db::Connection &conn);

} // namespace schema
