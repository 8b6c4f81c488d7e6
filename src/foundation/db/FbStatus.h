#pragma once

// Engine status vectors to DbError. Internal to the database layer: it includes the
// engine's C header, which the rest of the program never sees.

#include "foundation/db/DbTypes.h"

#include <ibase.h>

#include <optional>

namespace db::detail {

inline bool failed(const ISC_STATUS *status) { return status[0] == 1 && status[1] != 0; }

ErrorCategory categorize(const ISC_STATUS *status);

// The engine's own text, one line per message of the vector.
QString engineText(const ISC_STATUS *status);

// The vector's error; a forced category replaces the one the codes suggest
// (an attach that fails is a connection problem whatever the reason).
DbError errorOf(const ISC_STATUS *status, std::optional<ErrorCategory> forced = std::nullopt);

// Throws errorOf(status, forced).
[[noreturn]] void raise(const ISC_STATUS *status, std::optional<ErrorCategory> forced = std::nullopt);

inline void check(const ISC_STATUS *status)
{
    if (failed(status))
        raise(status);
}

[[noreturn]] void usage(const QString &message);

} // namespace db::detail
