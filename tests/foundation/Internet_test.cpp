/*
 * Tests file downloads, the text fetch and the query for an announced version against an HTTP
 * server on the loopback address, whose replies, cut-off and slow ones included, each test sets
 * itself. The fixture points CfgDownloadSite at that server; a test then sets a Reply for a path,
 * runs a transfer and checks the returned status, the progress totals and the files in a temporary
 * folder. The settings and AnnouncedVersion are globals, so they have to be emptied again before
 * the next test. Listing the whole folder, not just the target, is what shows a temporary file
 * left behind.
 */
#include "LocalHttpServer.h"

#include "foundation/Internet.h"

#include "support/SyncWatch.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

using testhttp::LocalHttpServer;
using testhttp::Reply;
using testsupport::TempFolder;
using testsupport::WatchSyncs;

namespace {

// Gives a repeatable pattern of count bytes. 4096 is a multiple of 256, so i * 7 alone would make
// all blocks of a download alike; the i / 251 term shifts them, and a lost or swapped block shows.
// Byte 251, for example, is (1757 + 1) & 0xff = 222.
QByteArray bytes(int count)
{
    QByteArray data(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        data[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    return data;
}

// A file that cannot be opened reads the same as an empty one, so where the file must exist the
// folder's listing has to be checked too.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every entry of the folder, hidden ones too: a left-over temporary file shows.
QStringList entries(const QString &folder)
{
    // Sorted by name, so that the result can be compared with a fixed list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// GoogleTest builds a new fixture for each test, so server, folder and totals start afresh; the
// global settings do not, hence SetUp and TearDown.
class InternetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CfgDownloadSite = server.base();
        CfgUpdateService.clear();
        AnnouncedVersion.clear();
    }
    void TearDown() override
    {
        CfgDownloadSite.clear();
        CfgUpdateService.clear();
        CfgUpdateKey.clear();
        AnnouncedVersion.clear();
    }

    // Downloads a file of the test site to target and keeps the progress totals. Those of the call
    // before are dropped first, so one test can check several transfers in a row.
    DownloadStatus fetch(const QString &name, const QString &target, qint64 maxBytes = 0)
    {
        totals.clear();
        return DownloadToFile(DownloadSiteUrl(name), target, [this](qint64 t) { totals.append(t); }, maxBytes);
    }

    // slj6.dat in the folder, holding the list in use.
    QString listInUse(const QByteArray &contents)
    {
        const QString target = tmp.file(QStringLiteral("slj6.dat"));
        QFile old(target);
        // ASSERT macros need a function that returns void, so a failure is only recorded here and
        // the path is returned all the same. The bytes are written out when old is destroyed on
        // return, before the caller uses the file.
        if (!old.open(QIODevice::WriteOnly) || old.write(contents) != contents.size())
            ADD_FAILURE() << "cannot write " << target.toStdString();
        return target;
    }

    // Unlike fetch, this may run while the target exists, and it reports no progress.
    DownloadStatus replaceList(const QString &target)
    {
        return DownloadToFile(DownloadSiteUrl(QStringLiteral("slj6.dat")), target, {}, 0,
                              ExistingFile::ReplaceWhenComplete);
    }

    LocalHttpServer server;
    TempFolder tmp;
    // Filled by the callback in fetch while the transfer runs, in the order of the calls.
    QList<qint64> totals;
};

TEST_F(InternetTest, BodyArrivesInBlocksOf4096)
{
    struct Case
    {
        int size;
        QList<qint64> totals;
    };
    // The callback gets 0 first, then the running total after each block: 10000 bytes make two
    // full blocks, 8192, and a last one of 1808.
    const Case cases[] = {
        {10000, {0, 4096, 8192, 10000}},
        // the end is seen by a read that brings nothing, not by a short block
        {4096, {0, 4096}},
        {0, {0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        // Each size gets a name of its own, since a download onto an existing file is refused.
        const QString name = QStringLiteral("f%1.dat").arg(c.size);
        // A Reply holds the status, the body, the number of body bytes after which the connection
        // drops (-1 for the whole body) and the address of a redirect. A fifth value, used further
        // down, slows the body to that many bytes a second.
        server.set(QStringLiteral("downloads/") + name, Reply{200, bytes(c.size), -1, {}});
        EXPECT_EQ(fetch(name, tmp.file(name)), DownloadStatus::Done);
        EXPECT_EQ(totals, c.totals);
        EXPECT_EQ(readAll(tmp.file(name)), bytes(c.size));
    }
    // nothing but the finished files
    EXPECT_EQ(entries(tmp.path()), (QStringList{QStringLiteral("f0.dat"), QStringLiteral("f10000.dat"), QStringLiteral("f4096.dat")}));
}

TEST_F(InternetTest, ExistingTargetIsNeitherOverwrittenNorFetched)
{
    server.set(QStringLiteral("downloads/krut.jpg"), Reply{200, bytes(10000), -1, {}});
    QFile old(tmp.file(QStringLiteral("krut.jpg")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    // Writes out the buffered bytes before the file is read back by its name.
    old.close();

    // The server has a good reply ready, so the failure comes from the existing file.
    EXPECT_EQ(fetch(QStringLiteral("krut.jpg"), old.fileName()), DownloadStatus::SaveFailed);
    EXPECT_EQ(DownloadStatusText(DownloadStatus::SaveFailed), QStringLiteral("Can not save temporary file."));
    EXPECT_EQ(readAll(old.fileName()), QByteArray("old"));
    EXPECT_EQ(entries(tmp.path()), QStringList{QStringLiteral("krut.jpg")});
    // an empty body reaches the same check
    server.set(QStringLiteral("downloads/empty"), Reply{200, {}, -1, {}});
    // Without this copy the name would be free, and the empty body would be saved as f0.dat is in
    // the test above.
    QFile::copy(old.fileName(), tmp.file(QStringLiteral("empty")));
    EXPECT_EQ(fetch(QStringLiteral("empty"), tmp.file(QStringLiteral("empty"))), DownloadStatus::SaveFailed);
}

// A file that is refreshed from the site keeps its old contents until the new
// ones have arrived whole, then takes them in one step.
TEST_F(InternetTest, ReplacingDownloadSwapsTheFileOnlyWhenComplete)
{
    const QString target = listInUse("old list");
    auto replace = [&] { return replaceList(target); };

    // 5000 of the 10000 bytes are sent, so part of the new list has arrived when the transfer
    // fails. The 404 below is the other kind of failure, one that is known from the status.
    server.set(QStringLiteral("downloads/slj6.dat"), Reply{200, bytes(10000), 5000, {}});
    EXPECT_EQ(replace(), DownloadStatus::ReadFailed);
    EXPECT_EQ(readAll(target), QByteArray("old list"));
    server.set(QStringLiteral("downloads/slj6.dat"), Reply{404, "gone", -1, {}});
    EXPECT_EQ(replace(), DownloadStatus::OpenFailed);
    EXPECT_EQ(readAll(target), QByteArray("old list"));
    EXPECT_EQ(entries(tmp.path()), QStringList{QStringLiteral("slj6.dat")});

    server.set(QStringLiteral("downloads/slj6.dat"), Reply{200, bytes(10000), -1, {}});
    EXPECT_EQ(replace(), DownloadStatus::Done);
    EXPECT_EQ(readAll(target), bytes(10000));
    EXPECT_EQ(entries(tmp.path()), QStringList{QStringLiteral("slj6.dat")});
}

// A power cut after "saved" finds the old file or the whole new one: the body
// reaches the disk under its temporary name while the target is untouched, and
// the folder is synced once the rename has put it in place.
TEST_F(InternetTest, ADownloadReachesTheDiskBeforeItTakesTheName)
{
    server.set(QStringLiteral("downloads/slj6.dat"), Reply{200, bytes(10000), -1, {}});
    const QString target = tmp.file(QStringLiteral("slj6.dat"));
    struct Case
    {
        const char *what;
        ExistingFile existing;
        QByteArray old;
    };
    const Case cases[] = {
        {"new file", ExistingFile::Refuse, {}},
        {"replacing one", ExistingFile::ReplaceWhenComplete, "old list"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(target);
        if (!c.old.isEmpty())
            listInUse(c.old);
        // Made anew in each pass, so that seen holds the syncs of this download alone.
        WatchSyncs watch(target);
        EXPECT_EQ(DownloadToFile(DownloadSiteUrl(QStringLiteral("slj6.dat")), target, {}, 0, c.existing),
                  DownloadStatus::Done);
        // Fatal, because the checks below index both entries.
        ASSERT_EQ(watch.seen.size(), 2u);
        EXPECT_EQ(watch.seen[0].kind, filesync::SyncKind::File);
        EXPECT_TRUE(watch.seen[0].path.endsWith(QStringLiteral(".part"))) << watch.seen[0].path.toStdString();
        // The target's contents at the moment of the sync tell whether the rename has happened:
        // still the old ones here, the new ones at the folder's sync. For a new file old is empty,
        // as there is nothing to read yet.
        EXPECT_EQ(watch.seen[0].target, c.old) << "the body was synced after the rename";
        EXPECT_EQ(watch.seen[1].kind, filesync::SyncKind::Folder);
        // Compared as QDir, so that two spellings of one folder count as equal.
        EXPECT_EQ(QDir(watch.seen[1].path), QDir(tmp.path()));
        EXPECT_EQ(watch.seen[1].target, bytes(10000)) << "the folder was synced before the rename";
    }
}

// A disk that refuses the body fails the download as a file that cannot be
// saved: the old file stays and no temporary file is left.  One that refuses
// only the folder's entry fails it too, the whole file in place.
TEST_F(InternetTest, ARefusedSyncIsNoDownload)
{
    server.set(QStringLiteral("downloads/slj6.dat"), Reply{200, bytes(10000), -1, {}});
    const QString target = listInUse("old list");
    auto replace = [&] { return replaceList(target); };
    {
        // The function chooses which syncs fail: EIO refuses the body's, 0 lets the folder's
        // through. The body is synced before the rename, so the old list is still in place.
        testsupport::RefuseSyncs refuse([](filesync::SyncKind kind, const QString &) {
            return kind == filesync::SyncKind::File ? EIO : 0;
        });
        EXPECT_EQ(replace(), DownloadStatus::SaveFailed);
        EXPECT_EQ(readAll(target), QByteArray("old list"));
        EXPECT_EQ(entries(tmp.path()), QStringList{QStringLiteral("slj6.dat")});
    }
    {
        // Now the body's sync passes and the rename is done before the folder's sync fails.
        // SaveFailed therefore does not tell a caller that the old file is still there.
        testsupport::RefuseSyncs refuse([](filesync::SyncKind kind, const QString &) {
            return kind == filesync::SyncKind::Folder ? EIO : 0;
        });
        EXPECT_EQ(replace(), DownloadStatus::SaveFailed);
        EXPECT_EQ(readAll(target), bytes(10000));
        EXPECT_EQ(entries(tmp.path()), QStringList{QStringLiteral("slj6.dat")});
    }
}

TEST_F(InternetTest, FailedTransferLeavesNoFile)
{
    const QString target = tmp.file(QStringLiteral("slj6.dat"));
    struct Case
    {
        const char *what;
        Reply reply;
        // 0 sets no limit.
        qint64 maxBytes;
        DownloadStatus status;
        QList<qint64> totals;
    };
    // Of the 5000 bytes sent before the drop, 4096 are reported; the other 904 fill no block. An
    // empty list of totals means that the callback did not run at all, not even with the 0 that a
    // complete empty file gives.
    const Case cases[] = {
        {"dropped half-way", Reply{200, bytes(10000), 5000, {}}, 0, DownloadStatus::ReadFailed, {0, 4096}},
        {"dropped before the body", Reply{200, bytes(10000), 0, {}}, 0, DownloadStatus::ReadFailed, {}},
        {"error status", Reply{404, "gone", -1, {}}, 0, DownloadStatus::OpenFailed, {}},
        {"server error", Reply{500, "oops", -1, {}}, 0, DownloadStatus::OpenFailed, {}},
        // the announced length is enough to refuse it
        {"larger than allowed", Reply{200, bytes(10000), -1, {}}, 6000, DownloadStatus::ReadFailed, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        server.set(QStringLiteral("downloads/slj6.dat"), c.reply);
        EXPECT_EQ(fetch(QStringLiteral("slj6.dat"), target, c.maxBytes), c.status);
        EXPECT_EQ(totals, c.totals);
        EXPECT_TRUE(entries(tmp.path()).isEmpty()) << entries(tmp.path()).join(QLatin1Char(' ')).toStdString();
    }
    // and the next try still finds the name free
    server.set(QStringLiteral("downloads/slj6.dat"), Reply{200, bytes(100), -1, {}});
    EXPECT_EQ(fetch(QStringLiteral("slj6.dat"), target), DownloadStatus::Done);
}

TEST_F(InternetTest, RefusedAddressesAreNeverContacted)
{
    // The running server's own port, so that a request let through to localhost could reach it and
    // show in its list.
    const QString port = QString::number(server.port());
    const QString refused[] = {
        QString(),
        QStringLiteral("http://localhost:") + port + QStringLiteral("/downloads/a"),
        QStringLiteral("http://127.0.0.2:") + port + QStringLiteral("/downloads/a"),
        QStringLiteral("http://example.com/downloads/a"),
        QStringLiteral("ftp://127.0.0.1:") + port + QStringLiteral("/a"),
        QStringLiteral("file:///etc/hostname"),
        QStringLiteral("not an address"),
    };
    for (const QString &url : refused) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_EQ(DownloadToFile(url, tmp.file(QStringLiteral("a"))), DownloadStatus::OpenFailed);
        QByteArray body;
        EXPECT_EQ(DownloadToMemory(url, &body, 100, std::chrono::seconds(5)), DownloadStatus::OpenFailed);
    }
    // OpenFailed is also the status when nobody answers, so it cannot tell an address refused from
    // one tried in vain. The empty list shows that this server was not asked.
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(entries(tmp.path()).isEmpty());
}

TEST_F(InternetTest, NoFallBackFromHttps)
{
    // The loopback server speaks plain HTTP only: the TLS handshake fails and
    // nothing is fetched without it.
    const QString url = QStringLiteral("https://127.0.0.1:%1/downloads/a").arg(server.port());
    // With this reply ready, a second try over plain HTTP would end as Done and be noticed.
    server.set(QStringLiteral("downloads/a"), Reply{200, "data", -1, {}});
    EXPECT_EQ(DownloadToFile(url, tmp.file(QStringLiteral("a"))), DownloadStatus::OpenFailed);
    // A redirect may only lead to https.
    server.set(QStringLiteral("downloads/moved"), Reply{302, {}, -1, server.url(QStringLiteral("downloads/a")).toLatin1()});
    // The redirect leads to a plain address on the loopback server, which a download may start
    // from but may not be sent on to.
    EXPECT_EQ(fetch(QStringLiteral("moved"), tmp.file(QStringLiteral("moved"))), DownloadStatus::OpenFailed);
    EXPECT_TRUE(entries(tmp.path()).isEmpty());
    // Nothing listening at all.
    EXPECT_EQ(DownloadToFile(QStringLiteral("http://127.0.0.1:%1/x").arg(LocalHttpServer::closedPort()),
                             tmp.file(QStringLiteral("x"))),
              DownloadStatus::OpenFailed);
}

TEST(Internet, SiteAddress)
{
    struct Case
    {
        const char *site, *name, *url;
    };
    // Blanks around the site and its last slash go, while a path in it stays. The name is
    // percent-encoded: an unescaped "#" would begin a fragment and cut "a b#c.jpg" short. An empty
    // site leaves a relative address without scheme or host.
    const Case cases[] = {
        {"https://dl.example.org", "krut.jpg", "https://dl.example.org/downloads/krut.jpg"},
        {"https://dl.example.org/pay/", "Pyx32B.mz", "https://dl.example.org/pay/downloads/Pyx32B.mz"},
        {" https://dl.example.org/ ", "a b#c.jpg", "https://dl.example.org/downloads/a%20b%23c.jpg"},
        {"", "krut.jpg", "downloads/krut.jpg"},
    };
    for (const Case &c : cases) {
        CfgDownloadSite = QString::fromUtf8(c.site);
        EXPECT_EQ(DownloadSiteUrl(QString::fromUtf8(c.name)), QString::fromUtf8(c.url)) << c.site;
    }
    // This test has no fixture, so it empties the setting itself.
    CfgDownloadSite.clear();
}

// The body comes back as UTF-8 text with its last blank kept. The failures tried here, a missing
// page, a closed port and a body too long, all give the text "404", so a caller cannot tell them
// apart.
TEST_F(InternetTest, HttpGetText)
{
    server.set(QStringLiteral("version.txt"), Reply{200, "file-1.65 ", -1, {}});
    EXPECT_EQ(HttpGetText(server.url(QStringLiteral("version.txt"))), QStringLiteral("file-1.65 "));
    // always fetched fresh
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests().at(0).contains("Cache-Control: no-cache"));

    EXPECT_EQ(HttpGetText(server.url(QStringLiteral("missing.txt"))), QStringLiteral("404"));
    EXPECT_EQ(HttpGetText(QStringLiteral("http://127.0.0.1:%1/v").arg(LocalHttpServer::closedPort())),
              QStringLiteral("404"));
    server.set(QStringLiteral("huge.txt"), Reply{200, QByteArray(100000, 'x'), -1, {}});
    EXPECT_EQ(HttpGetText(server.url(QStringLiteral("huge.txt"))), QStringLiteral("404"));
    server.set(QStringLiteral("thai.txt"), Reply{200, QStringLiteral("รุ่น file-1.70 ").toUtf8(), -1, {}});
    EXPECT_EQ(HttpGetText(server.url(QStringLiteral("thai.txt"))), QStringLiteral("รุ่น file-1.70 "));
}

TEST(Internet, ParseAnnouncedVersion)
{
    struct Case
    {
        const char *answer, *version;
    };
    // The version runs from just after "file-" to the next white space or the end of the text:
    // "file-1.65 and more" gives "1.65". Without the marker, or with a blank straight after it,
    // the version is empty.
    const Case cases[] = {
        {"file-1.65 ", "1.65"},
        {"file-1.65 and more", "1.65"},
        {"Paymora file-1.66 2024", "1.66"},
        // a "-" before the marker does not move the version's start
        {"pay-roll file-1.67 ", "1.67"},
        {"file-1.65\r\n", "1.65"},
        {"file-1.65", "1.65"},
        {"file- 1.65", ""},
        {"version 1.65 ", ""},
        {"404", ""},
        {"304", ""},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseAnnouncedVersion(QString::fromUtf8(c.answer)), QString::fromUtf8(c.version)) << c.answer;
}

TEST_F(InternetTest, AnnouncedVersionQuery)
{
    // Without the publisher's key no update could be installed: nothing is asked.
    server.set(QStringLiteral("pay%20version.txt"), Reply{200, "file-1.65 ", -1, {}});
    // The blank in the address is sent as %20, the form in which the server knows the path.
    CfgUpdateService = server.url(QStringLiteral("pay version.txt"));
    CfgUpdateKey.clear();
    // A value set beforehand shows that the query empties it, even when it asks nobody.
    AnnouncedVersion = QStringLiteral("stale");
    QueryAnnouncedVersion();
    EXPECT_TRUE(AnnouncedVersion.isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
    // With the key set, what follows depends on the service address and its answer alone.
    CfgUpdateKey = QStringLiteral("a key");
    CfgUpdateService.clear();

    // no service set: not connected, nothing asked
    AnnouncedVersion = QStringLiteral("stale");
    EXPECT_FALSE(InternetConnected());
    QueryAnnouncedVersion();
    EXPECT_TRUE(AnnouncedVersion.isEmpty());

    server.set(QStringLiteral("pay%20version.txt"), Reply{200, "file-1.65 ", -1, {}});
    CfgUpdateService = server.url(QStringLiteral("pay version.txt"));
    EXPECT_TRUE(InternetConnected());
    QueryAnnouncedVersion();
    EXPECT_EQ(AnnouncedVersion, QStringLiteral("1.65"));

    // connected, but the answer is no announcement
    server.set(QStringLiteral("pay%20version.txt"), Reply{404, "file-9.99 ", -1, {}});
    // Any answer counts as a connection here, a 404 too. Its body would parse as version 9.99, so
    // the empty result below shows that the body of an error reply is not used.
    EXPECT_TRUE(InternetConnected());
    QueryAnnouncedVersion();
    EXPECT_TRUE(AnnouncedVersion.isEmpty());

    // nobody answers
    AnnouncedVersion = QStringLiteral("1.65");
    CfgUpdateService = QStringLiteral("http://127.0.0.1:%1/v").arg(LocalHttpServer::closedPort());
    EXPECT_FALSE(InternetConnected());
    // The 1.65 set above must not outlive a query that got no answer.
    QueryAnnouncedVersion();
    EXPECT_TRUE(AnnouncedVersion.isEmpty());
}

// A server that sends 2 bytes a second: the version query gives up within its
// limit, whatever the server would still send.
TEST_F(InternetTest, VersionQueryFromATrickleEndsWithinItsLimit)
{
    // The marker follows 500 filler bytes, so a query would have to wait some 250 seconds to find
    // 9.99.
    server.set(QStringLiteral("v.txt"), Reply{200, QByteArray(500, 'x') + "file-9.99 ", -1, {}, 2});
    CfgUpdateService = server.url(QStringLiteral("v.txt"));
    CfgUpdateKey = QStringLiteral("a key");
    QueryAnnouncedVersion();
    // The server would go on for four minutes.
    EXPECT_FALSE(server.requests().isEmpty());
    // Counts slow bodies sent to their end; 0 means that the client left first, which is shown
    // without measuring time.
    EXPECT_EQ(server.slowBodiesFinished(), 0) << "the query waited for the whole answer";
    EXPECT_TRUE(AnnouncedVersion.isEmpty());
}

TEST_F(InternetTest, FileTransferTimeGrowsWithTheAnnouncedSize)
{
    TransferLimits limits;
    limits.baseTime = std::chrono::seconds(1);
    limits.slowestRate = 1000;
    limits.unknownSizeTime = std::chrono::seconds(7);
    // A size of 0 means unknown and takes unknownSizeTime. Otherwise the limit is baseTime plus
    // the size over slowestRate: 60000 / 1000 + 1 = 61 seconds.
    EXPECT_EQ(limits.allowedFor(0), std::chrono::seconds(7));
    EXPECT_EQ(limits.allowedFor(1000), std::chrono::seconds(2));
    EXPECT_EQ(limits.allowedFor(60000), std::chrono::seconds(61));

    // 1000 bytes at 2 a second would take eight minutes; the limit is two
    // seconds.
    server.set(QStringLiteral("downloads/slow.dat"), Reply{200, bytes(1000), -1, {}, 2});
    const QString target = tmp.file(QStringLiteral("slow.dat"));
    // Running out of time gives the same status as a dropped connection, and the partial file is
    // removed in the same way.
    EXPECT_EQ(DownloadToFile(DownloadSiteUrl(QStringLiteral("slow.dat")), target, {}, 0, ExistingFile::Refuse, limits),
              DownloadStatus::ReadFailed);
    EXPECT_EQ(server.slowBodiesFinished(), 0) << "the transfer waited for the whole file";
    EXPECT_TRUE(entries(tmp.path()).isEmpty());
}

TEST_F(InternetTest, ACancelledTransferLeavesNothing)
{
    server.set(QStringLiteral("downloads/slow.dat"), Reply{200, bytes(1000), -1, {}, 2});
    TransferLimits limits;
    int asked = 0;
    // The third answer is the first no. The slow body leaves time for three questions before it is
    // complete, and the count checked below shows that nothing is asked after the no.
    limits.keepGoing = [&asked] { return ++asked < 3; };
    EXPECT_EQ(DownloadToFile(DownloadSiteUrl(QStringLiteral("slow.dat")), tmp.file(QStringLiteral("slow.dat")), {}, 0,
                             ExistingFile::Refuse, limits),
              DownloadStatus::Cancelled);
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(entries(tmp.path()).isEmpty());
}

} // namespace
