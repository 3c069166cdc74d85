/*
 * Plays the device side of a firmware transfer. Each payload is matched on its bytes after the
 * group, the FirmwareSink in the device state is updated, and the device's next step goes back as
 * a reply frame. The information command sizes a zeroed image, and each piece is copied in at its
 * packet and part. The request for the next piece drives the host forward, and the end notice
 * compares the byte sum of the whole image with the announced sum.
 */
#include "firmwarereplies.h"

#include "devicestate.h"
#include "frames.h"
#include "protocol.h"

namespace emulator {

namespace {

const int PacketSize = 128;
// A 128-byte packet comes as three pieces: bytes 0-49, 50-99 and 100-127.
const int PieceStart[3] = {0, 50, 100};
const int PieceSize[3] = {50, 50, 28};

QByteArray step(quint8 a, quint8 b, quint8 c)
{
    QByteArray p(1, char(protocol::GroupFirmware));
    p.append(char(a)).append(char(b)).append(char(c));
    return replyFrame(p);
}

QByteArray request(int packet, int part)
{
    QByteArray p(1, char(protocol::GroupFirmware));
    // The packet number goes high byte first, so packet 300 is sent as 0x01, 0x2C.
    p.append(char(0x03)).append(char(packet >> 8)).append(char(packet & 0xFF)).append(char(part));
    return replyFrame(p);
}

quint32 byteSum(const QByteArray &bytes)
{
    quint32 sum = 0;
    for (char c : bytes)
        sum += static_cast<uchar>(c);
    return sum;
}

} // namespace

QList<QByteArray> firmwareReplies(const QByteArray &payload, DeviceState &state)
{
    FirmwareSink &sink = state.firmware;
    if (payload.size() < 2)
        return {};
    const QByteArray command = payload.mid(1);
    if (command == QByteArray::fromHex("010001")) {
        // A new transfer; the fault script stays.
        FirmwareSink fresh;
        fresh.started = true;
        fresh.stallAfterPieces = sink.stallAfterPieces;
        fresh.failVerification = sink.failVerification;
        sink = fresh;
        return {step(0x01, 0x00, 0x02)};
    }
    if (command.at(0) == 0x02 && command.size() >= 7) {
        // The packet count is 16-bit and the sum 32-bit, both high byte first, from command bytes
        // 1-2 and 3-6.
        sink.announcedPackets = static_cast<uchar>(command.at(1)) << 8 | static_cast<uchar>(command.at(2));
        sink.announcedSum = 0;
        for (int i = 3; i < 7; ++i)
            sink.announcedSum = sink.announcedSum << 8 | static_cast<uchar>(command.at(i));
        // The image starts zeroed, so a missing piece leaves zeros that change the sum.
        sink.image = QByteArray(sink.announcedPackets * PacketSize, '\0');
        return {request(0, 0)};
    }
    if (command.at(0) == 0x03 && command.size() >= 4) {
        const int packet = static_cast<uchar>(command.at(1)) << 8 | static_cast<uchar>(command.at(2));
        const int part = static_cast<uchar>(command.at(3));
        const QByteArray data = command.mid(4);
        sink.pieces.append({packet, part});
        // part is checked before PieceSize is indexed. A bad piece is counted but still answered,
        // which moves the host on.
        if (part > 2 || packet >= sink.announcedPackets || data.size() != PieceSize[part])
            ++sink.badPieces;
        else
            sink.image.replace(packet * PacketSize + PieceStart[part], data.size(), data);
        // The stall counts every piece received, bad ones and repeats included.
        if (sink.stallAfterPieces >= 0 && sink.pieces.size() >= sink.stallAfterPieces)
            return {};
        // The next piece; after the last one a packet beyond the end asks for the end notice.
        return {part < 2 ? request(packet, part + 1) : request(packet + 1, 0)};
    }
    if (command == QByteArray::fromHex("0101bb")) {
        sink.endNotice = true;
        // Repeated pieces count toward the three per packet, so a whole transfer needs no bad
        // pieces and at least that many pieces.
        const bool whole = sink.announcedPackets > 0 && sink.badPieces == 0
                           && sink.pieces.size() >= 3 * sink.announcedPackets;
        const bool verified = whole && !sink.failVerification
                              && byteSum(sink.image) == sink.announcedSum;
        return {verified ? step(0x01, 0x01, 0xBB) : step(0x01, 0x01, 0xEE)};
    }
    return {};
}

} // namespace emulator
