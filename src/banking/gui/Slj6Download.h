#pragma once

#include <QString>

class QWidget;

// Fetches slj6.dat from the download site into path.  What arrives is kept
// only when it is a list of paying units and provinces (IsSlj6File), and one
// that holds fewer units or provinces than the list at path only when the
// officer answers Yes to Slj6ShorterListQuestion; it then takes the place of a
// file at path in one rename, so the list in use is never lost to a broken or
// wrong download, nor to a power cut (the file and the folder synced).  False
// when the officer keeps the list in use, or after the failure's message: the
// download's own, `แฟ้ม "slj6.dat" ที่ดาวน์โหลดมาไม่ถูกต้อง`, or
// `ไม่สามารถบันทึกแฟ้ม "slj6.dat" ได้` when the file could not be put in place or
// the disk refused it.
bool FetchSlj6File(const QString &path, QWidget *parent);
