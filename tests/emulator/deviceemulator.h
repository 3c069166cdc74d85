#pragma once

#include "devicestate.h"
#include "replybuilder.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <mutex>

namespace emulator {

// Faults the emulated device shows until they are used up or reset.
struct FaultScript
{
    bool openFails = false;    // hid_open finds no device
    bool unplugged = false;    // hid_read and hid_write fail with -1
    bool silent = false;       // commands are taken but never answered
    int badChecksums = 0;      // the next n frames carry a wrong checksum
    QByteArray garbage;        // bytes put in front of the next frame
    int splitAt = -1;          // the next frame ends a report after this many bytes
    int repeats = 0;           // the next n frames are sent twice
};

// The in-process device behind the test build of hidapi. The worker thread
// calls it through the hid_* functions while a test scripts and inspects it,
// so every member is guarded by one lock.
class DeviceEmulator
{
public:
    static DeviceEmulator &instance();

    // Back to a plugged, answering device with a fresh state and no traffic.
    void reset();

    // Script
    void setOpenFails(bool fails);
    void unplug();
    void replug();
    void setSilent(bool silent);
    void corruptNextChecksums(int count = 1);
    void insertGarbage(const QByteArray &bytes);
    void splitNextFrame(int at);
    void repeatNextFrames(int count = 1);
    void setReplyBuilder(int group, ReplyBuilder::Builder builder);
    void setDeviceState(const DeviceState &state);

    // The device sends a frame on its own (faults of the script apply).
    void sendFrame(const QByteArray &frame);
    // One input report exactly as given, faults aside.
    void queueReport(const QByteArray &report);
    // The device acts on its own (a key pressed): change runs on the state under the
    // lock and the frames it returns are sent.
    void act(const std::function<QList<QByteArray>(DeviceState &)> &change);

    // Inspection
    QList<QByteArray> receivedFrames() const;   // valid command frames, in order
    QList<QByteArray> outputReports() const;    // every output report as written
    int rejectedReports() const;
    int pendingReports() const;
    int openCount() const;
    bool isOpen() const;
    bool isNonBlocking() const;
    DeviceState state() const;
    void clearTraffic();

    // Transport shim entry points (the hid_* functions)
    bool open(unsigned short vendorId, unsigned short productId);
    void close();
    void setNonBlocking(bool on);
    int write(const unsigned char *data, size_t length);
    int read(unsigned char *data, size_t length);

    static constexpr unsigned short VendorId = 0x28E9;
    static constexpr unsigned short ProductId = 0x128A;
    static constexpr int ReportSize = 64;

private:
    DeviceEmulator() = default;
    void takeCommand(const QByteArray &report);
    void queueFrame(QByteArray frame);
    void queueChunk(const QByteArray &bytes);

    // A standard mutex, so that thread checkers see the locking.
    mutable std::recursive_mutex mutex;
    DeviceState deviceState;
    ReplyBuilder replies;
    FaultScript faults;
    QList<QByteArray> inputReports;
    QList<QByteArray> commands;
    QList<QByteArray> reports;
    int rejected = 0;
    int opens = 0;
    bool opened = false;
    bool nonBlocking = false;
};

} // namespace emulator
