#include "foundation/Internet.h"

#include "foundation/Config.h"
#include "foundation/FileSync.h"
#include "foundation/StrUtil.h"
#include "foundation/UpdateSource.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>

QString CfgDownloadSite;
QString CfgUpdateService;
QString CfgUpdateKey = BuiltInUpdateKey();
QString AnnouncedVersion;

void LoadInternetSettings(TConfig &config)
{
    const QString system = QStringLiteral("System");
    const UpdateSites sites = ApplyDatabaseUpdateSites(
        {config.ReadString(system, QStringLiteral("Download Site"), QString()),
         config.ReadString(system, QStringLiteral("Update Service"), QString())});
    CfgDownloadSite = sites.downloadSite;
    CfgUpdateService = sites.updateService;
}

std::chrono::milliseconds TransferLimits::allowedFor(qint64 announcedBytes) const
{
    if (announcedBytes <= 0)
        return unknownSizeTime;
    return baseTime + std::chrono::milliseconds(announcedBytes * 1000 / std::max<qint64>(slowestRate, 1));
}

namespace {

constexpr qint64 BlockSize = 4096;
// A version announcement is a line of text; anything longer is not one.
constexpr qint64 MaxAnswerBytes = 64 * 1024;

struct CurlDeleter
{
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
};
using CurlPtr = std::unique_ptr<CURL, CurlDeleter>;

struct UrlDeleter
{
    void operator()(CURLU *url) const { curl_url_cleanup(url); }
};

struct HeaderListDeleter
{
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

CurlPtr NewSession()
{
    static std::once_flag once;
    static CURLcode initResult = CURLE_OK;
    std::call_once(once, [] { initResult = curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (initResult != CURLE_OK)
        return nullptr;
    return CurlPtr(curl_easy_init());
}

QString UrlPart(CURLU *url, CURLUPart part)
{
    char *text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK)
        return QString();
    const QString result = QString::fromUtf8(text);
    curl_free(text);
    return result;
}

// The protocol the address may use: "https", or "http" for 127.0.0.1 only.
// Empty when the address is refused.  The same parser as the transfer reads
// the address, so what is checked is what is fetched.
QByteArray AllowedProtocol(const QByteArray &address)
{
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || address.isEmpty() || curl_url_set(url.get(), CURLUPART_URL, address.constData(), 0) != CURLUE_OK)
        return QByteArray();
    const QString scheme = UrlPart(url.get(), CURLUPART_SCHEME).toLower();
    if (scheme == QStringLiteral("https"))
        return QByteArrayLiteral("https");
    if (scheme == QStringLiteral("http") && UrlPart(url.get(), CURLUPART_HOST) == QStringLiteral("127.0.0.1"))
        return QByteArrayLiteral("http");
    return QByteArray();
}

// The options every request shares.  address must outlive the transfer.
bool Prepare(CURL *curl, const QByteArray &address)
{
    const QByteArray protocol = AllowedProtocol(address);
    if (protocol.isEmpty())
        return false;
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocol.constData());
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // The proxy comes from the environment, as the desktop sets it; the loopback
    // address is never sent through one.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // The window waits for the transfer, so a dead line must end it; the
    // callers set how long the whole transfer may take.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Paymora");
    return true;
}

// What a failed transfer means when the receiving side did not end it itself.
DownloadStatus FailureOf(CURL *curl, CURLcode code)
{
    switch (code) {
    // The address could not be opened: no host, no connection, no trusted
    // peer, an error status, or a redirect to where we do not go.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_HTTP_RETURNED_ERROR:
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return DownloadStatus::OpenFailed;
    case CURLE_FILESIZE_EXCEEDED:
        return DownloadStatus::ReadFailed;
    default: break;
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // No answer at all: the address could not be opened.
    return status == 0 ? DownloadStatus::OpenFailed : DownloadStatus::ReadFailed;
}

// Ends a transfer that runs past its time, or that its caller cancels.
class TransferWatch
{
public:
    explicit TransferWatch(const TransferLimits &limits)
        : m_limits(limits), m_start(std::chrono::steady_clock::now())
    {
    }

    void attach(CURL *curl)
    {
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &TransferWatch::Info);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    }

    bool cancelled() const { return m_cancelled; }

private:
    static int Info(void *self, curl_off_t downloadTotal, curl_off_t, curl_off_t, curl_off_t)
    {
        auto *watch = static_cast<TransferWatch *>(self);
        if (std::chrono::steady_clock::now() - watch->m_start > watch->m_limits.allowedFor(downloadTotal))
            return 1;
        if (watch->m_limits.keepGoing && !watch->m_limits.keepGoing()) {
            watch->m_cancelled = true;
            return 1;
        }
        return 0;
    }

    const TransferLimits &m_limits;
    std::chrono::steady_clock::time_point m_start;
    bool m_cancelled = false;
};

// Receives the body in blocks of 4096 bytes into a temporary file beside the
// target, made when the first bytes arrive (the address is open by then).
class FileSink
{
public:
    FileSink(const QString &localPath, const DownloadProgress &progress, qint64 maxBytes, ExistingFile existing)
        : m_localPath(localPath), m_progress(progress), m_maxBytes(maxBytes), m_existing(existing)
    {
    }

    static size_t Write(char *data, size_t size, size_t count, void *self)
    {
        auto *sink = static_cast<FileSink *>(self);
        const size_t bytes = size * count;
        return sink->Receive(data, static_cast<qint64>(bytes)) ? bytes : 0;
    }

    bool Open()
    {
        if (m_file)
            return true;
        if (m_existing == ExistingFile::Refuse && QFileInfo::exists(m_localPath)) {
            m_failure = DownloadStatus::SaveFailed;
            return false;
        }
        // A file of our own that nobody else writes to; made with the ordinary
        // permissions of a new file, which the finished file keeps.
        const QFileInfo target(m_localPath);
        for (int attempt = 0; attempt < 16; ++attempt) {
            const QString name = QStringLiteral(".%1.%2.part")
                                     .arg(target.fileName())
                                     .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
            auto file = std::make_unique<QFile>(target.dir().filePath(name));
            if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                m_file = std::move(file);
                if (m_progress)
                    m_progress(0);
                return true;
            }
            if (!file->exists())
                break;
        }
        m_failure = DownloadStatus::SaveFailed;
        return false;
    }

    ~FileSink()
    {
        if (m_file && !m_kept) {
            m_file->close();
            m_file->remove();
        }
    }

    bool Receive(const char *data, qint64 bytes)
    {
        if (!Open())
            return false;
        if (m_maxBytes > 0 && m_total + m_block.size() + bytes > m_maxBytes) {
            m_failure = DownloadStatus::ReadFailed;
            return false;
        }
        m_block.append(data, bytes);
        while (m_block.size() >= BlockSize) {
            if (!WriteBlock(BlockSize))
                return false;
        }
        return true;
    }

    // The last block, then the temporary file takes the target's name, which
    // must still be free.  The bytes reach the disk before the rename and the
    // folder's entry after it, so a power cut leaves the old file or the whole
    // new one, never an empty one under the target's name.
    DownloadStatus Finish()
    {
        if (!Open())
            return m_failure;
        if (!m_block.isEmpty() && !WriteBlock(m_block.size()))
            return m_failure;
        if (!m_file->flush()) {
            m_failure = DownloadStatus::ReadFailed;
            return m_failure;
        }
        if (!filesync::SyncOpenFile(m_file->handle(), m_file->fileName()))
            return DownloadStatus::SaveFailed;
        m_file->close();
        if (m_existing == ExistingFile::ReplaceWhenComplete) {
            // rename(2) swaps the old file for the new one in one step: a reader
            // sees either the old file or the whole new one.
            std::error_code ec;
            std::filesystem::rename(m_file->fileName().toStdString(), m_localPath.toStdString(), ec);
            if (ec)
                return DownloadStatus::SaveFailed;
        } else if (!m_file->rename(m_localPath)) {
            // QFile::rename never replaces a file: one made meanwhile is kept.
            return DownloadStatus::SaveFailed;
        }
        m_kept = true;
        // The whole file is in place; only its name might not outlast a power cut.
        if (!filesync::SyncFolderOf(m_localPath))
            return DownloadStatus::SaveFailed;
        return DownloadStatus::Done;
    }

    DownloadStatus failure() const { return m_failure; }

private:
    bool WriteBlock(qint64 bytes)
    {
        if (m_file->write(m_block.constData(), bytes) != bytes) {
            m_failure = DownloadStatus::ReadFailed;
            return false;
        }
        m_block.remove(0, bytes);
        m_total += bytes;
        if (m_progress)
            m_progress(m_total);
        return true;
    }

    QString m_localPath;
    DownloadProgress m_progress;
    qint64 m_maxBytes;
    ExistingFile m_existing;
    std::unique_ptr<QFile> m_file;
    bool m_kept = false;
    QByteArray m_block;
    qint64 m_total = 0;
    DownloadStatus m_failure = DownloadStatus::ReadFailed;
};

struct MemorySink
{
    QByteArray *body;
    qint64 maxBytes;
    bool tooLong = false;

    static size_t Write(char *data, size_t size, size_t count, void *self)
    {
        auto *sink = static_cast<MemorySink *>(self);
        const size_t bytes = size * count;
        if (sink->body->size() + static_cast<qint64>(bytes) > sink->maxBytes) {
            sink->tooLong = true;
            return 0;
        }
        sink->body->append(data, static_cast<qint64>(bytes));
        return bytes;
    }
};

} // namespace

QString DownloadStatusText(DownloadStatus status)
{
    switch (status) {
    case DownloadStatus::Done: return QString();
    case DownloadStatus::NoSession: return QStringLiteral("Download fail!");
    case DownloadStatus::OpenFailed: return QStringLiteral("Open internet fail!");
    case DownloadStatus::SaveFailed: return QStringLiteral("Can not save temporary file.");
    case DownloadStatus::ReadFailed: return QStringLiteral("Download file fail!");
    case DownloadStatus::Cancelled: return QStringLiteral("Download cancelled.");
    }
    return QString();
}

QString DownloadSiteUrl(const QString &fileName)
{
    QString site = CfgDownloadSite.trimmed();
    if (!site.isEmpty() && !site.endsWith(QLatin1Char('/')))
        site += QLatin1Char('/');
    return site + QStringLiteral("downloads/") + QString::fromLatin1(QUrl::toPercentEncoding(fileName));
}

DownloadStatus DownloadToFile(const QString &url, const QString &localPath, const DownloadProgress &progress,
                              qint64 maxBytes, ExistingFile existing, const TransferLimits &limits)
{
    CurlPtr curl = NewSession();
    if (!curl)
        return DownloadStatus::NoSession;
    const QByteArray address = url.toUtf8();
    if (!Prepare(curl.get(), address))
        return DownloadStatus::OpenFailed;

    FileSink sink(localPath, progress, maxBytes, existing);
    if (maxBytes > 0)
        curl_easy_setopt(curl.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &FileSink::Write);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &sink);
    TransferWatch watch(limits);
    watch.attach(curl.get());
    const CURLcode code = curl_easy_perform(curl.get());
    if (watch.cancelled())
        return DownloadStatus::Cancelled;
    if (code == CURLE_WRITE_ERROR)
        return sink.failure();
    if (code != CURLE_OK)
        return FailureOf(curl.get(), code);
    return sink.Finish();
}

DownloadStatus DownloadToMemory(const QString &url, QByteArray *body, qint64 maxBytes,
                                std::chrono::milliseconds timeLimit)
{
    body->clear();
    CurlPtr curl = NewSession();
    if (!curl)
        return DownloadStatus::NoSession;
    const QByteArray address = url.toUtf8();
    if (!Prepare(curl.get(), address))
        return DownloadStatus::OpenFailed;

    std::unique_ptr<curl_slist, HeaderListDeleter> headers(curl_slist_append(nullptr, "Cache-Control: no-cache"));
    headers.reset(curl_slist_append(headers.release(), "Pragma: no-cache"));
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<qint64>(timeLimit.count(), 1)));
    MemorySink sink{body, maxBytes};
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &MemorySink::Write);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &sink);
    const CURLcode code = curl_easy_perform(curl.get());
    if (code == CURLE_OK)
        return DownloadStatus::Done;
    body->clear();
    if (code == CURLE_WRITE_ERROR && sink.tooLong)
        return DownloadStatus::ReadFailed;
    return FailureOf(curl.get(), code);
}

QString HttpGetText(const QString &url, std::chrono::milliseconds timeLimit)
{
    QByteArray body;
    switch (DownloadToMemory(url, &body, MaxAnswerBytes, timeLimit)) {
    case DownloadStatus::Done: return QString::fromUtf8(body);
    case DownloadStatus::NoSession: return QStringLiteral("304");
    default: return QStringLiteral("404");
    }
}

bool InternetConnected(std::chrono::milliseconds timeLimit)
{
    CurlPtr curl = NewSession();
    if (!curl)
        return false;
    const QByteArray address = UrlSpaces(CfgUpdateService.trimmed()).toUtf8();
    if (!Prepare(curl.get(), address))
        return false;
    // Any answer at all shows the line is up; the body is not needed.
    curl_easy_setopt(curl.get(), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 0L);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<qint64>(timeLimit.count(), 1)));
    curl_easy_perform(curl.get());
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    return status > 0;
}

QString ParseAnnouncedVersion(const QString &answer)
{
    if (answer == QStringLiteral("404") || answer == QStringLiteral("304"))
        return QString();
    const QString marker = QStringLiteral("file-");
    const qsizetype at = answer.indexOf(marker);
    if (at < 0)
        return QString();
    qsizetype end = at + marker.size();
    while (end < answer.size() && !answer.at(end).isSpace())
        ++end;
    return answer.mid(at + marker.size(), end - at - marker.size());
}

void QueryAnnouncedVersion()
{
    AnnouncedVersion.clear();
    // Without the publisher's key no update could be installed, so none is offered.
    if (CfgUpdateKey.trimmed().isEmpty())
        return;
    const auto deadline = std::chrono::steady_clock::now() + VersionQueryLimit;
    const auto left = [deadline] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    };
    if (!InternetConnected(left()) || left().count() <= 0)
        return;
    AnnouncedVersion = ParseAnnouncedVersion(HttpGetText(UrlSpaces(CfgUpdateService.trimmed()), left()));
}
