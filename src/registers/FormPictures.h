#pragma once

#include <QString>
#include <QStringList>

// The four PND 1k form pictures the tax documents are printed on, kept beside
// the program and fetched from the download site when one is missing.

// "rd1_1.jpg", "rd1_s1.jpg", "rd1_a.jpg", "rd1_sa.jpg": the order they are fetched in.
QStringList FormPictureNames();
// True when every form picture is in the folder.
bool FormPicturesPresent(const QString &folder);
// True when the file reads as a whole JPEG picture.  A page of an error site
// saved under the picture's name is not one.
bool IsJpegPicture(const QString &path);
