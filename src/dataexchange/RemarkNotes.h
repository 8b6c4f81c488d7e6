#pragma once

#include "foundation/ThaiDate.h"

#include <QString>

#include <cstdint>

namespace db {
class Connection;
}

// One memo note of TB_REMARK.  A note belongs to a person by PID, which holds
// the person's record ID as text (the link the main window lists notes by).
struct RemarkNote
{
    TDateTime date;
    QString comment;
};

// Inserts a note of personId (noteId -1) or updates XDATE and COMMENT of the
// note noteId; XDATE is the Buddhist-era "YYYYMMDD".  Returns the note's ID.
std::int64_t SaveRemarkNote(db::Connection &connection, std::int64_t noteId, std::int64_t personId,
                            const RemarkNote &note);

// The note noteId; false when there is none.
bool ReadRemarkNote(db::Connection &connection, std::int64_t noteId, RemarkNote &note);
