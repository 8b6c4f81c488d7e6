#pragma once

#include <QString>

#include <functional>

// A file written under a temporary name and renamed over the old one survives a
// power cut only when its bytes reach the disk before the rename and the folder's
// new entry after it: otherwise the system may keep the rename and lose the bytes,
// and the officer finds an empty file where a saved one was.
namespace filesync {

// Forces the bytes of the open file `fd` (named `path`) to the disk. False, with
// errno set, when the disk refused them.
bool SyncOpenFile(int fd, const QString &path);
// The same for a file by name (opened for reading and closed again).
bool SyncFileAt(const QString &path);
// Forces a folder's list of names to the disk, so that a rename in it lasts. A
// file system that cannot sync a folder is not an error.
bool SyncFolder(const QString &folder);
// The same for the folder that holds `path`.
bool SyncFolderOf(const QString &path);

// Renames `from` over `to`, false with errno set when it could not.  A large
// file replaced is held open across the rename and let go on a thread of its
// own: the system frees a file's blocks when its last name and handle go,
// which for a file of megabytes would take the rename milliseconds.
bool RenameOver(const QString &from, const QString &to);

// What a test watches: each sync in turn, the file or folder named, before it runs.
enum class SyncKind { File, Folder };
using SyncWatcher = std::function<void(SyncKind kind, const QString &path)>;
// Sets the watcher (empty to stop); returns the one it replaces.
SyncWatcher SetSyncWatcher(SyncWatcher watcher);

// A test's stand-in for a disk that refuses: asked before each sync (after the
// watcher), a nonzero errno it returns fails that sync with it, as the disk's
// own refusal would.
using SyncFault = std::function<int(SyncKind kind, const QString &path)>;
// Sets the fault (empty to stop); returns the one it replaces.
SyncFault SetSyncFault(SyncFault fault);

} // namespace filesync
