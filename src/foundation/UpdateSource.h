#pragma once

#include <QString>

#include <optional>

// Where program updates come from, and whose signature they need.  Neither may
// come from the database: a database handed over by someone else, and restored,
// would otherwise bring its own key and site, and the next update would install
// that person's program.
//
// The publisher's key is built into the program (CMake option
// PAYMORA_UPDATE_KEY, empty by default: no update can be checked, so none is
// offered or installed).  A key in System/"Update Key" is ignored.
//
// The sites (System/"Download Site" and "Update Service") in effect are those
// the officer last confirmed, kept in the program's folder (UpdateSiteRecord),
// or else the publisher's built in (PAYMORA_DOWNLOAD_SITE,
// PAYMORA_UPDATE_SERVICE).  A database that names other sites leaves them
// pending until the officer is asked.

// The publisher's Ed25519 public key in base64; empty when the build has none.
QString BuiltInUpdateKey();

struct UpdateSites
{
    QString downloadSite;
    QString updateService;
    bool operator==(const UpdateSites &) const = default;
};

// The publisher's sites built in, empty by default.
UpdateSites BuiltInUpdateSites();

// "UpdateSite.ini" in folder: the sites the officer confirmed or turned down.
QString UpdateSiteRecord(const QString &folder);
// The record the program uses; empty (the default) keeps nothing, so only the
// built-in sites are ever in effect.
void UseUpdateSiteRecord(const QString &path);

// The sites a database's settings name (either may be empty: no opinion),
// weighed against the record: returns the sites in effect and notes what is
// pending.
UpdateSites ApplyDatabaseUpdateSites(const UpdateSites &fromDatabase);

// Sites a database named that the officer has neither confirmed nor turned
// down; nothing when it named none, or the ones in effect.
std::optional<UpdateSites> PendingUpdateSites();
// The officer's answer about the pending sites, kept in the record: confirmed,
// they are in effect from now on (returned); turned down, they are not asked
// about again while the database names them.
UpdateSites AnswerPendingUpdateSites(bool confirmed);

// The question put to the officer.
QString UpdateSitesQuestion(const UpdateSites &sites);
