/*
 * Checks that the form pictures exist in a folder and, separately, that a file decodes as a JPEG.
 */
#include "registers/FormPictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

QStringList FormPictureNames()
{
    return {QStringLiteral("rd1_1.jpg"), QStringLiteral("rd1_s1.jpg"), QStringLiteral("rd1_a.jpg"),
            QStringLiteral("rd1_sa.jpg")};
}

bool FormPicturesPresent(const QString &folder)
{
    for (const QString &name : FormPictureNames())
        if (!QFileInfo::exists(QDir(folder).filePath(name)))
            return false;
    return true;
}

bool IsJpegPicture(const QString &path)
{
    QImageReader reader(path);
    // The format is taken from the bytes, so the file's suffix counts for nothing.
    reader.setDecideFormatFromContent(true);
    if (reader.format() != "jpeg")
        return false;
    return !reader.read().isNull();
}
