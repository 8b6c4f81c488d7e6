#pragma once

#include <QString>

namespace schema {

// What the first page of a file says about it, read before the engine is let
// near it: the engine's own answer to a file of another on-disk structure is an
// English line that tells an officer nothing.
enum class DatabaseHeader {
    Missing,       // no such file, or it cannot be read
    NotADatabase,  // a folder, too short, or no database header page at its start
    Current,       // the on-disk structure this engine opens (12)
    OlderEngine,   // an older structure (11: Firebird 2.5, 10: Firebird 1.x)
    NewerEngine,   // a newer structure (13 and later)
};

DatabaseHeader ReadDatabaseHeader(const QString &path);

// How to bring a database of the older engine over: back it up with that
// engine's tools and restore it with this one's.
QString OlderEngineText();
QString NewerEngineText();

} // namespace schema
