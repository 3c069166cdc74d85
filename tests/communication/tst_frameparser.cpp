/*
 * Tests FrameParser, which buffers the bytes appended from reads and cuts reply and bulk frames
 * out of them on each call to next. drain calls next until it returns NeedMore and records every
 * frame and every rejected length or checksum as text. This lets a row compare the events of its
 * last read with the bytes left in the buffer. The rows cover skipped garbage, frames split across
 * reads, rejected heads, bulk payloads that contain the reply head, and the longest lengths. Two
 * further tests feed a 200-byte bulk frame over four 64-byte reports and a mixed stream cut at
 * random points.
 */
#include "frameparser.h"
#include "frames.h"

#include <QtTest>

using communication::FrameParser;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Every event of the parser as short text: "R:<payload>", "B:<payload>", "len", "sum".
QStringList drain(FrameParser &parser)
{
    QStringList events;
    // next yields one event per call; after a frame or an error it is called again, because more
    // frames may already be buffered.
    for (;;) {
        const FrameParser::Result r = parser.next();
        switch (r.event) {
        case FrameParser::Event::NeedMore:
            return events;
        case FrameParser::Event::BadLength:
            events << QStringLiteral("len");
            break;
        case FrameParser::Event::BadChecksum:
            events << QStringLiteral("sum");
            break;
        case FrameParser::Event::Frame:
            // The text holds only the payload in hex, without head, length or checksum.
            events << QString::fromLatin1((r.kind == FrameParser::Kind::Bulk ? "B:" : "R:") + r.payload.toHex());
            break;
        }
    }
}

QByteArray payload200()
{
    QByteArray p;
    // The char conversion wraps the values modulo 256, which gives 200 varied bytes.
    for (int i = 0; i < 200; ++i)
        p.append(char(i * 7 + 1));
    return p;
}

} // namespace

// Cutting of the device's frames out of the received stream.
class TestFrameParser : public QObject
{
    Q_OBJECT

private slots:
    void cutsFrames_data();
    void cutsFrames();
    void bulkAcrossFourReports();
    void randomCutsGiveSameFrames();
};

void TestFrameParser::cutsFrames_data()
{
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<QStringList>("events");   // after the last read
    QTest::addColumn<QByteArray>("rest");

    // A reply frame is head F5 A8, one length byte, the payload and one checksum byte, so a is 7
    // bytes long.
    const QByteArray a = emulator::replyFrame(hex("410102"));
    const QByteArray b = emulator::replyFrame(hex("13ff0aff"));

    QTest::newRow("two frames in one read")
        << QList<QByteArray>{a + b} << QStringList{"R:410102", "R:13ff0aff"} << QByteArray();
    // This row spells out frame a byte by byte; the two leading zeros are skipped and the trailing
    // 47 completes the frame.
    QTest::newRow("garbage before a frame")
        << QList<QByteArray>{hex("0000") + hex("f5a803410102") + hex("47")}
        << QStringList{"R:410102"} << QByteArray();
    // An incomplete frame is neither reported nor dropped; it stays whole in the buffer for the
    // next read.
    QTest::newRow("frame lacking its checksum waits")
        << QList<QByteArray>{a.left(a.size() - 1)} << QStringList{} << a.left(a.size() - 1);
    QTest::newRow("checksum completes it")
        << QList<QByteArray>{a.left(a.size() - 1), a.right(1)} << QStringList{"R:410102"} << QByteArray();
    // A final F5 may start a head, so it is kept, while the zero before it is dropped.
    QTest::newRow("trailing F5 kept")
        << QList<QByteArray>{a + hex("00f5")} << QStringList{"R:410102"} << hex("f5");
    QTest::newRow("trailing F5 A8 kept")
        << QList<QByteArray>{a + hex("f5a8")} << QStringList{"R:410102"} << hex("f5a8");
    QTest::newRow("head split over two reads")
        << QList<QByteArray>{hex("00f5"), a.mid(1)} << QStringList{"R:410102"} << QByteArray();
    // Only the last F5 survives; A8 without F5 before it, and the F5 followed by another F5, are
    // dropped.
    QTest::newRow("garbage only")
        << QList<QByteArray>{hex("00a8fe11f5f5")} << QStringList{} << hex("f5");
    // The head claims 10 payload bytes, but only 9 follow the length byte (0x41 plus the 8 bytes
    // of b). The parser waits for the claimed length instead of jumping to the head inside b.
    QTest::newRow("head inside a partial frame waits")
        << QList<QByteArray>{hex("f5a80a41") + b} << QStringList{} << hex("f5a80a41") + b;
    // A reply length of 0 or above 127 is reported as len straight away, without waiting for more
    // bytes, and frame a right behind it is still found.
    QTest::newRow("length 0 dropped at once")
        << QList<QByteArray>{hex("f5a800") + a} << QStringList{"len", "R:410102"} << QByteArray();
    QTest::newRow("length above 127 dropped at once")
        << QList<QByteArray>{hex("f5a880") + a} << QStringList{"len", "R:410102"} << QByteArray();
    // Bulk heads F5 FE carry a two-byte length; 0000, FFFF and 1F1F are rejected at once.
    QTest::newRow("bulk length 0 dropped at once")
        << QList<QByteArray>{hex("f5fe0000") + a} << QStringList{"len", "R:410102"} << QByteArray();
    QTest::newRow("bulk length of noise dropped at once")
        << QList<QByteArray>{hex("f5feffff") + a} << QStringList{"len", "R:410102"} << QByteArray();
    QTest::newRow("bulk one over the longest load dropped at once")
        << QList<QByteArray>{hex("f5fe1f1f") + a} << QStringList{"len", "R:410102"} << QByteArray();
    // 1F1E is accepted, so the parser waits for that much payload and keeps a buffered as part of
    // it.
    QTest::newRow("bulk of the longest load waits")
        << QList<QByteArray>{hex("f5fe1f1e") + a} << QStringList{} << hex("f5fe1f1e") + a;
    // Length 6 makes the parser read the bytes of a as a payload whose checksum fails. After the
    // sum error only the bad head is dropped, a is found inside it, and the trailing 00 is
    // discarded.
    QTest::newRow("wrong checksum drops only the head")
        << QList<QByteArray>{hex("f5a806") + a + hex("00")} << QStringList{"sum", "R:410102"} << QByteArray();
    QTest::newRow("bulk first, then reply")
        << QList<QByteArray>{emulator::bulkFrame(hex("f0f1f201")) + a}
        << QStringList{"B:f0f1f201", "R:410102"} << QByteArray();
    // The payload contains a whole reply frame, but bulk framing goes by length, so no reply is
    // reported.
    QTest::newRow("bulk payload holding F5 A8")
        << QList<QByteArray>{emulator::bulkFrame(hex("f0f1f2f5a80341010247"))}
        << QStringList{"B:f0f1f2f5a80341010247"} << QByteArray();
    // 127 is the largest reply length that is accepted; 0x80 is rejected above.
    QTest::newRow("largest reply length")
        << QList<QByteArray>{emulator::replyFrame(QByteArray(127, '\x11'))}
        << QStringList{QString::fromLatin1("R:" + QByteArray(127, '\x11').toHex())} << QByteArray();
}

void TestFrameParser::cutsFrames()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(QStringList, events);
    QFETCH(QByteArray, rest);

    FrameParser parser;
    QStringList last;
    for (const QByteArray &read : reads) {
        parser.append(read);
        // Each read overwrites last, so only the events of the final read are compared.
        last = drain(parser);
    }
    QCOMPARE(last, events);
    QCOMPARE(parser.buffer().toHex(), rest.toHex());
}

void TestFrameParser::bulkAcrossFourReports()
{
    const QByteArray frame = emulator::bulkFrame(payload200());
    // 205 bytes are 200 payload bytes plus 5 bytes of framing; padding the stream to 256 gives
    // four full 64-byte reports.
    QCOMPARE(frame.size(), 205);
    QByteArray stream = frame + QByteArray(256 - 205, '\0');
    FrameParser parser;
    for (int report = 0; report < 4; ++report) {
        parser.append(stream.mid(report * 64, 64));
        const QStringList events = drain(parser);
        // Three reports hold 192 bytes, fewer than 205, so the frame can only complete in the
        // fourth.
        if (report < 3) {
            QVERIFY2(events.isEmpty(), qPrintable(events.join(',')));
        } else {
            QCOMPARE(events, QStringList{QString::fromLatin1("B:" + payload200().toHex())});
        }
    }
    // The zero padding after the frame is consumed as garbage.
    QVERIFY(parser.buffer().isEmpty());
}

void TestFrameParser::randomCutsGiveSameFrames()
{
    // A mixed stream cut at random points yields the same frames as in one piece.
    QByteArray stream;
    QStringList expected;
    for (int i = 0; i < 40; ++i) {
        // Payload lengths cycle through 1 to 9, every fifth frame is bulk, and 0 to 3 zero bytes
        // follow each frame.
        const QByteArray p = QByteArray(1 + i % 9, char(0x10 + i));
        if (i % 5 == 0) {
            stream += emulator::bulkFrame(p);
            expected << QString::fromLatin1("B:" + p.toHex());
        } else {
            stream += emulator::replyFrame(p);
            expected << QString::fromLatin1("R:" + p.toHex());
        }
        stream += QByteArray(i % 4, '\0');
    }
    // A fixed seed gives the same cut points on every run, so a failure can be repeated.
    QRandomGenerator random(406);
    for (int round = 0; round < 50; ++round) {
        FrameParser parser;
        QStringList got;
        int at = 0;
        while (at < stream.size()) {
            // Pieces of 1 to 70 bytes, so a cut can fall inside a head, a length, a payload or a
            // checksum.
            const int n = 1 + int(random.bounded(70));
            parser.append(stream.mid(at, n));
            at += n;
            // Unlike cutsFrames, the events of all reads are collected here.
            got += drain(parser);
        }
        QCOMPARE(got, expected);
    }
}

int runFrameParserTests(int argc, char **argv)
{
    TestFrameParser tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_frameparser.moc"
