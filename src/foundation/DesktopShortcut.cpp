/*
 * Builds a desktop launcher and places it on the user's desktop. CreateDesktopShortcut finds the
 * folder through SpecialFolderPath, derives the file name from the title, and writes the text made
 * by DesktopEntryText. Values pass through EntryValue before they enter that text, and the program
 * path goes through ExecArgument first. Nothing is kept between calls.
 */
#include "foundation/DesktopShortcut.h"

#include "foundation/AtomicFileWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <stdexcept>

namespace {

// The launcher's description, naming who makes the program.
const char *const LauncherComment = "Paymora payroll program, by the Paymora developers";

// Escapes of a string value in a desktop entry.
QString EntryValue(const QString &text)
{
    // A raw line break in a value would end its line and let the rest be read as another key, so
    // it is written as backslash and n.
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default: out += ch;
        }
    }
    return out;
}

// One argument of an Exec line: always quoted, so blanks and Thai folder names
// pass whole; inside the quotes ", `, $ and \ are escaped, and % is doubled
// because it starts a field code.
QString ExecArgument(const QString &argument)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar ch : argument) {
        if (ch == QLatin1Char('"') || ch == QLatin1Char('`') || ch == QLatin1Char('$') || ch == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += ch;
        // The added sign comes after the character itself, so a folder named 50% is written 50%%.
        if (ch == QLatin1Char('%'))
            quoted += QLatin1Char('%');
    }
    return quoted + QLatin1Char('"');
}

} // namespace

QString SpecialFolderPath(int folder)
{
    // Both desktop numbers lead to one path, since Qt has a single desktop location. An empty
    // result can also mean that Qt found no such location.
    switch (folder) {
    case FolderDesktop:
    case FolderDesktopDirectory: return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    case FolderPersonal: return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case FolderFonts: return QStandardPaths::writableLocation(QStandardPaths::FontsLocation);
    case FolderAppData: return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    case FolderLocalAppData: return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    default: return QString();
    }
}

QString DesktopEntryText(const QString &folder, const QString &exeName, const QString &title)
{
    const QString program = QDir(folder).filePath(exeName);
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Version=1.0\n");
    text += QStringLiteral("Name=") + EntryValue(title) + QLatin1Char('\n');
    text += QStringLiteral("Comment=") + EntryValue(QString::fromUtf8(LauncherComment)) + QLatin1Char('\n');
    // Two layers, in this order: the argument is quoted first, then escaped as a string value. A
    // reader undoes them in reverse, so a $ in the path becomes \$ and stands in the file as \\$.
    text += QStringLiteral("Exec=") + EntryValue(ExecArgument(program)) + QLatin1Char('\n');
    text += QStringLiteral("Path=") + EntryValue(QDir::cleanPath(folder)) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");
    return text;
}

bool CreateDesktopShortcut(const QString &folder, const QString &exeName, const QString &title)
{
    const QString desktop = SpecialFolderPath(FolderDesktopDirectory);
    if (desktop.isEmpty() || !QFileInfo(desktop).isDir())
        return false;
    QString fileName = title;
    // A slash would be taken as a folder boundary, so the title A/B gives A-B.desktop. Only the
    // file name changes; the Name entry keeps the title as given.
    fileName.replace(QLatin1Char('/'), QLatin1Char('-'));
    const QString link = QDir(desktop).filePath(fileName + QStringLiteral(".desktop"));
    // exists() follows links and is false for one whose target is gone, so the second test is
    // needed to leave such a link in place too.
    if (QFileInfo::exists(link) || QFileInfo(link).isSymLink())
        return true;

    AtomicFileWriter file(link);
    if (!file.isOpen())
        throw std::runtime_error("cannot create the desktop launcher " + link.toStdString());
    // Desktops start only launchers marked executable.
    file.setFinalMode(AtomicFileWriter::usualMode() | 0111);
    // commit is reached only when the whole text was written; failure of either step ends in the
    // same exception.
    if (!file.write(DesktopEntryText(folder, exeName, title).toUtf8()) || !file.commit())
        throw std::runtime_error("cannot write the desktop launcher " + link.toStdString());
    return true;
}
