/*
 * Implements the single in-process emulated HID device. Tests script its faults and state through
 * the setters, while the hid_* shim calls open, write, read and close from the worker thread, and
 * every public method takes the same lock. A written output report goes through takeCommand, which
 * logs it and then either merges it into the state or asks the reply builder for answers. Answers
 * and frames the device sends on its own pass through queueFrame, where one-shot faults alter
 * them. queueChunk then cuts them into 64-byte input reports, and read hands these out one per
 * call.
 */
#include "deviceemulator.h"

#include "frames.h"

#include <cstring>

namespace emulator {

namespace {

// A copy that shares no list block with the device, which keeps appending.
QList<QByteArray> detached(const QList<QByteArray> &list)
{
    // The list block is new, but each QByteArray element still shares its data implicitly until
    // either side changes it.
    QList<QByteArray> copy;
    copy.reserve(list.size());
    for (const QByteArray &item : list)
        copy.append(item);
    return copy;
}

} // namespace

DeviceEmulator &DeviceEmulator::instance()
{
    // Never destroyed: a worker thread may still poll it while the process ends.
    static DeviceEmulator *device = new DeviceEmulator;
    return *device;
}

void DeviceEmulator::reset()
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    // Faults are reset too, so a pending split, repeat or checksum count cannot leak into the next
    // test.
    deviceState = DeviceState();
    replies = ReplyBuilder();
    faults = FaultScript();
    inputReports.clear();
    commands.clear();
    reports.clear();
    rejected = 0;
    opens = 0;
    // With opened false, read and write return -1 until the shim calls open again.
    opened = false;
    nonBlocking = false;
}

void DeviceEmulator::setOpenFails(bool fails)
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    faults.openFails = fails;
}

void DeviceEmulator::unplug()
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    faults.unplugged = true;
    // Input reports not yet read are dropped, so a later replug delivers no stale answers. The
    // open flag is kept, but read and write fail while unplugged.
    inputReports.clear();
}

void DeviceEmulator::replug()
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    faults.unplugged = false;
}

void DeviceEmulator::setSilent(bool silent)
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    faults.silent = silent;
}

void DeviceEmulator::corruptNextChecksums(int count)
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    // The count replaces any remaining one rather than adding to it: a call with 2 while 1 is
    // pending leaves 2.
    faults.badChecksums = count;
}

void DeviceEmulator::insertGarbage(const QByteArray &bytes)
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    faults.garbage = bytes;
}

void DeviceEmulator::splitNextFrame(int at)
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    // The split point counts bytes of garbage plus frame plus any repeat. A value of zero or less,
    // or one not below that length, leaves the frame whole; the setting is used up by the next
    // frame either way.
    faults.splitAt = at;
}

void DeviceEmulator::repeatNextFrames(int count)
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    faults.repeats = count;
}

void DeviceEmulator::setReplyBuilder(int group, ReplyBuilder::Builder builder)
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    // An empty builder removes the group's builder instead of storing an empty function.
    if (builder)
        replies.set(group, std::move(builder));
    else
        replies.remove(group);
}

void DeviceEmulator::setDeviceState(const DeviceState &state)
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    deviceState = state;
}

void DeviceEmulator::sendFrame(const QByteArray &frame)
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    queueFrame(frame);
}

void DeviceEmulator::queueReport(const QByteArray &report)
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    inputReports.append(report);
}

void DeviceEmulator::act(const std::function<QList<QByteArray>(DeviceState &)> &change)
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    // change runs with the lock held, so the worker thread never reads a state edited halfway or
    // sees its frames before the edit.
    for (const QByteArray &frame : change(deviceState))
        queueFrame(frame);
}

QList<QByteArray> DeviceEmulator::receivedFrames() const
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    return detached(commands);
}

QList<QByteArray> DeviceEmulator::outputReports() const
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    return detached(reports);
}

int DeviceEmulator::rejectedReports() const
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    return rejected;
}

int DeviceEmulator::pendingReports() const
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    return inputReports.size();
}

int DeviceEmulator::openCount() const
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    return opens;
}

bool DeviceEmulator::isOpen() const
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    return opened;
}

bool DeviceEmulator::isNonBlocking() const
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    return nonBlocking;
}

DeviceState DeviceEmulator::state() const
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    // Copying a DeviceState shares the containers' data implicitly. Detaching each one gives the
    // test its own blocks, untouched by later changes on the worker thread.
    DeviceState copy = deviceState;
    copy.records.detach();
    copy.steer.keys.detach();
    copy.steer.saved.detach();
    copy.steer.actions.detach();
    copy.scenes.images.detach();
    copy.scenes.uploaded.detach();
    copy.scenes.requested.detach();
    copy.scenes.received.detach();
    copy.scenes.markers.detach();
    copy.presets.detach();
    copy.firmware.detach();
    return copy;
}

void DeviceEmulator::clearTraffic()
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    // Unlike reset, this keeps the state, reply builders, faults and open status.
    commands.clear();
    reports.clear();
    inputReports.clear();
    rejected = 0;
}

bool DeviceEmulator::open(unsigned short vendorId, unsigned short productId)
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    // A failed open, whether scripted, unplugged or for another vendor or product id, does not
    // count in opens.
    if (faults.openFails || faults.unplugged || vendorId != VendorId || productId != ProductId)
        return false;
    ++opens;
    opened = true;
    // Each open starts blocking, whatever an earlier handle set.
    nonBlocking = false;
    return true;
}

void DeviceEmulator::close()
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    opened = false;
}

void DeviceEmulator::setNonBlocking(bool on)
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    nonBlocking = on;
}

int DeviceEmulator::write(const unsigned char *data, size_t length)
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    if (!opened || faults.unplugged)
        return -1;
    const QByteArray report(reinterpret_cast<const char *>(data), static_cast<int>(length));
    reports.append(report);
    takeCommand(report);
    // The full length is returned even for a report takeCommand rejects, since it is still
    // recorded in reports.
    return static_cast<int>(length);
}

int DeviceEmulator::read(unsigned char *data, size_t length)
{
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    if (!opened || faults.unplugged)
        return -1;
    // Returns 0 when nothing is queued, whether or not nonBlocking is set.
    if (inputReports.isEmpty())
        return 0;
    const QByteArray report = inputReports.takeFirst();
    // A buffer shorter than the report gets its first length bytes and the rest of that report is
    // dropped: length 10 against 64 returns 10.
    const int n = qMin(report.size(), static_cast<int>(length));
    std::memcpy(data, report.constData(), static_cast<size_t>(n));
    return n;
}

void DeviceEmulator::takeCommand(const QByteArray &report)
{
    // An output report is the report id 0 and the frame, zero padded.
    const QByteArray payload = report.size() == ReportSize && report.at(0) == 0
                                   ? commandPayload(report.mid(1))
                                   : QByteArray();
    // Rejected are a wrong size, a nonzero report id, and any frame commandPayload refuses for its
    // head, length or checksum.
    if (payload.isEmpty()) {
        ++rejected;
        return;
    }
    // The frame is logged without padding, as two head bytes, the length byte, the payload and the
    // checksum; a 3-byte payload gives 7 bytes.
    commands.append(report.mid(1, payload.size() + 4));
    // Groups the builder does not answer are merged by DeviceState::apply. Answered groups skip
    // that merge, and build sees the state as it was before applyEffects.
    if (!replies.answers(static_cast<uchar>(payload.at(0)))) {
        deviceState.apply(payload);
        replies.applyEffects(payload, deviceState);
        return;
    }
    const QList<QByteArray> answers = replies.build(payload, deviceState);
    replies.applyEffects(payload, deviceState);
    // Silent drops only the answers: effects were already applied, so the state changes as if
    // answered.
    if (faults.silent)
        return;
    for (const QByteArray &frame : answers)
        queueFrame(frame);
}

void DeviceEmulator::queueFrame(QByteArray frame)
{
    // Raising the last byte, the checksum, by one makes it wrong; 0x5A becomes 0x5B. Empty frames
    // do not use up the count.
    if (faults.badChecksums > 0 && !frame.isEmpty()) {
        --faults.badChecksums;
        frame[frame.size() - 1] = char(frame.at(frame.size() - 1) + 1);
    }
    // Garbage goes before the first copy only and is used once.
    QByteArray bytes = faults.garbage + frame;
    faults.garbage.clear();
    if (faults.repeats > 0) {
        --faults.repeats;
        // The repeat follows directly, so both copies may share one report.
        bytes += frame;
    }
    if (faults.splitAt > 0 && faults.splitAt < bytes.size()) {
        // The first report ends early, the rest follows in new reports.
        inputReports.append(bytes.left(faults.splitAt));
        // The early report is queued unpadded and shorter than ReportSize; the remainder is padded
        // by queueChunk.
        bytes.remove(0, faults.splitAt);
    }
    // Cleared every time, so a split that did not fit is not kept for a later frame.
    faults.splitAt = -1;
    queueChunk(bytes);
}

void DeviceEmulator::queueChunk(const QByteArray &bytes)
{
    // Full reports, the last one filled up with zeros like the device does.
    for (int i = 0; i < bytes.size(); i += ReportSize) {
        // 70 bytes give one report of 64 and one of 6 bytes plus 58 zeros; an empty chunk adds no
        // report.
        QByteArray report = bytes.mid(i, ReportSize);
        report.append(QByteArray(ReportSize - report.size(), '\0'));
        inputReports.append(report);
    }
}

} // namespace emulator
