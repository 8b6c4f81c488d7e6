#include "banking/gui/Slj6Download.h"

#include "banking/Slj6File.h"
#include "foundation/FileSync.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/Utility.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRandomGenerator>

#include <cstdio>

namespace {

// Yes or No, No the default: the list in use stays unless the officer chooses.
bool agreed(QWidget *parent, const QString &question)
{
    QMessageBox box(QMessageBox::Question, ProgramTitle(), question, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace

bool FetchSlj6File(const QString &path, QWidget *parent)
{
    // A name the start's clean-up takes for a download that never finished.
    const QFileInfo target(path);
    const QString staging = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.')
        + QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, QLatin1Char('0'))
        + QStringLiteral(".part");
    if (!DownloadFile(Slj6FileName(), staging, 0, parent)) {
        // A download whose folder could not be synced is whole under the staging name.
        QFile::remove(staging);
        return false;
    }
    if (!IsSlj6File(staging)) {
        QFile::remove(staging);
        ErrorBox(parent, Slj6DownloadRefusedText());
        return false;
    }
    // A list cut at the end of a line, or another office's short list, is still
    // a list: it replaces a longer one only when the officer says so.
    if (QFileInfo::exists(path)) {
        const QString question = Slj6ShorterListQuestion(CountSlj6Entries(path), CountSlj6Entries(staging));
        if (!question.isEmpty() && !agreed(parent, question)) {
            QFile::remove(staging);
            return false;
        }
    }
    const QString unsaved = QStringLiteral("ไม่สามารถบันทึกแฟ้ม \"slj6.dat\" ได้");
    // The download reached the disk under the staging name already; the list in
    // use is replaced only now, and lasts once the folder holds the new entry.
    if (std::rename(QFile::encodeName(staging).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(staging);
        ErrorBox(parent, unsaved);
        return false;
    }
    if (!filesync::SyncFolderOf(path)) {
        ErrorBox(parent, unsaved);
        return false;
    }
    return true;
}
