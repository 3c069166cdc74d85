/*
 * Runs the device protocol on a timer-driven worker. A connect slot builds a CommunicationManage
 * for the requested kind; the read timer then feeds received bytes to the FrameParser, and the
 * write timer drives sending. Requests that expect a reply wait in sendQueue, with their reply
 * keys in replyKeyQueue, and only one is in flight at a time. A matching reply, or a bulk answer
 * to a load request, releases the next; an unanswered request is resent and finally drops the
 * link. Frames without a reply leave from ioQueue, one per write tick.
 */
#include "communicationthread.h"

#include "alldata.h"
#include "communicationmanage.h"
#include "dlog.h"
#include "framefilter.h"
#include "protocol.h"
#include "usbcommunication.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace communication {

namespace {

const int UsbReadMs = 10;
const int SerialReadMs = 20;
const int WriteMs = 100;
// Write ticks a request may wait before it counts as overdue; with 5, timerWrite marks it overdue
// on the seventh tick after sending.
const int OverdueLimit = 5;
// Overdue ticks between resends: resendData counts resendTick up to this value and resends when it
// is reached.
const int ResendTicks = 200;
// At most five writes of one request: the first in sendHead plus four resends; the next attempt
// closes the link.
const int MaxSends = 5;
const int AccessPointPort = 8080;
const char DefaultAccessPoint[] = "192.168.4.1";

// The heartbeat request; its sends are not logged.
const QByteArray &heartbeatMark()
{
    static const QByteArray mark = QByteArray()
                                   .append(char(protocol::CommandHead0))
                                   .append(char(protocol::CommandHead1))
                                   .append(char(2))
                                   .append(char(protocol::GroupHeartbeat));
    return mark;
}

// A request of one of the three load phases (channel, mixer or equaliser data).
bool isLoadRequest(const QByteArray &frame)
{
    // Byte 3 is the group, after the two head bytes and the length byte, and byte 4 is the load
    // phase.
    if (frame.size() < 5 || quint8(frame.at(3)) != protocol::GroupLoad)
        return false;
    const int phase = quint8(frame.at(4));
    return phase == protocol::LoadChannels || phase == protocol::LoadMixer
           || phase == protocol::LoadEqualiser;
}

} // namespace

CommunicationThread *CommunicationThread::instance = nullptr;
std::atomic<bool> CommunicationThread::isConnected{false};

CommunicationThread::CommunicationThread(QObject *parent)
    : QObject(parent),
      readTimer(new QTimer(this)),
      writeTimer(new QTimer(this)),
      accessPoint(QString::fromLatin1(DefaultAccessPoint))
{
    connect(readTimer, &QTimer::timeout, this, &CommunicationThread::timerRead);
    connect(writeTimer, &QTimer::timeout, this, &CommunicationThread::timerWrite);
}

CommunicationThread::~CommunicationThread()
{
    if (manage)
        Close();
}

CommunicationThread *CommunicationThread::getInstance()
{
    if (instance)
        return instance;
    instance = new CommunicationThread;
    instance->ownThread = new QThread;
    instance->moveToThread(instance->ownThread);
    instance->ownThread->start(QThread::TimeCriticalPriority);
    // Stopped when the event loop ends, or at the latest with the application object.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        // A direct connection runs shutdown in the thread emitting aboutToQuit, which then blocks
        // until the worker thread has ended.
        connect(app, &QCoreApplication::aboutToQuit, instance, &CommunicationThread::shutdown,
                Qt::DirectConnection);
    }
    static bool postRoutineAdded = false;
    if (!postRoutineAdded) {
        qAddPostRoutine(&CommunicationThread::shutdown);
        postRoutineAdded = true;
    }
    return instance;
}

void CommunicationThread::shutdown()
{
    CommunicationThread *worker = instance;
    if (!worker)
        return;
    // Clearing instance first makes a second shutdown, from aboutToQuit and then the post routine,
    // return at once.
    instance = nullptr;
    QThread *thread = worker->ownThread;
    if (thread && thread->isRunning()) {
        // Timers and link belong to the worker thread: stop them there.
        QMetaObject::invokeMethod(worker, &CommunicationThread::stopInOwnThread, Qt::QueuedConnection);
        thread->wait();
        // Pairs with the release in stopInOwnThread: the worker's last writes
        // are visible here, also to thread checkers that cannot see into wait().
        if (!worker->stopped.load(std::memory_order_acquire))
            DLOG << "worker thread ended without stopping";
    }
    delete worker;
    delete thread;
    usbcommunication::releaseLibrary();
}

void CommunicationThread::stopInOwnThread()
{
    Close();
    if (QCoreApplication *app = QCoreApplication::instance())
        moveToThread(app->thread());
    stopped.store(true, std::memory_order_release);
    QThread::currentThread()->quit();
}

int CommunicationThread::getKind() const
{
    return kind;
}

void CommunicationThread::setAccessPoint(const QString &host)
{
    accessPoint = host;
}

QList<QByteArray> CommunicationThread::queuedRequests() const
{
    return sendQueue;
}

QList<QByteArray> CommunicationThread::queuedFrames() const
{
    return ioQueue;
}

QByteArray CommunicationThread::frameInFlight() const
{
    return lastSent;
}

bool CommunicationThread::hasLink() const
{
    return manage != nullptr;
}

int CommunicationThread::readPeriod() const
{
    return readTimer->isActive() ? readTimer->interval() : -1;
}

int CommunicationThread::writePeriod() const
{
    return writeTimer->isActive() ? writeTimer->interval() : -1;
}

void CommunicationThread::Close()
{
    lastFrame.clear();
    sendQueue.clear();
    replyKeyQueue.clear();
    // Nothing queued for a lost connection is replayed to the next one.
    ioQueue.clear();
    parser.clear();
    expectedKey.clear();
    lastSent.clear();
    requestWritten = false;
    sendCount = 0;
    overdueLimit = 0;
    overdueTicks = 0;
    // A count left over from the last link would resend the next link's first request early.
    resendTick = 1;
    readTimer->stop();
    writeTimer->stop();
    if (manage)
        releaseManage();
    isConnected = false;
}

void CommunicationThread::releaseManage()
{
    CommunicationManage *old = manage;
    // manage is cleared before the link closes, so code reached during Close, or later in
    // ParseFrames, sees no link.
    manage = nullptr;
    old->Close();
    // A link that reports its loss is still inside its own call.
    if (linkCalls > 0)
        old->deleteLater();
    else
        delete old;
}

void CommunicationThread::NetInit()
{
}

void CommunicationThread::UsbInit(ushort VID, ushort PID)
{
    DLOG << "USB通信初始化>>>>>";
    kind = KindUsb;
    vid = VID;
    pid = PID;
    connectDone(CheckoutUsbFailed, UsbReadMs);
}

void CommunicationThread::ComInit(QString PortName, int BaudRate)
{
    DLOG << "串口通信初始化>>>>>";
    kind = KindSerial;
    baudRate = BaudRate;
    portName = PortName;
    connectDone(CheckoutSerialFailed, SerialReadMs);
}

void CommunicationThread::UD_UsbInit()
{
    DLOG << "固件更新USB通信初始化>>>>>";
    kind = KindUpdateUsb;
    connectDone(CheckoutUpdateUsbFailed, SerialReadMs);
}

void CommunicationThread::UD_ComInit(QString PortName, int BaudRate)
{
    DLOG << "固件更新串口通信初始化>>>>>" << PortName << BaudRate;
    kind = KindUpdateSerial;
    baudRate = BaudRate;
    portName = PortName;
    connectDone(CheckoutUpdateSerialFailed, SerialReadMs);
}

void CommunicationThread::connectDone(int failureCode, int readMs)
{
    // On success the positive kind itself is emitted as the checkout code; failures emit the
    // negative code passed in.
    if (CommunicationInit()) {
        isConnected = true;
        readTimer->start(readMs);
        writeTimer->start(WriteMs);
        emit CommunicationCheckout(kind);
        return;
    }
    emit CommunicationCheckout(failureCode);
    if (manage)
        releaseManage();
}

bool CommunicationThread::CommunicationInit()
{
    if (manage)
        Close();
    manage = new CommunicationManage;
    // With manage as context, the forwarding ends when that facade is deleted; a link loss arrives
    // here as -2, the value of CheckoutLinkLost.
    connect(manage, &CommunicationManage::Exception, manage,
            [this](int code) { emit CommunicationCheckout(code); }, Qt::DirectConnection);
    switch (kind) {
    case KindSerial:
    case KindUpdateSerial:
        return manage->ComConnect(portName, baudRate);
    case KindTcp:
        return manage->NetConnect(accessPoint, AccessPointPort);
    case KindUsb:
        return manage->UsbConnect(vid, pid);
    case KindUpdateUsb:
        return manage->Open();
    default:
        return false;
    }
}

void CommunicationThread::setTime(int ms_R, int ms_W)
{
    readTimer->start(ms_R);
    writeTimer->start(ms_W);
}

void CommunicationThread::timerRead()
{
    if (manage)
        ParseFrames();
}

void CommunicationThread::ParseFrames()
{
    if (!manage->linkUp())
        return;
    // linkCalls marks that manage->Read is on the stack, so a Close reached from inside it defers
    // deleting the facade.
    ++linkCalls;
    const QByteArray data = manage->Read();
    --linkCalls;
    // A loss reported during Read may have closed and released the link; the bytes are then
    // dropped.
    if (!manage || data.isEmpty())
        return;
    parser.append(data);
    // Signals emitted from acceptFrame may lead to Close in this thread; the loop stops as soon as
    // manage is gone.
    while (manage) {
        const QByteArray before = parser.buffer();
        const FrameParser::Result r = parser.next();
        switch (r.event) {
        case FrameParser::Event::NeedMore:
            return;
        case FrameParser::Event::BadLength:
            DLOG << "=========== data error 2 ===========";
            DLOG << r.skipped << "[1]data error 2:" << AllData::maskedHex(before);
            DLOG << r.skipped << "[2]data error 2:" << AllData::maskedHex(parser.buffer());
            break;
        case FrameParser::Event::BadChecksum:
            DLOG << "=========== data error 1 ===========" << AllData::maskedHex(before);
            DLOG << r.skipped << r.sum << "data error 1:" << AllData::maskedHex(parser.buffer());
            break;
        case FrameParser::Event::Frame:
            acceptFrame(r);
            break;
        }
    }
}

void CommunicationThread::acceptFrame(const FrameParser::Result &frame)
{
    // A repeat is dropped only while no new request could have caused it.
    if (!requestWritten && !lastFrame.isEmpty() && frame.frame == lastFrame) {
        // Clearing lastFrame lets a third identical copy through: with no request written, A, A, A
        // yields A, a drop, then A again.
        lastFrame.clear();
        return;
    }
    lastFrame = frame.frame;
    requestWritten = false;
    if (frame.kind == FrameParser::Kind::Bulk) {
        // A device may answer a load request with all its data in one bulk frame, which the
        // window takes as the end of the load: the request is answered as by its end marker.
        if (isLoadRequest(lastSent))
            replyMatched();
        emit ReadAllData(frame.payload);
        return;
    }
    // A reply matches when its two head bytes and its group byte (byte 3, after the length) equal
    // the three key bytes; every reply is emitted, matched or not.
    if (expectedKey.size() >= 3 && frame.frame.at(0) == expectedKey.at(0)
        && frame.frame.at(1) == expectedKey.at(1) && frame.frame.at(3) == expectedKey.at(2)) {
        replyMatched();
    }
    emit ReadyRead(frame.payload);
}

void CommunicationThread::replyMatched()
{
    expectedKey.clear();
    lastSent.clear();
    sendCount = 0;
    overdueLimit = 0;
    overdueTicks = 0;
    resendTick = 1;
    // With lastSent cleared, DataWrite sends the next queued request at once if the link is up.
    DataWrite();
}

void CommunicationThread::WriteData(QByteArray flag, QByteArray data)
{
    if (!isConnected)
        return;
    // Only the newest of at least two waiting requests is replaced, so a lone waiting one never
    // is: [A] then A' gives [A, A'], and A'' then gives [A, A'']. Its key goes too, keeping both
    // queues paired by index.
    if (sendQueue.size() >= 2 && FrameFilter::replaces(sendQueue.last(), data)) {
        DLOG << "1数据过滤:" << AllData::maskedHex(sendQueue.last());
        sendQueue.removeLast();
        replyKeyQueue.removeLast();
    }
    replyKeyQueue.append(flag);
    sendQueue.append(data);
    OnWrite();
}

void CommunicationThread::IOWrite(QByteArray data)
{
    if (!isConnected || !manage)
        return;
    if (ioQueue.size() >= 2 && FrameFilter::replaces(ioQueue.last(), data)) {
        DLOG << "2数据过滤:" << AllData::maskedHex(ioQueue.last());
        ioQueue.removeLast();
    }
    // These frames expect no reply: OnWriteIO sends one per write tick, even while a request is in
    // flight, and never resends them.
    ioQueue.append(data);
}

void CommunicationThread::OnWrite()
{
    // Unlike DataWrite this skips linkUp; on a lost link the facade drops the bytes, yet the
    // request counts as sent and timerWrite resends it.
    if (!lastSent.isEmpty() || sendQueue.isEmpty() || !manage)
        return;
    sendHead("PC 发送数据(等待回复):");
}

void CommunicationThread::DataWrite()
{
    if (!lastSent.isEmpty() || sendQueue.isEmpty() || !manage || !manage->linkUp())
        return;
    sendHead("PC 还有缓存数据，继续发送:");
}

void CommunicationThread::sendHead(const char *text)
{
    expectedKey = replyKeyQueue.first();
    lastSent = sendQueue.first();
    sendCount = 0;
    overdueLimit = OverdueLimit;
    overdueTicks = 0;
    resendTick = 1;

    sendCount += 1;
    overdueTicks = 0;
    manage->Write(lastSent);
    requestWritten = true;
    if (!lastSent.contains(heartbeatMark()))
        DLOG << text << AllData::maskedHex(lastSent);
    sendQueue.removeFirst();
    replyKeyQueue.removeFirst();
}

void CommunicationThread::timerWrite()
{
    if (!manage)
        return;
    // overdueTicks counts ticks while a request is in flight and, once past overdueLimit, sticks
    // at -1 until a reply or resend resets it; with limit 5 it reads 1 to 6, then -1.
    if (lastSent.isEmpty())
        overdueTicks = 0;
    else if (overdueTicks == -1 || overdueTicks > overdueLimit)
        overdueTicks = -1;
    else
        overdueTicks += 1;
    resendData();
    OnWriteIO();
}

void CommunicationThread::resendData()
{
    if (overdueTicks != -1 || lastSent.isEmpty() || expectedKey.isEmpty())
        return;
    // A value above ResendTicks marks a resend just made; the first overdue tick after it restarts
    // the count at 2.
    if (resendTick > ResendTicks) {
        resendTick = 2;
        return;
    }
    // Traced from a send on tick 0: overdue on tick 7, resendTick then counts 1 to 200, and the
    // resend comes on tick 206; each later resend also comes 206 ticks after the previous write.
    if (resendTick < ResendTicks) {
        resendTick += 1;
        return;
    }
    // sendCount reaches 2, 3, 4 and 5 on the resends; the attempt that would make it 6 closes the
    // link and reports CheckoutNoReply instead.
    sendCount += 1;
    overdueTicks = 0;
    if (sendCount > MaxSends) {
        Close();
        emit CommunicationCheckout(CheckoutNoReply);
        return;
    }
    manage->Write(lastSent);
    requestWritten = true;
    DLOG << "PC 数据重发：" << AllData::maskedHex(lastSent);
    resendTick = ResendTicks + 1;
}

void CommunicationThread::OnWriteIO()
{
    if (ioQueue.isEmpty() || !manage)
        return;
    const QByteArray frame = ioQueue.takeFirst();
    manage->Write(frame);
    DLOG << "PC 发送数据(无回复):" << AllData::maskedHex(frame);
}

} // namespace communication
