/*
 * Builds the lowercase hex text of a byte string and scans it for frame heads (0xFA or 0xF5, then
 * 0xA8, a length byte and 0xC0), masking each frame's payload bytes as asterisks.
 */
#include "hexdump.h"

namespace communication {

QString maskedHex(const QByteArray &bytes)
{
    QString text = QString::fromLatin1(bytes.toHex());
    const int n = bytes.size();
    int i = 0;
    while (i + 3 < n) {
        const uchar b0 = static_cast<uchar>(bytes.at(i));
        const uchar b1 = static_cast<uchar>(bytes.at(i + 1));
        const bool head = (b0 == 0xFA || b0 == 0xF5) && b1 == 0xA8;
        if (!head || static_cast<uchar>(bytes.at(i + 3)) != 0xC0) {
            ++i;
            continue;
        }
        const int len = static_cast<uchar>(bytes.at(i + 2));
        // The payload is the len bytes after the 0xC0 byte, clipped to the buffer: FA A8 02 C0 31
        // 32 33 gives "faa802c0****33".
        const int last = qMin(i + 3 + len, n - 1);
        for (int k = i + 4; k <= last; ++k)
            text.replace(2 * k, 2, QStringLiteral("**"));
        i = last + 1;
    }
    return text;
}

} // namespace communication
