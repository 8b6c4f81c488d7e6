#pragma once

#include <QStringList>

// The fixed item lists of the person record's drop-downs.  Each item carries its
// code before "..", "#" or " - ", and the record keeps the whole item text.

// "1..ข้าราชการ" … "4..ลูกจ้างชั่วคราว" (PTYPE).
QStringList StaffTypeItems();
// The nine pension and gratuity types, "01#เบี้ยหวัด" … "27#บำเหน็จรายเดือน" (TY_BUMNAN).
QStringList PensionTypeItems();
// An empty item, then one per bank: "006 - KTB - ธ.กรุงไทย จก." (BANKCODE).
QStringList BankItems();
// "1..เลื่อน 0.5 ขั้น" … "6..ใช้เปอร์เซ็นต์เลื่อนขั้น" (UPSALRAT).
QStringList PromotionItems();
