/*
 * Checks that a launcher for the program lands on the user's desktop and that its text is escaped
 * as a desktop entry needs. The fixture points XDG_CONFIG_HOME at a temporary folder before the
 * test body and puts it back afterwards, so the launcher goes to a desktop folder of the test's
 * own. The escaping test works on the text DesktopEntryText returns and needs no files.
 */
#include "foundation/DesktopShortcut.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

using testsupport::TempFolder;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

QString readText(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty text, so the content checks on it fail
    // without a separate error path.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Points the user's XDG desktop folder into a temporary folder.
class DesktopShortcutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        // The folder is named here but not made: the test first needs a desktop that does not
        // exist.
        desktop = config.file(QStringLiteral("โต๊ะ Desk"));
        // Closed when SetUp returns, so the line is on disk before the test body looks for the
        // desktop.
        QFile dirs(config.file(QStringLiteral("user-dirs.dirs")));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DESKTOP_DIR=\"" + desktop.toUtf8() + "\"\n");
    }
    void TearDown() override
    {
        // A null value means the variable was not set before; it is then removed, since setting it
        // to an empty string would be a different state.
        if (m_oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

    TempFolder config;
    QString desktop;

private:
    QByteArray m_oldConfig;
};

TEST_F(DesktopShortcutTest, LauncherOnTheUsersDesktop)
{
    EXPECT_EQ(SpecialFolderPath(FolderDesktopDirectory), desktop);
    EXPECT_EQ(SpecialFolderPath(FolderDesktop), desktop);
    EXPECT_TRUE(SpecialFolderPath(0x7777).isEmpty());

    // no desktop folder: nothing is made
    EXPECT_FALSE(CreateDesktopShortcut(QStringLiteral("/opt/paymora/"), QStringLiteral("Pyx32B"), u("Paymora")));
    EXPECT_FALSE(QFileInfo::exists(desktop));

    ASSERT_TRUE(QDir().mkpath(desktop));
    EXPECT_TRUE(CreateDesktopShortcut(QStringLiteral("/opt/paymora/"), QStringLiteral("Pyx32B"), u("Paymora")));
    const QString link = desktop + QStringLiteral("/Paymora.desktop");
    ASSERT_TRUE(QFileInfo::exists(link));
    EXPECT_TRUE(QFileInfo(link).isExecutable());
    const QString text = readText(link);
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nName=Paymora\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/opt/paymora/Pyx32B\"\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nPath=/opt/paymora\n")));
    // QDir::Hidden makes a leftover temporary file with a leading dot show up here too.
    EXPECT_EQ(QDir(desktop).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Paymora.desktop")});

    // a second start finds it and leaves it as it is
    EXPECT_TRUE(CreateDesktopShortcut(QStringLiteral("/elsewhere/"), QStringLiteral("Other"), u("Paymora")));
    EXPECT_EQ(readText(link), text);

    // a Thai title names the file as it is
    EXPECT_TRUE(CreateDesktopShortcut(QStringLiteral("/opt/paymora/"), QStringLiteral("Pyx32B"), u("เงินเดือน")));
    EXPECT_TRUE(readText(desktop + u("/เงินเดือน.desktop")).contains(u("\nName=เงินเดือน\n")));
}

TEST(DesktopShortcut, EntryEscapes)
{
    struct Case
    {
        const char *folder, *exe, *exec, *path;
    };
    // Path is not quoted, so it gets the string escape alone: the one backslash of the last folder
    // becomes two in Path, but four in Exec. A final slash on the folder is optional.
    const Case cases[] = {
        {"/opt/pay roll", "Pyx32B", "Exec=\"/opt/pay roll/Pyx32B\"", "Path=/opt/pay roll"},
        {"/opt/ระบบ/", "Pyx32B", "Exec=\"/opt/ระบบ/Pyx32B\"", "Path=/opt/ระบบ"},
        // $, ` and " are escaped inside the quotes, % doubled, and each
        // backslash doubled once more for the file's string value
        {"/opt/$HOME`x`/", "a\"b%c", "Exec=\"/opt/\\\\$HOME\\\\`x\\\\`/a\\\\\"b%%c\"", "Path=/opt/$HOME`x`"},
        {"/opt/back\\slash", "p", "Exec=\"/opt/back\\\\\\\\slash/p\"", "Path=/opt/back\\\\slash"},
    };
    for (const Case &c : cases) {
        // Split into lines so that contains() compares whole lines; a stray character at either
        // end of Exec or Path fails the case.
        const QStringList lines = DesktopEntryText(u(c.folder), u(c.exe), u("Paymora")).split(QLatin1Char('\n'));
        EXPECT_TRUE(lines.contains(u(c.exec))) << c.folder << "\n" << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(lines.contains(u(c.path))) << c.folder;
    }
    // a title over two lines stays on the Name line
    EXPECT_TRUE(DesktopEntryText(u("/o"), u("p"), u("a\nb")).contains(u("\nName=a\\nb\n")));
}

} // namespace
