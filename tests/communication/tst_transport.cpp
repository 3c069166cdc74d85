/*
 * Tests the two links and the CommunicationManage facade in front of them. The USB link runs
 * against the emulator. Its tests cover how a frame is laid out in a 64-byte output report, reads
 * that return at once, a single Error signal on unplug, a second Open, and calls on a link that
 * was never opened. The facade tests follow the state codes from getState through connect, failed
 * connect, close and a reported loss. The TCP tests run the facade against a local QTcpServer,
 * including a port that refuses connections. init resets the emulator singleton before each test.
 */
#include "communicationmanage.h"
#include "deviceemulator.h"
#include "frames.h"
#include "netcommunication.h"
#include "protocol.h"
#include "usbcommunication.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using communication::CommunicationManage;
using communication::NetCommunication;
using communication::usbcommunication;
using emulator::DeviceEmulator;

// The links and the facade in front of them.
class TestTransport : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void reportLayout_data();
    void reportLayout();
    void readWithoutReport();
    void unplugClosesOnce();
    void openTwice();
    void closedLinkDoesNothing();

    void facadeStates();
    void facadeDropsAfterLoss();

    void tcpWithoutAddress();
    void tcpConnectsAndReportsLoss();
    void tcpRefusedIsNoSuccess();
};

void TestTransport::init()
{
    DeviceEmulator::instance().reset();
}

void TestTransport::reportLayout_data()
{
    // 63 bytes fill the report exactly, 64 bytes are one more than fits, and 0 sends an empty
    // frame.
    QTest::addColumn<int>("frameSize");
    QTest::newRow("59 bytes") << 59;
    QTest::newRow("63 bytes") << 63;
    QTest::newRow("64 bytes") << 64;
    QTest::newRow("empty") << 0;
}

void TestTransport::reportLayout()
{
    QFETCH(int, frameSize);
    QByteArray frame;
    // Bytes 1, 2, 3 and so on, so a shifted or cut copy shows up in the comparison.
    for (int i = 0; i < frameSize; ++i)
        frame.append(char(i + 1));

    usbcommunication link(protocol::UsbVendorId, protocol::UsbProductId);
    QVERIFY(link.Open());
    link.Write(frame);
    const QList<QByteArray> reports = DeviceEmulator::instance().outputReports();
    // Even a 64-byte frame gives exactly one report: 63 bytes are carried and the last byte is not
    // sent in another report.
    QCOMPARE(reports.size(), 1);
    const QByteArray report = reports.first();
    QCOMPARE(report.size(), 64);
    // Byte 0 is the report id, which stays zero, and the frame data starts at byte 1.
    QCOMPARE(report.at(0), '\0');
    // With 59 bytes four zero bytes of padding follow; with 63 or 64 the padding comparison covers
    // an empty tail.
    const int carried = qMin(frameSize, 63);
    QCOMPARE(report.mid(1, carried), frame.left(carried));
    QCOMPARE(report.mid(1 + carried), QByteArray(63 - carried, '\0'));
}

void TestTransport::readWithoutReport()
{
    usbcommunication link(protocol::UsbVendorId, protocol::UsbProductId);
    QSignalSpy error(&link, &usbcommunication::Error);
    QVERIFY(link.Open());
    // Read must come back at once with nothing queued, which needs the handle in non-blocking
    // mode, and an empty read is not an error.
    QVERIFY(DeviceEmulator::instance().isNonBlocking());
    QVERIFY(link.Read().isEmpty());
    QVERIFY(error.isEmpty());

    const QByteArray reply = emulator::replyFrame(QByteArray::fromHex("410102"));
    DeviceEmulator::instance().sendFrame(reply);
    const QByteArray read = link.Read();
    // The read returns the whole 64-byte report with the frame at byte 0; the report id byte is
    // not part of it.
    QCOMPARE(read.size(), 64);
    QCOMPARE(read.left(reply.size()), reply);
}

void TestTransport::unplugClosesOnce()
{
    usbcommunication link(protocol::UsbVendorId, protocol::UsbProductId);
    QSignalSpy error(&link, &usbcommunication::Error);
    QVERIFY(link.Open());
    DeviceEmulator::instance().unplug();
    // After unplug the first Read fails, emits Error once and closes both the link and the device
    // handle. Later Read and Write calls stay silent, so the count remains 1 and no report is
    // written.
    QVERIFY(link.Read().isEmpty());
    QCOMPARE(error.size(), 1);
    QVERIFY(!link.IsOpen());
    QVERIFY(!DeviceEmulator::instance().isOpen());
    QVERIFY(link.Read().isEmpty());
    link.Write(QByteArray::fromHex("faa802400244"));
    QCOMPARE(error.size(), 1);
    QVERIFY(DeviceEmulator::instance().outputReports().isEmpty());
}

void TestTransport::openTwice()
{
    usbcommunication link(protocol::UsbVendorId, protocol::UsbProductId);
    QVERIFY(link.Open());
    // The second Open fails and also leaves the link closed, not open from the first call.
    QVERIFY(!link.Open());
    QVERIFY(!link.IsOpen());
    QVERIFY(!DeviceEmulator::instance().isOpen());
}

void TestTransport::closedLinkDoesNothing()
{
    usbcommunication link(protocol::UsbVendorId, protocol::UsbProductId);
    // Write, Read and Close before any Open must not touch the device: it is never opened and
    // receives no report.
    link.Write(QByteArray::fromHex("faa802400244"));
    QVERIFY(link.Read().isEmpty());
    link.Close();
    QCOMPARE(DeviceEmulator::instance().openCount(), 0);
    QVERIFY(DeviceEmulator::instance().outputReports().isEmpty());
}

void TestTransport::facadeStates()
{
    {
        CommunicationManage manage;
        // Open without a chosen link fails. The state is 0 before connecting and after a normal
        // close, and 3 while USB is connected.
        QVERIFY(!manage.Open());
        QCOMPARE(manage.getState(), 0);
        QVERIFY(manage.UsbConnect(protocol::UsbVendorId, protocol::UsbProductId));
        QCOMPARE(manage.getState(), 3);
        manage.Close();
        QCOMPARE(manage.getState(), 0);
        QVERIFY(!DeviceEmulator::instance().isOpen());
    }
    {
        // With opening forced to fail the state is -1, Read returns nothing, and Close does not
        // change the -1.
        DeviceEmulator::instance().setOpenFails(true);
        CommunicationManage manage;
        QVERIFY(!manage.UsbConnect(protocol::UsbVendorId, protocol::UsbProductId));
        QCOMPARE(manage.getState(), -1);
        QVERIFY(!manage.IsOpen());
        QVERIFY(manage.Read().isEmpty());
        manage.Close();
        QCOMPARE(manage.getState(), -1);
    }
}

void TestTransport::facadeDropsAfterLoss()
{
    CommunicationManage manage;
    QSignalSpy exception(&manage, &CommunicationManage::Exception);
    QVERIFY(manage.UsbConnect(protocol::UsbVendorId, protocol::UsbProductId));
    // EX_Disconnect reports the loss through Exception with -2. The facade still says it is open,
    // but writes no longer reach the device, and after Close the state stays -2 instead of
    // returning to 0.
    manage.EX_Disconnect();
    QCOMPARE(exception.size(), 1);
    QCOMPARE(exception.at(0).at(0).toInt(), -2);
    QVERIFY(manage.IsOpen());
    manage.Write(QByteArray::fromHex("faa802400244"));
    QVERIFY(DeviceEmulator::instance().outputReports().isEmpty());
    manage.Close();
    QCOMPARE(manage.getState(), -2);
}

void TestTransport::tcpWithoutAddress()
{
    NetCommunication link;
    // No address was set, so Open fails.
    QVERIFY(!link.Open());
    QVERIFY(!link.IsOpen());
}

void TestTransport::tcpConnectsAndReportsLoss()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    CommunicationManage manage;
    QSignalSpy exception(&manage, &CommunicationManage::Exception);
    // NetConnect succeeds with state 2; the server accepts the connection afterwards.
    QVERIFY(manage.NetConnect(QStringLiteral("127.0.0.1"), server.serverPort()));
    QCOMPARE(manage.getState(), 2);
    QVERIFY(server.waitForNewConnection(2000));
    QTcpSocket *peer = server.nextPendingConnection();
    QVERIFY(peer);

    // Nothing to receive: an empty read after its short wait.
    QElapsedTimer clock;
    clock.start();
    QVERIFY(manage.Read().isEmpty());
    // The elapsed time must reach 70 ms, which shows Read waited rather than returning at once.
    QVERIFY(clock.elapsed() >= 70);

    manage.Write(QByteArray::fromHex("faa802400244"));
    QVERIFY(peer->waitForReadyRead(2000));
    QCOMPARE(peer->readAll(), QByteArray::fromHex("faa802400244"));
    peer->write(QByteArray::fromHex("f5a80341010247"));
    QVERIFY(peer->waitForBytesWritten(2000));
    QByteArray received;
    // QTRY_COMPARE evaluates the expression again and again, so the bytes are added up over
    // several reads until the whole reply has arrived, however TCP splits it.
    QTRY_COMPARE((received += manage.Read()).toHex(), QByteArray("f5a80341010247"));

    // The device end goes away: the facade reports the lost link.
    peer->close();
    // QTRY_COMPARE keeps the event loop running, and the loss is only noticed while events are
    // processed.
    QTRY_COMPARE(exception.size(), 1);
    QCOMPARE(exception.at(0).at(0).toInt(), -2);
    QCOMPARE(manage.getState(), -2);
}

void TestTransport::tcpRefusedIsNoSuccess()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const quint16 port = server.serverPort();
    // The port was just free to listen on and its server is now closed, so a connection to it is
    // expected to be refused; NetConnect returns false with state -1.
    server.close();
    CommunicationManage manage;
    QVERIFY(!manage.NetConnect(QStringLiteral("127.0.0.1"), port));
    QCOMPARE(manage.getState(), -1);
    QVERIFY(!manage.IsOpen());
}

int runTransportTests(int argc, char **argv)
{
    TestTransport tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_transport.moc"
