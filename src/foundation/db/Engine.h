#pragma once

#include <QString>

// The embedded engine runs inside this process. These calls set up what it needs
// before the first database is attached and stop its threads at the end.
namespace db {

// Sets FIREBIRD_LOCK, unless the environment already does, to a folder of this user
// ($XDG_RUNTIME_DIR/paymora-firebird or /tmp/paymora-firebird-<uid>, mode 0700): the
// engine's default /tmp/firebird belongs to whoever used it first, so a second user
// (or root after a user) could not attach. Also makes sure file names are read as
// UTF-8. Called by Connection before every attach; safe to call more than once.
void prepareEngine();

// The lock folder in effect (after prepareEngine()).
QString lockFolder();

// The engine catches SIGINT and SIGTERM itself and answers them by shutting
// every attachment down while the program goes on with a dead connection.  After
// this call it asks first and is told no: notice runs instead (on the engine's own
// thread, so it must only do what is safe there, such as writing to a pipe), and
// the program ends in its own time.  Safe to call more than once; the last notice
// counts.
void refuseSignalShutdown(void (*notice)());

// Stops the engine's threads and detaches whatever is still attached. Called
// automatically at normal process exit once an engine call has been made; calling it
// earlier (at the end of main) is fine; later engine calls start it again.
void shutdown();

} // namespace db
