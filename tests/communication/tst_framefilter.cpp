/*
 * Tests FrameFilter::replaces, which decides whether a newly queued command frame may take the
 * place of one still waiting. Each row builds two command frames from a group byte and a record
 * that is all 0xFF except for the bytes given, then compares the verdict with the expected one. In
 * the rows, replacement needs the same group, the same record length and the same target and
 * field. Rows for stored presets, scene batches, deleted presets and learned keys expect no
 * replacement, and so does the row with frames too short to carry a record.
 */
#include "framefilter.h"
#include "frames.h"

#include <QtTest>

using communication::FrameFilter;

namespace {

// A command frame of a group with a record of n bytes 0xFF and some bytes set.
QByteArray frame(int group, int n, const QList<QPair<int, int>> &set)
{
    // Payload byte 0 is the group and bytes 1..n are the record; the index in each pair addresses
    // a payload byte, so index 1 is the first record byte.
    QByteArray payload(1 + n, char(0xFF));
    payload[0] = char(group);
    for (const auto &s : set)
        payload[s.first] = char(s.second);
    return emulator::commandFrame(payload);
}

QByteArray output(int ch, const QList<QPair<int, int>> &set)
{
    // Group 0x01 records have 15 bytes and the first selects the output; pairs given in set may
    // still override it.
    QList<QPair<int, int>> all{{1, ch}};
    all += set;
    return frame(0x01, 15, all);
}

} // namespace

// Which newer frame may replace a waiting one in a send queue.
class TestFrameFilter : public QObject
{
    Q_OBJECT

private slots:
    void replaces_data();
    void replaces();
};

void TestFrameFilter::replaces_data()
{
    QTest::addColumn<QByteArray>("waiting");
    QTest::addColumn<QByteArray>("newer");
    QTest::addColumn<bool>("replaces");

    // Same output and same level field with a new value, so the newer frame can stand in for the
    // waiting one.
    QTest::newRow("level of one output, new value")
        << output(3, {{2, 10}, {3, 0}}) << output(3, {{2, 12}, {3, 5}}) << true;
    QTest::newRow("level of two outputs")
        << output(3, {{2, 10}, {3, 0}}) << output(4, {{2, 10}, {3, 0}}) << false;
    // Same output, but the level bytes and the last byte are different fields, so both frames must
    // be kept.
    QTest::newRow("level, then mute of one output")
        << output(3, {{2, 10}, {3, 0}}) << output(3, {{15, 0x7F}}) << false;
    // Both frames set the last byte, yet these two values are expected to stay apart, while two
    // mute values in the next row replace each other.
    QTest::newRow("mute, then role of one output")
        << output(3, {{15, 0x7F}}) << output(3, {{15, 0xC4}}) << false;
    QTest::newRow("mute twice")
        << output(3, {{15, 0x7F}}) << output(3, {{15, 0x3F}}) << true;
    // A 16-bit field whose old low byte is 0xFF still counts as set, so the waiting frame is
    // replaced.
    QTest::newRow("HPF frequency with low byte FF")
        << output(2, {{6, 0}, {7, 0xFF}}) << output(2, {{6, 1}, {7, 0x2C}}) << true;
    QTest::newRow("input volume player, then Bluetooth")
        << frame(0x13, 9, {{2, 10}}) << frame(0x13, 9, {{3, 20}}) << false;
    QTest::newRow("input volume player twice")
        << frame(0x13, 9, {{2, 10}}) << frame(0x13, 9, {{2, 11}}) << true;
    // Bytes 1 and 2 select the band and only byte 7 differs, so the newer gain replaces the older
    // one.
    QTest::newRow("EQ gain of one band")
        << frame(0x20, 7, {{1, 3}, {2, 5}, {7, 100}}) << frame(0x20, 7, {{1, 3}, {2, 5}, {7, 110}}) << true;
    QTest::newRow("EQ gain of two bands")
        << frame(0x20, 7, {{1, 3}, {2, 5}, {7, 100}}) << frame(0x20, 7, {{1, 3}, {2, 6}, {7, 100}}) << false;
    QTest::newRow("EQ gain, then frequency of one band")
        << frame(0x20, 7, {{1, 3}, {2, 5}, {7, 100}}) << frame(0x20, 7, {{1, 3}, {2, 5}, {3, 1}, {4, 0xF4}})
        << false;
    QTest::newRow("mixer input of one output twice")
        << frame(0x10, 18, {{1, 0}, {2, 4}, {5, 50}}) << frame(0x10, 18, {{1, 0}, {2, 4}, {5, 60}}) << true;
    QTest::newRow("mixer one input of two outputs")
        << frame(0x10, 18, {{1, 0}, {2, 4}, {5, 50}}) << frame(0x10, 18, {{1, 0}, {2, 5}, {5, 50}}) << false;
    QTest::newRow("mixer two inputs of one output")
        << frame(0x10, 18, {{1, 0}, {2, 4}, {5, 50}}) << frame(0x10, 18, {{1, 0}, {2, 4}, {6, 50}}) << false;
    // A 3-byte group 0x10 record with 0xF1 in byte 1: bytes 2 and 3 are separate settings, so only
    // a change of the same byte replaces.
    QTest::newRow("main source, then mix source")
        << frame(0x10, 3, {{1, 0xF1}, {2, 1}}) << frame(0x10, 3, {{1, 0xF1}, {3, 2}}) << false;
    QTest::newRow("main source twice")
        << frame(0x10, 3, {{1, 0xF1}, {2, 1}}) << frame(0x10, 3, {{1, 0xF1}, {2, 2}}) << true;
    // Frames that name different presets or batches are kept, even though they are built alike.
    QTest::newRow("store two presets")
        << frame(0x5A, 1, {{1, 0x11}}) << frame(0x5A, 1, {{1, 0x12}}) << false;
    QTest::newRow("two scene batches")
        << frame(0x50, 45, {{1, 0}, {3, 0}, {5, 1}}) << frame(0x50, 45, {{1, 0}, {3, 0}, {5, 2}}) << false;
    QTest::newRow("delete two presets")
        << frame(0x42, 11, {{1, 1}}) << frame(0x42, 11, {{1, 2}}) << false;
    // Same group as the delete rows, but byte 1 is left at 0xFF and byte 5 is set; this setting
    // may be replaced.
    QTest::newRow("noise gate twice")
        << frame(0x42, 11, {{5, 1}}) << frame(0x42, 11, {{5, 3}}) << true;
    QTest::newRow("power-saving time twice")
        << frame(0x43, 7, {{4, 0}, {5, 0xFF}}) << frame(0x43, 7, {{4, 1}, {5, 0x2C}}) << true;
    // Byte 1 selects the preset, so a new name for the same preset replaces the old one.
    QTest::newRow("two names of one preset")
        << frame(0x45, 15, {{1, 2}, {2, 'a'}}) << frame(0x45, 15, {{1, 2}, {2, 'b'}}) << true;
    QTest::newRow("names of two presets")
        << frame(0x45, 15, {{1, 2}, {2, 'a'}}) << frame(0x45, 15, {{1, 3}, {2, 'a'}}) << false;
    QTest::newRow("learn two steering keys")
        << frame(0xE1, 6, {{2, 1}, {5, 1}}) << frame(0xE1, 6, {{2, 1}, {5, 2}}) << false;
    QTest::newRow("same heartbeat")
        << frame(0x40, 1, {{1, 2}}) << frame(0x40, 1, {{1, 2}}) << true;
    // With 18 against 8 record bytes there is no replacement, even though the leading bytes are
    // equal.
    QTest::newRow("different lengths")
        << frame(0x10, 18, {{1, 0}, {2, 4}}) << frame(0x10, 8, {{1, 0}, {2, 4}}) << false;
    // Both frames are shorter than any complete frame, and the verdict must be false.
    QTest::newRow("short frames")
        << QByteArray::fromHex("faa8") << QByteArray::fromHex("fa") << false;
}

void TestFrameFilter::replaces()
{
    QFETCH(QByteArray, waiting);
    QFETCH(QByteArray, newer);
    QFETCH(bool, replaces);
    QCOMPARE(FrameFilter::replaces(waiting, newer), replaces);
}

int runFrameFilterTests(int argc, char **argv)
{
    TestFrameFilter tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_framefilter.moc"
