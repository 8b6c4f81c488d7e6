#include "foundation/ProgramLock.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

ProgramLock::ProgramLock(const QString &appDir)
{
    const QByteArray path = QFile::encodeName(QDir(appDir).filePath(fileName()));
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        m_acquired = true;
        return;
    }
    // flock belongs to the open file, so even a second lock in this process is
    // refused while the first is held.
    int rc;
    do {
        rc = ::flock(m_fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    m_acquired = rc == 0 || errno != EWOULDBLOCK;
}

ProgramLock::~ProgramLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString ProgramLock::heldText()
{
    return QStringLiteral("โปรแกรมเปิดใช้งานแฟ้มข้อมูลนี้อยู่แล้ว ไม่สามารถเปิดซ้อนกันได้\n"
                          "โปรดใช้งานโปรแกรมที่เปิดอยู่ หรือปิดโปรแกรมนั้นก่อนแล้วจึงเปิดใหม่");
}
