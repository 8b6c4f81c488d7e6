/*
 * Runs a program update against a local web server and checks what is left on disk, in the log and
 * in the hooks. The normal path downloads the package, unpacks it beside the program, checks the
 * signature, syncs the new file, renames it over the old one, syncs the folder, then starts the
 * program and quits. The failure tests break that path at one step and expect a log line and no
 * leftover files. The fixture supplies the server, the folder, the keys and the recorded starts
 * and quits; the last tests call the key, signature and text functions directly.
 */
#include "UpdateFixture.h"

#include "foundation/UpdateSignature.h"

#include "support/SyncWatch.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

using namespace updatetest;

namespace {

class ProgramUpdate : public UpdateSite
{
protected:
    // The install is tried only when the download succeeds, so a failed download leaves its own
    // message as the last log line. Both steps get the same limits.
    bool run(const UpdateLimits &limits = {})
    {
        return DownloadUpdateFile(PackageName, folder.path(), log, limits) &&
               InstallUpdate(PackageName, folder.path(), log, hooks, limits);
    }

    LineLog log;
};

TEST_F(ProgramUpdate, GoodPackageReplacesTheProgram)
{
    // stored, so that the 9,989-byte program makes a 10,000-byte package
    publish(newProgram, newProgram, 0);
    ASSERT_TRUE(run());

    EXPECT_EQ(readAll(program), newProgram);
    EXPECT_TRUE(QFileInfo(program).isExecutable());
    // The group's execute right is checked apart from the owner's, because isExecutable() only
    // answers for the user running the test.
    EXPECT_EQ(QFile::permissions(program) & QFileDevice::ExeGroup, QFileDevice::ExeGroup);
    // Only the program is left, so both the package and the unpacked file are gone.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Pyx32B")});
    EXPECT_EQ(started, QStringList{program});
    EXPECT_EQ(quits, 1);

    // The count line appears with its final total only, because each running total overwrote the
    // one before it.
    const QStringList expected{
        QStringLiteral("Start download \"Pyx32B.mz\" update file."),
        QStringLiteral("    10,000 Byte(s)."),
        QStringLiteral("Uncompress From Pyx32B.mz --> ") + unpacked(),
        QStringLiteral("Check signature of ") + unpacked(),
        QStringLiteral("Update complete!"),
    };
    EXPECT_EQ(log.lines, expected);
    // "    0 Byte(s)." was replaced in its line by each running total
    EXPECT_EQ(log.replaced, (QStringList{QStringLiteral("    4,096 Byte(s)."), QStringLiteral("    8,192 Byte(s)."),
                                         QStringLiteral("    10,000 Byte(s).")}));
}

TEST_F(ProgramUpdate, LeftOversOfAnEarlierAttemptAreReplaced)
{
    publish(newProgram, newProgram);
    // The leftover is longer than the new program, 20,000 bytes against 9,989, so writing over it
    // without cutting it would leave old bytes at the end.
    writeFile(unpacked(), programBytes(20000, 3));
    writeFile(package(), "an old package");
    ASSERT_TRUE(run());
    EXPECT_EQ(readAll(program), newProgram);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Pyx32B")});
}

TEST_F(ProgramUpdate, PackageThatFailsTheCheckNeverReplacesTheProgram)
{
    // A valid key pair of its own, so its signature is well formed but does not belong to the
    // configured key.
    const SigningKey stranger;
    struct Case
    {
        const char *what;
        std::function<void()> arrange;
        QString failure;
    };
    const QString deleted = QStringLiteral(" The update file is deleted.");
    // Each row publishes a package and then spoils one thing: the program, the signature or the
    // key. An Ed25519 signature has 64 bytes, so the one cut to 63 cannot be valid.
    const Case cases[] = {
        {"tampered program", [&] { publish(newProgram, programBytes(9989, 4)); },
         QStringLiteral("    - Signature check fail!") + deleted},
        {"signed by another key",
         [&] {
             publish(newProgram, newProgram);
             server.set(QStringLiteral("downloads/Pyx32B.mz.sig"), testhttp::Reply{200, stranger.sign(newProgram), -1, {}});
         },
         QStringLiteral("    - Signature check fail!") + deleted},
        {"short signature",
         [&] {
             publish(newProgram, newProgram);
             server.set(QStringLiteral("downloads/Pyx32B.mz.sig"), testhttp::Reply{200, key.sign(newProgram).left(63), -1, {}});
         },
         QStringLiteral("    - Signature check fail!") + deleted},
        {"unsigned",
         [&] {
             publish(newProgram, newProgram);
             server.set(QStringLiteral("downloads/Pyx32B.mz.sig"), testhttp::Reply{404, {}, -1, {}});
         },
         QStringLiteral("    - Download signature fail!") + deleted},
        {"no key set",
         [&] {
             publish(newProgram, newProgram);
             CfgUpdateKey.clear();
         },
         QStringLiteral("    - No update key is set, the update file can not be checked!") + deleted},
        {"key that is none",
         [&] {
             publish(newProgram, newProgram);
             CfgUpdateKey = QStringLiteral("bm90IGEga2V5");
         },
         QStringLiteral("    - The update key is not valid!") + deleted},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Some rows change the configured key, so the good one is put back before arrange runs;
        // the other way round would undo the row's own change.
        CfgUpdateKey = key.publicKeyText();
        log = LineLog();
        c.arrange();
        EXPECT_FALSE(run());
        // A refused package must leave the old program byte for byte, and neither start a program
        // nor quit this one.
        EXPECT_EQ(readAll(program), oldProgram);
        EXPECT_EQ(entries(), QStringList{QStringLiteral("Pyx32B")});
        EXPECT_EQ(log.lines.last(), c.failure);
        EXPECT_TRUE(started.isEmpty());
        EXPECT_EQ(quits, 0);
    }
}

TEST_F(ProgramUpdate, FailedRenameKeepsTheOldProgram)
{
    publish(newProgram, newProgram);
    // a program path whose folder is gone cannot be renamed onto
    hooks.programPath = folder.file(QStringLiteral("gone/Pyx32B"));
    EXPECT_FALSE(run());
    // Only the start of the line is compared, since the reason after the colon may differ between
    // systems.
    EXPECT_TRUE(log.lines.last().startsWith(QStringLiteral("    - Can not replace ") + hooks.programPath + QStringLiteral(": ")))
        << log.lines.last().toStdString();
    EXPECT_EQ(readAll(program), oldProgram);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Pyx32B")});
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(quits, 0);
}

// A power cut during an update leaves the old program or the whole new one:
// the new file (with its permissions) reaches the disk while the program file
// is still the old one, and the folder is synced once the rename is done.
TEST_F(ProgramUpdate, TheNewProgramReachesTheDiskBeforeItTakesTheName)
{
    publish(newProgram, newProgram);
    // Must exist before the run: with each sync it records what the program file held at that
    // moment, and this tells whether the rename had happened yet.
    testsupport::WatchSyncs watch(program);
    ASSERT_TRUE(run());
    // An assertion, because with fewer entries size() - 2 would wrap round and index far outside
    // the list.
    ASSERT_GE(watch.seen.size(), 2u);
    // The last two syncs belong to the install: first the unpacked file, then the folder.
    const testsupport::SyncSeen &file = watch.seen[watch.seen.size() - 2];
    EXPECT_EQ(file.kind, filesync::SyncKind::File);
    EXPECT_EQ(file.path, unpacked());
    EXPECT_EQ(file.target, oldProgram) << "the new program was synced after the rename";
    const testsupport::SyncSeen &folderSync = watch.seen.back();
    EXPECT_EQ(folderSync.kind, filesync::SyncKind::Folder);
    // Compared as folders and not as text, so a trailing slash makes no difference.
    EXPECT_EQ(QDir(folderSync.path), QDir(folder.path()));
    EXPECT_EQ(folderSync.target, newProgram) << "the folder was synced before the rename";
    // the package went through the download's own synced save before that
    EXPECT_EQ(watch.seen.front().kind, filesync::SyncKind::File);
    EXPECT_EQ(watch.seen.front().target, oldProgram);
}

// A sync the disk refuses is no update: the log says why, nothing is started,
// and unless the new file had already taken its place the old program stays.
TEST_F(ProgramUpdate, ARefusedSyncIsNoUpdate)
{
    struct Case
    {
        const char *what;
        // Called with the kind and the path of a sync; 0 lets it through and an error number makes
        // it fail.
        filesync::SyncFault fault;
        QString line;
        QByteArray programAfter;
    };
    const QString notReplaced = QStringLiteral("    - Can not replace ") + program + QStringLiteral(": ");
    // The last row refuses a folder sync only once the program holds the new content, so earlier
    // folder syncs pass. By then the rename has happened, and the new program stays although the
    // update is reported as failed.
    const Case cases[] = {
        {"the package",
         [](filesync::SyncKind kind, const QString &path) {
             return kind == filesync::SyncKind::File && path.endsWith(QStringLiteral(".part")) ? EIO : 0;
         },
         QStringLiteral("    - Save temporary file fail!"), oldProgram},
        {"the new program",
         [this](filesync::SyncKind kind, const QString &path) {
             return kind == filesync::SyncKind::File && path == unpacked() ? EIO : 0;
         },
         notReplaced, oldProgram},
        {"the folder after the rename",
         [this](filesync::SyncKind kind, const QString &) {
             return kind == filesync::SyncKind::Folder && readAll(program) == newProgram ? EIO : 0;
         },
         notReplaced, newProgram},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A row can leave the new program in place, so each one starts from the old program again.
        writeFile(program, oldProgram);
        publish(newProgram, newProgram);
        log = LineLog();
        {
            // The refusal ends with this block, so the checks and the next row's set-up write
            // files normally.
            testsupport::RefuseSyncs refuse(c.fault);
            EXPECT_FALSE(run());
        }
        EXPECT_TRUE(log.lines.last().startsWith(c.line)) << log.lines.last().toStdString();
        EXPECT_FALSE(log.lines.contains(QStringLiteral("Update complete!")));
        EXPECT_EQ(readAll(program), c.programAfter);
        EXPECT_EQ(entries(), QStringList{QStringLiteral("Pyx32B")});
        EXPECT_TRUE(started.isEmpty());
        EXPECT_EQ(quits, 0);
    }
}

TEST_F(ProgramUpdate, DownloadFailuresAreLogged)
{
    struct Case
    {
        const char *what;
        testhttp::Reply reply;
        QString line;
    };
    // The package is stored uncompressed and has 10,000 bytes, so a connection dropped after 5,000
    // ends in the middle of it.
    const Case cases[] = {
        {"not on the site", testhttp::Reply{404, {}, -1, {}}, QStringLiteral("    - Open internet fail!")},
        {"dropped half-way", testhttp::Reply{200, zlibPackage(newProgram, 0), 5000, {}},
         QStringLiteral("    - Download file fail!")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        log = LineLog();
        server.set(QStringLiteral("downloads/Pyx32B.mz"), c.reply);
        EXPECT_FALSE(DownloadUpdateFile(PackageName, folder.path(), log));
        EXPECT_EQ(log.lines.first(), QStringLiteral("Start download \"Pyx32B.mz\" update file."));
        EXPECT_EQ(log.lines.last(), c.line);
        EXPECT_EQ(entries(), QStringList{QStringLiteral("Pyx32B")});
    }
    // Nothing listens on this port. A refused connection gives the same log line as a missing
    // file.
    CfgDownloadSite = QStringLiteral("http://127.0.0.1:%1/").arg(testhttp::LocalHttpServer::closedPort());
    log = LineLog();
    EXPECT_FALSE(DownloadUpdateFile(PackageName, folder.path(), log));
    EXPECT_EQ(log.lines, (QStringList{QStringLiteral("Start download \"Pyx32B.mz\" update file."),
                                      QStringLiteral("    - Open internet fail!")}));
}

TEST_F(ProgramUpdate, BrokenPackageRaisesAndLeavesNothing)
{
    const QByteArray good = zlibPackage(newProgram);
    QByteArray corrupt = good;
    // The exclusive or with a value other than zero is sure to change the byte, whatever it was.
    // It yields an int, hence the cast back.
    corrupt[corrupt.size() / 2] = static_cast<char>(corrupt[corrupt.size() / 2] ^ 0x55);
    struct Case
    {
        const char *what;
        QByteArray package;
        qint64 limit;
    };
    // The first rows get a limit of 1,048,576 bytes, far above the 9,989 of the program, so they
    // fail for their damage and not for their size. The last one unpacks to 5,000,000 bytes
    // against a limit of 1,000,000.
    const Case cases[] = {
        {"corrupt stream", corrupt, 1 << 20},
        {"stream cut short", good.left(good.size() - 10), 1 << 20},
        {"not zlib at all", "PK\x03\x04 a zip", 1 << 20},
        {"empty", QByteArray(), 1 << 20},
        // a small package that would unpack far beyond the limit
        {"larger than allowed", zlibPackage(QByteArray(5'000'000, 'A')), 1'000'000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        server.set(QStringLiteral("downloads/Pyx32B.mz"), testhttp::Reply{200, c.package, -1, {}});
        UpdateLimits limits;
        limits.programBytes = c.limit;
        log = LineLog();
        // A package that arrives whole but cannot be unpacked raises UpdateError, whereas a failed
        // transfer returns false. The reason is logged in both cases.
        EXPECT_THROW(DownloadUpdateFile(PackageName, folder.path(), log, limits), UpdateError);
        EXPECT_TRUE(log.lines.last().startsWith(QStringLiteral("    - "))) << log.lines.last().toStdString();
        EXPECT_EQ(entries(), QStringList{QStringLiteral("Pyx32B")});
    }
}

TEST(UpdateSignature, KeyForms)
{
    const SigningKey key;
    const QByteArray raw = QByteArray::fromBase64(key.publicKeyText().toLatin1());
    // The bare key and the DER form must give the same bytes, and blanks or line ends around the
    // text are ignored.
    EXPECT_EQ(Ed25519KeyFromText(key.publicKeyText()), raw);
    EXPECT_EQ(Ed25519KeyFromText(QStringLiteral(" ") + key.publicKeyDerText() + QStringLiteral("\n")), raw);
    for (const char *bad : {"", "!!!", "bm90IGEga2V5", "MCowBQYDK2VwAyEA"})
        EXPECT_TRUE(Ed25519KeyFromText(QString::fromLatin1(bad)).isEmpty()) << bad;
    // another algorithm's key in the same form
    EVP_PKEY *ec = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    // Starting from null makes i2d_PUBKEY allocate the buffer, which has to be released with
    // OPENSSL_free. The Base64 text is a copy of its own and outlives it.
    unsigned char *der = nullptr;
    const int length = i2d_PUBKEY(ec, &der);
    const QByteArray ecKey = QByteArray(reinterpret_cast<const char *>(der), length).toBase64();
    OPENSSL_free(der);
    EVP_PKEY_free(ec);
    EXPECT_TRUE(Ed25519KeyFromText(QString::fromLatin1(ecKey)).isEmpty());
}

TEST(UpdateSignature, DerKeyChecksAFile)
{
    const SigningKey key;
    testsupport::TempFolder tmp;
    const QString file = tmp.file(QStringLiteral("p"));
    const QByteArray content = programBytes(5000, 9);
    writeFile(file, content);
    EXPECT_EQ(VerifyFileSignature(file, key.sign(content), key.publicKeyDerText(), 1 << 20), SignatureCheck::Good);
    // The content has 5,000 bytes, one more than this limit, so the file is refused as unreadable
    // although its signature is right.
    EXPECT_EQ(VerifyFileSignature(file, key.sign(content), key.publicKeyDerText(), 4999), SignatureCheck::Unreadable);
    EXPECT_EQ(VerifyFileSignature(tmp.file(QStringLiteral("none")), key.sign(content), key.publicKeyText(), 1 << 20),
              SignatureCheck::Unreadable);
}

TEST(ProgramUpdateText, Lines)
{
    EXPECT_EQ(ByteCountLine(0), QStringLiteral("    0 Byte(s)."));
    EXPECT_EQ(ByteCountLine(4096), QStringLiteral("    4,096 Byte(s)."));
    EXPECT_EQ(ByteCountLine(123456789), QStringLiteral("    123,456,789 Byte(s)."));
    // This count does not fit in 32 bits, so it shows that the parameter is wider.
    EXPECT_EQ(ByteCountLine(9876543210), QStringLiteral("    9,876,543,210 Byte(s)."));
    // The folder gives the same path with or without its final slash, and the package's ending is
    // replaced, not added to.
    EXPECT_EQ(UnpackedUpdatePath(QStringLiteral("/opt/pay/"), QStringLiteral("Pyx32B.mz")),
              QStringLiteral("/opt/pay/Pyx32B.$$$"));
    EXPECT_EQ(UnpackedUpdatePath(QStringLiteral("/opt/pay"), QStringLiteral("Pyx32B.mz")),
              QStringLiteral("/opt/pay/Pyx32B.$$$"));
}

} // namespace
