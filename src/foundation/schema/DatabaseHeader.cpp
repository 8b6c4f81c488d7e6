/*
 * Sorts a file into one of five kinds from its first 20 bytes alone, and holds the Thai texts for
 * files of an older or newer engine. The checks go from the outside in: folder, readability,
 * length and page type, flag, version number. The first one that fails decides the answer. The
 * file is opened for reading only and no engine call is made, so the question can also be put
 * about a file the engine has just refused.
 */
#include "foundation/schema/DatabaseHeader.h"

#include <QFile>
#include <QFileInfo>

namespace schema {

namespace {

// The header page starts every database: page type 1, then at offset 18 the
// on-disk structure's major version, little-endian, with the Firebird flag
// 0x8000 set.
constexpr int HeaderBytes = 20;
constexpr unsigned char HeaderPageType = 1;
constexpr int OdsOffset = 18;
constexpr unsigned FirebirdFlag = 0x8000;
constexpr unsigned CurrentOds = 12;

} // namespace

DatabaseHeader ReadDatabaseHeader(const QString &path)
{
    // A folder where the database should be is no database either.
    if (QFileInfo(path).isDir())
        return DatabaseHeader::NotADatabase;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DatabaseHeader::Missing;
    const QByteArray head = file.read(HeaderBytes);
    // The size is tested first, so the page type and version bytes are looked at only when all 20
    // bytes are there. An empty file ends here.
    if (head.size() < HeaderBytes || static_cast<unsigned char>(head[0]) != HeaderPageType)
        return DatabaseHeader::NotADatabase;
    // The casts keep a byte of 0x80 or more from being sign-extended. Bytes 0C 80 give 0x800C, the
    // flag plus 12, which is Current.
    const unsigned ods = static_cast<unsigned char>(head[OdsOffset])
                         | static_cast<unsigned>(static_cast<unsigned char>(head[OdsOffset + 1])) << 8;
    if (!(ods & FirebirdFlag))
        return DatabaseHeader::NotADatabase;
    const unsigned major = ods & ~FirebirdFlag;
    if (major < 8)
        return DatabaseHeader::NotADatabase;
    if (major < CurrentOds)
        return DatabaseHeader::OlderEngine;
    if (major > CurrentOds)
        return DatabaseHeader::NewerEngine;
    return DatabaseHeader::Current;
}

QString OlderEngineText()
{
    return QStringLiteral(
        "แฟ้มข้อมูลนี้สร้างด้วยโปรแกรมฐานข้อมูล Firebird รุ่นเก่า (2.5 หรือเก่ากว่า) ซึ่งโปรแกรมรุ่นนี้เปิดใช้ไม่ได้\n"
        "วิธีแปลงแฟ้มข้อมูล:\n"
        "1. บนเครื่องที่ยังมี Firebird 2.5 สำรองแฟ้มด้วยคำสั่ง  gbak -b KORVANE.FDB KORVANE.FBK\n"
        "2. นำแฟ้ม KORVANE.FBK มาที่เครื่องนี้ แล้วสร้างแฟ้มข้อมูลใหม่ด้วยคำสั่ง  gbak -c KORVANE.FBK KORVANE.FDB\n"
        "3. วางแฟ้ม KORVANE.FDB ที่ได้ไว้ในโฟลเดอร์ของโปรแกรม แล้วเปิดโปรแกรมอีกครั้ง\n"
        "แฟ้มเดิมไม่ถูกเปลี่ยนแปลงใด ๆ");
}

QString NewerEngineText()
{
    return QStringLiteral("แฟ้มข้อมูลนี้สร้างด้วยโปรแกรมฐานข้อมูล Firebird รุ่นใหม่กว่าที่โปรแกรมนี้ใช้ จึงเปิดใช้ไม่ได้\n"
                          "โปรดใช้แฟ้มข้อมูลที่สร้างจากโปรแกรมรุ่นนี้ แฟ้มเดิมไม่ถูกเปลี่ยนแปลงใด ๆ");
}

} // namespace schema
