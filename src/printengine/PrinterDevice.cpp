/*
 * Builds the Thai messages for failed print jobs, each stating the problem and then the remedy.
 */
#include "printengine/PrinterDevice.h"

PrinterDevice::~PrinterDevice() = default;

QString NoPrinterText()
{
    return QStringLiteral("ไม่พบเครื่องพิมพ์ในระบบ กรุณาติดตั้งเครื่องพิมพ์ก่อนสั่งพิมพ์ "
                          "หรือบันทึกรายงานเป็นไฟล์ PDF ด้วยคำสั่ง Save to PDF file");
}

QString PrintRefusedText(const QString &printerName)
{
    // An empty name leaves just the Thai word for printer, without empty quotes; Lab2 gives that
    // word followed by "Lab2".
    const QString printer = printerName.isEmpty()
        ? QStringLiteral("เครื่องพิมพ์")
        : QStringLiteral("เครื่องพิมพ์ \"") + printerName + QStringLiteral("\"");
    return printer + QStringLiteral(" ไม่รับงานพิมพ์ การพิมพ์ไม่สำเร็จ "
                                    "กรุณาตรวจสอบเครื่องพิมพ์แล้วสั่งพิมพ์ใหม่อีกครั้ง");
}

QString PrintFileFailedText(const QString &fileName)
{
    // The name is quoted exactly as passed; an empty one would show as bare quotes, so
    // PrintFileNameMissingText words that case.
    return QStringLiteral("ไม่สามารถพิมพ์ลงไฟล์ \"") + fileName
        + QStringLiteral("\" ได้ กรุณาตรวจสอบว่าโฟลเดอร์นี้มีอยู่และบันทึกได้ "
                         "และพื้นที่ดิสก์ยังว่างพอ");
}

QString PrintFileNameMissingText()
{
    return QStringLiteral("ยังไม่ได้ระบุชื่อไฟล์ที่จะพิมพ์ลง กรุณาเลือกชื่อไฟล์แล้วสั่งพิมพ์ใหม่อีกครั้ง");
}
