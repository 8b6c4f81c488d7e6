#!/usr/bin/python3
# Writes the golden files of the KTB Online list by hand from the bank's
# layouts: the KTB Online text file 01022025.txt (498-byte records) and the
# list's POST.TRF, POST_LIST.TRF (128-byte records), both with CR LF after
# every record, text in Windows-874 through Python's own codec (not the
# program's).  Run from this folder after changing a layout on purpose.

def T(text, width):
    b = text.encode('cp874').strip(bytes(range(33)))
    return b[:width].ljust(width, b' ')

def Z(digits, width):
    return digits.rjust(width, '0').encode('ascii')

def record(fields, length):
    r = b''.join(f if isinstance(f, bytes) else f.encode('ascii') for f in fields)
    assert len(r) == length, (len(r), length)
    return r + b'\r\n'

# The two rows of the list: bank, account, name, amount, citizen ID, mobile.
rows = [
    ('006', '111-2-33333-4', 'นายสมชาย ใจดี', '1234567', '3100500123456', '0812345678'),
    ('006', '9876543210', 'นางสาวมาลี ศรีสุข', '100', '3100500123464', ''),
]
own = '1234567890'                     # "123-4-56789-0" typed
date = '01022025'                      # 1 February 2568
description = 'เงินใน งบปม.สพป.ทดสอบ'

online = [record(['101000001006', Z('2', 7), Z('1234667', 19), date, 'C', '000000000001', ' ' * 439], 498)]
for n, (bank, account, name, satang, pid, mobile) in enumerate(rows, 1):
    r = account.replace('-', '')
    online.append(record(['1020000010060', r[:3], '0', r, '0060', own[:3], '0', own, date, '02',
                          Z(satang, 19), ' ' * 8, '0000000000', T(name, 100), T(description, 100),
                          T(pid, 100), T('%06d09' % n, 48), T(mobile, 20), '0000', ' ' * 34], 498))
open('01022025.txt', 'wb').write(b''.join(online))

# POST.TRF of the same rows: sent for the next day ("9"), credits ("C"), the
# office's name the setting System/Bank Name, the date ddmmyy.
post = [record(['H000001', '006', own, T('สพป.ทดสอบ', 25), '010225', '9', '0' * 76], 128)]
for n, (bank, account, name, satang, pid, mobile) in enumerate(rows, 2):
    post.append(record(['D', Z(str(n), 6), '006', account.replace('-', ''), 'C', Z(satang, 10), '029',
                        T(name, 94)], 128))
post.append(record(['T', Z('4', 6), '006', own, Z('2', 27), Z('1234667', 13), '0' * 68], 128))
open('POST_LIST.TRF', 'wb').write(b''.join(post))
