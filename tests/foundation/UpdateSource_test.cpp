#include "DatFrmTestSupport.h"
#include "ModalDriver.h"
#include "UpdateFixture.h"

#include "foundation/BackupRestore.h"
#include "foundation/Config.h"
#include "foundation/UpdateSource.h"
#include "foundation/gui/UpdUnt.h"
#include "support/SyncWatch.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QSettings>

#include <gtest/gtest.h>

using namespace updatetest;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

UpdateSites sitesOf(const testhttp::LocalHttpServer &server)
{
    return {server.base(), server.url(QStringLiteral("version.txt"))};
}

TEST(UpdateSources, ADatabaseChangesTheSitesOnlyOnceConfirmed)
{
    testsupport::TempFolder app;
    UseUpdateSiteRecord(UpdateSiteRecord(app.path()));
    const UpdateSites a{u("https://a.example/"), u("https://a.example/v")};
    const UpdateSites b{u("https://b.example/"), u("https://b.example/v")};

    // Nothing confirmed yet: the built-in sites (none in a test build), a pending question.
    EXPECT_EQ(ApplyDatabaseUpdateSites(a), BuiltInUpdateSites());
    EXPECT_EQ(PendingUpdateSites(), a);
    EXPECT_EQ(AnswerPendingUpdateSites(true), a);
    EXPECT_FALSE(PendingUpdateSites());
    EXPECT_EQ(ApplyDatabaseUpdateSites(a), a);
    EXPECT_FALSE(PendingUpdateSites());
    // A database without sites of its own keeps those in effect.
    EXPECT_EQ(ApplyDatabaseUpdateSites({}), a);
    EXPECT_FALSE(PendingUpdateSites());
    // Only the download site named: the update service in effect completes it.
    EXPECT_EQ(ApplyDatabaseUpdateSites({b.downloadSite, QString()}), a);
    EXPECT_EQ(PendingUpdateSites(), (UpdateSites{b.downloadSite, a.updateService}));

    // Turned down: not asked again for the same sites, asked for others.
    EXPECT_EQ(ApplyDatabaseUpdateSites(b), a);
    EXPECT_EQ(AnswerPendingUpdateSites(false), a);
    EXPECT_EQ(ApplyDatabaseUpdateSites(b), a);
    EXPECT_FALSE(PendingUpdateSites());
    EXPECT_EQ(ApplyDatabaseUpdateSites({u("https://c.example/"), QString()}), a);
    EXPECT_TRUE(PendingUpdateSites());

    // The record is the program folder's, read anew by the next program.
    UseUpdateSiteRecord(UpdateSiteRecord(app.path()));
    EXPECT_EQ(ApplyDatabaseUpdateSites({}), a);
    UseUpdateSiteRecord(QString());
}

// The officer's answer is saved as every file is (synced under a temporary
// name, renamed, the folder synced) and read back by the next program as it
// was, whatever the addresses hold; an answer keeps the other one.
TEST(UpdateSources, TheRecordIsSavedLastingAndReadBackAsItWas)
{
    testsupport::TempFolder app;
    const QString record = UpdateSiteRecord(app.path());
    UseUpdateSiteRecord(record);
    const UpdateSites odd{u("@https://a.example/x?a=1;b=2,c \"q\" \\ ทดสอบ"), u(" https://a.example/v=1 ")};
    const UpdateSites turnedDown{u("https://b.example/"), u("https://b.example/v")};
    ApplyDatabaseUpdateSites(turnedDown);
    AnswerPendingUpdateSites(false);
    ApplyDatabaseUpdateSites(odd);
    {
        testsupport::WatchSyncs watch(record);
        EXPECT_EQ(AnswerPendingUpdateSites(true), (UpdateSites{odd.downloadSite, odd.updateService.trimmed()}));
        ASSERT_EQ(watch.seen.size(), 2u);
        EXPECT_EQ(watch.seen[0].kind, filesync::SyncKind::File);
        EXPECT_NE(watch.seen[0].path, record) << "synced under its temporary name";
        EXPECT_EQ(watch.seen[1].kind, filesync::SyncKind::Folder);
        EXPECT_FALSE(watch.seen[1].target.isEmpty()) << "renamed before the folder is synced";
    }
    EXPECT_EQ(QDir(app.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u("UpdateSite.ini")});

    // The next program.
    UseUpdateSiteRecord(record);
    EXPECT_EQ(ApplyDatabaseUpdateSites({}), (UpdateSites{odd.downloadSite, odd.updateService.trimmed()}));
    ApplyDatabaseUpdateSites(turnedDown);
    EXPECT_FALSE(PendingUpdateSites()) << "the answer turning them down is kept";
    UseUpdateSiteRecord(QString());
}

// A database handed over by someone else brings their key and site in its
// settings.  Restored, it changes neither: the update is looked for at the
// publisher's site, their site is not contacted, and what their site serves is
// not installed even once the officer takes their site.
class RestoredDatabase : public datfrmtest::DatFrmTest
{
protected:
    void SetUp() override
    {
        datfrmtest::DatFrmTest::SetUp();
        // The publisher's key, as a build of the program holds it.
        CfgUpdateKey = publisherKey.publicKeyText();
        ApplyDatabaseUpdateSites(sitesOf(publisher));
        AnswerPendingUpdateSites(true);
        module->LoadSettings();
        ASSERT_EQ(CfgDownloadSite, publisher.base());

        stranger.set(u("version.txt"), testhttp::Reply{200, "file-9.99 ", -1, {}});
        stranger.set(u("downloads/") + PackageName, testhttp::Reply{200, zlibPackage(theirProgram), -1, {}});
        stranger.set(u("downloads/") + PackageName + u(".sig"),
                     testhttp::Reply{200, strangerKey.sign(theirProgram), -1, {}});

        program = programFolder.file(u("Pyx32B"));
        writeFile(program, ourProgram);
        hooks.programPath = program;
        hooks.startProgram = [this](const QString &p) { started << p; };
        hooks.quit = [] {};
    }

    void TearDown() override
    {
        datfrmtest::DatFrmTest::TearDown();
        UseUpdateSiteRecord(QString());
        CfgUpdateKey.clear();
        CfgDownloadSite.clear();
        CfgUpdateService.clear();
        AnnouncedVersion.clear();
    }

    // Their database: the program's own, with their key and sites in the settings.
    QString theirDatabase()
    {
        const QString path = outside.file(u("handed-over.fdb"));
        EXPECT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), path));
        db::Connection conn;
        conn.open(path);
        TConfig config(conn);
        config.WriteString(u("System"), u("Update Key"), strangerKey.publicKeyText());
        config.WriteString(u("System"), u("Download Site"), sitesOf(stranger).downloadSite);
        config.WriteString(u("System"), u("Update Service"), sitesOf(stranger).updateService);
        return path;
    }

    void restore()
    {
        DatabaseFileBackupHost host(module->DatabaseFile(), [] { return false; });
        const backup::CopyResult result =
            backup::RestoreFile(host, theirDatabase(), folder.file(u("KORVANE.FDB")), true);
        ASSERT_TRUE(result.copied) << result.error.toStdString();
        ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    }

    bool update()
    {
        LineLog log;
        try {
            return DownloadUpdateFile(PackageName, programFolder.path(), log)
                   && InstallUpdate(PackageName, programFolder.path(), log, hooks);
        } catch (const UpdateError &) {
            return false;
        }
    }

    testhttp::LocalHttpServer publisher;
    testhttp::LocalHttpServer stranger;
    SigningKey publisherKey;
    SigningKey strangerKey;
    testsupport::TempFolder outside;
    testsupport::TempFolder programFolder;
    QString program;
    const QByteArray ourProgram = programBytes(3000, 1);
    const QByteArray theirProgram = programBytes(5000, 7);
    UpdateHooks hooks;
    QStringList started;
};

TEST_F(RestoredDatabase, BringsNeitherItsKeyNorItsSite)
{
    restore();
    EXPECT_EQ(CfgUpdateKey, publisherKey.publicKeyText());
    EXPECT_EQ(CfgDownloadSite, publisher.base());
    EXPECT_EQ(CfgUpdateService, sitesOf(publisher).updateService);
    EXPECT_EQ(PendingUpdateSites(), sitesOf(stranger));

    // The publisher announces nothing, so nothing is offered.
    QueryAnnouncedVersion();
    EXPECT_TRUE(AnnouncedVersion.isEmpty());
    EXPECT_FALSE(update());
    EXPECT_TRUE(stranger.requests().isEmpty());
    EXPECT_FALSE(publisher.requests().isEmpty());
    EXPECT_EQ(readAll(program), ourProgram);

    // Even once their site is taken, their program does not carry the
    // publisher's signature.
    const UpdateSites taken = AnswerPendingUpdateSites(true);
    CfgDownloadSite = taken.downloadSite;
    CfgUpdateService = taken.updateService;
    QueryAnnouncedVersion();
    EXPECT_EQ(AnnouncedVersion, u("9.99"));
    EXPECT_FALSE(update());
    EXPECT_EQ(readAll(program), ourProgram);
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(RestoredDatabase, TheOfficerIsAskedOnceAboutTheirSite)
{
    restore();
    QString question;
    modal::answerBox(&question, QMessageBox::No);
    ConfirmUpdateSites(nullptr);
    EXPECT_EQ(question, UpdateSitesQuestion(sitesOf(stranger)));
    EXPECT_EQ(CfgDownloadSite, publisher.base());
    EXPECT_FALSE(PendingUpdateSites());

    // The next start with the same database does not ask again.
    module->LoadSettings();
    EXPECT_FALSE(PendingUpdateSites());
    EXPECT_EQ(CfgDownloadSite, publisher.base());
    ConfirmUpdateSites(nullptr);
    EXPECT_TRUE(stranger.requests().isEmpty());
}

} // namespace
