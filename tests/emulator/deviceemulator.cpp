#include "deviceemulator.h"

#include "frames.h"

#include <QMutexLocker>

#include <cstring>

namespace emulator {

DeviceEmulator &DeviceEmulator::instance()
{
    static DeviceEmulator device;
    return device;
}

void DeviceEmulator::reset()
{
    QMutexLocker lock(&mutex);
    deviceState = DeviceState();
    replies = ReplyBuilder();
    faults = FaultScript();
    inputReports.clear();
    commands.clear();
    reports.clear();
    rejected = 0;
    opens = 0;
    opened = false;
    nonBlocking = false;
}

void DeviceEmulator::setOpenFails(bool fails)
{
    QMutexLocker lock(&mutex);
    faults.openFails = fails;
}

void DeviceEmulator::unplug()
{
    QMutexLocker lock(&mutex);
    faults.unplugged = true;
    inputReports.clear();
}

void DeviceEmulator::replug()
{
    QMutexLocker lock(&mutex);
    faults.unplugged = false;
}

void DeviceEmulator::setSilent(bool silent)
{
    QMutexLocker lock(&mutex);
    faults.silent = silent;
}

void DeviceEmulator::corruptNextChecksums(int count)
{
    QMutexLocker lock(&mutex);
    faults.badChecksums = count;
}

void DeviceEmulator::insertGarbage(const QByteArray &bytes)
{
    QMutexLocker lock(&mutex);
    faults.garbage = bytes;
}

void DeviceEmulator::splitNextFrame(int at)
{
    QMutexLocker lock(&mutex);
    faults.splitAt = at;
}

void DeviceEmulator::repeatNextFrames(int count)
{
    QMutexLocker lock(&mutex);
    faults.repeats = count;
}

void DeviceEmulator::setReplyBuilder(int group, ReplyBuilder::Builder builder)
{
    QMutexLocker lock(&mutex);
    if (builder)
        replies.set(group, std::move(builder));
    else
        replies.remove(group);
}

void DeviceEmulator::setDeviceState(const DeviceState &state)
{
    QMutexLocker lock(&mutex);
    deviceState = state;
}

void DeviceEmulator::sendFrame(const QByteArray &frame)
{
    QMutexLocker lock(&mutex);
    queueFrame(frame);
}

void DeviceEmulator::queueReport(const QByteArray &report)
{
    QMutexLocker lock(&mutex);
    inputReports.append(report);
}

QList<QByteArray> DeviceEmulator::receivedFrames() const
{
    QMutexLocker lock(&mutex);
    return commands;
}

QList<QByteArray> DeviceEmulator::outputReports() const
{
    QMutexLocker lock(&mutex);
    return reports;
}

int DeviceEmulator::rejectedReports() const
{
    QMutexLocker lock(&mutex);
    return rejected;
}

int DeviceEmulator::pendingReports() const
{
    QMutexLocker lock(&mutex);
    return inputReports.size();
}

int DeviceEmulator::openCount() const
{
    QMutexLocker lock(&mutex);
    return opens;
}

bool DeviceEmulator::isOpen() const
{
    QMutexLocker lock(&mutex);
    return opened;
}

bool DeviceEmulator::isNonBlocking() const
{
    QMutexLocker lock(&mutex);
    return nonBlocking;
}

DeviceState DeviceEmulator::state() const
{
    QMutexLocker lock(&mutex);
    return deviceState;
}

void DeviceEmulator::clearTraffic()
{
    QMutexLocker lock(&mutex);
    commands.clear();
    reports.clear();
    inputReports.clear();
    rejected = 0;
}

bool DeviceEmulator::open(unsigned short vendorId, unsigned short productId)
{
    QMutexLocker lock(&mutex);
    if (faults.openFails || faults.unplugged || vendorId != VendorId || productId != ProductId)
        return false;
    ++opens;
    opened = true;
    nonBlocking = false;
    return true;
}

void DeviceEmulator::close()
{
    QMutexLocker lock(&mutex);
    opened = false;
}

void DeviceEmulator::setNonBlocking(bool on)
{
    QMutexLocker lock(&mutex);
    nonBlocking = on;
}

int DeviceEmulator::write(const unsigned char *data, size_t length)
{
    QMutexLocker lock(&mutex);
    if (!opened || faults.unplugged)
        return -1;
    const QByteArray report(reinterpret_cast<const char *>(data), static_cast<int>(length));
    reports.append(report);
    takeCommand(report);
    return static_cast<int>(length);
}

int DeviceEmulator::read(unsigned char *data, size_t length)
{
    QMutexLocker lock(&mutex);
    if (!opened || faults.unplugged)
        return -1;
    if (inputReports.isEmpty())
        return 0;
    const QByteArray report = inputReports.takeFirst();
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
    if (payload.isEmpty()) {
        ++rejected;
        return;
    }
    commands.append(report.mid(1, payload.size() + 4));
    if (!replies.answers(static_cast<uchar>(payload.at(0)))) {
        deviceState.apply(payload);
        return;
    }
    const QList<QByteArray> answers = replies.build(payload, deviceState);
    if (faults.silent)
        return;
    for (const QByteArray &frame : answers)
        queueFrame(frame);
}

void DeviceEmulator::queueFrame(QByteArray frame)
{
    if (faults.badChecksums > 0 && !frame.isEmpty()) {
        --faults.badChecksums;
        frame[frame.size() - 1] = char(frame.at(frame.size() - 1) + 1);
    }
    QByteArray bytes = faults.garbage + frame;
    faults.garbage.clear();
    if (faults.repeats > 0) {
        --faults.repeats;
        bytes += frame;
    }
    if (faults.splitAt > 0 && faults.splitAt < bytes.size()) {
        // The first report ends early, the rest follows in new reports.
        inputReports.append(bytes.left(faults.splitAt));
        bytes.remove(0, faults.splitAt);
    }
    faults.splitAt = -1;
    queueChunk(bytes);
}

void DeviceEmulator::queueChunk(const QByteArray &bytes)
{
    // Full reports, the last one filled up with zeros like the device does.
    for (int i = 0; i < bytes.size(); i += ReportSize) {
        QByteArray report = bytes.mid(i, ReportSize);
        report.append(QByteArray(ReportSize - report.size(), '\0'));
        inputReports.append(report);
    }
}

} // namespace emulator
