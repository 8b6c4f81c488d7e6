/*
 * Settles which download site and update service are in effect, and remembers the officer's
 * answers about others in an INI record. UseUpdateSiteRecord has to come first, since it sets the
 * path the other steps read and forgets what was pending. ApplyDatabaseUpdateSites then compares a
 * database's sites with the record and may leave them in s_pending, and AnswerPendingUpdateSites
 * writes the answer and clears it. The path and the pending sites are file-wide state without a
 * lock.
 */
#include "foundation/UpdateSource.h"

#include "foundation/AtomicFileWriter.h"

#include <QSettings>

#ifndef PAYMORA_UPDATE_KEY
// These three macros are pasted into QStringLiteral, so a build that defines them must give quoted
// string literals.
#define PAYMORA_UPDATE_KEY ""
#endif
#ifndef PAYMORA_DOWNLOAD_SITE
#define PAYMORA_DOWNLOAD_SITE ""
#endif
#ifndef PAYMORA_UPDATE_SERVICE
#define PAYMORA_UPDATE_SERVICE ""
#endif

namespace {

QString s_recordPath;
std::optional<UpdateSites> s_pending;

// The slash makes these QSettings key prefixes; writeSites cuts it off for the section header.
const QString Confirmed = QStringLiteral("Confirmed/");
const QString Declined = QStringLiteral("Declined/");

std::optional<UpdateSites> readSites(const QString &group)
{
    if (s_recordPath.isEmpty())
        return std::nullopt;
    const QSettings record(s_recordPath, QSettings::IniFormat);
    // The DownloadSite key alone decides whether a group was recorded; a missing UpdateService
    // reads as empty text.
    if (!record.contains(group + QStringLiteral("DownloadSite")))
        return std::nullopt;
    return UpdateSites{record.value(group + QStringLiteral("DownloadSite")).toString(),
                       record.value(group + QStringLiteral("UpdateService")).toString()};
}

// A value as the settings reader reads it back whole: in quotes, in which only
// a quote, a backslash and a line end need escaping, and a leading "@" (the
// reader's mark of a typed value) doubled.
QByteArray iniValue(const QString &value)
{
    QByteArray out = "\"";
    if (value.startsWith(QLatin1Char('@')))
        out += '@';
    // Going byte by byte is sound in UTF-8, where the bytes of a non-ASCII character never equal a
    // quote, a backslash or a line end. The text a"b becomes "a\"b".
    for (const char c : value.toUtf8()) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out + '"';
}

// The record written whole, as every file of the program is: synced, renamed
// into place, the folder synced.  QSettings would write it without a sync, and
// a power cut could leave the officer's answer out, or an empty record.
void writeSites(const QString &group, const UpdateSites &sites)
{
    if (s_recordPath.isEmpty())
        return;
    QByteArray text;
    // Writing replaces the whole file, so the group not being answered is read back from the old
    // record and written again. Each group holds one pair of sites: a new refusal replaces the
    // earlier one.
    for (const QString &name : {Confirmed, Declined}) {
        const std::optional<UpdateSites> kept = name == group ? sites : readSites(name);
        if (!kept)
            continue;
        text += '[' + name.chopped(1).toUtf8() + "]\n";
        text += "DownloadSite=" + iniValue(kept->downloadSite) + '\n';
        text += "UpdateService=" + iniValue(kept->updateService) + "\n\n";
    }
    AtomicFileWriter record(s_recordPath);
    if (record.write(text))
        record.commit();
}

UpdateSites sitesInEffect()
{
    return readSites(Confirmed).value_or(BuiltInUpdateSites());
}

} // namespace

QString BuiltInUpdateKey()
{
    return QStringLiteral(PAYMORA_UPDATE_KEY);
}

UpdateSites BuiltInUpdateSites()
{
    return {QStringLiteral(PAYMORA_DOWNLOAD_SITE), QStringLiteral(PAYMORA_UPDATE_SERVICE)};
}

QString UpdateSiteRecord(const QString &folder)
{
    // "/opt/app" and "/opt/app/" give the same path; an empty folder gives the bare file name,
    // relative to the working directory.
    QString path = folder;
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + QStringLiteral("UpdateSite.ini");
}

void UseUpdateSiteRecord(const QString &path)
{
    s_recordPath = path;
    s_pending.reset();
}

UpdateSites ApplyDatabaseUpdateSites(const UpdateSites &fromDatabase)
{
    const UpdateSites current = sitesInEffect();
    // A site the database leaves blank is filled from the one in effect, so the comparison is
    // between full pairs. With A and S in effect, a database naming only B yields B and S.
    const UpdateSites named{fromDatabase.downloadSite.trimmed().isEmpty() ? current.downloadSite
                                                                          : fromDatabase.downloadSite.trimmed(),
                            fromDatabase.updateService.trimmed().isEmpty() ? current.updateService
                                                                           : fromDatabase.updateService.trimmed()};
    // Clearing matters as much as setting: it drops what an earlier database left pending.
    if (named == current || readSites(Declined) == named)
        s_pending.reset();
    else
        s_pending = named;
    // The sites in effect are returned even when others are now pending; those count only after
    // the officer confirms them.
    return current;
}

std::optional<UpdateSites> PendingUpdateSites()
{
    return s_pending;
}

UpdateSites AnswerPendingUpdateSites(bool confirmed)
{
    if (s_pending)
        writeSites(confirmed ? Confirmed : Declined, *s_pending);
    s_pending.reset();
    // Read again from the record, not taken from the answer, so a confirmation that was not stored
    // does not take effect.
    return sitesInEffect();
}

QString UpdateSitesQuestion(const UpdateSites &sites)
{
    // Both sites go into one arg call, which replaces in a single pass. Chained calls would take a
    // "%20" inside the first address for a place marker.
    return QStringLiteral("แฟ้มข้อมูลที่เปิดอยู่กำหนดแหล่งอัพเดรทโปรแกรมไว้ต่างจากที่ใช้อยู่\n"
                          "Download Site: %1\n"
                          "Update Service: %2\n"
                          "ตอบ \"ใช่\" เฉพาะเมื่อแน่ใจว่าเป็นแหล่งของผู้ผลิตโปรแกรม "
                          "ต้องการใช้แหล่งนี้ในการอัพเดรทโปรแกรมหรือไม่ ?")
        .arg(sites.downloadSite, sites.updateService);
}
