#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The program writes every file under a temporary name beside it and renames
// it when complete; a program that ends in the middle (power lost, killed)
// leaves the temporary file behind.  These are the names its own writers make
// in the program's folder and its Backup folder:
//   KORVANE.FDB.new.XXXXXX, KOR2567.FDB.restore.XXXXXX   a database being made or restored
//   .KORVANE.FDB.0123abcd.part, .krut.jpg.0123abcd.part  any file being written (AtomicFileWriter, downloads)
//   .paymora-pages.XXXXXX                                the pages of a long print run
//   .pending.0123abcd                                    a record of a file being written elsewhere
// and those earlier versions made (.KORVANE.FDB.XXXXXX, .out.xlsx.XXXXXX,
// .gsf-save-XXXXXX); nothing else: a file of any other name is the office's.
bool IsLeftoverName(const QString &fileName);

// The leftovers in the program's folder and in its Backup folder, removed, and
// the temporary files the pending records name; the paths of those removed.
// Only while this program holds the folder (ProgramLock): another program's
// files in the making would look just the same.
//
// A record is trusted only as far as it must be: a record that is not a
// regular file of this user is left where it is (judged through the
// descriptor it is read from, never opened when its name is anything but a
// regular file), a record of this user's goes once read (and only that file:
// one put in its place meanwhile stays), and the file it names is
// removed only when that is exactly the temporary name AtomicFileWriter gives
// its target (".<target name>.<8 hex digits>.part" beside it), both paths
// absolute with no "." or ".." in them, in a folder reached without a symbolic
// link, and a regular file of this user.
QStringList RemoveLeftoverFiles(const QString &appDir);

// Called with a record's path once it has been read, before it is removed;
// lets a test put another file in its place.  Empty: none.
void SetRecordReadWatcher(std::function<void(const QString &record)> watcher);

// Where the records go; none (the default) keeps no record.
void SetPendingRecordFolder(const QString &folder);
// Records that tempPath is being written to become target, before tempPath
// exists, and answers the record's path.  No record (an empty answer) without
// a record folder, or for a file in the program's folder or its Backup folder,
// whose leftovers are known by name, or when the record cannot be saved (the
// file is saved all the same: the office's work comes before the cleaning).
// The record is saved as every file is: synced, renamed into place, the
// folder synced.  It names both files escaped, so that any name survives it (a
// line feed, a tab, Thai letters); a record of the earlier form, the two paths
// as they are on a line each, is still understood.
QString RegisterPendingFile(const QString &target, const QString &tempPath);
// Removes a record once its file is renamed into place or removed.
void ReleasePendingFile(const QString &record);

// The temporary file a record's contents let the start remove, if any.
std::optional<QString> PendingTemporaryOf(const QByteArray &record);
