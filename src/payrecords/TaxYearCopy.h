#pragma once

#include "foundation/ThaiDate.h"

#include <QString>

class TDatFrm;

// The yearly tax databases: a copy of the live database per tax year, named
// "KOR" + Buddhist-era year + ".FDB" beside it, which the main window can open
// in place of the live one and leave again.

// The tax year a copy is made or opened for: the Buddhist-era year of today,
// the year before from January to April, while certificates of the past year
// are still being made out.
int TaxYearOfCopy(TDateTime today);

// The copy of a typed year in appDir (backup::TaxYearDatabaseName), or empty
// when the text is no Buddhist-era year: free text could name a file elsewhere.
QString TaxYearCopyPath(const QString &appDir, const QString &yearText);

// Points the data module's one connection at the database file path: datasets
// closed, disconnected, then the chain that follows every swap of files
// (connect, missing tables and columns, settings, upgrade, datasets).  False
// when the file could not be connected (the data module has said so); the
// datasets then stay closed.  Errors of the chain are thrown.
bool OpenDatabaseInstead(TDatFrm &data, const QString &path);
