#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace workbook {

// A compound file (the container of an Excel 97-2003 workbook) read whole into
// memory: its directory as stored, every stream's bytes by its entry.  Saving
// lays the file out afresh in 512-byte sectors, keeping the directory tree —
// names, storages, class ids, times, state bits and the order of the entries —
// and every stream's bytes, whatever was changed or grew.  Every sector number,
// chain and size read is checked against the file: a damaged or crafted file
// throws WorkbookError (reason::damaged()), never reads out of bounds.
class CompoundFile
{
public:
    enum EntryType : unsigned char { Unused = 0, Storage = 1, Stream = 2, Root = 5 };

    struct Entry
    {
        QByteArray raw; // the 128 bytes of the directory entry as read
        QString name;
        EntryType type = Unused;
        QByteArray data; // a stream's bytes
    };

    static CompoundFile read(const QByteArray &file);

    // The stream named `name` right under the root, or -1.
    int topStream(const QString &name) const;
    const std::vector<Entry> &entries() const { return m_entries; }
    void setData(int entry, QByteArray data) { m_entries[static_cast<size_t>(entry)].data = std::move(data); }

    QByteArray save() const;

private:
    std::vector<Entry> m_entries;
};

} // namespace workbook
