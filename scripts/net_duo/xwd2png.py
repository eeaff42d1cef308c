#!/usr/bin/env python3
# An X window dump (xwd, 24-bit TrueColor) to PNG, with the standard library only.
import struct, sys, zlib

def convert(src, dst):
    data = open(src, 'rb').read()
    head = struct.unpack('>25I', data[:100])
    header_size, w, h = head[0], head[4], head[5]
    byte_order, bpp, bpl, ncolors = head[7], head[11], head[12], head[19]
    red_mask, green_mask, blue_mask = head[14], head[15], head[16]
    off = header_size + ncolors * 12
    if bpp != 32:
        sys.exit('only 32 bits per pixel dumps are read')
    rows = []
    def shift(m):
        s = 0
        while m and not m & 1:
            m >>= 1; s += 1
        return s
    rs, gs, bs = shift(red_mask), shift(green_mask), shift(blue_mask)
    fmt_px = '<%dI' % w if byte_order == 0 else '>%dI' % w
    for y in range(h):
        px = struct.unpack_from(fmt_px, data, off + y * bpl)
        row = bytearray(b'\0')
        for p in px:
            row += bytes(((p >> rs) & 255, (p >> gs) & 255, (p >> bs) & 255))
        rows.append(bytes(row))
    def chunk(t, d):
        c = struct.pack('>I', len(d)) + t + d
        return c + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(b''.join(rows), 6)) + chunk(b'IEND', b'')
    open(dst, 'wb').write(png)

if __name__ == '__main__':
    convert(sys.argv[1], sys.argv[2])
