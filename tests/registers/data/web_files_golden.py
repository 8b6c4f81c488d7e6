#!/usr/bin/python3
# Writes the golden web slip and web tax files from their layouts, by hand:
# the fields of each line spelled out below, "|" between them, CR LF after
# each line, in Windows-874 through Python's own codec (not the program's).
# Run from this folder after changing a layout on purpose.

def write(name, lines):
    with open(name, 'wb') as f:
        for fields in lines:
            f.write('|'.join(fields).encode('cp874') + b'\r\n')

income = ['เงินเดือน'] + ['ช่องที่ %d' % i for i in range(2, 11)] + ['เงินเดือนครึ่งแรก']
expense = ['ภาษี', 'กบข./กสจ.', 'ชพค.', 'ชพส.', 'สงเคราะห์'] + ['ช่องที่ %d' % i for i in range(6, 35)]
expense[7 - 1] = 'สหกรณ์ออมทรัพย์ครู'
expense[12 - 1] = 'ธนาคารออมสิน'

header = (['ชื่อ-นามสกุล', 'เลขประจำตัวประชาชน', 'เลขบัญชีธนาคาร'] + income + ['เงินตกเบิก', 'รวมรายรับ']
          + expense + ['รวมรายจ่าย', 'ยอดโอนเข้าบัญชี', 'โรงเรียน', 'วดป.จ่าย', 'A'])
assert len(header) == 55

def amounts(first, rec2to11, backpay, total1, exp, total2, total3):
    """Fields 4 .. 52 of a data line with n = 11."""
    assert len(rec2to11) == 10 and len(exp) == 34
    return [first] + rec2to11 + [backpay, total1] + exp + [total2, total3]

def expenses(**given):
    e = [''] * 34
    for k, v in given.items():
        e[int(k[1:]) - 1] = v
    return e

date = '26 มีนาคม 2567'
school1 = 'โรงเรียนบ้านหนองบัว'
school2 = 'โรงเรียนวัดป่าไม้'

paid = (['นายสมชาย ใจดี', '3100100123451', '1234567890']
        + amounts('15,000.00', ['1,500.00'] + [''] * 8 + ['15,000.00'], '', '31,500.00',
                  expenses(c1='1,200.50', c2='900.00', c7='2,000.00', c12='1,000.00'), '5,100.50', '26,399.50')
        + [school1, date, 'สหกรณ์ออมทรัพย์ครู', '500.00', 'ธนาคารออมสิน', '250.00', '2'])
suspended = ['นางสาวมาลี สุขใจ', '3100100123452', '2345678901'] + [''] * 49 + [school1, date]
reserved = (['นางบุญมี ศรีสุข', '3100100123453', '3456789012']
            + amounts('0.00', [''] * 10, '', '', expenses(), '', '') + [school1, date])
login = (['นายสมศักดิ์ รักเรียน', 'somsak.r', 'Kx7#pQ2m']
         + amounts('18,000.00', [''] * 10, '', '18,000.00', expenses(), '', '18,000.00') + [school2, date])
noPassword = (['นายประเสริฐ มั่นคง', '3100100123455', '5678901234']
              + amounts('0.00', [''] * 9 + ['12,000.00'], '', '12,000.00', expenses(), '', '12,000.00')
              + [school2, date])
for line in (suspended, reserved, login, noPassword):
    assert len(line) == 54
write('web_slip.upd', [header, paid, suspended, reserved, login, noPassword])

office = ['0994000123456', 'สำนักงานเขตพื้นที่การศึกษาประถมศึกษาอุดรธานี เขต 1', '99 หมู่ 4 ต.หนองบัว อ.เมือง จ.อุดรธานี 41000']
signed = '10  มกราคม  2568'
write('web_tax.tax', [
    ['1', ''] + office + ['3100100123451', 'นายสมชาย ใจดี',
                          '  บ้านเลขที่  12/3    ถ.มิตรภาพ    จ.อุดรธานี ',
                          '2', 'ม.ค.-ธ.ค. 2567', '360,000.00', '12,000.00', 'หนึ่งหมื่นสองพันบาทถ้วน', '10,800.00', '1', signed],
    ['2', ''] + office + ['3100100123453', 'นางบุญมี ศรีสุข', office[2],
                          '2', 'ม.ค.-มี.ค. 2567', '27,000.00', '0.00', 'ศูนย์บาท', '', '2', signed],
    ['3', ''] + office + ['3100100123454', 'นายสมศักดิ์ รักเรียน', '  หมู่  7    จ.ขอนแก่น ',
                          '2', 'ม.ค.-พ.ค. 2567', '106,000.00', '500.50', 'ห้าร้อยบาทห้าสิบสตางค์', '', '2', signed],
])
