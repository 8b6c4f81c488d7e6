#pragma once

#include <QString>
#include <QStringList>

// The program writes every file under a temporary name beside it and renames
// it when complete; a program that ends in the middle (power lost, killed)
// leaves the temporary file behind.  These are the names its own writers make:
//   KORVANE.FDB.new.XXXXXX, KOR2567.FDB.restore.XXXXXX   a database being made or restored
//   .KORVANE.FDB.XXXXXX, .KORVANE.FDB.new.XXXXXX.XXXXXX  a database copy being written
//   .krut.jpg.0123abcd.part                              a download
//   .out.xlsx.XXXXXX                                     a workbook being saved
//   .gsf-save-XXXXXX                                     one an earlier version was saving
//   .paymora-pages.XXXXXX                                the pages of a long print run
//   .pending.0123abcd                                    a record of a file being written elsewhere
// and nothing else: a file of any other name is the office's.

bool IsLeftoverName(const QString &fileName);

// The leftovers in the program's folder and in its Backup folder, removed; the
// names of those removed.  Only while this program holds the folder (ProgramLock):
// another program's files in the making would look just the same.
// Files written into a folder the officer chose (a PDF file on the desktop)
// are listed in the program's folder while they are written: each
// temporary file has a record there, and RemoveLeftoverFiles removes the
// temporary files the records name as well (only names IsLeftoverName
// knows, wherever they are).
QStringList RemoveLeftoverFiles(const QString &appDir);

// Where the records go; none (the default) keeps no record.
void SetPendingRecordFolder(const QString &folder);
// Records tempPath and answers the record's path, empty without a record folder.
QString RegisterPendingFile(const QString &tempPath);
// Removes a record once its file is renamed into place or removed.
void ReleasePendingFile(const QString &record);
