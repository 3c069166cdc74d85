#pragma once

#include <QByteArray>

namespace communication {

// Cuts the device's reply and bulk frames out of the received byte stream.
// Frames are taken in stream order, each by its own length; bytes that belong
// to no frame are skipped and a partial frame waits for the next read.
class FrameParser
{
public:
    enum class Kind { Reply, Bulk };
    enum class Event {
        NeedMore,    // nothing more to take until further bytes arrive
        Frame,       // a complete frame with a valid checksum
        BadLength,   // a head with a length that is never valid (0, over 127, a bulk over the
                     // longest load); the head was dropped
        BadChecksum  // a complete frame with a wrong checksum; the head was dropped
    };

    struct Result
    {
        Event event = Event::NeedMore;
        Kind kind = Kind::Reply;
        QByteArray frame;    // head to checksum
        QByteArray payload;
        int skipped = 0;     // bytes skipped before the head
        int sum = 0;         // checksum computed over the frame
    };

    static constexpr int MaxReplyLength = 127;

    void append(const QByteArray &bytes);
    Result next();
    void clear();
    const QByteArray &buffer() const;

    static quint8 checksum(const QByteArray &bytes, int from, int count);

private:
    QByteArray rx;
};

} // namespace communication
