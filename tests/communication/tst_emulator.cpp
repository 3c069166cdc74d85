#include "deviceemulator.h"
#include "frames.h"
#include "protocol.h"

#include <hidapi/hidapi.h>

#include <QtTest>

using emulator::DeviceEmulator;
using emulator::DeviceState;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Writes one output report carrying the frame, as the USB link does.
int writeReport(hid_device *device, const QByteArray &frame)
{
    QByteArray report(64, '\0');
    report.replace(1, frame.size(), frame);
    return hid_write(device, reinterpret_cast<const unsigned char *>(report.constData()), 64);
}

} // namespace

// The emulated device the other tests talk to: it must judge and apply
// commands like the device, or those tests prove nothing.
class TestEmulator : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void appliesCommands_data();
    void appliesCommands();
    void rejectsBadReports();
};

void TestEmulator::init()
{
    DeviceEmulator::instance().reset();
}

void TestEmulator::appliesCommands_data()
{
    QTest::addColumn<QList<QByteArray>>("payloads");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("record");

    QTest::newRow("level, then mute of output 3")
        << QList<QByteArray>{hex("01033c00ffffffffffffffffffffffff"), hex("0103ffffffffffffffffffffffffff7f")}
        << hex("0103") << hex("01033c00ffffffffffffffffffffff7f");
    QTest::newRow("role keeps the mute")
        << QList<QByteArray>{hex("0103ffffffffffffffffffffffffff7f"), hex("0103ffffffffffffffffffffffffffc5")}
        << hex("0103") << hex("0103ffffffffffffffffffffffffff45");
    QTest::newRow("two bands of one output")
        << QList<QByteArray>{hex("200305ffffffff78"), hex("200306ffffffff70")}
        << hex("200305") << hex("200305ffffffff78");
    QTest::newRow("mixer row of output 2")
        << QList<QByteArray>{hex("100002ff10ffffffffffffffffffffffffffff"), hex("100002ffff20ffffffffffffffffffffffffff")}
        << hex("100002") << hex("100002ff1020ffffffffffffffffffffffffff");
    QTest::newRow("input volumes")
        << QList<QByteArray>{hex("13ff0affffffffffffff"), hex("13ffff14ffffffffffff")}
        << hex("13") << hex("13ff0a14ffffffffffff");
}

void TestEmulator::appliesCommands()
{
    QFETCH(QList<QByteArray>, payloads);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, record);

    hid_device *device = hid_open(protocol::UsbVendorId, protocol::UsbProductId, nullptr);
    QVERIFY(device);
    for (const QByteArray &payload : payloads)
        QCOMPARE(writeReport(device, emulator::commandFrame(payload)), 64);
    hid_close(device);
    const DeviceState state = DeviceEmulator::instance().state();
    QCOMPARE(state.record(quint8(key.at(0)), key.mid(1)).toHex(), record.toHex());
    QCOMPARE(DeviceEmulator::instance().pendingReports(), 0);
}

void TestEmulator::rejectsBadReports()
{
    hid_device *device = hid_open(protocol::UsbVendorId, protocol::UsbProductId, nullptr);
    QVERIFY(device);
    QByteArray badSum = emulator::commandFrame(hex("4002"));
    badSum[badSum.size() - 1] = char(badSum.at(badSum.size() - 1) + 1);
    writeReport(device, badSum);
    writeReport(device, hex("faa8"));
    QCOMPARE(DeviceEmulator::instance().rejectedReports(), 2);
    QVERIFY(DeviceEmulator::instance().receivedFrames().isEmpty());
    QCOMPARE(DeviceEmulator::instance().pendingReports(), 0);

    // A valid heartbeat is answered with the versions in one report.
    writeReport(device, emulator::commandFrame(hex("4002")));
    unsigned char report[64];
    QCOMPARE(hid_read(device, report, sizeof report), 64);
    const QByteArray frame(reinterpret_cast<const char *>(report), 16);
    QCOMPARE(frame, emulator::replyFrame(hex("41000000") + QByteArray("D100M100")));
    QCOMPARE(hid_read(device, report, sizeof report), 0);
    hid_close(device);
}

int runEmulatorTests(int argc, char **argv)
{
    TestEmulator tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_emulator.moc"
