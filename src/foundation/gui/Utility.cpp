/*
 * Offers a blocking download that reports its own failure in a message box, and a routine that
 * puts a numbered picture on a button, menu action or label.
 */
#include "foundation/gui/Utility.h"

#include "foundation/Glyphs.h"
#include "foundation/Internet.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>

bool DownloadFile(const QString &fileName, const QString &localPath, int unused, QWidget *parent,
                  ExistingFile existing)
{
    Q_UNUSED(unused);
    // The windows keep painting while the file arrives; the transfer's own time
    // limit ends a line that hardly moves.
    TransferLimits limits;
    // User input stays queued until the download is over, so no click can start another action in
    // the middle of it. The callback never asks to stop.
    limits.keepGoing = [] {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    };
    // The file name is turned into its address first; every status except Done leads to the
    // message box.
    const DownloadStatus status = DownloadToFile(DownloadSiteUrl(fileName), localPath, {}, 0, existing, limits);
    if (status == DownloadStatus::Done)
        return true;
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), DownloadStatusText(status),
                    QMessageBox::Ok, parent);
    box.exec();
    return false;
}

void SetGlyph(int index, QObject *control)
{
    // The range is checked before the list is read, because at() requires a valid index.
    if (index < 0 || index >= GlyphCount || !control)
        return;
    const QPixmap &picture = GlyphList().at(index);
    if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        button->setIcon(QIcon(picture));
        button->setIconSize(QSize(GlyphSize, GlyphSize));
        button->update();
    } else if (auto *action = qobject_cast<QAction *>(control)) {
        action->setIcon(QIcon(picture));
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        label->setPixmap(picture);
    }
}
