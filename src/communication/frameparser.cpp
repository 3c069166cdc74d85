/*
 * Buffers received bytes, and each call to next() cuts at most one frame off their front. next()
 * skips to the first reply or bulk head, reads the one- or two-byte length and checks the trailing
 * checksum. A bad length or checksum drops only the two head bytes, so a real head among the
 * rejected bytes is found on the next call.
 */
#include "frameparser.h"

#include "protocol.h"


namespace communication {

namespace {

uchar at(const QByteArray &bytes, int i)
{
    return static_cast<uchar>(bytes.at(i));
}

bool isHead(const QByteArray &bytes, int i)
{
    return (at(bytes, i) == protocol::ReplyHead0 && at(bytes, i + 1) == protocol::ReplyHead1)
           || (at(bytes, i) == protocol::BulkHead0 && at(bytes, i + 1) == protocol::BulkHead1);
}

} // namespace

void FrameParser::append(const QByteArray &bytes)
{
    rx.append(bytes);
}

void FrameParser::clear()
{
    rx.clear();
}

const QByteArray &FrameParser::buffer() const
{
    return rx;
}

quint8 FrameParser::checksum(const QByteArray &bytes, int from, int count)
{
    uint sum = 0;
    for (int i = from; i < from + count; ++i)
        sum += at(bytes, i);
    // Bytes are summed unsigned and only the low 8 bits are kept.
    return static_cast<quint8>(sum);
}

FrameParser::Result FrameParser::next()
{
    Result result;
    int p = 0;
    while (p + 1 < rx.size() && !isHead(rx, p))
        ++p;
    if (p + 1 >= rx.size()) {
        // No head: keep a last byte that may begin one.
        const bool partialHead = !rx.isEmpty() && (at(rx, rx.size() - 1) == protocol::ReplyHead0
                                                  || at(rx, rx.size() - 1) == protocol::BulkHead0);
        result.skipped = partialHead ? rx.size() - 1 : rx.size();
        rx.remove(0, result.skipped);
        return result;
    }
    rx.remove(0, p);
    result.skipped = p;

    const bool bulk = at(rx, 1) == protocol::BulkHead1;
    result.kind = bulk ? Kind::Bulk : Kind::Reply;
    const int lengthBytes = bulk ? 2 : 1;
    const int headSize = 2 + lengthBytes;
    if (rx.size() < headSize)
        return result;

    int length = 0;
    if (bulk) {
        length = at(rx, 2) * 256 + at(rx, 3);
    } else {
        // The single length byte is read signed, so 0x80 and above give a negative length and are
        // rejected below; bulk lengths are big-endian, 01 02 giving 258.
        length = static_cast<qint8>(at(rx, 2));
    }
    // A zero length, or a bulk length longer than any load, is never a frame: drop the head
    // at once rather than hold the replies behind it.
    if (length < 1 || (bulk && length > protocol::MaxBulkLength)) {
        rx.remove(0, 2);
        result.event = Event::BadLength;
        return result;
    }
    const int frameSize = headSize + length + 1;
    if (rx.size() < frameSize)
        return result;

    // The sum covers the length bytes and the payload: a reply of length 3 with payload 10 20 30
    // hex sums to 0x63, in a 7-byte frame.
    result.sum = checksum(rx, 2, lengthBytes + length);
    if (result.sum != at(rx, frameSize - 1)) {
        rx.remove(0, 2);
        result.event = Event::BadChecksum;
        return result;
    }
    result.event = Event::Frame;
    result.frame = rx.left(frameSize);
    result.payload = rx.mid(headSize, length);
    rx.remove(0, frameSize);
    return result;
}

} // namespace communication
