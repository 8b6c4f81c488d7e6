/*
 * Supplies Thai texts for Qt's own widgets and sets the application's look to match.
 * SetUpThaiInterface installs one ThaiStandardTexts translator, switches native dialogs off and
 * sets the interface font. From then on Qt passes its texts to translate(), which looks them up by
 * context and source in a hash built once from the constant Texts array. A text without an entry
 * gives a null string, and Qt then tries the next translator and finally shows the English source.
 */
#include "foundation/gui/ThaiInterface.h"

#include <QApplication>
#include <QFont>
#include <QHash>

namespace {

// One row of the translation table. The pointers refer to string literals, which live as long as
// the program, so nothing here is owned or freed. A row is found by context and source together:
// "Open" has one Thai wording under QPlatformTheme and another under QFileDialog.
struct Text
{
    // The translation context Qt passes along with the text, usually the name of the class that
    // calls tr(). A row under another context is not found, even when its source text is the same.
    const char *context;
    // Must match Qt's text byte for byte, with its ampersand, colon, line breaks and trailing
    // spaces. "Open" and "&Open" are separate rows under QFileDialog, and "Show " keeps the space
    // at its end. A source text that differs in one character is simply never matched, and the
    // English stays on the screen.
    const char *source;
    // UTF-8 text, decoded when the hash is built. A placeholder such as %1 has to be kept, because
    // Qt fills it in after the translation; it may stand elsewhere in the sentence, as in the row
    // for "%1 already exists.", where the Thai puts a word before it.
    const char *thai;
};

// The source texts as Qt 6 writes them; buttons carry no mnemonic in Thai, as
// the office's own programs show them.
const Text Texts[] = {
    // Standard buttons of message boxes and button boxes.
    {"QPlatformTheme", "OK", "ตกลง"},
    {"QPlatformTheme", "Save", "บันทึก"},
    {"QPlatformTheme", "Save All", "บันทึกทั้งหมด"},
    {"QPlatformTheme", "Open", "เปิด"},
    {"QPlatformTheme", "&Yes", "ใช่"},
    {"QPlatformTheme", "Yes to &All", "ใช่ทั้งหมด"},
    {"QPlatformTheme", "&No", "ไม่ใช่"},
    {"QPlatformTheme", "N&o to All", "ไม่ใช่ทั้งหมด"},
    {"QPlatformTheme", "Abort", "ยุติ"},
    {"QPlatformTheme", "Retry", "ลองใหม่"},
    {"QPlatformTheme", "Ignore", "ข้าม"},
    {"QPlatformTheme", "Close", "ปิด"},
    {"QPlatformTheme", "Cancel", "ยกเลิก"},
    {"QPlatformTheme", "Discard", "ไม่บันทึก"},
    {"QPlatformTheme", "Help", "วิธีใช้"},
    {"QPlatformTheme", "Apply", "นำไปใช้"},
    {"QPlatformTheme", "Reset", "ตั้งค่าใหม่"},
    {"QPlatformTheme", "Restore Defaults", "คืนค่าเริ่มต้น"},
    {"QMessageBox", "Show Details...", "แสดงรายละเอียด..."},
    {"QMessageBox", "Hide Details...", "ซ่อนรายละเอียด..."},

    // An edit box's own menu.
    {"QLineEdit", "&Undo", "เลิกทำ"},
    {"QLineEdit", "&Redo", "ทำซ้ำ"},
    {"QLineEdit", "Cu&t", "ตัด"},
    {"QLineEdit", "&Copy", "คัดลอก"},
    {"QLineEdit", "&Paste", "วาง"},
    {"QLineEdit", "Delete", "ลบ"},
    {"QLineEdit", "Select All", "เลือกทั้งหมด"},

    // The file dialog.
    {"QFileDialog", "Look in:", "ค้นหาใน:"},
    {"QFileDialog", "Back", "ย้อนกลับ"},
    {"QFileDialog", "Go back", "ย้อนกลับ"},
    {"QFileDialog", "Forward", "ไปข้างหน้า"},
    {"QFileDialog", "Go forward", "ไปข้างหน้า"},
    {"QFileDialog", "Parent Directory", "โฟลเดอร์ระดับบน"},
    {"QFileDialog", "Go to the parent directory", "ไปยังโฟลเดอร์ระดับบน"},
    {"QFileDialog", "Create New Folder", "สร้างโฟลเดอร์ใหม่"},
    {"QFileDialog", "Create a New Folder", "สร้างโฟลเดอร์ใหม่"},
    {"QFileDialog", "List View", "มุมมองรายการ"},
    {"QFileDialog", "Change to list view mode", "แสดงเป็นรายการ"},
    {"QFileDialog", "Detail View", "มุมมองรายละเอียด"},
    {"QFileDialog", "Change to detail view mode", "แสดงพร้อมรายละเอียด"},
    {"QFileDialog", "Sidebar", "แถบด้านข้าง"},
    {"QFileDialog", "List of places and bookmarks", "รายการตำแหน่งและที่คั่นไว้"},
    {"QFileDialog", "Files", "แฟ้ม"},
    {"QFileDialog", "Files of type:", "ชนิดแฟ้ม:"},
    {"QFileDialog", "Open", "เปิดแฟ้ม"},
    {"QFileDialog", "File &name:", "ชื่อแฟ้ม:"},
    {"QFileDialog", "&Open", "เปิด"},
    {"QFileDialog", "&Save", "บันทึก"},
    {"QFileDialog", "Save As", "บันทึกเป็น"},
    {"QFileDialog", "&Choose", "เลือก"},
    {"QFileDialog", "Find Directory", "เลือกโฟลเดอร์"},
    {"QFileDialog", "Directories", "โฟลเดอร์"},
    {"QFileDialog", "Directory:", "โฟลเดอร์:"},
    {"QFileDialog", "All Files (*)", "ทุกแฟ้ม (*)"},
    {"QFileDialog", "Show ", "แสดง "},
    {"QFileDialog", "&Rename", "เปลี่ยนชื่อ"},
    {"QFileDialog", "&Delete", "ลบ"},
    {"QFileDialog", "Show &hidden files", "แสดงแฟ้มที่ซ่อนไว้"},
    {"QFileDialog", "&New Folder", "สร้างโฟลเดอร์ใหม่"},
    {"QFileDialog", "New Folder", "โฟลเดอร์ใหม่"},
    {"QFileDialog", "Recent Places", "ตำแหน่งที่ใช้ล่าสุด"},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "มีแฟ้ม %1 อยู่แล้ว\nต้องการเขียนทับหรือไม่ ?"},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\nไม่พบแฟ้มนี้\nกรุณาตรวจสอบชื่อแฟ้มอีกครั้ง"},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     "%1\nไม่พบโฟลเดอร์นี้\nกรุณาตรวจสอบชื่อโฟลเดอร์อีกครั้ง"},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "ต้องการลบ '%1' ใช่หรือไม่ ?"},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
     "'%1' ถูกป้องกันการเขียน\nต้องการลบหรือไม่ ?"},
    {"QFileDialog", "Could not delete directory.", "ไม่สามารถลบโฟลเดอร์ได้"},
    {"QFileSystemModel", "Name", "ชื่อ"},
    {"QFileSystemModel", "Size", "ขนาด"},
    {"QFileSystemModel", "Type", "ชนิด"},
    {"QFileSystemModel", "Kind", "ชนิด"},
    {"QFileSystemModel", "Date Modified", "วันที่แก้ไข"},
    {"QFileSystemModel", "Computer", "คอมพิวเตอร์"},
    {"QFileSystemModel", "My Computer", "คอมพิวเตอร์"},
    {"QAbstractFileIconProvider", "Drive", "ไดรฟ์"},
    {"QAbstractFileIconProvider", "Folder", "โฟลเดอร์"},
    {"QAbstractFileIconProvider", "File", "แฟ้ม"},
    {"QAbstractFileIconProvider", "%1 File", "แฟ้ม %1"},

    // The print dialog.
    {"QPrintDialog", "Print", "พิมพ์"},
    {"QPrintDialog", "&Print", "พิมพ์"},
    {"QPrintDialog", "&Options >>", "ตัวเลือก >>"},
    {"QPrintDialog", "&Options <<", "ตัวเลือก <<"},
    {"QPrintDialog", "Print to File (PDF)", "พิมพ์ลงแฟ้ม (PDF)"},
    {"QPrintDialog", "Local file", "แฟ้มในเครื่อง"},
    {"QPrintDialog", "Write PDF file", "เขียนแฟ้ม PDF"},
    {"QPrintDialog", "All Pages", "ทุกหน้า"},
    {"QPrintDialog", "Odd Pages", "หน้าคี่"},
    {"QPrintDialog", "Even Pages", "หน้าคู่"},
    {"QPrintDialog", "%1 is a directory.\nPlease choose a different file name.",
     "%1 เป็นโฟลเดอร์\nกรุณาเลือกชื่อแฟ้มอื่น"},
    {"QPrintDialog", "File %1 is not writable.\nPlease choose a different file name.",
     "ไม่สามารถเขียนแฟ้ม %1 ได้\nกรุณาเลือกชื่อแฟ้มอื่น"},
    {"QPrintDialog", "%1 already exists.\nDo you want to overwrite it?", "มีแฟ้ม %1 อยู่แล้ว\nต้องการเขียนทับหรือไม่ ?"},
    {"QPrintDialog", "The 'From' value cannot be greater than the 'To' value.",
     "หน้าเริ่มต้นต้องไม่มากกว่าหน้าสุดท้าย"},
    {"QPrintDialog", "Invalid Pages Definition", "กำหนดหน้าไม่ถูกต้อง"},
    {"QPrintDialog", "Left to Right, Top to Bottom", "ซ้ายไปขวา บนลงล่าง"},
    {"QPrintDialog", "Left to Right, Bottom to Top", "ซ้ายไปขวา ล่างขึ้นบน"},
    {"QPrintDialog", "Right to Left, Bottom to Top", "ขวาไปซ้าย ล่างขึ้นบน"},
    {"QPrintDialog", "Right to Left, Top to Bottom", "ขวาไปซ้าย บนลงล่าง"},
    {"QPrintDialog", "Bottom to Top, Left to Right", "ล่างขึ้นบน ซ้ายไปขวา"},
    {"QPrintDialog", "Bottom to Top, Right to Left", "ล่างขึ้นบน ขวาไปซ้าย"},
    {"QPrintDialog", "Top to Bottom, Left to Right", "บนลงล่าง ซ้ายไปขวา"},
    {"QPrintDialog", "Top to Bottom, Right to Left", "บนลงล่าง ขวาไปซ้าย"},
    {"QPrintWidget", "Printer", "เครื่องพิมพ์"},
    {"QPrintWidget", "&Name:", "ชื่อ:"},
    {"QPrintWidget", "P&roperties", "คุณสมบัติ"},
    {"QPrintWidget", "Location:", "ที่ตั้ง:"},
    {"QPrintWidget", "Preview", "ตัวอย่าง"},
    {"QPrintWidget", "Type:", "ชนิด:"},
    {"QPrintWidget", "Output &file:", "แฟ้มผลลัพธ์:"},
    {"QPrintSettingsOutput", "Print range", "ช่วงที่พิมพ์"},
    {"QPrintSettingsOutput", "Print all", "พิมพ์ทั้งหมด"},
    {"QPrintSettingsOutput", "Pages from", "หน้าที่"},
    {"QPrintSettingsOutput", "to", "ถึง"},
    {"QPrintSettingsOutput", "Pages", "หน้า"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
     "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "ระบุหน้าหรือช่วงหน้าคั่นด้วยจุลภาค ช่วงหน้าเขียนด้วยเลขสองตัวคั่นด้วยขีด "
     "เช่น 3,5-7,9 พิมพ์หน้า 3, 5, 6, 7 และ 9"},
    {"QPrintSettingsOutput", "Current Page", "หน้าปัจจุบัน"},
    {"QPrintSettingsOutput", "Selection", "ส่วนที่เลือก"},
    {"QPrintSettingsOutput", "Page Set:", "ชุดหน้า:"},
    {"QPrintSettingsOutput", "Output Settings", "การพิมพ์"},
    {"QPrintSettingsOutput", "Copies:", "จำนวนชุด:"},
    {"QPrintSettingsOutput", "Collate", "เรียงชุด"},
    {"QPrintSettingsOutput", "Reverse", "พิมพ์ย้อนหลัง"},
    {"QPrintSettingsOutput", "Copies", "จำนวนชุด"},
    {"QPrintSettingsOutput", "Color Mode", "สี"},
    {"QPrintSettingsOutput", "Color", "สี"},
    {"QPrintSettingsOutput", "Grayscale", "ขาวดำ"},
    {"QPrintSettingsOutput", "Double Sided Printing", "พิมพ์สองหน้า"},
    {"QPrintSettingsOutput", "Off", "ไม่ใช้"},
    {"QPrintSettingsOutput", "Long side binding", "เข้าเล่มด้านยาว"},
    {"QPrintSettingsOutput", "Short side binding", "เข้าเล่มด้านสั้น"},
    {"QPrintSettingsOutput", "Options", "ตัวเลือก"},
    {"QPrintPropertiesDialog", "Printer Properties", "คุณสมบัติเครื่องพิมพ์"},
    {"QPrintPropertiesDialog", "Job Options", "ตัวเลือกงานพิมพ์"},
    {"QPrintPropertiesDialog", "Page Setup Conflicts", "การตั้งค่าหน้ากระดาษขัดกัน"},
    {"QPrintPropertiesDialog", "There are conflicts in page setup options. Do you want to fix them?",
     "การตั้งค่าหน้ากระดาษขัดกัน ต้องการแก้ไขหรือไม่ ?"},
    {"QPrintPropertiesDialog", "Advanced Option Conflicts", "ตัวเลือกขั้นสูงขัดกัน"},
    {"QPrintPropertiesDialog", "There are conflicts in some advanced options. Do you want to fix them?",
     "ตัวเลือกขั้นสูงบางรายการขัดกัน ต้องการแก้ไขหรือไม่ ?"},
    {"QPrintPropertiesWidget", "Page", "หน้ากระดาษ"},
    {"QPrintPropertiesWidget", "Advanced", "ขั้นสูง"},
    {"QCupsJobWidget", "Job", "งานพิมพ์"},
    {"QCupsJobWidget", "Job Control", "ควบคุมงานพิมพ์"},
    {"QCupsJobWidget", "Scheduled printing:", "กำหนดเวลาพิมพ์:"},
    {"QCupsJobWidget", "Billing information:", "ข้อมูลการเรียกเก็บ:"},
    {"QCupsJobWidget", "Job priority:", "ลำดับความสำคัญ:"},
    {"QCupsJobWidget", "Banner Pages", "หน้าปก"},
    {"QCupsJobWidget", "Start:", "เริ่ม:"},
    {"QCupsJobWidget", "End:", "จบ:"},
    {"QCupsJobWidget", "Print Immediately", "พิมพ์ทันที"},
    {"QCupsJobWidget", "Hold Indefinitely", "พักไว้ก่อน"},
    {"QCupsJobWidget", "Specific Time", "ตามเวลาที่กำหนด"},
    {"QCupsJobWidget", "None", "ไม่มี"},

    // The page set-up dialog.
    {"QPrintPreviewDialog", "Page Setup", "ตั้งค่าหน้ากระดาษ"},
    {"QPageSetupWidget", "Paper", "กระดาษ"},
    {"QPageSetupWidget", "Page size:", "ขนาดกระดาษ:"},
    {"QPageSetupWidget", "Width:", "กว้าง:"},
    {"QPageSetupWidget", "Height:", "สูง:"},
    {"QPageSetupWidget", "Paper source:", "ถาดกระดาษ:"},
    {"QPageSetupWidget", "Orientation", "การวางกระดาษ"},
    {"QPageSetupWidget", "Portrait", "แนวตั้ง"},
    {"QPageSetupWidget", "Landscape", "แนวนอน"},
    {"QPageSetupWidget", "Reverse landscape", "แนวนอนกลับด้าน"},
    {"QPageSetupWidget", "Reverse portrait", "แนวตั้งกลับด้าน"},
    {"QPageSetupWidget", "Margins", "ระยะขอบ"},
    {"QPageSetupWidget", "top margin", "ขอบบน"},
    {"QPageSetupWidget", "left margin", "ขอบซ้าย"},
    {"QPageSetupWidget", "right margin", "ขอบขวา"},
    {"QPageSetupWidget", "bottom margin", "ขอบล่าง"},
    {"QPageSetupWidget", "Page Layout", "การจัดหน้า"},
    {"QPageSetupWidget", "Page order:", "ลำดับหน้า:"},
    {"QPageSetupWidget", "Pages per sheet:", "จำนวนหน้าต่อแผ่น:"},
    {"QPageSetupWidget", "Millimeters (mm)", "มิลลิเมตร (mm)"},
    {"QPageSetupWidget", "Inches (in)", "นิ้ว (in)"},
    {"QPageSetupWidget", "Points (pt)", "พอยต์ (pt)"},
    {"QPageSetupWidget", "Custom", "กำหนดเอง"},
    {"QPageSetupWidget", "mm", "มม."},
};

using TextTable = QHash<QByteArray, QString>;

// Joins the two parts into one hash key. The table and the lookup both build their keys here, so
// the form can be changed in this one place without the two drifting apart.
QByteArray keyOf(const char *context, const char *source)
{
    // The separator byte keeps the border between the parts visible: without it, context "ab" with
    // source "c" and context "a" with source "bc" would both give "abc". The byte does not occur
    // in the rows above.
    return QByteArray(context) + '\x04' + QByteArray(source);
}

// Gives the lookup hash, built at the first call and not changed afterwards. The reference stays
// valid because the hash is a static local.
const TextTable &table()
{
    // The language guarantees that a static local is initialised once, even when two threads
    // arrive together, so no lock is needed here.
    static const TextTable texts = [] {
        TextTable t;
        // Decoding is done once per row here, and later lookups hand out implicitly shared
        // strings. Should two rows have the same context and source, insert() replaces the value
        // and the later row wins.
        for (const Text &text : Texts)
            t.insert(keyOf(text.context, text.source), QString::fromUtf8(text.thai));
        return t;
    }();
    return texts;
}

} // namespace

// Called by Qt for each text it wants translated, the program's own tr() texts included, so a miss
// is an ordinary case. The disambiguation and the plural number are ignored: a row serves its
// source text whatever these two hold.
QString ThaiStandardTexts::translate(const char *context, const char *sourceText, const char *, int) const
{
    // Constructing a QByteArray from a null pointer gives an empty one, so without this test a
    // null argument would be looked up as if it were an empty text.
    if (!context || !sourceText)
        return {};
    // value() gives a null QString for an unknown key. Qt takes null as "not translated here" and
    // carries on, whereas a text that is empty but not null would be shown as it is and leave a
    // button blank.
    return table().value(keyOf(context, sourceText));
}

QStringList InterfaceFontFamilies()
{
    // The order matters: Qt takes a character from the first family that has it and turns to the
    // next one for the rest. If neither family is installed, Qt's font matching chooses a
    // substitute.
    return {QStringLiteral("Noto Sans Thai UI"), QStringLiteral("Liberation Sans")};
}

// Needs a constructed application object, hence the reference. It is best called before the first
// window is built, so that texts set in constructors are already looked up in Thai.
void SetUpThaiInterface(QApplication &app)
{
    // The translator is made a child of app, which therefore owns and deletes it. Looking among
    // app's direct children first makes a repeated call harmless: the translator from the first
    // call is found and no second one is installed. Qt asks the most recently installed translator
    // first, so one installed later takes precedence over these texts.
    if (!app.findChild<ThaiStandardTexts *>(QString(), Qt::FindDirectChildrenOnly))
        QCoreApplication::installTranslator(new ThaiStandardTexts(&app));
    // A native dialog draws its own texts and never asks a Qt translator, so the file dialog rows
    // above would have no effect on it.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // Starting from the current default font keeps its other properties, such as weight and style,
    // and only the families and the size are replaced.
    QFont font = QApplication::font();
    font.setFamilies(InterfaceFontFamilies());
    // The size the window is laid out for; a desktop's larger default would push
    // the bottom bar off a laptop screen.
    font.setPointSize(9);
    // Becomes the default for widgets; one that sets a font of its own keeps what it set.
    QApplication::setFont(font);
}
