/*
 * Sets up a save dialog lent by the caller for POST.TRF and returns the chosen path, or an empty
 * text when cancelled.
 */
#include "banking/gui/PostTrfDialog.h"

#include "foundation/gui/DialogParts.h"

#include <QFileDialog>
#include <QFileInfo>

QString AskPostTrfFile(QWidget *window, QFileDialog &dialog)
{
    dialog.setWindowTitle(QStringLiteral("Save to BRPOST"));
    dialog.setDefaultSuffix(QStringLiteral("TRF"));
    dialog.setNameFilters({QStringLiteral("BRPost File(s). (*.trf)"), QStringLiteral("All File(s). (*.*)")});
    dialog.selectFile(QStringLiteral("POST.TRF"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // An existing file needs a second confirmation; declining it also returns empty, so callers
    // stop as after a cancel.
    const QString path = dialog.selectedFiles().constFirst();
    if (QFileInfo::exists(path)
        && !ConfirmBox(window, QStringLiteral("ตรวจพบมีแฟ้มข้อมูลในโฟลเดอร์ที่ระบุไว้แล้ว ต้องการเขียนทับใช่หรือไม่ ?")))
        return {};
    return path;
}
