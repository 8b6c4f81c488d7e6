#include "foundation/LeftoverFiles.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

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
