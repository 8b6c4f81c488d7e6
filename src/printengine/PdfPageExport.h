#pragma once

#include "printengine/PrinterDevice.h"

#include <QString>

class TPageList;
class TPrintControl;

// Positions (0-based, in the page list) of the pages a typed range exports.
// A range reaching beyond the document is cut at its last page; a range
// that runs backwards exports its first page alone.
struct TPdfPagePositions
{
    int First = 0;
    int Last = 0;
};
TPdfPagePositions PdfPagePositions(int firstPage, int lastPage, int pageCount);

enum class TPdfExportResult { Written, Cancelled };

struct TPdfPictureSettings;
// The settings of the pages' pictures the export makes (see TPdfPictureSettings).
TPdfPictureSettings &ExportPictureSettings();

// Writes pages firstPage..lastPage (1-based, as typed; see PdfPagePositions)
// as A4 pages in the given orientation, each page one JPEG picture of the
// whole recorded page, under fileName.  The progress window of printServices()
// shows the pages; its cancel button ends the export without a file.  A
// document without pages, or a file that cannot be written, raises the
// writer's EKvPdfError, and nothing is left under fileName.  The file is
// written as the pages are made, under a temporary name renamed over
// fileName at the end; the pictures are made a few pages ahead on other cores.
TPdfExportResult ExportPagesToPdf(const TPageList &pages, TPrinterOrientation orientation,
                                  int firstPage, int lastPage, const QString &fileName);
// The same for the print control's recorded pages, in its orientation.
TPdfExportResult ExportPagesToPdf(const TPrintControl &control, int firstPage, int lastPage,
                                  const QString &fileName);
