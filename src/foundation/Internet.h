#pragma once

#include <QByteArray>
#include <QString>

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

// System/"Download Site": the base address of the maker's download service.
// Empty by default, which leaves every download failing until it is set.
extern QString CfgDownloadSite;
// System/"Update Service": the address of the text that announces the newest
// version.  It is also the address the connection check opens.  Empty by default.
extern QString CfgUpdateService;
// System/"Update Key": the maker's Ed25519 public key that signs each new
// program, in base64 (the 32-byte key itself, or the key in the DER form that
// "openssl pkey -pubout -outform DER" writes).  Empty by default: without a
// key no update can be checked, so none is installed.
extern QString CfgUpdateKey;

// The version the update service announced, empty until a query found one.
extern QString AnnouncedVersion;

// Reads the three settings above (each empty without a row).
void LoadInternetSettings(TConfig &config);

// How a transfer failed, in the order the steps are taken.
enum class DownloadStatus {
    Done,
    NoSession,    // the transfer library could not be started
    OpenFailed,   // no answer from the address, an error status, or a refused address
    SaveFailed,   // the local file exists already or cannot be made
    ReadFailed,   // the connection broke off, a write failed, or the size limit was passed
};

// The message of DownloadFile for a failure: "Download fail!", "Open internet
// fail!", "Can not save temporary file.", "Download file fail!".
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

// Fetches url into localPath, which must not exist yet unless existing says so.  The body goes to a
// temporary file in the same folder that takes the name localPath only when the
// whole body has arrived, so a broken transfer never leaves a file that a later
// run would take for a complete one.  maxBytes (0: no limit) ends a body that
// grows past it with ReadFailed.
DownloadStatus DownloadToFile(const QString &url, const QString &localPath, const DownloadProgress &progress = {},
                              qint64 maxBytes = 0, ExistingFile existing = ExistingFile::Refuse);

// Fetches url into body, bypassing any cache.  A body longer than maxBytes
// fails with ReadFailed.
DownloadStatus DownloadToMemory(const QString &url, QByteArray *body, qint64 maxBytes);

// The body of a GET of url as UTF-8 text, fetched fresh; "404" when the address
// cannot be opened or read, "304" when no session can be started.
QString HttpGetText(const QString &url);

// Whether the update service answers at all: false when its address is empty or
// nothing answers there within a short wait.
bool InternetConnected();

// The version in an answer of the update service: the text after "file-" up to
// the next blank (or other white space, or the end).  Empty for the markers
// "404" and "304" and for an answer without "file-".
QString ParseAnnouncedVersion(const QString &answer);

// Empties AnnouncedVersion, then, when InternetConnected, asks the update
// service and keeps the version it announces.
void QueryAnnouncedVersion();
