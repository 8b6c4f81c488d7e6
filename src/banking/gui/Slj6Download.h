#pragma once

#include <QString>

class QWidget;

// Fetches slj6.dat from the download site into path.  What arrives is kept
// only when it is a list of paying units and provinces (IsSlj6File); it then
// takes the place of a file at path in one rename, so the list in use is never
// lost to a broken or wrong download.  False after the failure's message:
// the download's own, or `แฟ้ม "slj6.dat" ที่ดาวน์โหลดมาไม่ถูกต้อง`.
bool FetchSlj6File(const QString &path, QWidget *parent);
