#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include <functional>

namespace testsupport {

// Makes a path refuse writing for the life of the guard: its permissions, and
// for root, whom permissions do not stop, the immutable attribute as well;
// unwritable() says whether it worked, as the probe found.
class ReadOnlyPath
{
public:
    ReadOnlyPath(const QString &path, QFileDevice::Permissions readOnly, QFileDevice::Permissions writable,
                 std::function<bool()> probeFails)
        : m_path(path)
        , m_writable(writable)
    {
        QFile::setPermissions(path, readOnly);
        if (!probeFails())
            m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
        m_unwritable = probeFails();
    }
    ~ReadOnlyPath()
    {
        if (m_immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        QFile::setPermissions(m_path, m_writable);
    }
    ReadOnlyPath(const ReadOnlyPath &) = delete;
    ReadOnlyPath &operator=(const ReadOnlyPath &) = delete;
    bool unwritable() const { return m_unwritable; }

private:
    QString m_path;
    QFileDevice::Permissions m_writable;
    bool m_immutable = false;
    bool m_unwritable = false;
};

// A folder that refuses new files.
class ReadOnlyFolder : public ReadOnlyPath
{
public:
    explicit ReadOnlyFolder(const QString &folder)
        : ReadOnlyPath(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner, [folder] {
                           QFile probe(QDir(folder).filePath(QStringLiteral(".probe")));
                           if (!probe.open(QIODevice::WriteOnly))
                               return true;
                           probe.close();
                           probe.remove();
                           return false;
                       })
    {
    }
};

// A file that can be read but not written, as on a read-only share.
class ReadOnlyFile : public ReadOnlyPath
{
public:
    explicit ReadOnlyFile(const QString &file)
        : ReadOnlyPath(file, QFileDevice::ReadOwner, QFileDevice::ReadOwner | QFileDevice::WriteOwner, [file] {
              QFile probe(file);
              return !probe.open(QIODevice::ReadWrite);
          })
    {
    }
};

} // namespace testsupport
