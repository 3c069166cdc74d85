/*
 * Drives CommunicationThread against the emulated USB device by calling its timer slots directly,
 * one call per tick, and checks the worker's queues, its in-flight frame and the frames the
 * emulator received. WriteData queues a request under a key made of the reply head and the awaited
 * reply code, while IOWrite queues frames that are sent without waiting for a reply. init builds a
 * fresh worker with spies on its status, reply and bulk signals and connects it, consuming the
 * status code 3. cleanup destroys the spies before the worker and checks that the link and the
 * static isConnected flag are gone. LogCapture lets tests look at the messages the worker logs.
 */
#include "communicationthread.h"
#include "deviceemulator.h"
#include "frames.h"
#include "protocol.h"

#include <QtTest>

#include <memory>

using communication::CommunicationThread;
using emulator::DeviceEmulator;

namespace {

const ushort Vid = protocol::UsbVendorId;
const ushort Pid = protocol::UsbProductId;

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

QByteArray key(int code)
{
    // The reply head bytes followed by the code of the reply awaited, which is the key form passed
    // to WriteData.
    return QByteArray().append(char(protocol::ReplyHead0)).append(char(protocol::ReplyHead1)).append(char(code));
}

QByteArray heartbeat()
{
    return emulator::commandFrame(hex("4002"));
}

// Group 0x01 frame of one output with some record bytes set.
QByteArray output(int ch, const QList<QPair<int, int>> &set)
{
    // 16 bytes: the group and a 15-byte record, all 0xFF except the output byte and the given
    // bytes.
    QByteArray payload(16, char(0xFF));
    payload[0] = char(protocol::GroupOutput);
    payload[1] = char(ch);
    for (const auto &s : set)
        payload[s.first] = char(s.second);
    return emulator::commandFrame(payload);
}

QByteArray level(int ch, int value)
{
    // The value is split into tens and units over record bytes 2 and 3: 100 gives 10 and 0, and 50
    // gives 5 and 0.
    return output(ch, {{2, value / 10}, {3, value % 10}});
}

QByteArray inputVolume(int sourceCode, int value)
{
    // The group byte and nine record bytes; source code 1 sets payload byte 2 and source code 2
    // sets byte 3.
    QByteArray payload(10, char(0xFF));
    payload[0] = char(protocol::GroupInputVolume);
    payload[1 + sourceCode] = char(value);
    return emulator::commandFrame(payload);
}

// A request of group g with one record byte, answered by the device with g.
QByteArray request(int group, int value)
{
    return emulator::commandFrame(QByteArray().append(char(group)).append(char(value)));
}

QList<QByteArray> echoReply(const QByteArray &payload, emulator::DeviceState &)
{
    // Installed for groups 0x46 and 0x5A in init: it answers with a reply frame carrying the
    // command's own payload and leaves the state untouched.
    return {emulator::replyFrame(payload)};
}

// Collects the debug lines written while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        // The list is static so the plain handler function can reach it; clearing it here drops
        // lines left from earlier captures.
        lines().clear();
        // The previous handler is kept for the destructor to restore; while this one is installed,
        // messages go only to the list.
        previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture() { qInstallMessageHandler(previous); }
    static QStringList &lines()
    {
        static QStringList all;
        return all;
    }
    bool contains(const QString &text) const
    {
        for (const QString &line : lines()) {
            if (line.contains(text))
                return true;
        }
        return false;
    }

private:
    // Every message type is recorded alike, not only debug lines.
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        lines() << message;
    }
    QtMessageHandler previous = nullptr;
};

} // namespace

// The worker driven tick by tick against the emulated device: the test calls
// the timer slots itself, so the worker stays in the test thread.
class TestWorker : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void connectsWithCode3();
    void openFailure();
    void secondConnectEndsFirst();
    void setTimeWhileIdle();
    void requestsWhileNotConnected();

    void answeredRequestSendsNext();
    void unansweredRequestResendsThenGivesUp();
    void replyAfterThreeResends();
    void resendTimingOnNextLink_data();
    void resendTimingOnNextLink();
    void badChecksumEndsNoRequest();
    void oneFrameEndsOneRequest();
    void requestFilterKeepsHead();

    void ioQueueFilter_data();
    void ioQueueFilter();
    void closeEmptiesIoQueue();

    void repeatedFrameDropped();
    void identicalAnswerToNewRequest();

    void unplugReportsLostLink();
    void bulkAcrossFourReports();
    void bulkAnswersLoadRequest_data();
    void bulkAnswersLoadRequest();
    void garbageBetweenFrames();
    void frameSplitAcrossReports();

    void sendLogLines();

private:
    int sentCount() const { return DeviceEmulator::instance().receivedFrames().size(); }
    QList<QByteArray> sent() const { return DeviceEmulator::instance().receivedFrames(); }

    // init creates the worker before its spies, and cleanup resets the spies first, so no spy
    // outlives the object it watches.
    std::unique_ptr<CommunicationThread> worker;
    // Tests take status codes off this spy as they check them, so an empty spy later means no new
    // status was emitted.
    std::unique_ptr<QSignalSpy> checkout;
    std::unique_ptr<QSignalSpy> replies;
    std::unique_ptr<QSignalSpy> bulks;
};

void TestWorker::init()
{
    DeviceEmulator::instance().reset();
    // The heartbeat gets a reply without a builder; these two groups are answered by echoing their
    // payload.
    DeviceEmulator::instance().setReplyBuilder(0x46, echoReply);
    DeviceEmulator::instance().setReplyBuilder(0x5A, echoReply);
    worker = std::make_unique<CommunicationThread>();
    checkout = std::make_unique<QSignalSpy>(worker.get(), &CommunicationThread::CommunicationCheckout);
    replies = std::make_unique<QSignalSpy>(worker.get(), &CommunicationThread::ReadyRead);
    bulks = std::make_unique<QSignalSpy>(worker.get(), &CommunicationThread::ReadAllData);
    worker->UsbInit(Vid, Pid);
    // Consumes the code 3 of the successful connect, so tests only see the codes they cause
    // themselves.
    QCOMPARE(checkout->takeFirst().at(0).toInt(), 3);
}

void TestWorker::cleanup()
{
    checkout.reset();
    replies.reset();
    bulks.reset();
    worker.reset();
    // isConnected is static and shared by every worker, so a test leaving it set would affect the
    // next test.
    QVERIFY(!CommunicationThread::isConnected);
    QVERIFY(!DeviceEmulator::instance().isOpen());
}

void TestWorker::connectsWithCode3()
{
    QVERIFY(CommunicationThread::isConnected);
    QVERIFY(worker->hasLink());
    QCOMPARE(worker->getKind(), 3);
    // While connected the read timer period is 10 and the write timer period is 100. Close stops
    // both, reported as -1, and emits no status code.
    QCOMPARE(worker->readPeriod(), 10);
    QCOMPARE(worker->writePeriod(), 100);
    QVERIFY(DeviceEmulator::instance().isOpen());
    QVERIFY(DeviceEmulator::instance().isNonBlocking());

    worker->Close();
    QVERIFY(!CommunicationThread::isConnected);
    QVERIFY(!worker->hasLink());
    QCOMPARE(worker->readPeriod(), -1);
    QCOMPARE(worker->writePeriod(), -1);
    QVERIFY(!DeviceEmulator::instance().isOpen());
    QVERIFY(checkout->isEmpty());
}

void TestWorker::openFailure()
{
    worker->Close();
    DeviceEmulator::instance().setOpenFails(true);
    worker->UsbInit(Vid, Pid);
    // -4 is reported both when opening fails and when no device matches the ids, and no link is
    // kept.
    QCOMPARE(checkout->takeFirst().at(0).toInt(), -4);
    QVERIFY(!worker->hasLink());
    QVERIFY(!CommunicationThread::isConnected);
    QCOMPARE(worker->readPeriod(), -1);
    QCOMPARE(worker->writePeriod(), -1);

    // Wrong ids find no device either.
    DeviceEmulator::instance().setOpenFails(false);
    worker->UsbInit(Vid, Pid + 1);
    QCOMPARE(checkout->takeFirst().at(0).toInt(), -4);
    QVERIFY(!worker->hasLink());
}

void TestWorker::secondConnectEndsFirst()
{
    // With the device silent nothing is answered. The second UsbInit opens the device again, two
    // opens in all, and starts with an empty in-flight frame and empty queues instead of carrying
    // the old traffic over.
    DeviceEmulator::instance().setSilent(true);
    worker->WriteData(key(0x41), heartbeat());
    worker->WriteData(key(0x46), request(0x46, 1));
    worker->IOWrite(level(1, 100));
    worker->UsbInit(Vid, Pid);
    QCOMPARE(checkout->takeFirst().at(0).toInt(), 3);
    QCOMPARE(DeviceEmulator::instance().openCount(), 2);
    QVERIFY(worker->frameInFlight().isEmpty());
    QVERIFY(worker->queuedRequests().isEmpty());
    QVERIFY(worker->queuedFrames().isEmpty());
}

void TestWorker::setTimeWhileIdle()
{
    worker->Close();
    // setTime stores the periods even without a link. The timer slots then send nothing and emit
    // no status, and Close sets the periods back to -1.
    worker->setTime(20, 20);
    QCOMPARE(worker->readPeriod(), 20);
    QCOMPARE(worker->writePeriod(), 20);
    worker->timerRead();
    worker->timerWrite();
    QCOMPARE(sentCount(), 0);
    QVERIFY(checkout->isEmpty());
    worker->Close();
    QCOMPARE(worker->readPeriod(), -1);
}

void TestWorker::requestsWhileNotConnected()
{
    worker->Close();
    LogCapture log;
    // With the link closed, WriteData and IOWrite drop their frames without queuing or logging
    // them.
    worker->WriteData(key(0x41), heartbeat());
    worker->IOWrite(level(1, 100));
    QVERIFY(worker->queuedRequests().isEmpty());
    QVERIFY(worker->queuedFrames().isEmpty());
    QVERIFY(worker->frameInFlight().isEmpty());
    QVERIFY(LogCapture::lines().isEmpty());
}

void TestWorker::answeredRequestSendsNext()
{
    worker->WriteData(key(0x41), heartbeat());
    worker->WriteData(key(0x46), request(0x46, 0));
    // The heartbeat goes out at once because nothing is in flight; the 0x46 request waits in the
    // queue until its predecessor is answered.
    QCOMPARE(sent(), QList<QByteArray>{heartbeat()});
    QCOMPARE(worker->queuedRequests().size(), 1);

    // One read tick receives the heartbeat reply, emits ReadyRead with a payload starting 0x41,
    // and sends the queued request.
    worker->timerRead();
    QCOMPARE(replies->size(), 1);
    QCOMPARE(replies->at(0).at(0).toByteArray().left(1), hex("41"));
    // The next request left in the same step.
    QCOMPARE(sent(), (QList<QByteArray>{heartbeat(), request(0x46, 0)}));
    QCOMPARE(worker->frameInFlight(), request(0x46, 0));

    // The echo builder answered the 0x46 request, so the second read tick ends it and leaves
    // nothing in flight.
    worker->timerRead();
    QCOMPARE(replies->size(), 2);
    QVERIFY(worker->frameInFlight().isEmpty());
}

void TestWorker::unansweredRequestResendsThenGivesUp()
{
    DeviceEmulator::instance().setSilent(true);
    worker->IOWrite(level(2, 50));
    // WriteData sends the request at once, while the IOWrite frame waits for a write tick and is
    // sent only once.
    worker->WriteData(key(0x41), heartbeat());
    QCOMPARE(sentCount(), 1);

    QList<int> sendTicks;
    int closedAt = -1;
    // 1100 ticks cover the give-up point with room to spare, and the loop stops at the first
    // status code.
    for (int tick = 1; tick <= 1100 && closedAt < 0; ++tick) {
        const int before = sentCount();
        worker->timerWrite();
        if (sentCount() > before && DeviceEmulator::instance().receivedFrames().last() == heartbeat())
            sendTicks << tick;
        if (!checkout->isEmpty())
            closedAt = tick;
    }
    // The request is resent every 206 write ticks, four times. At tick 1030, five periods after
    // the first send, the worker gives up with -3 and closes the link.
    QCOMPARE(sendTicks, (QList<int>{206, 412, 618, 824}));
    QCOMPARE(closedAt, 1030);
    QCOMPARE(checkout->takeFirst().at(0).toInt(), -3);
    QVERIFY(!CommunicationThread::isConnected);
    QVERIFY(!worker->hasLink());
    QVERIFY(!DeviceEmulator::instance().isOpen());
    // One send and four resends of the request, the frame that awaited no reply once.
    QCOMPARE(sent().count(heartbeat()), 5);
    QCOMPARE(sent().count(level(2, 50)), 1);
}

void TestWorker::replyAfterThreeResends()
{
    DeviceEmulator::instance().setSilent(true);
    worker->WriteData(key(0x41), heartbeat());
    worker->WriteData(key(0x46), request(0x46, 0));
    // 700 ticks pass three resends, at 206, 412 and 618, so the heartbeat has been sent 4 times. A
    // late reply still ends it, and the queued 0x46 request goes out in the same read tick.
    for (int tick = 1; tick <= 700; ++tick)
        worker->timerWrite();
    QCOMPARE(sent().count(heartbeat()), 4);

    DeviceEmulator::instance().sendFrame(emulator::replyFrame(hex("41000000")));
    worker->timerRead();
    QCOMPARE(replies->size(), 1);
    QCOMPARE(sent().last(), request(0x46, 0));
    QCOMPARE(worker->frameInFlight(), request(0x46, 0));
}

void TestWorker::resendTimingOnNextLink_data()
{
    // How the first link ended: ticks run with its request overdue, and whether it gave up.
    QTest::addColumn<int>("ticks");
    QTest::addColumn<bool>("gaveUp");
    QTest::newRow("gave up (-3)") << 1030 << true;
    QTest::newRow("closed while overdue") << 300 << false;
    // 205 is one tick before the first resend at 206.
    QTest::newRow("closed just before a resend") << 205 << false;
}

// A new link resends its first unanswered request at tick 206, whatever the last link left.
void TestWorker::resendTimingOnNextLink()
{
    QFETCH(int, ticks);
    QFETCH(bool, gaveUp);
    DeviceEmulator::instance().setSilent(true);
    worker->WriteData(key(0x41), heartbeat());
    for (int tick = 1; tick <= ticks; ++tick)
        worker->timerWrite();
    if (gaveUp)
        QCOMPARE(checkout->takeFirst().at(0).toInt(), -3);
    else
        worker->Close();
    QVERIFY(!CommunicationThread::isConnected);

    worker->UsbInit(Vid, Pid);
    QCOMPARE(checkout->takeFirst().at(0).toInt(), 3);
    // Forgets the first link's frames, so sentCount counts only the new heartbeat and its resend.
    DeviceEmulator::instance().clearTraffic();
    worker->WriteData(key(0x41), heartbeat());
    int resentAt = -1;
    for (int tick = 1; tick <= 210 && resentAt < 0; ++tick) {
        worker->timerWrite();
        // A second frame means the first resend has happened.
        if (sentCount() > 1)
            resentAt = tick;
    }
    QCOMPARE(resentAt, 206);
    QVERIFY(checkout->isEmpty());
}

void TestWorker::badChecksumEndsNoRequest()
{
    // The corrupted reply is dropped by the parser: no ReadyRead is emitted, the heartbeat stays
    // in flight and the queued request is not sent.
    DeviceEmulator::instance().corruptNextChecksums(1);
    worker->WriteData(key(0x41), heartbeat());
    worker->WriteData(key(0x46), request(0x46, 0));
    worker->timerRead();
    QCOMPARE(replies->size(), 0);
    QCOMPARE(worker->frameInFlight(), heartbeat());
    QCOMPARE(sentCount(), 1);
}

void TestWorker::oneFrameEndsOneRequest()
{
    // Two requests await the same reply code; one answer ends only the first.
    DeviceEmulator::instance().setSilent(true);
    // Both requests share key 0x5A but name different presets, so the second is queued behind the
    // first rather than replacing it.
    worker->WriteData(key(0x5A), request(0x5A, 0x11));
    worker->WriteData(key(0x5A), request(0x5A, 0x12));
    DeviceEmulator::instance().sendFrame(emulator::replyFrame(hex("5a11")));
    worker->timerRead();
    QCOMPARE(replies->size(), 1);
    QCOMPARE(sent(), (QList<QByteArray>{request(0x5A, 0x11), request(0x5A, 0x12)}));
    QCOMPARE(worker->frameInFlight(), request(0x5A, 0x12));
}

void TestWorker::requestFilterKeepsHead()
{
    DeviceEmulator::instance().setSilent(true);
    // The heartbeat is in flight, so the level requests queue behind it. Level 20 cannot replace
    // level 10 at the head of the queue, but level 30 replaces level 20 behind it.
    worker->WriteData(key(0x41), heartbeat());
    LogCapture log;
    worker->WriteData(key(0x01), level(1, 10));
    QCOMPARE(worker->queuedRequests(), QList<QByteArray>{level(1, 10)});
    worker->WriteData(key(0x01), level(1, 20));
    QCOMPARE(worker->queuedRequests(), (QList<QByteArray>{level(1, 10), level(1, 20)}));
    worker->WriteData(key(0x01), level(1, 30));
    QCOMPARE(worker->queuedRequests(), (QList<QByteArray>{level(1, 10), level(1, 30)}));
    // The filter line is logged together with the replaced frame in hex.
    QVERIFY(log.contains(QStringLiteral("1数据过滤:")));
    QVERIFY(log.contains(QString::fromLatin1(level(1, 20).toHex())));
    // A request for another field is queued behind, not in place.
    worker->WriteData(key(0x01), output(1, {{14, 3}}));
    QCOMPARE(worker->queuedRequests().size(), 3);
}

void TestWorker::ioQueueFilter_data()
{
    QTest::addColumn<QList<QByteArray>>("queued");
    QTest::addColumn<QList<QByteArray>>("sent");

    // head is queued first, so the rows test replacement among the frames behind it.
    const QByteArray head = output(9, {{14, 1}});
    // Level and mute are different fields of one output, so every frame is sent.
    QTest::newRow("level and mute of one output")
        << QList<QByteArray>{head, level(3, 100), output(3, {{15, 0x7F}})}
        << QList<QByteArray>{head, level(3, 100), output(3, {{15, 0x7F}})};
    QTest::newRow("player, Bluetooth, player volumes")
        << QList<QByteArray>{head, inputVolume(1, 10), inputVolume(2, 20), inputVolume(1, 11)}
        << QList<QByteArray>{head, inputVolume(1, 10), inputVolume(2, 20), inputVolume(1, 11)};
    // Each newer level replaces the one behind the head, so only the last one, 140, is left.
    QTest::newRow("five levels of one output")
        << QList<QByteArray>{head, level(3, 100), level(3, 110), level(3, 120), level(3, 130), level(3, 140)}
        << QList<QByteArray>{head, level(3, 140)};
    QTest::newRow("head is never replaced")
        << QList<QByteArray>{level(3, 100), level(3, 110)}
        << QList<QByteArray>{level(3, 100), level(3, 110)};
}

void TestWorker::ioQueueFilter()
{
    QFETCH(QList<QByteArray>, queued);
    QFETCH(QList<QByteArray>, sent);

    for (const QByteArray &frame : queued)
        worker->IOWrite(frame);
    // Enough write ticks to send every queued frame, with two to spare.
    for (int tick = 0; tick < queued.size() + 2; ++tick)
        worker->timerWrite();
    QCOMPARE(this->sent(), sent);
}

void TestWorker::closeEmptiesIoQueue()
{
    worker->IOWrite(level(1, 10));
    worker->IOWrite(level(2, 10));
    // Close empties the IO queue, so frames written before the reconnect are never sent on the new
    // link.
    worker->Close();
    worker->UsbInit(Vid, Pid);
    for (int tick = 0; tick < 5; ++tick)
        worker->timerWrite();
    QCOMPARE(sentCount(), 0);
}

void TestWorker::repeatedFrameDropped()
{
    const QByteArray frame = emulator::replyFrame(hex("13ff0a"));
    DeviceEmulator::instance().sendFrame(frame);
    DeviceEmulator::instance().sendFrame(frame);
    DeviceEmulator::instance().sendFrame(frame);
    // Three identical frames in a row give only two ReadyRead signals.
    for (int i = 0; i < 3; ++i)
        worker->timerRead();
    QCOMPARE(replies->size(), 2);

    // Two copies in one report behave the same.
    DeviceEmulator::instance().repeatNextFrames(1);
    // A new payload arriving twice in one report is also reported only once.
    DeviceEmulator::instance().sendFrame(emulator::replyFrame(hex("13ff0b")));
    worker->timerRead();
    QCOMPARE(replies->size(), 3);
}

void TestWorker::identicalAnswerToNewRequest()
{
    // The same reply to a new request is not dropped as a repeat, and both ReadyRead signals carry
    // equal arguments.
    worker->WriteData(key(0x41), heartbeat());
    worker->timerRead();
    worker->WriteData(key(0x41), heartbeat());
    worker->timerRead();
    QCOMPARE(replies->size(), 2);
    QCOMPARE(replies->at(0), replies->at(1));
    QVERIFY(worker->frameInFlight().isEmpty());
}

void TestWorker::unplugReportsLostLink()
{
    DeviceEmulator::instance().unplug();
    // The unplug is noticed on the next read tick and reported once with -2; later ticks report
    // nothing more.
    worker->timerRead();
    QCOMPARE(checkout->size(), 1);
    QCOMPARE(checkout->takeFirst().at(0).toInt(), -2);
    worker->timerRead();
    worker->timerRead();
    QVERIFY(checkout->isEmpty());

    // Still marked connected until closed; what is sent goes nowhere.
    QVERIFY(CommunicationThread::isConnected);
    worker->IOWrite(level(1, 10));
    worker->timerWrite();
    // With the device gone, the queued frame produces no output report.
    QCOMPARE(DeviceEmulator::instance().outputReports().size(), 0);
    worker->Close();
    QVERIFY(!CommunicationThread::isConnected);
}

void TestWorker::bulkAcrossFourReports()
{
    QByteArray payload;
    for (int i = 0; i < 200; ++i)
        payload.append(char(i));
    DeviceEmulator::instance().sendFrame(emulator::bulkFrame(payload));
    // 200 bytes need four reports. ReadAllData fires only on the fourth read and carries the
    // payload without its framing, and no ReadyRead is emitted.
    QCOMPARE(DeviceEmulator::instance().pendingReports(), 4);
    for (int read = 1; read <= 4; ++read) {
        worker->timerRead();
        QCOMPARE(bulks->size(), read == 4 ? 1 : 0);
    }
    QCOMPARE(bulks->takeFirst().at(0).toByteArray(), payload);
    QCOMPARE(replies->size(), 0);
}

void TestWorker::bulkAnswersLoadRequest_data()
{
    // The request in flight when the device sends a bulk frame, and whether the frame ends it.
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("replyCode");
    QTest::addColumn<bool>("answered");
    // Rows answered here pair F0 payloads with codes 0xF0 or 0x20. Identify also starts with F0
    // but expects 0x70, and the bulk frame does not end it.
    QTest::newRow("channel data") << hex("f001f1ff") << 0xF0 << true;
    QTest::newRow("mixer data") << hex("f002ffff") << 0xF0 << true;
    QTest::newRow("equaliser data") << hex("f003f1a0") << 0x20 << true;
    QTest::newRow("identify") << hex("f000ffff") << 0x70 << false;
    QTest::newRow("heartbeat") << hex("4002") << 0x41 << false;
    QTest::newRow("preset recall") << hex("5a11") << 0x5A << false;
}

// A bulk frame ends a load request in flight as its end marker would: the next request goes
// out at once and the load request is not sent again. Any other request stays in flight.
void TestWorker::bulkAnswersLoadRequest()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, replyCode);
    QFETCH(bool, answered);
    DeviceEmulator::instance().setSilent(true);
    const QByteArray request = emulator::commandFrame(payload);
    const QByteArray next = emulator::commandFrame(hex("4601"));
    worker->WriteData(key(replyCode), request);
    worker->WriteData(key(0x46), next);
    // The bulk content does not matter here; only the arrival of a bulk frame counts.
    DeviceEmulator::instance().sendFrame(emulator::bulkFrame(hex("f0f1f2" "0107ffffffffffffffffffffffffff05")));
    worker->timerRead();
    QCOMPARE(bulks->size(), 1);
    QCOMPARE(worker->frameInFlight(), answered ? next : request);
    QCOMPARE(sent(), answered ? (QList<QByteArray>{request, next}) : QList<QByteArray>{request});

    DeviceEmulator::instance().clearTraffic();
    // 210 ticks pass the resend at 206, so an answered load is not resent while a request still in
    // flight is resent once.
    for (int tick = 1; tick <= 210; ++tick)
        worker->timerWrite();
    QCOMPARE(sent().count(request), answered ? 0 : 1);
}

void TestWorker::garbageBetweenFrames()
{
    worker->WriteData(key(0x46), request(0x46, 0));
    // The garbage bytes include partial and bad heads, which must be skipped without losing the
    // two replies around them.
    DeviceEmulator::instance().insertGarbage(hex("0102f5a8007fa8fef5"));
    DeviceEmulator::instance().sendFrame(emulator::replyFrame(hex("13ff0c")));
    worker->timerRead();
    worker->timerRead();
    // The first tick brings the echo of the 0x46 request and ends it, and the second brings the
    // 0x13 reply.
    QCOMPARE(replies->size(), 2);
    QCOMPARE(replies->at(0).at(0).toByteArray(), hex("4600"));
    QCOMPARE(replies->at(1).at(0).toByteArray(), hex("13ff0c"));
    QVERIFY(worker->frameInFlight().isEmpty());
}

void TestWorker::frameSplitAcrossReports()
{
    // The reply comes in two reports, so after the first read no frame is complete and the
    // heartbeat stays in flight.
    DeviceEmulator::instance().splitNextFrame(4);
    worker->WriteData(key(0x41), heartbeat());
    worker->timerRead();
    QCOMPARE(replies->size(), 0);
    QCOMPARE(worker->frameInFlight(), heartbeat());
    worker->timerRead();
    QCOMPARE(replies->size(), 1);
    QVERIFY(worker->frameInFlight().isEmpty());
}

void TestWorker::sendLogLines()
{
    DeviceEmulator::instance().setSilent(true);
    LogCapture log;
    worker->WriteData(key(0x41), heartbeat());
    // No waiting-send line is logged when the request first goes out; after 206 ticks the resend
    // line appears.
    QVERIFY(!log.contains(QStringLiteral("PC 发送数据(等待回复):")));
    for (int tick = 1; tick <= 206; ++tick)
        worker->timerWrite();
    QVERIFY(log.contains(QStringLiteral("PC 数据重发：")));

    // Passwords never reach the log in clear.
    QByteArray passwords(1, char(protocol::GroupPasswords));
    // The group byte and 50 record bytes: six password characters followed by 44 bytes of 0xFF.
    passwords.append("123456").append(QByteArray(44, char(0xFF)));
    const QByteArray frame = emulator::commandFrame(passwords);
    worker->IOWrite(frame);
    worker->timerWrite();
    QVERIFY(log.contains(QStringLiteral("PC 发送数据(无回复):")));
    // The log shows head, length 0x33 and the group in hex, then two stars for each of the 51
    // bytes that follow, the record and the checksum.
    QVERIFY(log.contains(QStringLiteral("faa833c0") + QString(2 * 51, QLatin1Char('*'))));
    QVERIFY(!log.contains(QString::fromLatin1(QByteArray("123456").toHex())));
}

int runWorkerTests(int argc, char **argv)
{
    TestWorker tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_worker.moc"
