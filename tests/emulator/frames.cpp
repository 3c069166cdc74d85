/*
 * Builds and checks protocol frames made of two head bytes, a length, the payload and an 8-bit
 * checksum. Short frames carry a one-byte length and bulk frames a two-byte one, high byte first.
 * In both, the checksum is the low byte of the sum of the length bytes and the payload.
 * commandPayload undoes commandFrame and returns an empty array for anything it refuses.
 */
#include "frames.h"

#include "protocol.h"

namespace emulator {

namespace {

quint8 sum(const QByteArray &bytes)
{
    uint s = 0;
    for (char c : bytes)
        s += static_cast<uchar>(c);
    return static_cast<quint8>(s);
}

QByteArray shortFrame(quint8 head0, quint8 head1, const QByteArray &payload)
{
    QByteArray counted(1, char(payload.size()));
    counted.append(payload);
    QByteArray frame;
    // Payload 0x10 0x02 gives counted 0x02 0x10 0x02 and checksum 0x14.
    frame.append(char(head0)).append(char(head1)).append(counted).append(char(sum(counted)));
    return frame;
}

} // namespace

QByteArray commandFrame(const QByteArray &payload)
{
    return shortFrame(protocol::CommandHead0, protocol::CommandHead1, payload);
}

QByteArray replyFrame(const QByteArray &payload)
{
    return shortFrame(protocol::ReplyHead0, protocol::ReplyHead1, payload);
}

QByteArray bulkFrame(const QByteArray &payload)
{
    QByteArray counted;
    counted.append(char(payload.size() >> 8)).append(char(payload.size() & 0xFF)).append(payload);
    QByteArray frame;
    frame.append(char(protocol::BulkHead0)).append(char(protocol::BulkHead1));
    frame.append(counted).append(char(sum(counted)));
    return frame;
}

QByteArray commandPayload(const QByteArray &bytes)
{
    if (bytes.size() < 5 || static_cast<uchar>(bytes.at(0)) != protocol::CommandHead0
        || static_cast<uchar>(bytes.at(1)) != protocol::CommandHead1)
        return QByteArray();
    const int len = static_cast<uchar>(bytes.at(2));
    // Bytes beyond len + 4, such as report padding, are ignored. A zero length is refused, so a
    // returned payload is never empty.
    if (len < 1 || bytes.size() < len + 4)
        return QByteArray();
    // The checksum byte sits at index 3 + len and covers the length byte and the payload.
    if (sum(bytes.mid(2, len + 1)) != static_cast<uchar>(bytes.at(3 + len)))
        return QByteArray();
    return bytes.mid(3, len);
}

} // namespace emulator
