#pragma once

class QWidget;
class TPrintControl;

// The preview's "Save to PDF file": asks for the pages (TPDFOpt) and a file
// name, exports, then opens the file or says it is done.  Errors are shown in
// an error box over preview; cancelling any step ends the export silently.
void SavePagesToPdf(QWidget *preview, const TPrintControl &control);
