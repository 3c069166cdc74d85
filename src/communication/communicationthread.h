#pragma once

#include "frameparser.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <atomic>

class QThread;
class QTimer;

namespace communication {

class CommunicationManage;

// The packet record registered as a meta type by the program entry.
struct ComData
{
    QByteArray key;
    QByteArray data;
    quint8 type = 0;
};

// ConnectionKind: what a connect request asked for.
enum ConnectionKind {
    KindNone = -1,
    KindSerial = 1,
    KindTcp = 2,
    KindUsb = 3,
    KindUpdateSerial = 4,
    KindUpdateUsb = 5
};

// CheckoutCode: the failures reported by CommunicationCheckout.
enum CheckoutCode {
    CheckoutLinkLost = -2,
    CheckoutNoReply = -3,
    CheckoutUsbFailed = -4,
    CheckoutSerialFailed = -6,
    CheckoutUpdateUsbFailed = -7,
    CheckoutUpdateSerialFailed = -9
};

// The worker that owns the device link: it connects, queues and sends frames,
// matches replies, resends unanswered requests and cuts received frames.
// getInstance() runs it in a thread of its own; every request reaches it as a
// queued slot call and every result leaves as a queued signal. A worker made
// with the constructor stays in the caller's thread.
class CommunicationThread : public QObject
{
    Q_OBJECT

public:
    explicit CommunicationThread(QObject *parent = nullptr);
    ~CommunicationThread() override;

    // The worker of the program, in its own thread; created on the first call.
    static CommunicationThread *getInstance();
    // Stops the program's worker: its timers stop and its link closes in its
    // own thread, then the thread ends and is joined. Harmless when none runs.
    static void shutdown();

    static std::atomic<bool> isConnected;

    int getKind() const;
    void setAccessPoint(const QString &host);

    // Read-only views of the worker state, for diagnostics and tests.
    QList<QByteArray> queuedRequests() const;
    QList<QByteArray> queuedFrames() const;
    QByteArray frameInFlight() const;
    bool hasLink() const;
    int readPeriod() const;
    int writePeriod() const;

signals:
    void CommunicationCheckout(int num);
    void ReadyRead(QByteArray data);
    void ReadAllData(QByteArray data);
    void updataFile();

public slots:
    void Close();
    void NetInit();
    void UsbInit(ushort VID, ushort PID);
    void ComInit(QString PortName = QString(), int BaudRate = 115200);
    void UD_UsbInit();
    void UD_ComInit(QString PortName = QString(), int BaudRate = 115200);
    void setTime(int ms_R, int ms_W);
    void DataWrite();
    void OnWrite();
    void OnWriteIO();
    void timerRead();
    void timerWrite();
    void WriteData(QByteArray flag, QByteArray data);
    void IOWrite(QByteArray data);

private:
    bool CommunicationInit();
    void connectDone(int failureCode, int readMs);
    void releaseManage();
    void stopInOwnThread();
    void ParseFrames();
    void acceptFrame(const FrameParser::Result &frame);
    void replyMatched();
    void sendHead(const char *text);
    void resendData();

    CommunicationManage *manage = nullptr;
    int kind = KindNone;
    int baudRate = 0;
    QString portName;
    quint16 vid = 0;
    quint16 pid = 0;
    QByteArray expectedKey;
    QByteArray lastSent;
    int sendCount = 0;
    int overdueLimit = 0;
    int overdueTicks = 0;
    QByteArray lastFrame;
    FrameParser parser;
    QTimer *readTimer = nullptr;
    QTimer *writeTimer = nullptr;
    int resendTick = 1;

    QList<QByteArray> sendQueue;
    QList<QByteArray> replyKeyQueue;
    QList<QByteArray> ioQueue;

    // A request awaiting a reply was written since lastFrame was accepted,
    // so an identical frame is a new answer, not a repeat.
    bool requestWritten = false;
    // Calls into the link in progress; the facade must outlive them.
    int linkCalls = 0;
    QString accessPoint;
    QThread *ownThread = nullptr;
    std::atomic<bool> stopped{false};

    static CommunicationThread *instance;
};

} // namespace communication

Q_DECLARE_METATYPE(communication::ComData)
