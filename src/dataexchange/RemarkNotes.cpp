/*
 * Stores and loads single memo notes in TB_REMARK, keeping the date as Thai date text in XDATE and
 * converting it on the way in and out.
 */
#include "dataexchange/RemarkNotes.h"

#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"

std::int64_t SaveRemarkNote(db::Connection &connection, std::int64_t noteId, std::int64_t personId,
                            const RemarkNote &note)
{
    const QString date = DateToThaiStr(note.date);
    if (noteId == -1) {
        const db::Value id = connection.scalar(
            QStringLiteral("insert into TB_REMARK (XDATE, PID, COMMENT) values (?, ?, ?) returning ID"),
            {date, QString::number(personId), note.comment});
        return std::get<std::int64_t>(id);
    }
    // PID is left out of the update, so an existing note stays with its person and personId has no
    // effect here.
    connection.execute(QStringLiteral("update TB_REMARK set XDATE = ?, COMMENT = ? where ID = ?"),
                       {date, note.comment, noteId});
    return noteId;
}

bool ReadRemarkNote(db::Connection &connection, std::int64_t noteId, RemarkNote &note)
{
    db::Statement row = connection.query(QStringLiteral("select XDATE, COMMENT from TB_REMARK where ID = ?"), {noteId});
    if (!row.next())
        return false;
    // A value that holds no QString, such as a NULL column, reads as empty text instead of
    // throwing.
    const auto text = [&row](int i) {
        const db::Value v = row.value(i);
        const auto *s = std::get_if<QString>(&v);
        return s ? *s : QString();
    };
    note.date = ThaiStrToDate(text(0));
    note.comment = text(1);
    return true;
}
