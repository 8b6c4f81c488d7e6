#pragma once

#include <QString>

// A part of a proposed file name that the officer typed (an account, a branch,
// a year), without path separators and control characters, so that the name
// stays one file in the folder the save dialog shows.
QString FileNamePart(const QString &typed);
