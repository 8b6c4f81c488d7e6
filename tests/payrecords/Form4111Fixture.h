#pragma once

// Back-pay lists for the form 4111 workbook's file: a short one with the
// cases its layout tells apart, and a long one whose texts run the shared
// strings over many records.

#include "payrecords/Form4111Workbook.h"

#include <vector>

namespace form4111fixture {

inline QString u(const char *text)
{
    return QString::fromUtf8(text);
}

inline Currency money(const char *text)
{
    return *Currency::fromProgramText(text);
}

inline Form4111Entry entry(const char *pid, const char *name, const char *comment, const char *price, const char *kbk)
{
    Form4111Entry e;
    e.pid = u(pid);
    e.fullName = u(name);
    e.noPosit = u("12");
    e.posit = u("นักวิชาการ");
    e.comment = u(comment);
    e.oPath = u("ชก");
    e.nPath = u("ชพ");
    e.oRate = money("20000");
    e.nRate = money("21000");
    e.pAdd = money("1000");
    e.pPrice = money(price);
    e.kbk = money(kbk);
    e.stName = u("1 ต.ค.66");
    e.edName = u("31 มี.ค.67");
    e.pTime = u("6 ด. ");
    e.cOrder = u("7/2567");
    e.cName = u("1 เม.ย.67");
    return e;
}

inline Form4111Head head()
{
    return {u("สำนักงานเขต"), u("ขอนแก่น"), 5, 2567, u("กบข.")};
}

// One entry and two, a person met again after another, blank texts, amounts
// a double holds only roughly, nothing owed, and every staff type.
inline std::vector<Form4111Entry> shortList()
{
    std::vector<Form4111Entry> list = {
        entry("1", "นายหนึ่ง", "1", "6000", "180"),     entry("2", "นายสอง", "1", "1000", "30"),
        entry("2", "นายสอง", "1", "500", "15"),         entry("3", "นายสาม", "2", "700", "21"),
        entry("4", "Mr. Four", " 3 ", "1234.5678", "0.0001"), entry("4", "Mr. Four", "3", "0", "0"),
        entry("3", "นายสาม", "2", "-12.5", "-0.37"),    entry("5", "นางห้า", "4", "99999999.99", "3"),
        entry("6", "นายหก", "", "10", "0.3"),
    };
    Form4111Entry &blank = list[5];
    blank.noPosit.clear();
    blank.posit.clear();
    blank.oPath.clear();
    blank.stName.clear();
    blank.pTime.clear();
    blank.cOrder.clear();
    blank.cName.clear();
    return list;
}

// Seven hundred entries of 400 persons, in runs of one to three entries.
inline std::vector<Form4111Entry> longList()
{
    std::vector<Form4111Entry> list;
    int person = 0;
    while (list.size() < 700) {
        ++person;
        const int runs = 1 + person % 3 / 2 + (person % 5 == 0 ? 1 : 0);
        for (int k = 0; k < runs && list.size() < 700; ++k) {
            const QString n = QString::number(person);
            const QByteArray pid = QByteArray::number(3100500000000LL + person * 7919LL);
            const QByteArray name = (u("นางสาวทดสอบ ตัวอย่างนามสกุลยาว ") + n).toUtf8();
            const QByteArray price = QByteArray::number(1000 + person * 13 % 997) + "." + QByteArray::number(person % 100);
            const QByteArray kbk = QByteArray::number(person % 300) + ".0" + QByteArray::number(k);
            const char *types[] = {"1", "2", "3", "4", ""};
            Form4111Entry e = entry(pid.constData(), name.constData(), types[person % 5], price.constData(), kbk.constData());
            e.noPosit = QString::number(10000 + person);
            e.posit = u("ตำแหน่งที่ ") + QString::number(person % 37);
            e.cOrder = QString::number(person % 90) + u("/2567");
            e.oRate = Currency::fromRaw(150000000 + person * 1234567LL);
            e.nRate = e.oRate + money("1170");
            list.push_back(e);
        }
    }
    return list;
}

} // namespace form4111fixture
