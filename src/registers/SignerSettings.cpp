/*
 * Reads and writes the signer's settings, and holds two helpers for text and file names that go
 * with them. The position lines are stored as numbered items under a count, and the reader falls
 * back to a single item when the count is not above 0. Writer and reader must therefore agree on
 * the item names and on counting from 1.
 */
#include "registers/SignerSettings.h"

#include "foundation/Config.h"

#include <QFileInfo>

namespace {

const QString Sector = QStringLiteral("Signal");

QString positionItem(int line)
{
    return QStringLiteral("Position ") + QString::number(line);
}

} // namespace

SignerSettings ReadSignerSettings(TConfig &config)
{
    SignerSettings s;
    s.picture = config.ReadString(Sector, QStringLiteral("Picture"), QString());
    s.name = config.ReadString(Sector, QStringLiteral("Name"), QString());
    const int count = config.ReadInteger(Sector, QStringLiteral("Position Count"), 0);
    if (count > 0) {
        // Empty items are kept here as blank lines, while the single item below is dropped when
        // empty.
        for (int i = 1; i <= count; ++i)
            s.positions << config.ReadString(Sector, positionItem(i), QString());
    } else {
        const QString single = config.ReadString(Sector, QStringLiteral("Position"), QString());
        if (!single.isEmpty())
            s.positions << single;
    }
    s.date = config.ReadString(Sector, QStringLiteral("Date"), QString());
    return s;
}

void WriteSignerSettings(TConfig &config, const SignerSettings &settings)
{
    config.WriteString(Sector, QStringLiteral("Picture"), settings.picture);
    config.WriteString(Sector, QStringLiteral("Name"), settings.name);
    const int count = static_cast<int>(settings.positions.size());
    config.WriteInteger(Sector, QStringLiteral("Position Count"), count);
    for (int i = 1; i <= count; ++i)
        config.WriteString(Sector, positionItem(i), settings.positions.at(i - 1));
    if (count == 0)
        config.WriteString(Sector, QStringLiteral("Position"), QString());
    config.WriteString(Sector, QStringLiteral("Date"), settings.date);
}

QStringList MemoLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    // Only one empty piece is dropped: "a\n" gives "a", but "a\n\n" gives "a" and a blank line.
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

bool IsSignaturePictureName(const QString &path)
{
    // Only the last suffix of the name counts, and the file is not opened: "sign.old.jpg" passes,
    // "sign.jpeg" does not.
    const QString suffix = QFileInfo(path).suffix().toUpper();
    return suffix == QLatin1String("JPG") || suffix == QLatin1String("BMP") || suffix == QLatin1String("PNG");
}
