#include "foundation/LeftoverFiles.h"

#include "foundation/FileSync.h"
#include "foundation/workbook/WorkbookFile.h"
#include "support/SyncWatch.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(LeftoverFiles, OnlyTheProgramsOwnTemporaryNames)
{
    const char *leftovers[] = {
        "KORVANE.FDB.new.a1B2c3",      ".KORVANE.FDB.Ab12Cd", ".KORVANE.FDB.new.a1B2c3.Xy12Zz",
        "KOR2567.FDB.restore.Zz9Yy8",  ".KOR2567.FDB.restore.Zz9Yy8.q1w2e3",
        ".krut.jpg.0123abcd.part",     ".Payroll.dat.ffffffff.part", ".out.xlsx.AbC123", ".gsf-save-AbC123",
    };
    for (const char *name : leftovers)
        EXPECT_TRUE(IsLeftoverName(QString::fromUtf8(name))) << name;
    const char *others[] = {
        "KORVANE.FDB", "KORVANE.FD_", "KORVANE.inc", "KORVANE.lck", "KOR2567.FDB", "KORVANE.FDB.new",
        "KORVANE.FDB.new.abc", "MYDATA.FDB.new.a1B2c3", "KOR25.FDB.new.a1B2c3", ".KORVANE.FDB",
        "krut.jpg.0123abcd.part", ".krut.jpg.part", ".krut.jpg.0123ABCD.part", "out.xlsx.AbC123", "notes.txt",
        "Pyx32B.$$$", "UpdateSite.ini", ".gsf-save-",
    };
    for (const char *name : others)
        EXPECT_FALSE(IsLeftoverName(QString::fromUtf8(name))) << name;
}

TEST(LeftoverFiles, RemovedFromTheProgramFolderAndBackupOnly)
{
    testsupport::TempFolder app;
    QDir dir(app.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("Backup")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("Reports")));
    auto make = [&](const QString &name) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    const QStringList kept{QStringLiteral("KORVANE.FDB"), QStringLiteral("notes.txt"),
                           QStringLiteral("Backup/KORVANE.FDB"), QStringLiteral("Reports/.out.xlsx.AbC123")};
    const QStringList gone{QStringLiteral("KORVANE.FDB.new.a1B2c3"), QStringLiteral(".krut.jpg.0123abcd.part"),
                           QStringLiteral("Backup/.KORVANE.FDB.Ab12Cd")};
    for (const QString &name : kept + gone)
        make(name);

    QStringList removed = RemoveLeftoverFiles(app.path());
    removed.sort();
    QStringList expected;
    for (const QString &name : gone)
        expected << QFileInfo(dir.filePath(name)).absoluteFilePath();
    expected.sort();
    EXPECT_EQ(removed, expected);
    for (const QString &name : kept)
        EXPECT_TRUE(QFile::exists(dir.filePath(name))) << name.toStdString();
    for (const QString &name : gone)
        EXPECT_FALSE(QFile::exists(dir.filePath(name))) << name.toStdString();
}

} // namespace

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

void makeFile(const QString &path, const QByteArray &bytes = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// The program's folder and an officer's folder beside it, each by its real
// path (the records name folders so).
struct Folders
{
    testsupport::TempFolder root;
    QString program, office;

    Folders()
    {
        const QDir dir(QFileInfo(root.path()).canonicalFilePath());
        dir.mkpath(u("program"));
        dir.mkpath(u("office"));
        program = dir.filePath(u("program"));
        office = dir.filePath(u("office"));
    }
    QString record(const char *name) const { return program + u("/") + u(name); }
};

// A record as the writer makes it: a heading, then each path escaped.
QString escapedRecord(const QString &target, const QString &temporary)
{
    const auto escaped = [](const QString &path) {
        return QString::fromLatin1(QFile::encodeName(path).toPercentEncoding("/"));
    };
    return u("paymora pending 2\n") + escaped(target) + u("\n") + escaped(temporary) + u("\n");
}

// The start's cleaning, on a thread of its own, so that one that hangs fails
// the test instead of holding it up for ever (the caller lets it go): its
// thread is left behind, never waited for past the tests' wait for an event.
QStringList removeInTime(const QString &program, bool *ended)
{
    struct Cleaning
    {
        std::mutex mutex;
        std::condition_variable done;
        bool ended = false;
        QStringList removed;
    };
    const auto cleaning = std::make_shared<Cleaning>();
    std::thread([cleaning, program] {
        QStringList removed = RemoveLeftoverFiles(program);
        const std::lock_guard lock(cleaning->mutex);
        cleaning->removed = std::move(removed);
        cleaning->ended = true;
        cleaning->done.notify_all();
    }).detach();
    std::unique_lock lock(cleaning->mutex);
    *ended = cleaning->done.wait_for(lock, std::chrono::milliseconds(testsupport::EventWaitMs),
                                     [&cleaning] { return cleaning->ended; });
    return cleaning->removed;
}

} // namespace

// What a record names is removed only when it is the temporary name the
// program's writer gives the recorded target, in a folder reached without a
// link; nothing else, however the record was made.  A record that is not a
// regular file is left alone and never opened.
TEST(LeftoverFiles, RecordsAreTrustedOnlyForTheWritersOwnNames)
{
    Folders f;
    const QString temp = f.office + u("/.แบบ4111.xls.0123abcd.part");
    const QString officeFile = f.office + u("/payroll.xls");
    makeFile(temp);
    makeFile(officeFile);
    ASSERT_TRUE(QDir(f.office).mkdir(u("sub")));
    ASSERT_TRUE(QFile::link(f.office, f.root.file(u("linked"))));
    ASSERT_TRUE(QDir(f.root.path()).mkpath(u("other")));
    const QString otherOffice = QFileInfo(f.root.path()).canonicalFilePath() + u("/other");
    makeFile(otherOffice + u("/KORVANE.FDB.new.a1B2c3"));
    makeFile(otherOffice + u("/.KORVANE.FDB.89abcdef.part"));
    ASSERT_TRUE(QDir(f.office).mkdir(u(".folder.xls.0123abcd.part")));
    ASSERT_TRUE(QFile::link(officeFile, f.office + u("/.link.xls.0123abcd.part")));
    const QString linkedFolder = QFileInfo(f.root.path()).canonicalFilePath() + u("/linked");

    const struct
    {
        const char *what;
        QString contents;
    } records[] = {
        {"an office's file by its absolute path", officeFile + u("\n")},
        {"an office's file as the target and as the temporary", officeFile + u("\n") + officeFile + u("\n")},
        {"a way up", f.office + u("/sub/../แบบ4111.xls\n") + f.office + u("/sub/../.แบบ4111.xls.0123abcd.part\n")},
        {"a relative path", u("แบบ4111.xls\n.แบบ4111.xls.0123abcd.part\n")},
        {"a folder reached through a link", linkedFolder + u("/แบบ4111.xls\n") + linkedFolder
                                                + u("/.แบบ4111.xls.0123abcd.part\n")},
        {"another office's database in the making",
         otherOffice + u("/KORVANE.FDB\n") + otherOffice + u("/KORVANE.FDB.new.a1B2c3\n")},
        {"a temporary name of another target", otherOffice + u("/KORVANE.FDB.bak\n") + otherOffice
                                                   + u("/.KORVANE.FDB.89abcdef.part\n")},
        {"a temporary name in another folder than its target",
         f.office + u("/KORVANE.FDB\n") + otherOffice + u("/.KORVANE.FDB.89abcdef.part\n")},
        {"a folder of the temporary name", f.office + u("/folder.xls\n") + f.office + u("/.folder.xls.0123abcd.part\n")},
        {"a link of the temporary name", f.office + u("/link.xls\n") + f.office + u("/.link.xls.0123abcd.part\n")},
        {"a second dot in the folder", f.office + u("/./แบบ4111.xls\n") + f.office + u("/./.แบบ4111.xls.0123abcd.part\n")},
        {"more than the two names", f.office + u("/แบบ4111.xls\n") + temp + u("\n") + temp + u("\n")},
        {"escaped, an office's file as the temporary",
         escapedRecord(f.office + u("/payroll.xls"), officeFile)},
        {"escaped, a way up",
         escapedRecord(f.office + u("/sub/../แบบ4111.xls"), f.office + u("/sub/../.แบบ4111.xls.0123abcd.part"))},
        {"escaped, spelled otherwise than the writer spells it",
         escapedRecord(f.office + u("/แบบ4111.xls"), temp).replace(u(".part\n"), u(".p%61rt\n"))},
        {"escaped, a name's line feed left as it is",
         u("paymora pending 2\n") + f.office + u("/แบบ\n4111.xls\n") + f.office + u("/.แบบ\n4111.xls.0123abcd.part\n")},
        {"escaped, without its heading",
         escapedRecord(f.office + u("/แบบ4111.xls"), temp).section(QLatin1Char('\n'), 1)},
    };
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(f.office));
    int n = 0;
    for (const auto &r : records) {
        SCOPED_TRACE(r.what);
        const QString record = f.program + u("/.pending.%1").arg(n++, 8, 16, QLatin1Char('0'));
        makeFile(record, r.contents.toUtf8());
        bool ended = false;
        const QStringList removed = removeInTime(f.program, &ended);
        ASSERT_TRUE(ended);
        EXPECT_TRUE(removed.isEmpty()) << removed.join(u(", ")).toStdString();
        EXPECT_FALSE(QFile::exists(record)) << "a record the start has read goes";
        for (const QString &kept : {temp, officeFile, otherOffice + u("/KORVANE.FDB.new.a1B2c3"),
                                    otherOffice + u("/.KORVANE.FDB.89abcdef.part")})
            EXPECT_TRUE(QFile::exists(kept)) << kept.toStdString();
        EXPECT_TRUE(QFileInfo(f.office + u("/.folder.xls.0123abcd.part")).isDir());
        EXPECT_TRUE(QFileInfo(f.office + u("/.link.xls.0123abcd.part")).isSymLink());
    }
    QDir::setCurrent(previous);

    // A pipe and a folder by a record's name: neither opened nor removed, and
    // the start goes on.
    ASSERT_EQ(::mkfifo(QFile::encodeName(f.record(".pending.00000f1f")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(f.program).mkdir(u(".pending.0000d1d1")));
    bool ended = false;
    EXPECT_TRUE(removeInTime(f.program, &ended).isEmpty());
    if (!ended) {
        // Lets the hung start go, so that the test can end.
        QFile writer(f.record(".pending.00000f1f"));
        writer.open(QIODevice::WriteOnly);
    }
    ASSERT_TRUE(ended) << "the start waits on a pipe";
    EXPECT_TRUE(QFileInfo(f.record(".pending.00000f1f")).exists());
    EXPECT_TRUE(QFileInfo(f.record(".pending.0000d1d1")).isDir());
    EXPECT_TRUE(QFile::exists(temp));

    // The record the writer makes, beside the records above, is acted on.
    makeFile(f.record(".pending.0000abcd"), escapedRecord(f.office + u("/แบบ4111.xls"), temp).toUtf8());
    EXPECT_EQ(removeInTime(f.program, &ended), QStringList{temp});
    EXPECT_FALSE(QFile::exists(temp));
    EXPECT_TRUE(QFile::exists(officeFile));
}

// The record of a file written elsewhere is saved as every file is (synced
// under a temporary name, renamed, its folder synced) before the file it
// names exists, and goes once that file is in place.  Files in the program's
// folder and its Backup folder need none: the start knows their names.
TEST(LeftoverFiles, ARecordIsSavedLastingBeforeItsFileExists)
{
    Folders f;
    SetPendingRecordFolder(f.program);
    const QString target = f.office + u("/รายงาน.xls");
    std::vector<std::pair<filesync::SyncKind, QString>> syncs;
    QStringList records;
    QByteArray record;
    filesync::SetSyncWatcher([&](filesync::SyncKind kind, const QString &path) {
        syncs.emplace_back(kind, path);
        if (path.startsWith(f.office) && kind == filesync::SyncKind::File) {
            records = QDir(f.program).entryList({u(".pending.*")}, QDir::Files | QDir::Hidden);
            record = testsupport::fileContents(f.program + u("/") + records.value(0));
        }
    });
    workbook::SaveFileAtomically(target, "new bytes");
    workbook::SaveFileAtomically(f.program + u("/slj6.dat"), "program file");
    ASSERT_TRUE(QDir(f.program).mkdir(u("Backup")));
    workbook::SaveFileAtomically(f.program + u("/Backup/KORVANE.FDB"), "backup");
    filesync::SetSyncWatcher({});
    SetPendingRecordFolder(QString());

    ASSERT_EQ(syncs.size(), 8u);
    EXPECT_EQ(syncs[0].first, filesync::SyncKind::File);
    EXPECT_TRUE(syncs[0].second.startsWith(f.program + u("/..pending."))) << syncs[0].second.toStdString();
    EXPECT_EQ(syncs[1], std::make_pair(filesync::SyncKind::Folder, f.program));
    EXPECT_EQ(syncs[2].first, filesync::SyncKind::File);
    EXPECT_TRUE(syncs[2].second.startsWith(f.office + u("/.รายงาน.xls."))) << syncs[2].second.toStdString();
    EXPECT_EQ(syncs[3], std::make_pair(filesync::SyncKind::Folder, f.office));
    EXPECT_EQ(syncs[5], std::make_pair(filesync::SyncKind::Folder, f.program));
    EXPECT_EQ(syncs[7], std::make_pair(filesync::SyncKind::Folder, f.program + u("/Backup")));

    ASSERT_EQ(records.size(), 1) << "one record while the file is written";
    EXPECT_EQ(PendingTemporaryOf(record), std::optional<QString>(syncs[2].second));
    // The record gone once the file is in place; nothing left but the files.
    EXPECT_EQ(QDir(f.program).entryList(QDir::Files | QDir::Hidden), QStringList{u("slj6.dat")});
    EXPECT_EQ(QDir(f.office).entryList(QDir::Files | QDir::Hidden), QStringList{u("รายงาน.xls")});
}

TEST(LeftoverFiles, ARecordNamesTheTargetAndItsTemporaryByTheirRealPaths)
{
    Folders f;
    ASSERT_TRUE(QFile::link(f.office, f.root.file(u("ลิงก์"))));
    SetPendingRecordFolder(f.program);
    const QString record = RegisterPendingFile(f.root.file(u("ลิงก์/แบบ.xls")), f.root.file(u("ลิงก์/.แบบ.xls.00c0ffee.part")));
    SetPendingRecordFolder(QString());
    ASSERT_FALSE(record.isEmpty());
    const QByteArray contents = testsupport::fileContents(record);
    EXPECT_EQ(contents, "paymora pending 2\n" + QFile::encodeName(f.office).toPercentEncoding("/")
                            + "/%E0%B9%81%E0%B8%9A%E0%B8%9A.xls\n" + QFile::encodeName(f.office).toPercentEncoding("/")
                            + "/.%E0%B9%81%E0%B8%9A%E0%B8%9A.xls.00c0ffee.part\n");
    EXPECT_EQ(PendingTemporaryOf(contents), std::optional<QString>(f.office + u("/.แบบ.xls.00c0ffee.part")));
    EXPECT_EQ(QFileInfo(record).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    ReleasePendingFile(record);
    EXPECT_FALSE(QFile::exists(record));
}

// A folder or file name may hold anything but "/" and the zero byte: a line
// feed, a carriage return, a tab, "%", a backslash, Thai letters.  The record
// names both files so that each comes back as it was, and the start removes
// the temporary file such a save left.
TEST(LeftoverFiles, ARecordKeepsEveryNameWhole)
{
    Folders f;
    const QString names[][2] = {
        {u("โฟลเดอร์\nบรรทัดใหม่\tแท็บ"), u("รายงาน\n.xls")},
        {u("folder\r\nwith %0A and \\n"), u("out%2F.xls")},
        {u(" ช่องว่าง "), u("\t.xls ")},
        {u("\n"), u("\n")},
    };
    SetPendingRecordFolder(f.program);
    for (const auto &[folderName, fileName] : names) {
        SCOPED_TRACE(QString(folderName + u(" / ") + fileName).toUtf8().toStdString());
        ASSERT_TRUE(QDir(f.office).mkdir(folderName));
        const QString folder = f.office + u("/") + folderName;
        const QString temp = folder + u("/.") + fileName + u(".0123abcd.part");
        makeFile(temp);
        makeFile(folder + u("/") + fileName, "the officer's file");
        const QString record = RegisterPendingFile(folder + u("/") + fileName, temp);
        ASSERT_FALSE(record.isEmpty());
        const QByteArray contents = testsupport::fileContents(record);
        EXPECT_EQ(contents.count('\n'), 3) << contents.toStdString();
        EXPECT_EQ(PendingTemporaryOf(contents), std::optional<QString>(temp));

        bool ended = false;
        EXPECT_EQ(removeInTime(f.program, &ended), QStringList{temp});
        EXPECT_FALSE(QFile::exists(temp));
        EXPECT_FALSE(QFile::exists(record));
        EXPECT_EQ(testsupport::fileContents(folder + u("/") + fileName), "the officer's file");
    }
    SetPendingRecordFolder(QString());
}

// Records of the earlier form (each path as it is, followed by a line feed)
// left by a save killed before an update are still understood, a line feed in
// a name included: the temporary's name is the target's and fifteen bytes more.
TEST(LeftoverFiles, ARecordOfTheEarlierFormIsStillUnderstood)
{
    Folders f;
    const struct
    {
        const char *what;
        QString folder;
        QString file;
        bool lastLineEnd;
    } cases[] = {
        {"two lines", f.office, u("แบบ4111.xls"), true},
        {"without the last line end", f.office, u("แบบ4111.xls"), false},
        {"a line feed in the folder", f.office + u("/folder\nwith newline"), u("out.xls"), true},
        {"line feeds in the folder and the file", f.office + u("/\nแผนก\n"), u("\nรายชื่อ\n.xlsx"), true},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir().mkpath(c.folder);
        const QString target = c.folder + u("/") + c.file;
        const QString temp = c.folder + u("/.") + c.file + u(".89abcdef.part");
        makeFile(temp);
        const QString contents = target + u("\n") + temp + (c.lastLineEnd ? u("\n") : QString());
        EXPECT_EQ(PendingTemporaryOf(contents.toUtf8()), std::optional<QString>(temp));
        makeFile(f.program + u("/.pending.%1").arg(n++, 8, 16, QLatin1Char('0')), contents.toUtf8());
        bool ended = false;
        EXPECT_EQ(removeInTime(f.program, &ended), QStringList{temp});
        EXPECT_FALSE(QFile::exists(temp));
    }
    // The length alone is no name: a temporary of another target, the same
    // length as the right one, is not it.
    const QString other = f.office + u("/.แบบ4112.xls.89abcdef.part");
    EXPECT_EQ(PendingTemporaryOf((f.office + u("/แบบ4111.xls\n") + other + u("\n")).toUtf8()), std::nullopt);
}

// A record another user made in the program's folder (a shared folder, a
// program run once by another account) is not this user's: its file is not
// removed and the record is left to its owner.
TEST(LeftoverFiles, ARecordOfAnotherUserIsNotHonoured)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    Folders f;
    const QString temp = f.office + u("/.แบบ4111.xls.0123abcd.part");
    makeFile(temp);
    const struct
    {
        const char *what;
        QByteArray contents;
    } records[] = {
        {"escaped", "paymora pending 2\n" + QFile::encodeName(f.office + u("/แบบ4111.xls")).toPercentEncoding("/")
                        + "\n" + QFile::encodeName(temp).toPercentEncoding("/") + "\n"},
        {"earlier form", (f.office + u("/แบบ4111.xls\n") + temp + u("\n")).toUtf8()},
    };
    int n = 0;
    for (const auto &r : records) {
        SCOPED_TRACE(r.what);
        const QString record = f.program + u("/.pending.%1").arg(0xbad0 + n++, 8, 16, QLatin1Char('0'));
        makeFile(record, r.contents);
        ASSERT_EQ(PendingTemporaryOf(r.contents), std::optional<QString>(temp)) << "the record itself is sound";
        ASSERT_EQ(::chown(QFile::encodeName(record).constData(), 65534, 65534), 0);
        bool ended = false;
        EXPECT_TRUE(removeInTime(f.program, &ended).isEmpty());
        ASSERT_TRUE(ended);
        EXPECT_TRUE(QFile::exists(temp));
        EXPECT_TRUE(QFile::exists(record)) << "another user's record is left to its owner";
    }
}

// A name is one of the program's temporaries only when it is that name whole:
// a line feed after it makes another name, the officer's or another program's.
TEST(LeftoverFiles, ANameWithALineFeedAfterItIsNotATemporary)
{
    const char *names[] = {
        "KORVANE.FDB.new.a1B2c3", ".KORVANE.FDB.Ab12Cd", ".krut.jpg.0123abcd.part", ".out.xlsx.AbC123",
        ".gsf-save-AbC123",       ".paymora-pages.Ab12Cd",
    };
    Folders f;
    QDir(f.program).mkdir(u("Backup"));
    for (const char *name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(IsLeftoverName(u(name)));
        EXPECT_FALSE(IsLeftoverName(u(name) + u("\n")));
        EXPECT_FALSE(IsLeftoverName(u("\n") + u(name)));
        makeFile(f.program + u("/") + u(name) + u("\n"));
        makeFile(f.program + u("/Backup/") + u(name) + u("\n"));
    }
    // A record's name is matched whole as well: this one is not read, and stays.
    const QString temp = f.office + u("/.tr.xls.00007777.part");
    makeFile(temp);
    makeFile(f.record(".pending.0000abcd\n"), escapedRecord(f.office + u("/tr.xls"), temp).toUtf8());

    bool ended = false;
    EXPECT_EQ(removeInTime(f.program, &ended), QStringList());
    for (const char *name : names) {
        EXPECT_TRUE(QFile::exists(f.program + u("/") + u(name) + u("\n"))) << name;
        EXPECT_TRUE(QFile::exists(f.program + u("/Backup/") + u(name) + u("\n"))) << name;
    }
    EXPECT_TRUE(QFile::exists(f.record(".pending.0000abcd\n")));
    EXPECT_TRUE(QFile::exists(temp));
}

// The escaped record can name a temporary with a line feed at its end
// ("%0A"): that is not the name the writer gives its target, and the file of
// that name stays; the temporary itself goes.
TEST(LeftoverFiles, ARecordedNameWithALineFeedAfterItIsNotRemoved)
{
    Folders f;
    const QString target = f.office + u("/tr.xls");
    const QString temp = f.office + u("/.tr.xls.00007777.part");
    const QString notTemp = temp + u("\n");
    makeFile(temp);
    makeFile(notTemp, "the officer's file");
    const QString contents = escapedRecord(target, notTemp);
    ASSERT_TRUE(contents.contains(u(".part%0A\n")));
    EXPECT_EQ(PendingTemporaryOf(contents.toUtf8()), std::nullopt);
    EXPECT_EQ(PendingTemporaryOf((target + u("\n") + notTemp + u("\n")).toUtf8()), std::nullopt);

    makeFile(f.record(".pending.00007777"), contents.toUtf8());
    bool ended = false;
    EXPECT_EQ(removeInTime(f.program, &ended), QStringList());
    EXPECT_EQ(testsupport::fileContents(notTemp), "the officer's file");
    EXPECT_FALSE(QFile::exists(f.record(".pending.00007777"))) << "a record read goes";

    makeFile(f.record(".pending.00008888"), escapedRecord(target, temp).toUtf8());
    EXPECT_EQ(removeInTime(f.program, &ended), QStringList{temp});
    EXPECT_EQ(testsupport::fileContents(notTemp), "the officer's file");
}

// A record read is removed, never what has taken its name since it was read:
// another user's record put in its place (the program's folder may be shared)
// or a new record of this user's stays, and is judged at the next start.
TEST(LeftoverFiles, ARecordPutInThePlaceOfOneReadStays)
{
    const struct
    {
        const char *what;
        bool anotherUser;
    } cases[] = {
        {"another user's record", true},
        {"a new record of this user's", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.anotherUser && ::geteuid() != 0) {
            std::cout << "giving a file to another user needs root: left out\n";
            continue;
        }
        Folders f;
        const QString temp = f.office + u("/.แบบ4111.xls.0123abcd.part");
        const QString othersTemp = f.office + u("/.รายงาน.xls.89abcdef.part");
        makeFile(temp);
        makeFile(othersTemp);
        const QString record = f.record(".pending.0000abcd");
        makeFile(record, escapedRecord(f.office + u("/แบบ4111.xls"), temp).toUtf8());
        const QByteArray othersRecord = escapedRecord(f.office + u("/รายงาน.xls"), othersTemp).toUtf8();
        const QString staging = f.root.file(u("staging"));
        makeFile(staging, othersRecord);
        if (c.anotherUser) {
            ASSERT_EQ(::chown(QFile::encodeName(staging).constData(), 65534, 65534), 0);
        }

        QStringList seen;
        SetRecordReadWatcher([&](const QString &path) {
            seen << path;
            // The other record takes the name between the reading and the removal.
            ASSERT_EQ(::rename(QFile::encodeName(staging).constData(), QFile::encodeName(path).constData()), 0);
        });
        bool ended = false;
        const QStringList removed = removeInTime(f.program, &ended);
        SetRecordReadWatcher({});
        ASSERT_TRUE(ended);
        EXPECT_EQ(seen, QStringList{record});
        EXPECT_EQ(removed, QStringList{temp});
        EXPECT_FALSE(QFile::exists(temp));
        EXPECT_TRUE(QFile::exists(othersTemp));
        EXPECT_EQ(testsupport::fileContents(record), othersRecord) << "the record put in its place stays";
        EXPECT_EQ(QDir(f.program).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{u(".pending.0000abcd")});
        struct stat st{};
        ASSERT_EQ(::lstat(QFile::encodeName(record).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, c.anotherUser ? 65534u : ::geteuid());

        // At the next start the record of this user's is honoured; another
        // user's never is.
        EXPECT_EQ(removeInTime(f.program, &ended), c.anotherUser ? QStringList() : QStringList{othersTemp});
        EXPECT_EQ(QFile::exists(record), c.anotherUser);
        EXPECT_EQ(QFile::exists(othersTemp), c.anotherUser);
    }
}
