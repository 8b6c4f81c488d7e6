#pragma once

// What a test sees of the syncs of a file put in place through a temporary
// name: each sync in turn with what the target held at that moment, and a disk
// that refuses the syncs a test picks.  Header only: the tests that include it
// link the foundation library.

#include "foundation/FileSync.h"

#include <QFile>

#include <vector>

namespace testsupport {

// What the target held at each sync, in order.
struct SyncSeen
{
    filesync::SyncKind kind;
    QString path;
    QByteArray target;
};

inline QByteArray fileContents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class WatchSyncs
{
public:
    explicit WatchSyncs(const QString &target)
    {
        filesync::SetSyncWatcher([this, target](filesync::SyncKind kind, const QString &path) {
            seen.push_back({kind, path, fileContents(target)});
        });
    }
    ~WatchSyncs() { filesync::SetSyncWatcher({}); }
    WatchSyncs(const WatchSyncs &) = delete;
    WatchSyncs &operator=(const WatchSyncs &) = delete;

    std::vector<SyncSeen> seen;
};

// While it lives, each sync the fault picks fails with the errno it returns.
class RefuseSyncs
{
public:
    explicit RefuseSyncs(filesync::SyncFault fault) { filesync::SetSyncFault(std::move(fault)); }
    ~RefuseSyncs() { filesync::SetSyncFault({}); }
    RefuseSyncs(const RefuseSyncs &) = delete;
    RefuseSyncs &operator=(const RefuseSyncs &) = delete;
};

} // namespace testsupport
