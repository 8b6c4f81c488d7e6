#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>

class TConfig;

// The program's few contacts with the maker's site: data files and form
// pictures fetched from its "downloads/" folder, and the version its update
// service announces.  Everything runs synchronously on the calling thread.
//
// Only https is spoken, with the peer's certificate and host name checked, and
// redirects may only lead to https again.  Plain http is accepted for one host
// alone, the loopback address 127.0.0.1, so that a mirror on the same computer
// (and the tests) can serve the files.

// The base address of the maker's download service in effect: the one the
// officer confirmed or the publisher's (UpdateSource.h), never one a database
// brought unasked.  Empty by default, which leaves every download failing
// until it is set.
extern QString CfgDownloadSite;
// The address of the text that announces the newest version, in effect like
// the download site.  It is also the address the connection check opens.
extern QString CfgUpdateService;
// The maker's Ed25519 public key that signs each new program, in base64 (the
// 32-byte key itself, or the key in the DER form that "openssl pkey -pubout
// -outform DER" writes): the key built into the program, whatever a database's
// System/"Update Key" says.  Empty when the build has none: then no update can
// be checked, so none is offered or installed.
extern QString CfgUpdateKey;

// The version the update service announced, empty until a query found one.
extern QString AnnouncedVersion;

// Reads System/"Download Site" and "Update Service" and weighs them against the
// sites in effect (ApplyDatabaseUpdateSites); System/"Update Key" is not used.
void LoadInternetSettings(TConfig &config);

// How a transfer failed, in the order the steps are taken.
enum class DownloadStatus {
    Done,
    NoSession,    // the transfer library could not be started
    OpenFailed,   // no answer from the address, an error status, or a refused address
    SaveFailed,   // the local file exists already, cannot be made, or the disk refused it
    ReadFailed,   // the connection broke off, a write failed, or a size or time limit was passed
    Cancelled,    // the caller's keepGoing said to stop
};

// The message of DownloadFile for a failure: "Download fail!", "Open internet
// fail!", "Can not save temporary file.", "Download file fail!", "Download
// cancelled.".
QString DownloadStatusText(DownloadStatus status);

// Download site + "downloads/" + fileName (the name percent-encoded).
QString DownloadSiteUrl(const QString &fileName);

// Called with 0 once the address answered and the file is made, then after each
// block of 4096 bytes reaches the file and once more for the last, shorter
// block, with the count of bytes written so far.
using DownloadProgress = std::function<void(qint64 total)>;

// What becomes of a file already at the target of a download.
enum class ExistingFile {
    Refuse,             // the download fails with SaveFailed
    ReplaceWhenComplete // the finished body takes its place in one rename
};

// How long a file transfer may run: baseTime and then as long as the size the
// server announces takes at slowestRate, or unknownSizeTime when it announces
// none.  A server that sends a trickle is given up on, however long it would go
// on.
struct TransferLimits
{
    std::chrono::milliseconds baseTime{30000};
    qint64 slowestRate = 4096; // bytes per second
    std::chrono::milliseconds unknownSizeTime{120000};
    // Called about once a second while the transfer waits, and after each
    // block: the window lets itself repaint, or takes a click on its cancel
    // button.  False ends the transfer with Cancelled.
    std::function<bool()> keepGoing;

    std::chrono::milliseconds allowedFor(qint64 announcedBytes) const;
};

// Fetches url into localPath, which must not exist yet unless existing says so.  The body goes to a
// temporary file in the same folder that takes the name localPath only when the
// whole body has arrived and reached the disk (the folder synced after the
// rename), so neither a broken transfer nor a power cut leaves a file that a
// later run would take for a complete one.  maxBytes (0: no limit) ends a body that
// grows past it with ReadFailed; so does a transfer that runs past its time.
DownloadStatus DownloadToFile(const QString &url, const QString &localPath, const DownloadProgress &progress = {},
                              qint64 maxBytes = 0, ExistingFile existing = ExistingFile::Refuse,
                              const TransferLimits &limits = {});

// Fetches url into body, bypassing any cache.  A body longer than maxBytes,
// or a transfer longer than timeLimit, fails with ReadFailed (OpenFailed when
// nothing answered in time).
DownloadStatus DownloadToMemory(const QString &url, QByteArray *body, qint64 maxBytes,
                                std::chrono::milliseconds timeLimit);

// The whole version query, the connection check and the question together,
// gives up after this: it runs while the main window waits.
inline constexpr std::chrono::milliseconds VersionQueryLimit{5000};

// The body of a GET of url as UTF-8 text, fetched fresh within timeLimit; "404"
// when the address cannot be opened or read in time, "304" when no session can
// be started.
QString HttpGetText(const QString &url, std::chrono::milliseconds timeLimit = VersionQueryLimit);

// Whether the update service answers at all within timeLimit: false when its
// address is empty or nothing answers there in time.
bool InternetConnected(std::chrono::milliseconds timeLimit = VersionQueryLimit);

// The version in an answer of the update service: the text after "file-" up to
// the next blank (or other white space, or the end).  Empty for the markers
// "404" and "304" and for an answer without "file-".
QString ParseAnnouncedVersion(const QString &answer);

// Empties AnnouncedVersion, then, when the program has an update key and
// InternetConnected, asks the update service and keeps the version it
// announces; all of it within VersionQueryLimit.
void QueryAnnouncedVersion();
