#pragma once

#include "foundation/ThaiDate.h"
#include "payrecords/BatchProgress.h"

#include <QString>

#include <cstdint>

namespace db {
class Connection;
}

// An order written into the salary cards of everybody at once, as the order
// dialog gathers it.
struct CardOrder
{
    QString number;
    TDateTime date = 0;
    // The staff type the front rows' ORDTYPE must hold (1..7); 0 for none chosen.
    int staffType = 0;
    // PATH1 from … to, compared as text; empty bounds take only rows with an empty PATH1.
    QString fromLevel, toLevel;
    // Written into COMMENT unless empty; with append, after the row's own remark and a blank.
    QString remark;
    bool append = false;
};

// "กำหนดรายละเอียดที่จำเป็นไม่ครบ ไม่สามารถทำรายการได้".
QString OrderIncompleteText();

// Settles every front row of the staff type and level range whose order is not
// settled (FLAGS not 1): the order number and date, FLAGS 1 and the remark.
// Then every back row whose NOPOSIT is the empty text takes the position number
// of the person of its citizen ID, when that person has one.  A missing order
// number or staff type raises CardRefusal before anything is written; so does
// a remark that, appended to a row's own, is longer than COMMENT holds
// (measured as the engine stores it), naming the row's person and "หมายเหตุ".  One
// transaction: all of it or, after an error, none.  Returns the number of front
// rows settled.
int WriteOrders(db::Connection &connection, const CardOrder &order, const BatchProgress &progress = {});

// Deletes a front row with every back row it created (R1REC), in one transaction.
void DeleteCardFront(db::Connection &connection, std::int64_t id);
