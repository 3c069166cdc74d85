/*
 * Drives the program's communication worker, a singleton that lives in its own thread, the way the
 * main window does. Commands go in through the test's own signals, each queued to a worker slot.
 * Replies come back through a Recorder, also queued, so the QTRY_ macros have to spin the event
 * loop before anything is recorded. The emulator is reset before each test. Each test ends with a
 * shutdown that must close the link and the emulator's port, and getInstance() after a shutdown
 * gives a worker running in a fresh thread.
 */
#include "communicationthread.h"
#include "deviceemulator.h"
#include "frames.h"
#include "protocol.h"

#include <QtTest>

using communication::CommunicationThread;
using emulator::DeviceEmulator;

namespace {

// Receives the worker's signals in the test thread, queued like the main window.
class Recorder : public QObject
{
public:
    // Queued connections make the lambdas run in the test thread, and only while its event loop
    // runs. Because the Recorder is the context object, its connections go away with it at the end
    // of each test.
    explicit Recorder(CommunicationThread *worker)
    {
        connect(worker, &CommunicationThread::CommunicationCheckout, this,
                [this](int code) { codes << code; }, Qt::QueuedConnection);
        connect(worker, &CommunicationThread::ReadyRead, this,
                [this](const QByteArray &payload) { replies << payload; }, Qt::QueuedConnection);
        connect(worker, &CommunicationThread::ReadAllData, this,
                [this](const QByteArray &payload) { bulks << payload; }, Qt::QueuedConnection);
    }

    // Checkout codes in arrival order; the tests compare both how many arrived and their values.
    QList<int> codes;
    QList<QByteArray> replies;
    QList<QByteArray> bulks;
};

} // namespace

// The program's worker in its own thread, reached only through queued calls
// as the main window does, and stopped at the end.
class TestWorkerThread : public QObject
{
    Q_OBJECT

signals:
    // Each signal mirrors one worker slot, and wire() connects it queued so that the slot runs in
    // the worker's thread.
    void start(quint16 vid, quint16 pid);
    void write(QByteArray key, QByteArray frame);
    void writeIO(QByteArray frame);
    void close();
    void times(int readMs, int writeMs);

private slots:
    void init();
    void cleanup();
    void runsInItsOwnThread();
    void connectExchangeAndStop();
    void unplugWhileRunning();
    void shutdownWhileIdleAndTwice();

private:
    CommunicationThread *wire();
};

void TestWorkerThread::init()
{
    DeviceEmulator::instance().reset();
}

void TestWorkerThread::cleanup()
{
    // Runs after every test, including failed ones, so the next test starts without a link.
    // connectExchangeAndStop has already shut down by this point, so here it is a repeat call.
    CommunicationThread::shutdown();
    QVERIFY(!CommunicationThread::isConnected);
    QVERIFY(!DeviceEmulator::instance().isOpen());
}

// Connections go to whatever instance getInstance() returns now, which may be a new worker after
// an earlier shutdown.
CommunicationThread *TestWorkerThread::wire()
{
    CommunicationThread *worker = CommunicationThread::getInstance();
    connect(this, &TestWorkerThread::start, worker, &CommunicationThread::UsbInit, Qt::QueuedConnection);
    connect(this, &TestWorkerThread::write, worker, &CommunicationThread::WriteData, Qt::QueuedConnection);
    connect(this, &TestWorkerThread::writeIO, worker, &CommunicationThread::IOWrite, Qt::QueuedConnection);
    connect(this, &TestWorkerThread::close, worker, &CommunicationThread::Close, Qt::QueuedConnection);
    connect(this, &TestWorkerThread::times, worker, &CommunicationThread::setTime, Qt::QueuedConnection);
    return worker;
}

void TestWorkerThread::runsInItsOwnThread()
{
    CommunicationThread *worker = CommunicationThread::getInstance();
    QCOMPARE(CommunicationThread::getInstance(), worker);
    // The worker's thread affinity differs from the test thread, and that thread must be running
    // or queued calls would never be delivered.
    QVERIFY(worker->thread() != QThread::currentThread());
    QVERIFY(worker->thread()->isRunning());
}

void TestWorkerThread::connectExchangeAndStop()
{
    CommunicationThread *worker = wire();
    Recorder seen(worker);

    emit start(protocol::UsbVendorId, protocol::UsbProductId);
    // Exactly one code, 3, is expected for a successful start, together with the static
    // isConnected flag.
    QTRY_COMPARE(seen.codes.size(), 1);
    QCOMPARE(seen.codes.at(0), 3);
    QVERIFY(CommunicationThread::isConnected);

    const QByteArray key = QByteArray::fromHex("f5a841");
    const QByteArray heartbeat = emulator::commandFrame(QByteArray::fromHex("4002"));
    emit write(key, heartbeat);
    emit write(key, heartbeat);
    // Two identical writes must give two separate ReadyRead payloads, not one merged reply.
    QTRY_COMPARE(seen.replies.size(), 2);
    QCOMPARE(seen.replies.at(0).left(1), QByteArray::fromHex("41"));

    emit times(10, 10);
    QByteArray level = QByteArray::fromHex("01030a00ffffffffffffffffffffffff");
    emit writeIO(emulator::commandFrame(level));
    // After reset the emulator should hold three frames: the two heartbeats and the level frame.
    QTRY_COMPARE(DeviceEmulator::instance().receivedFrames().size(), 3);

    QByteArray bulk(200, '\x5A');
    // The emulator pushes data unasked; the 200-byte payload must come back through ReadAllData
    // unchanged.
    DeviceEmulator::instance().sendFrame(emulator::bulkFrame(bulk));
    QTRY_COMPARE(seen.bulks.size(), 1);
    QCOMPARE(seen.bulks.at(0), bulk);

    // Stopped while connected and polling: link closed, thread joined.
    QThread *thread = worker->thread();
    // QPointer becomes null when the QThread is deleted, so this proves shutdown() deletes the
    // thread before it returns.
    QPointer<QThread> watch(thread);
    CommunicationThread::shutdown();
    QVERIFY(watch.isNull());
    QVERIFY(!CommunicationThread::isConnected);
    QVERIFY(!DeviceEmulator::instance().isOpen());
}

void TestWorkerThread::unplugWhileRunning()
{
    CommunicationThread *worker = wire();
    Recorder seen(worker);
    emit start(protocol::UsbVendorId, protocol::UsbProductId);
    QTRY_COMPARE(seen.codes.size(), 1);
    DeviceEmulator::instance().unplug();
    QTRY_COMPARE(seen.codes.size(), 2);
    QCOMPARE(seen.codes.at(1), -2);
    // The unplug only reports -2; the test still has to close the link before isConnected drops.
    emit close();
    QTRY_VERIFY(!CommunicationThread::isConnected);

    // Reconnecting while unplugged fails, after replugging it works again.
    emit start(protocol::UsbVendorId, protocol::UsbProductId);
    QTRY_COMPARE(seen.codes.size(), 3);
    QCOMPARE(seen.codes.at(2), -4);
    DeviceEmulator::instance().replug();
    emit start(protocol::UsbVendorId, protocol::UsbProductId);
    QTRY_COMPARE(seen.codes.size(), 4);
    QCOMPARE(seen.codes.at(3), 3);
}

void TestWorkerThread::shutdownWhileIdleAndTwice()
{
    CommunicationThread *first = CommunicationThread::getInstance();
    Q_UNUSED(first)
    CommunicationThread::shutdown();
    CommunicationThread::shutdown();
    // A new worker can be started afterwards.
    CommunicationThread *second = CommunicationThread::getInstance();
    QVERIFY(second->thread()->isRunning());
}

// Called by the suite runner; returns qExec's failure count.
int runWorkerThreadTests(int argc, char **argv)
{
    TestWorkerThread tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_workerthread.moc"
