#!/usr/bin/python3
# Writes the golden PND 1 text files, the web tax file of the withholding data,
# the Comptroller General's Department file the import reads and the Social
# Security Office's contribution files, by hand from their layouts: the fields
# of each line spelled out below, in Windows-874 through Python's own codec
# (not the program's), CR LF after each line.  Run from this folder after
# changing a layout on purpose.

def write(name, lines, separator='|', end=b'\r\n'):
    with open(name, 'wb') as f:
        for fields in lines:
            f.write(separator.join(fields).encode('cp874') + end)

def pnd1(payer13, payer10, payee13, payee10, title, first, surname, line1, line2, postcode,
         year, date, income, tax):
    fields = ['00', payer13, payer10, '0000', payee13, payee10, title, first, surname, line1, line2, postcode,
              '00', year, '1', date, '10', income, tax, '1']
    assert len(fields) == 20
    return fields

# From the staff records, tax year 2567: the worked person, then a person
# with no address, a citizen ID and a tax ID stored in Thai digits
# (๐๑๒๓๔๕๖๗๘๙), a name without a blank holding a "|" (a blank in the file)
# and no amounts.  Persons whose stored citizen IDs are none (none stored,
# twelve digits, letters) are left out of the file.
write('PND1.TXT', [
    pnd1('0994000123456', '0000000000', '3100100123456', '0000000000', 'นาย', 'สมชาย', 'ใจดี',
         'เลขที่ 12 หมู่ 3 ต.บางรัก อ.เมือง', 'จ.ชลบุรี', '20000', '2567', '31122567', '240000.00', '1500.00'),
    pnd1('0994000123456', '0000000000', '1100100123451', '0123456789', 'นางสาว', '', 'มาลี สุขใจ',
         '99 ถ.ราชดำเนิน ต.บ่อยาง อ.เมือง', 'จ.สงขลา', '90000', '2567', '31122567', '0.00', '0.00'),
])

# From TB_TAXTB (two rows of 2567 as the withholding window lists them): the
# IDs as stored, no title, the name cut at its first blank, the address
# before and from its first "ต." (the whole of it on line 2 without one), no
# postcode, the payment date always 31 December of TAXYEAR.
owner13 = '0994000165510'
write('PND1_taxtb.TXT', [
    pnd1(owner13, '0000000000', '3100100123456', '0000000000', '', 'นายสมชาย', 'ใจดี',
         '12 หมู่ 3 ', 'ต.บางรัก อ.เมือง จ.ชลบุรี 20000', '', '2567', '31122567', '360000.00', '12000.00'),
    pnd1(owner13, '0000000000', '3100100123457', '0000000000', '', 'นางมาลี', 'สุขใจ',
         '', 'บ้านสวน กรุงเทพฯ', '', '2567', '31122567', '150000.00', '0.00'),
])

# The web tax file of the same two rows, signed on 5 March 2568: the
# certificate's number, the Department as payer, TAXYEAR as the period, money
# fields empty for 0, payee type 1.
owner = [owner13, 'กรมบัญชีกลาง', 'ถนนพระรามที่ 6 แขวงสามเสนใน เขตพญาไท กรุงเทพมหานคร 10400']
signed = '5  มีนาคม  2568'
write('tax2567.tax', [
    ['15', ''] + owner + ['3100100123456', 'นายสมชาย ใจดี', '12 หมู่ 3 ต.บางรัก อ.เมือง จ.ชลบุรี 20000', '2',
                          '2567', '360,000.00', '12,000.00', 'หนึ่งหมื่นสองพันบาทถ้วน', '10,800.00', '1', signed],
    ['16', ''] + owner + ['3100100123457', 'นางมาลี สุขใจ', 'บ้านสวน กรุงเทพฯ', '2',
                          '2567', '150,000.00', '', 'ศูนย์บาท', '', '1', signed],
])

# The Department's file: twenty fields separated by "$", amounts in satang,
# the payment date DDMMYYYY.  Line 1 has a seven-digit date; line 2 ends with
# a "$" after its date and has no address (its payee is on the staff
# records); line 3 is blank; line 4 has blanks around its fields, no address
# and a payee the staff records do not know, and an income of 1,234,567.89.
cgd_owner = ['กรมบัญชีกลาง', owner13, 'ถนนพระรามที่ 6 กรุงเทพฯ 10400']
def cgd(item, pid, name, address, number, money, tax, fund, date):
    return [item] + cgd_owner + [pid, '', name, address, number, '1', '2567', money, tax, '0', '0', '0', '1',
                                 fund, '1', date]
with open('cgd2567.txt', 'wb') as f:
    for line in [
        '$'.join(cgd('1', '3100100123456', 'นายสมชาย ใจดี', '12 หมู่ 3 ต.บางรัก', '15', '24000000', '120000',
                     '720000', '1032567')),
        '$'.join(cgd('2', '3100100123457', 'นางมาลี สุขใจ', '', '16', '15000000', '0', '0', '31122567')) + '$',
        '',
        '$'.join(' %s ' % field for field in cgd('3', '3100100999999', 'นายสมศักดิ์ รักเรียน', '', '17',
                                                '123456789', '5000', '0', '15122567')),
    ]:
        f.write(line.encode('cp874') + b'\r\n')

# The Social Security Office's contribution file of March 2567 (paid on
# 5 March 2567) from the employer's window: account, branch, two insured
# persons at 5 % of 15,000.00.  The account as typed "๑๒๓๔๕๖๗๘๙๐" is the
# first file, "10-0012345-6" the second.
def sso(account, branch='000001'):
    def text(s, n):
        b = s.encode('cp874')[:n]
        return b + b' ' * (n - len(b))
    def num(v, n):
        return str(v).rjust(n, '0').encode()
    head = (b'9' + text(account, 10) + text(branch, 6) + b'050367' + b'0367' + text('โรงเรียนตัวอย่าง', 45)
            + num(500, 4) + num(2, 6) + num(3000000, 15) + num(300000, 14) + num(150000, 12) + num(150000, 12))
    def person(pid, code, first, last):
        r = b'2' + text(pid, 13) + code + text(first, 30) + text(last, 35) + num(1500000, 14) + num(75000, 12)
        return r + b' ' * (135 - len(r))
    lines = [head, person('3100100123456', b'003', 'สมชาย', 'ใจดี'),
             person('3100100765432', b'004', 'สมหญิง', 'รักไทย')]
    for line in lines:
        assert len(line) == 135
    with open('ct%s-%s-001-032567-001.txt' % (account, branch), 'wb') as f:
        f.write(b''.join(line + b'\r\n' for line in lines))

sso('1234567890')
sso('1000123456')
