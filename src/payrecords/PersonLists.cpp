/*
 * Supplies the fixed choices of the person record's drop-downs, each function building a fresh
 * list that the caller may change without affecting others. Code and wording travel together in
 * one text, and that whole text is what a record keeps. Rewording an item therefore leaves earlier
 * records with the old text, and code that needs only the code has to take it from the front of
 * the item.
 */
#include "payrecords/PersonLists.h"

// The leading digit is what the fund rate batch matches its category 1..4 against, so it must stay
// the first character of the item.
QStringList StaffTypeItems()
{
    return {QStringLiteral("1..ข้าราชการ"), QStringLiteral("2..พนักงานราชการ"), QStringLiteral("3..ลูกจ้างประจำ"),
            QStringLiteral("4..ลูกจ้างชั่วคราว")};
}

// The codes have gaps, so an item's position says nothing about its code: the third item, at index
// 2, is 04. Each code is two digits, with a leading zero where needed.
QStringList PensionTypeItems()
{
    return {QStringLiteral("01#เบี้ยหวัด"),
            QStringLiteral("03#บำนาญปกติ"),
            QStringLiteral("04#บำนาญพิเศษ"),
            QStringLiteral("13#บำเหน็จตกทอด"),
            QStringLiteral("16#บำนาญข้าราชการการเมือง"),
            QStringLiteral("19#บำนาญพิเศษเหตุทุพพลภาพอาสาสมัคร"),
            QStringLiteral("25#บำนาญพิเศษเหตุทุพพลภาพ"),
            QStringLiteral("26#บำนาญพิเศษอาสาสมัครตาย"),
            QStringLiteral("27#บำเหน็จรายเดือน")};
}

// The empty first item lets a record have no bank. It also shifts the positions, and the codes
// have gaps besides: index 1 is 002 and index 4 is 006. A new bank must start with its code in
// exactly three digits, zeros included, because a shorter one would put part of the separator
// among the characters the transfer files read.
QStringList BankItems()
{
    // The clearing codes of the Bank of Thailand; the transfer files read the
    // first three characters.
    return {QString(),
            QStringLiteral("002 - BBL - ธ.กรุงเทพ จก."),
            QStringLiteral("004 - KBANK - ธ.กสิกรไทย จก."),
            QStringLiteral("005 - ABN - ธ.เอบีเอ็น แอมโร"),
            QStringLiteral("006 - KTB - ธ.กรุงไทย จก."),
            QStringLiteral("008 - JPM - ธ.เจพีมอร์แกน เชส"),
            QStringLiteral("009 - OCBC - ธ.โอเวอร์ซี-ไชนีส แบงกิ้งคอร์ปอเรชั่น"),
            QStringLiteral("010 - BTMU - ธ.แห่งโตเกียว-มิตซูบิชิ ยูเอฟเจ"),
            QStringLiteral("011 - TTB - ธ.ทหารไทยธนชาต จก."),
            QStringLiteral("014 - SCB - ธ.ไทยพาณิชย์ จก."),
            QStringLiteral("015 - SCIB - ธ.นครหลวงไทย จก."),
            QStringLiteral("017 - CITI - ธ.ซิตี้แบงก์"),
            QStringLiteral("018 - SMBC - ธ.ซูมิโตโม มิตซุย แบงกิ้ง คอร์ปอเรชั่น"),
            QStringLiteral("020 - SCBT - ธ.สแตนดาร์ดชาร์เตอร์ด (ไทย) จก."),
            QStringLiteral("022 - CIMBT - ธ.ซีไอเอ็มบี ไทย จก."),
            QStringLiteral("023 - RHB - ธ.อาร์ เอช บี"),
            QStringLiteral("024 - UOBT - ธ.ยูโอบี จก."),
            QStringLiteral("025 - BAY - ธ.กรุงศรีอยุธยา จก."),
            QStringLiteral("026 - MEGA - ธ.เมกะ สากลพาณิชย์"),
            QStringLiteral("027 - BOA - ธ.แห่งอเมริกา"),
            QStringLiteral("029 - IOBA - ธ.อินเดียนโอเวอร์ซีส์"),
            QStringLiteral("030 - GSB - ธ.ออมสิน"),
            QStringLiteral("031 - HSBC - ธ.ฮ่องกงและเซี่ยงไฮ้แบงกิ้งคอร์ปอเรชั่น"),
            QStringLiteral("032 - DB - ธ.ดอยซ์แบงก์"),
            QStringLiteral("033 - GHB - ธ.อาคารสงเคราะห์"),
            QStringLiteral("034 - BAAC - ธ.เพื่อการเกษตรและสหกรณ์การเกษตร"),
            QStringLiteral("035 - EXIM - ธ.เพื่อการส่งออกและนำเข้าแห่งประเทศไทย"),
            QStringLiteral("039 - MHCB - ธ.มิซูโฮ"),
            QStringLiteral("045 - BNPP - ธ.บีเอ็นพี พารีบาส์"),
            QStringLiteral("052 - BOC - ธ.แห่งประเทศจีน (ไทย) จก."),
            QStringLiteral("065 - TBANK - ธ.ธนชาต จก."),
            QStringLiteral("066 - IBANK - ธ.อิสลามแห่งประเทศไทย"),
            QStringLiteral("067 - TISCO - ธ.ทิสโก้ จก."),
            QStringLiteral("069 - KKP - ธ.เกียรตินาคินภัทร จก."),
            QStringLiteral("070 - ICBC - ธ.ไอซีบีซี (ไทย) จก."),
            QStringLiteral("071 - TCRB - ธ.ไทยเครดิต จก."),
            QStringLiteral("073 - LHB - ธ.แลนด์ แอนด์ เฮ้าส์ จก."),
            QStringLiteral("079 - ANZ - ธ.เอเอ็นแซด (ไทย) จก."),
            QStringLiteral("080 - SMTB - ธ.ซูมิโตโม มิตซุย ทรัสต์ (ไทย) จก."),
            QStringLiteral("098 - SME - ธ.พัฒนาวิสาหกิจขนาดกลางและขนาดย่อมแห่งประเทศไทย")};
}

QStringList PromotionItems()
{
    return {QStringLiteral("1..เลื่อน 0.5 ขั้น"),         QStringLiteral("2..เลื่อน 1 ขั้น"),
            QStringLiteral("3..เลื่อน 1.5 ขั้น"),         QStringLiteral("4..เลื่อน 2 ขั้น"),
            QStringLiteral("5..ไม่เลื่อนขั้นเงินเดือน"), QStringLiteral("6..ใช้เปอร์เซ็นต์เลื่อนขั้น")};
}
