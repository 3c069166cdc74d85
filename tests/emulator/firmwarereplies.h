#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

namespace emulator {

struct DeviceState;

// What the emulated device received of a firmware transfer, and how it leads it.
struct FirmwareSink
{
    bool started = false;          // the start command came
    int announcedPackets = -1;     // from the information command
    quint32 announcedSum = 0;
    QByteArray image;              // the received packets, 128 bytes each
    QList<QPair<int, int>> pieces; // (packet, part) of every piece received, in order
    int badPieces = 0;             // pieces of the wrong size or outside the announced image
    bool endNotice = false;        // the end notice came
    // Fault scripts: after this many pieces the device stops answering (-1: never);
    // a verification that fails whatever was received.
    int stallAfterPieces = -1;
    bool failVerification = false;

    // A copy that shares no data block with the device's, which keeps changing.
    void detach()
    {
        image.detach();
        pieces.detach();
    }
};

// Group 0x23: start, file information, pieces and the end notice, each answered with the
// device's next step.
QList<QByteArray> firmwareReplies(const QByteArray &payload, DeviceState &state);

} // namespace emulator
