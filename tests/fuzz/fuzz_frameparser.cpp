// Feeds random byte streams, cut into random reads, to the frame parser.
// The frames found must be well formed and must not depend on the cuts.

#include "frameparser.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QList>

#include <cstdlib>

using communication::FrameParser;

namespace {

// One parser event. Kind and frame are compared too, so the piecewise run must match the whole run
// in every field.
struct Seen
{
    int event;
    int kind;
    QByteArray frame;

    bool operator==(const Seen &other) const
    {
        return event == other.event && kind == other.kind && frame == other.frame;
    }
};

void check(bool condition)
{
    // Aborting makes libFuzzer record the input as a crash.
    if (!condition)
        std::abort();
}

void checkFrame(const FrameParser::Result &r)
{
    const QByteArray &f = r.frame;
    const bool bulk = r.kind == FrameParser::Kind::Bulk;
    // Reply frames start F5 A8 with one length byte; bulk frames start F5 FE with two length
    // bytes, high byte first. The payload and one checksum byte follow.
    const int headSize = bulk ? 4 : 3;
    check(f.size() >= headSize + 2);
    check(uchar(f.at(0)) == 0xF5 && uchar(f.at(1)) == (bulk ? 0xFE : 0xA8));
    const int length = bulk ? uchar(f.at(2)) * 256 + uchar(f.at(3)) : uchar(f.at(2));
    check(length >= 1 && (bulk || length <= FrameParser::MaxReplyLength));
    check(f.size() == headSize + length + 1);
    check(r.payload == f.mid(headSize, length));
    // The checksum covers the length field and payload, from index 2 for size - 3 bytes. A reply
    // of length 4 is 8 bytes long, and its checksum covers bytes 2 to 6.
    check(FrameParser::checksum(f, 2, f.size() - 3) == uchar(f.at(f.size() - 1)));
}

// Takes every event the parser has; the number of steps is bounded by the bytes.
void drain(FrameParser &parser, QList<Seen> &seen)
{
    // More steps than buffered bytes plus one abort, so a parser that keeps returning events fails
    // instead of hanging.
    const int limit = parser.buffer().size() + 1;
    for (int steps = 0;; ++steps) {
        check(steps <= limit);
        const FrameParser::Result r = parser.next();
        if (r.event == FrameParser::Event::NeedMore)
            return;
        if (r.event == FrameParser::Event::Frame)
            checkFrame(r);
        seen.append({int(r.event), int(r.kind), r.frame});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider provider(data, size);
    // Up to 64 leading bytes choose the cut sizes, and the rest of the input is the stream.
    const std::string cuts = provider.ConsumeBytesAsString(provider.ConsumeIntegralInRange<size_t>(0, 64));
    const std::vector<uint8_t> bytes = provider.ConsumeRemainingBytes<uint8_t>();
    const QByteArray stream(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));

    FrameParser whole;
    QList<Seen> expected;
    whole.append(stream);
    drain(whole, expected);

    FrameParser pieces;
    QList<Seen> got;
    int at = 0;
    size_t cut = 0;
    while (at < stream.size()) {
        // Cut byte 0x80 gives 1 + 128 % 64 = 1. Sizes run from 1 to 64 and cycle through the cut
        // bytes, with 64 bytes each time when there are no cut bytes.
        const int n = cuts.empty() ? 64 : 1 + uchar(cuts[cut++ % cuts.size()]) % 64;
        pieces.append(stream.mid(at, n));
        at += n;
        drain(pieces, got);
    }
    check(got == expected);
    // The unparsed bytes left over must match too, not only the events.
    check(pieces.buffer() == whole.buffer());
    return 0;
}
