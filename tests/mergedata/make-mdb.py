#!/usr/bin/python3
# Builds tiny Access databases (Jet3 and Jet4) for the tests, from the file format that
# libmdb's documentation describes: the database page, the catalogue table MSysObjects
# (a system table) on page 2, a user table "名簿" with one column of each type and, in
# Jet4, a table "外字" whose text has no Shift-JIS form. Long memos go to LVAL pages. A Jet3
# database of another code page (VERSION 3:1252) names it in its header and holds a table
# "Prices" of texts in that code page.
#
#   make-mdb.py OUT VERSION [OUT VERSION ...]    VERSION is 3, 4, 3:CODEPAGE or 4k (a table
#                                                 "種類" of the Jet4 kinds Decimal, binary,
#                                                 extended date, attachment, GUID, large number)
#                                                 or 4n (tables named beyond Shift-JIS: "案内〜2024"
#                                                 and "김철수", each of one text 氏名)
import datetime
import struct
import uuid
import sys

BOOL, BYTE, INT, LONG, MONEY, FLOAT, DOUBLE, DATETIME, TEXT, OLE, MEMO = 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12
BINARY, GUID, NUMERIC, COMPLEX, BIGINT, EXTDATE = 9, 0x0F, 0x10, 0x12, 0x13, 0x14
FIXED_SIZE = {BOOL: 0, BYTE: 1, INT: 2, LONG: 4, MONEY: 8, FLOAT: 4, DOUBLE: 8, DATETIME: 8, GUID: 16, NUMERIC: 17,
              COMPLEX: 4, BIGINT: 8, EXTDATE: 42}
NUMERIC_SCALE = 2  # of precision 18
LONG_MEMO = 'a' + 'あ' * 35000  # 70,001 bytes in Shift-JIS

COLUMNS = [  # name, type, text length in characters, auto-increment
    ('有効', BOOL, 0, False), ('小数', BYTE, 0, False), ('整数', INT, 0, False), ('番号', LONG, 0, True),
    ('金額', MONEY, 0, False), ('単精度', FLOAT, 0, False), ('倍精度', DOUBLE, 0, False),
    ('日時', DATETIME, 0, False), ('氏名', TEXT, 20, False), ('無長', TEXT, 0, False),
    ('備考', MEMO, 0, False), ('画像', OLE, 0, False),
]
ROWS = [
    [True, 7, -3, 1, 12.5, 1.5, 2.25, datetime.datetime(2024, 1, 5, 10, 20, 30), '山田', 'x',
     'メモ#http://example.jp/#続き', b'\x01\x02\x03'],
    [False, None, None, 2, None, None, None, datetime.datetime(1850, 3, 1, 6, 0, 0), '佐藤', None, LONG_MEMO, None],
]


class Jet:
    def __init__(self, version, codepage=None):
        self.v = version
        self.codepage = codepage
        self.pg = 2048 if version == 3 else 4096
        self.rco = 8 if version == 3 else 12  # row count offset of data pages

    def text(self, s):
        return s.encode('cp%d' % (self.codepage or 932)) if self.v == 3 else s.encode('utf-16-le')


def rc4(key, length):
    state = list(range(256))
    j = 0
    for i in range(256):
        j = (j + state[i] + key[i % len(key)]) % 256
        state[i], state[j] = state[j], state[i]
    out = bytearray()
    i = j = 0
    for _ in range(length):
        i = (i + 1) % 256
        j = (j + state[i]) % 256
        state[i], state[j] = state[j], state[i]
        out.append(state[(state[i] + state[j]) % 256])
    return bytes(out)


def days(moment):
    delta = moment - datetime.datetime(1899, 12, 30)
    fraction = delta.seconds / 86400.0
    # Before day zero the days count back and the time of day forward, as Access keeps them.
    return delta.days - fraction if delta.days < 0 else delta.days + fraction


class Builder:
    def __init__(self, version, codepage=None):
        self.j = Jet(version, codepage)
        # Page 1 is the global usage map, not read; 2 is the catalogue's definition, 3 the
        # usage maps, 4 the catalogue's rows.
        self.pages = [self.db_page()] + [bytearray(self.j.pg) for _ in range(4)]

    def db_page(self):
        page = bytearray(self.j.pg)
        page[4:19] = b'Standard Jet DB'
        page[0x14] = 0 if self.j.v == 3 else 1
        # The header from 0x18 is stored RC4-masked with a fixed key: the key stream
        # itself reads as zeros (no database key, so the pages are not masked).
        length = 126 if self.j.v == 3 else 128
        page[0x18:0x18 + length] = rc4(bytes([0xC7, 0xDA, 0x39, 0x6B]), length)
        if self.j.codepage:
            page[0x3C] ^= self.j.codepage & 0xFF
            page[0x3D] ^= self.j.codepage >> 8
        return page

    def new_page(self):
        self.pages.append(bytearray(self.j.pg))
        return len(self.pages) - 1

    def data_page(self, tdef, rows, n=None):
        """A data page with the rows, stored from the end of the page."""
        j = self.j
        n = self.new_page() if n is None else n
        page = self.pages[n]
        page[0], page[1] = 1, 1
        struct.pack_into('<I', page, 4, tdef)
        struct.pack_into('<H', page, j.rco, len(rows))
        end = j.pg
        for i, row in enumerate(rows):
            start = end - len(row)
            assert start > j.rco + 2 + 2 * len(rows), 'row does not fit'
            page[start:end] = row
            struct.pack_into('<H', page, j.rco + 2 + 2 * i, start)
            end = start
        struct.pack_into('<H', page, 2, end - (j.rco + 2 + 2 * len(rows)))
        return n

    def lval_chain(self, data):
        """Long value pages holding the data, each row the next pointer and a part."""
        j = self.j
        part = j.pg - (j.rco + 2 + 2) - 4 - 16
        pieces = [data[i:i + part] for i in range(0, len(data), part)]
        pointer = 0
        for piece in reversed(pieces):
            n = self.data_page(0x4C41564C, [struct.pack('<I', pointer) + piece])
            pointer = n << 8
        return pointer

    def value(self, kind, v):
        j = self.j
        if kind == BYTE: return struct.pack('<B', v)
        if kind == INT: return struct.pack('<h', v)
        if kind == LONG: return struct.pack('<i', v)
        if kind == MONEY: return struct.pack('<q', round(v * 10000))
        if kind == FLOAT: return struct.pack('<f', v)
        if kind == DOUBLE: return struct.pack('<d', v)
        if kind == DATETIME: return struct.pack('<d', days(v))
        if kind == NUMERIC:
            # The sign, then the digits' integer as four 32-bit words, the most significant first.
            n = round(abs(v) * 10 ** NUMERIC_SCALE)
            words = [(n >> (32 * k)) & 0xFFFFFFFF for k in (3, 2, 1, 0)]
            return bytes([0x80 if v < 0 else 0]) + struct.pack('<4I', *words)
        if kind == COMPLEX: return struct.pack('<I', v)
        if kind == BIGINT: return struct.pack('<q', v)
        if kind == GUID: return v.bytes_le
        if kind == EXTDATE:
            # Days from 0001-01-01 (day 0), 100-ns ticks of the day, the precision.
            day = v.date() - datetime.date(1, 1, 1)
            ticks = (v.hour * 3600 + v.minute * 60 + v.second) * 10 ** 7 + v.microsecond * 10
            return ('%019d:%019d:7' % (day.days, ticks)).encode('ascii').ljust(42, b'\0')
        if kind == BINARY: return v
        if kind == TEXT: return j.text(v)
        data = j.text(v) if kind == MEMO else v
        if len(data) < 1000:
            return struct.pack('<I', len(data) | 0x80000000) + bytes(8) + data
        return struct.pack('<III', len(data), self.lval_chain(data), 0)

    def row(self, columns, values):
        j = self.j
        fixed = bytearray()
        var = []
        mask = 0
        for i, ((name, kind, length, auto), v) in enumerate(zip(columns, values)):
            if kind == BOOL:
                mask |= (1 << i) if v else 0
                continue
            if v is not None:
                mask |= 1 << i
            if kind in FIXED_SIZE:
                fixed += self.value(kind, v) if v is not None else bytes(FIXED_SIZE[kind])
            else:
                var.append(self.value(kind, v) if v is not None else b'')
        head = bytearray(struct.pack('<B' if j.v == 3 else '<H', len(columns)))
        body = head + fixed
        offsets = []
        for data in var:
            offsets.append(len(body))
            body += data
        offsets.append(len(body))  # the end of the data (eod)
        width = '<B' if j.v == 3 else '<H'
        table = b''.join(struct.pack(width, o) for o in reversed(offsets))
        masks = mask.to_bytes((len(columns) + 7) // 8, 'little')
        row = bytes(body) + table + struct.pack(width, len(var)) + masks
        assert j.v == 4 or len(row) < 256, 'a Jet3 row this long needs a jump table'
        return row

    def tdef(self, columns, rows, system, map_row, n=None):
        """The table definition page, its usage map the map row of that number on page 3."""
        j = self.j
        n = self.new_page() if n is None else n
        num_var = sum(1 for c in columns if c[1] not in FIXED_SIZE)
        block = bytearray()
        if j.v == 3:
            block += struct.pack('<IIIBHHHII', 0, len(rows), len(rows) + 1, 0x53 if system else 0x4E,
                                 len(columns), num_var, len(columns), 0, 0)
        else:
            block += struct.pack('<IIII', 0, 0, len(rows), len(rows) + 1) + bytes([1, 0, 0, 0]) + bytes(12)
            block += struct.pack('<BHHHII', 0x53 if system else 0x4E, len(columns), num_var, len(columns), 0, 0)
        pointer = (3 << 8) | map_row  # the map rows lie on page 3
        block += struct.pack('<II', pointer, pointer)
        fixed_offset = var_index = 0
        for i, (name, kind, length, auto) in enumerate(columns):
            flags = (0x01 if kind in FIXED_SIZE else 0) | 0x02 | (0x04 if auto else 0)
            size = FIXED_SIZE.get(kind, 0) if kind in FIXED_SIZE else (length * (1 if j.v == 3 else 2))
            offset_v = 0 if kind in FIXED_SIZE else var_index
            offset_f = fixed_offset if kind in FIXED_SIZE else 0
            if j.v == 3:
                block += struct.pack('<BHHHHHHBHH', kind, i, offset_v, i, 0x409, 0x3A4 if kind in (TEXT, MEMO) else 0,
                                     0, flags, offset_f, size)
            else:
                collation = 0x409 if kind in (TEXT, MEMO) else (18 | NUMERIC_SCALE << 8) if kind == NUMERIC else 0
                block += struct.pack('<BIHHHHHBBIHH', kind, 0, i, offset_v, i, collation,
                                     0, flags, 0, 0, offset_f, size)
            if kind in FIXED_SIZE:
                fixed_offset += FIXED_SIZE[kind]
            else:
                var_index += 1
        for name, *_ in columns:
            encoded = j.text(name)
            block += struct.pack('<B' if j.v == 3 else '<H', len(encoded)) + encoded
        block += struct.pack('<H', 0xFFFF)
        page = self.pages[n]
        page[0], page[1] = 2, 1
        page[2:4] = b'VC' if j.v == 3 else struct.pack('<H', j.pg - 8 - 8 - len(block))
        page[8:8 + len(block)] = block
        struct.pack_into('<I', page, 8, len(block))
        return n

    def usage_maps(self, owned):
        """Page 3: one type-0 usage map row per table, in table order."""
        rows = []
        for pages in owned:
            bitmap = bytearray(64 if self.j.v == 4 else 128)
            for p in pages:
                bitmap[p // 8] |= 1 << (p % 8)
            rows.append(b'\x00' + struct.pack('<I', 0) + bytes(bitmap))
        self.data_page(0, rows, 3)


# Jet4 kinds beyond the Jet3 ones, in a database of their own ("4k").
KIND_COLUMNS = [('金額', NUMERIC, 0, False), ('生', BINARY, 10, False), ('拡張', EXTDATE, 0, False),
                ('添付', COMPLEX, 0, False), ('識別', GUID, 0, False), ('大数', BIGINT, 0, False)]
KIND_ROWS = [
    [-1234.5, b'\x00\x01\xFF', datetime.datetime(1265, 6, 14, 12, 45, 0), 1,
     uuid.UUID('{6B29FC40-CA47-1067-B31D-00DD010662DA}'), -9007199254740993],
    [None, None, None, None, None, None],
]


def build(path, version, codepage=None):
    kinds = version == '4k'
    names = version == '4n'
    version = 4 if kinds or names else int(version)
    b = Builder(version, codepage)
    catalogue = [('Id', LONG, 0, False), ('Name', TEXT, 128, False), ('Type', INT, 0, False),
                 ('Flags', LONG, 0, False), ('LvProp', OLE, 0, False)]
    tables = [('種類', KIND_COLUMNS, KIND_ROWS)] if kinds else [('名簿', COLUMNS, ROWS)]
    if codepage:
        tables = [('Prices', [('Item', TEXT, 20, False), ('Price', TEXT, 20, False)], [['Café', '£5']])]
    if names:
        tables = [(name, [('氏名', TEXT, 20, False)], [['値' + name]]) for name in ('案内〜2024', '김철수')]
    elif version == 4 and not kinds:
        tables.append(('外字', [('氏名', TEXT, 20, False)], [['\U00020BB7野家']]))
    catalogue_rows = [[2, 'MSysObjects', 1, 0x80000002 - (1 << 32), None]]
    owned = [[4]]
    for index, (name, columns, rows) in enumerate(tables, 1):
        tdef = b.tdef(columns, rows, False, index)
        data = [b.row(columns, values) for values in rows]
        owned.append([b.data_page(tdef, data)])
        catalogue_rows.append([tdef, name, 1, 0, None])
    b.tdef(catalogue, catalogue_rows, True, 0, 2)
    b.data_page(2, [b.row(catalogue, values) for values in catalogue_rows], 4)
    b.usage_maps(owned)
    with open(path, 'wb') as out:
        for page in b.pages:
            out.write(page)


if __name__ == '__main__':
    args = sys.argv[1:]
    for out, version in zip(args[0::2], args[1::2]):
        jet, _, codepage = version.partition(':')
        build(out, jet, int(codepage) if codepage else None)
