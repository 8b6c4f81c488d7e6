#pragma once

#include "foundation/Internet.h"

#include <QString>

class QObject;
class QWidget;

// The utility routines that show something on screen; their logic lives in
// Internet.h and Glyphs.h.

// Fetches download site + "downloads/" + fileName into the new file localPath.
// A failure shows its message box ("Download fail!", "Open internet fail!",
// "Can not save temporary file.", "Download file fail!") and gives false; the
// caller goes on without the file.  The third argument is not used.  A file
// already at localPath makes the download fail unless existing lets the finished
// download replace it.
bool DownloadFile(const QString &fileName, const QString &localPath, int unused = 0, QWidget *parent = nullptr,
                  ExistingFile existing = ExistingFile::Refuse);

// Puts picture index of GlyphList on control: a button's icon, a menu item's
// (QAction's) icon, a label's picture.  Other controls, and indexes outside
// 0..40, are left as they are.
void SetGlyph(int index, QObject *control);
