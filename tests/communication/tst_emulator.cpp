/*
 * Checks the emulated USB device through the same hidapi calls the program uses. Each test opens
 * it by the protocol's vendor and product ids, writes 64-byte output reports built from command
 * frames, and then reads the emulator singleton's stored state and counters. init resets the
 * singleton before each test, so records and counters do not carry over. appliesCommands checks
 * how successive partial commands merge into one stored record. rejectsBadReports checks that
 * malformed reports are counted and dropped, and that a valid heartbeat gets exactly one reply
 * report.
 */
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
    // Byte 0 is the report id and stays zero; the frame is copied in from byte 1 and zeros fill
    // the rest. Whatever the frame length, hid_write is given only the first 64 bytes.
    QByteArray report(64, '\0');
    report.replace(1, frame.size(), frame);
    // The tests expect 64, the full report length, as the sign that the emulator took the report.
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
    // payloads are written in order. key is the group byte followed by the bytes that select one
    // stored record. record is that whole record, group and selector included, as it stands after
    // the last payload.
    QTest::addColumn<QList<QByteArray>>("payloads");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("record");

    // The level bytes come from the first payload and the last byte from the second, so 0xFF bytes
    // in a command leave the stored bytes as they were.
    QTest::newRow("level, then mute of output 3")
        << QList<QByteArray>{hex("01033c00ffffffffffffffffffffffff"), hex("0103ffffffffffffffffffffffffff7f")}
        << hex("0103") << hex("01033c00ffffffffffffffffffffff7f");
    // The stored last byte equals neither payload's last byte, so this byte is merged rather than
    // overwritten.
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

    // 16-bit fields: a low byte 0xFF is a value, a high byte 0xFF leaves the field.
    QTest::newRow("low-pass 8959 Hz after 8885 Hz")
        << QList<QByteArray>{hex("0100ffffffffffffffff22b5ffffffff"), hex("0100ffffffffffffffff22ffffffffff")}
        << hex("0100") << hex("0100ffffffffffffffff22ffffffffff");
    QTest::newRow("high-pass 255 Hz after 40 Hz")
        << QList<QByteArray>{hex("0100ffffffff0028ffffffffffffffff"), hex("0100ffffffff00ffffffffffffffffff")}
        << hex("0100") << hex("0100ffffffff00ffffffffffffffffff");
    // The third payload's high byte is 0xFF, so the whole field is left alone and its low byte
    // 0x20 is not taken: 0x01FF remains.
    QTest::newRow("delay 511, then a delay whose high byte is 0xFF")
        << QList<QByteArray>{hex("0104ffff0120ffffffffffffffffffff"), hex("0104ffff01ffffffffffffffffffffff"),
                             hex("0104ffffff20ffffffffffffffffffff")}
        << hex("0104") << hex("0104ffff01ffffffffffffffffffffff");
    // Each later payload carries a single 16-bit field, and the 0xFF bytes around it keep the
    // other fields, including the final 0x78 from the first payload.
    QTest::newRow("band frequency 255 Hz, then Q 1023, each alone")
        << QList<QByteArray>{hex("200005003f089978"), hex("20000500ffffffff"), hex("200005ffff03ffff")}
        << hex("200005") << hex("20000500ff03ff78");
    QTest::newRow("phase angle 255 after 32")
        << QList<QByteArray>{hex("1603ffff0020"), hex("1603ffff00ff")} << hex("1603") << hex("1603ffff00ff");
    QTest::newRow("power-saving time 511 s after 300 s")
        << QList<QByteArray>{hex("43ffffff012cffff"), hex("43ffffff01ffffff")} << hex("43")
        << hex("43ffffff01ffffff");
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
    // None of these commands may leave a reply report waiting to be read.
    QCOMPARE(DeviceEmulator::instance().pendingReports(), 0);
}

void TestEmulator::rejectsBadReports()
{
    hid_device *device = hid_open(protocol::UsbVendorId, protocol::UsbProductId, nullptr);
    QVERIFY(device);
    QByteArray badSum = emulator::commandFrame(hex("4002"));
    // Raising the last byte, the checksum, by one spoils only the sum.
    badSum[badSum.size() - 1] = char(badSum.at(badSum.size() - 1) + 1);
    writeReport(device, badSum);
    // A two-byte report that is not a complete frame.
    writeReport(device, hex("faa8"));
    QCOMPARE(DeviceEmulator::instance().rejectedReports(), 2);
    QVERIFY(DeviceEmulator::instance().receivedFrames().isEmpty());
    QCOMPARE(DeviceEmulator::instance().pendingReports(), 0);

    // A valid heartbeat is answered with the versions in one report.
    writeReport(device, emulator::commandFrame(hex("4002")));
    unsigned char report[64];
    QCOMPARE(hid_read(device, report, sizeof report), 64);
    // The 16 bytes are two head bytes, the length byte, 12 payload bytes and the checksum.
    const QByteArray frame(reinterpret_cast<const char *>(report), 16);
    QCOMPARE(frame, emulator::replyFrame(hex("41000000") + QByteArray("D100M100")));
    // The second read finds nothing, so the heartbeat produced exactly one report.
    QCOMPARE(hid_read(device, report, sizeof report), 0);
    hid_close(device);
}

int runEmulatorTests(int argc, char **argv)
{
    TestEmulator tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_emulator.moc"
