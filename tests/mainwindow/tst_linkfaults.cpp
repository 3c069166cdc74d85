// The main window's link and load when the link ends at awkward moments: a failure during
// a load step's wait, a reply that arrives after the link closed, the Connect button's
// disconnect while the load finishes, the load's retry count, the firmware-update link
// codes and the Connect button's click guard. Every test starts from a fresh window and a
// closed worker link.

#include "alldata.h"
#include "communicationthread.h"
#include "deviceemulator.h"
#include "mainwindow.h"
#include "modalanswer.h"
#include "protocol.h"
#include "tipdialog.h"
#include "ui_mainwindow.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

using communication::CommunicationThread;
using emulator::DeviceEmulator;

namespace {

QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// Identify reply of the model this program serves, with a model name.
QByteArray identifyReply()
{
    return bytes("7002000000") + QByteArray("EMU-406T") + '\0';
}

// What a message box showed.
struct Shown {
    QString text;
    QImage icon;
};

QImage scaledIcon(const QString &path, const QSize &size)
{
    return QPixmap(path).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).toImage();
}

void closeWorkerLink()
{
    QMetaObject::invokeMethod(CommunicationThread::getInstance(), &CommunicationThread::Close,
                              Qt::BlockingQueuedConnection);
}

} // namespace

class TestLinkFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();

    void loadStopsWhenLinkCloses_data();
    void loadStopsWhenLinkCloses();
    void loadRetriesFromZero_data();
    void loadRetriesFromZero();
    void updateLinkCodes_data();
    void updateLinkCodes();
    void connectClickGuard();
    void disconnectButtonDuringFinish_data();
    void disconnectButtonDuringFinish();

private:
    // Closes every message box with its first button as soon as it shows, and keeps what it showed.
    void closeMessages();
    // Opens the link as the worker reports one (code 3) and runs steps inside the load's
    // progress box; returns when the box has closed.
    void inLoad(const std::function<void()> &steps);

    std::unique_ptr<MainWindow> window;
    Ui::MainWindow *ui = nullptr;
    QTimer messagePoll;
    QList<Shown> messages;
};

void TestLinkFaults::init()
{
    DeviceEmulator::instance().reset();
    LanguageIndex = Language::English;
    AllData::loadNameTables();
    closeWorkerLink();
    window = std::make_unique<MainWindow>();
    ui = window->form();
    window->setSendEnabled(true);
    messages.clear();
    connect(&messagePoll, &QTimer::timeout, this, &TestLinkFaults::closeMessages, Qt::UniqueConnection);
    messagePoll.start(10);
}

void TestLinkFaults::cleanup()
{
    messagePoll.stop();
    window.reset();
    closeWorkerLink();
}

void TestLinkFaults::cleanupTestCase()
{
    CommunicationThread::shutdown();
}

void TestLinkFaults::closeMessages()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<TipDialog *>(widget);
        if (!box || !box->isVisible())
            continue;
        auto *button = box->findChild<QPushButton *>(QStringLiteral("pushButton_1"));
        auto *icon = box->findChild<QLabel *>(QStringLiteral("label_icon"));
        auto *text = box->findChild<QLabel *>(QStringLiteral("label_text"));
        if (!button || !icon || !text)
            continue;
        messages.append({text->text(), icon->pixmap(Qt::ReturnByValue).toImage()});
        button->click();
    }
}

void TestLinkFaults::inLoad(const std::function<void()> &steps)
{
    bool ran = false;
    auto answer = kemrtest::answerModal([&](QDialog *) {
        ran = true;
        steps();
        window->hideDialogs();
        return QString();
    });
    window->CommunicationCheckout(3);
    QVERIFY(ran);
}

void TestLinkFaults::loadStopsWhenLinkCloses_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("bulk");
    QTest::addColumn<int>("shortPhase");   // phase whose request was just sent (-1: none)
    QTest::addColumn<bool>("watchdog");    // the link ends by the watchdog, else by an unplug (-2)
    QTest::addColumn<bool>("late");        // the reply was queued when the link ended
    QTest::addColumn<bool>("reopen");      // a new link opens right after the failure

    const QByteArray channelEnd = bytes("f001f100");
    const QByteArray mixerEnd = bytes("f002ffff");
    const QByteArray bandEnd = bytes("f003f100");
    const QByteArray bulk = bytes("f0f1f2") + bytes("0107ffffffffffffffffffffffffff05");
    QTest::newRow("identify wait, unplug") << identifyReply() << false << -1 << false << false << false;
    QTest::newRow("channel re-request wait, watchdog") << channelEnd << false << 0 << true << false << false;
    QTest::newRow("channel progress wait, unplug") << channelEnd << false << -1 << false << false << false;
    QTest::newRow("mixer re-request wait, unplug") << mixerEnd << false << 1 << false << false << false;
    QTest::newRow("mixer progress wait, watchdog") << mixerEnd << false << -1 << true << false << false;
    QTest::newRow("equaliser re-request wait, unplug") << bandEnd << false << 2 << false << false << false;
    QTest::newRow("finish wait, unplug") << bandEnd << false << -1 << false << false << false;
    QTest::newRow("bulk wait, watchdog") << bulk << true << -1 << true << false << false;
    QTest::newRow("late identify, watchdog") << identifyReply() << false << -1 << true << true << false;
    QTest::newRow("late last end marker, watchdog") << bandEnd << false << -1 << true << true << false;
    QTest::newRow("late last end marker, unplug") << bandEnd << false << -1 << false << true << false;
    QTest::newRow("late bulk, unplug") << bulk << true << -1 << false << true << false;
    QTest::newRow("identify wait, unplug and new link") << identifyReply() << false << -1 << false << false << true;
    QTest::newRow("finish wait, unplug and new link") << bandEnd << false << -1 << false << false << true;
}

// Once the link has closed, no step of the load goes on: nothing more is requested, the
// window stays "Not Connect" and its message stays until the user closes it.
void TestLinkFaults::loadStopsWhenLinkCloses()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, bulk);
    QFETCH(int, shortPhase);
    QFETCH(bool, watchdog);
    QFETCH(bool, late);
    QFETCH(bool, reopen);
    const int role = ChannelData[7].channelType;
    int requestsAfter = -1;
    inLoad([&] {
        if (shortPhase >= 0) {
            const int requests[3] = {protocol::LoadChannels, protocol::LoadMixer, protocol::LoadEqualiser};
            const int keys[3] = {0xF0, 0xF0, 0x20};
            window->SenderData(shortPhase + 1, keys[shortPhase], 0xF0, -1, -1, requests[shortPhase]);
        }
        QSignalSpy requestsSpy(window.get(), &MainWindow::CommunicationWrite);
        const auto endLink = [&] {
            if (watchdog)
                window->timeDetectionConnStatus();
            else
                window->CommunicationCheckout(-2);
            if (reopen) {
                // The new link's load starts (its identify request) and is left waiting.
                auto box = kemrtest::answerModal([&](QDialog *) {
                    window->hideDialogs();
                    return QString();
                });
                window->CommunicationCheckout(3);
            }
        };
        const char *slot = bulk ? "CommunicationAllData" : "CommunicationData";
        if (late) {
            QMetaObject::invokeMethod(window.get(), slot, Qt::QueuedConnection, Q_ARG(QByteArray, reply));
            endLink();
        } else {
            QTimer::singleShot(20, window.get(), endLink);
            QMetaObject::invokeMethod(window.get(), slot, Qt::DirectConnection, Q_ARG(QByteArray, reply));
        }
        requestsAfter = requestsSpy.count();
    });
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, watchdog ? QStringLiteral("The device is not responding,\nPlease check the corresponding interface!")
                                        : QStringLiteral("The device is disconnected!"));
    QCOMPARE(requestsAfter, reopen ? 1 : 0);
    QCOMPARE(ui->toolButton_Connect->text(), QStringLiteral("Not Connect"));
    QCOMPARE(ui->toolButton_Connect->styleSheet(), QString());
    QVERIFY(window->isSendEnabled());
    QCOMPARE(int(ChannelData[7].channelType), role);
}

void TestLinkFaults::loadRetriesFromZero_data()
{
    QTest::addColumn<bool>("newLink");   // the next load follows a new link, else an identify reply
    QTest::newRow("identify reply") << false;
    QTest::newRow("new link") << true;
}

// Every load counts its re-requests from zero: one that a new link starts, and one that an
// identify reply starts while an earlier load was retrying (preset recall, scene upload, reset).
void TestLinkFaults::loadRetriesFromZero()
{
    QFETCH(bool, newLink);
    int retries = -1;
    int retriesNext = -1;
    inLoad([&] {
        window->SenderData(1, 0xF0, 0xF0, -1, -1, protocol::LoadChannels);
        for (int round = 0; round < 3; ++round)
            window->CommunicationData(bytes("f001f100"));
        retries = window->loadRetryCount();
        if (newLink) {
            window->CommunicationCheckout(-2);
        } else {
            window->CommunicationData(identifyReply());
            retriesNext = window->loadRetryCount();
        }
    });
    QCOMPARE(retries, 3);
    if (newLink)
        inLoad([&] { retriesNext = window->loadRetryCount(); });
    QCOMPARE(retriesNext, 0);
}

void TestLinkFaults::updateLinkCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("-7 USB") << -7 << "USB Connection timeout,\nPlease check your USB connection!";
    QTest::newRow("-8 network") << -8 << "Network Connection timeout,\nPlease check your network connection!";
    QTest::newRow("-9 serial") << -9 << "Port Connection timeout,\nPlease check your Port connection!";
}

// A failed firmware-update link says so with the update-failed icon and leaves the
// connection state, the progress box and its timer as they are.
void TestLinkFaults::updateLinkCodes()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    bool boxStillShown = false;
    bool progressGoesOn = false;
    QString connectText;
    inLoad([&] {
        window->setEnabled(false);
        connectText = ui->toolButton_Connect->text();
        window->CommunicationCheckout(code);
        boxStillShown = QApplication::activeModalWidget() != nullptr;
        const int before = window->progressPercent();
        progressGoesOn = QTest::qWaitFor([&] { return window->progressPercent() > before; }, 2000);
    });
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, text);
    QVERIFY(!messages[0].icon.isNull());
    QCOMPARE(messages[0].icon,
             scaledIcon(QStringLiteral(":/prefix/image/updata_failed.png"), messages[0].icon.size()));
    QVERIFY(boxStillShown);
    QVERIFY(progressGoesOn);
    QCOMPARE(ui->toolButton_Connect->text(), connectText);
    QVERIFY(window->isEnabled());
}

// A second Connect click within 1500 ms of an accepted one does nothing.
void TestLinkFaults::connectClickGuard()
{
    DeviceEmulator::instance().setOpenFails(true);
    QSignalSpy starts(window.get(), QOverload<quint16, quint16>::of(&MainWindow::CommunicationStart));
    window->on_toolButton_Connect_clicked();
    QCOMPARE(starts.count(), 1);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, QStringLiteral("USB Connection timeout,\nPlease check your USB connection!"));

    window->on_toolButton_Connect_clicked();
    QCOMPARE(starts.count(), 1);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestLinkFaults::disconnectButtonDuringFinish_data()
{
    QTest::addColumn<bool>("lastWait");   // the click lands in the finish's last wait, else its first
    QTest::newRow("first wait") << false;
    QTest::newRow("last wait") << true;
}

// The Connect button ends a link while the load's finish waits: the finish does not go on
// afterwards, so the window stays "Not Connect" and no heartbeat starts that would run into
// the next connection.
void TestLinkFaults::disconnectButtonDuringFinish()
{
    QFETCH(bool, lastWait);
    DeviceEmulator::instance().setSilent(true);
    bool clicked = false;
    int heartbeats = -1;
    auto inBox = kemrtest::answerModal([&](QDialog *) {
        QSignalSpy writes(window.get(), &MainWindow::CommunicationWrite);
        QTimer poll;
        connect(&poll, &QTimer::timeout, window.get(), [&] {
            const bool waiting = !window->isSendEnabled()
                                 && (window->progressPercent() == 100) == lastWait;
            if (!clicked && waiting) {
                clicked = true;
                window->on_toolButton_Connect_clicked();
            }
        });
        poll.start(1);
        window->CommunicationData(bytes("f003f100"));
        poll.stop();
        heartbeats = 0;
        for (const QList<QVariant> &write : writes)
            heartbeats += write.at(1).toByteArray() == bytes("faa802400244") ? 1 : 0;
        window->hideDialogs();
        return QString();
    });
    QMetaObject::invokeMethod(CommunicationThread::getInstance(), "UsbInit", Qt::QueuedConnection,
                              Q_ARG(ushort, protocol::UsbVendorId), Q_ARG(ushort, protocol::UsbProductId));
    QVERIFY(kemrtest::waitFinished(inBox));
    QVERIFY2(inBox->answered, qPrintable(inBox->error));
    QVERIFY(clicked);
    QCOMPARE(heartbeats, 0);
    QCOMPARE(ui->toolButton_Connect->text(), QStringLiteral("Not Connect"));
    QVERIFY(window->isSendEnabled());
    for (const QTimer *timer : window->findChildren<QTimer *>())
        QVERIFY2(!(timer->isActive() && timer->interval() == 2000), "a heartbeat runs");
    QTRY_VERIFY(!CommunicationThread::isConnected);
    QVERIFY(messages.isEmpty());
}

QTEST_MAIN(TestLinkFaults)
#include "tst_linkfaults.moc"
