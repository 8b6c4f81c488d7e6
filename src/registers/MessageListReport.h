#pragma once

class TPrintControl;
struct MessageList;

// Report code 206: a message list's table as the window shows it, on portrait
// pages under "รายงานข้อความผิดพลาด".  Column c takes its percentage of the
// width between the margins (more than 100 % in all runs past the right
// margin); cells are centred and never wrapped or cut.  Each page repeats the
// heading and the title row; a page ends once the current Y is no longer
// above the bottom limit less the top margin.  A list without rows draws
// nothing.
void PrintMessageList(TPrintControl &printer, const MessageList &list);
