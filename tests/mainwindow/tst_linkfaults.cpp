// The main window's link and load when the link ends or stalls at awkward moments: a failure
// during a load step's wait, a reply that arrives after the link closed, the Connect button
// while the load finishes or stalls, the load's retry count, the firmware-update link codes,
// the Connect button's click guard, a device that loads in one bulk frame and edits while a
// load finishes without its progress box. Every test starts from a fresh window and a closed
// worker link.

#include "alldata.h"
#include "communicationthread.h"
#include "deviceemulator.h"
#include "loadreplies.h"
#include "mainwindow.h"
#include "modalanswer.h"
#include "optionreplies.h"
#include "protocol.h"
#include "tipdialog.h"
#include "ui_mainwindow.h"
#include "waitdialog.h"

#include <QDialog>
#include <QLabel>
#include <QMenu>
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

// The worker opens a link as on a connect request; its opening code reaches the window queued.
void openWorkerLink()
{
    QMetaObject::invokeMethod(CommunicationThread::getInstance(), "UsbInit", Qt::QueuedConnection,
                              Q_ARG(ushort, protocol::UsbVendorId), Q_ARG(ushort, protocol::UsbProductId));
}

// Ticks of the worker's write timer, one after another, with the window's events between.
void writeTicks(int count)
{
    for (int tick = 1; tick <= count; ++tick) {
        QMetaObject::invokeMethod(CommunicationThread::getInstance(), "timerWrite",
                                  Qt::BlockingQueuedConnection);
        if (tick % 20 == 0)
            QTest::qWait(1);
    }
}

// The connection watchdog runs out, if it runs: its slot is called as its timer would.
void expireWatchdog(MainWindow *window)
{
    for (const QTimer *timer : window->findChildren<QTimer *>()) {
        if (timer->isActive() && timer->interval() == 100000)
            window->timeDetectionConnStatus();
    }
}

int heartbeatsSent()
{
    return DeviceEmulator::instance().receivedFrames().count(bytes("faa802400244"));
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
    void connectButtonDuringFinish_data();
    void connectButtonDuringFinish();
    void bulkLoadKeepsLink();
    void editDuringBoxlessFinish_data();
    void editDuringBoxlessFinish();
    void connectReplacesUnloadedLink_data();
    void connectReplacesUnloadedLink();
    void disconnectStopsWatchdog();
    void stalledLoadReadsNotConnected_data();
    void stalledLoadReadsNotConnected();

private:
    // Closes every message box with its first button as soon as it shows, and keeps what it showed.
    void closeMessages();
    // Opens the link as the worker reports one (code 3) and runs steps inside the load's
    // progress box; returns when the box has closed.
    void inLoad(const std::function<void()> &steps);
    // Opens a link to a silent device: the load waits for the identify answer until the
    // progress box gives up, as it does after 36 s without progress. Returns with the link
    // open, the load stalled and the box gone.
    void stallLoad();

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

void TestLinkFaults::stallLoad()
{
    window->setTextUI();
    DeviceEmulator::instance().setSilent(true);
    auto gaveUp = kemrtest::answerModalOf("WaitDialog", [](QDialog *box) {
        auto *wait = static_cast<WaitDialog *>(box);
        for (int period = 0; period < 12 && wait->isVisible(); ++period)
            wait->onTimeoutHide();
        return wait->isVisible() ? QStringLiteral("the box stayed") : QString();
    });
    openWorkerLink();
    QVERIFY(kemrtest::waitFinished(gaveUp));
    QVERIFY2(gaveUp->answered, qPrintable(gaveUp->error));
    QVERIFY(CommunicationThread::isConnected);
    QVERIFY(window->isEnabled());
    QCOMPARE(ui->toolButton_Connect->text(), QStringLiteral("Not Connect"));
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

void TestLinkFaults::connectButtonDuringFinish_data()
{
    QTest::addColumn<bool>("lastWait");   // the click lands in the finish's last wait, else its first
    QTest::newRow("first wait") << false;
    QTest::newRow("last wait") << true;
}

// The Connect button, which reads "Not Connect" while the load's finish waits, connects
// afresh: the finish does not go on afterwards, so the window does not claim a connection and
// no heartbeat starts, and the new link's load starts.
void TestLinkFaults::connectButtonDuringFinish()
{
    QFETCH(bool, lastWait);
    window->setTextUI();
    DeviceEmulator &device = DeviceEmulator::instance();
    device.setSilent(true);
    bool clicked = false;
    bool newLoad = false;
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
        // The new link opens and its load asks the device who it is.
        newLoad = QTest::qWaitFor([&] {
            return device.openCount() == 2 && device.receivedFrames().count(bytes("faa804f000fffff2")) == 2;
        });
        window->hideDialogs();
        return QString();
    });
    QMetaObject::invokeMethod(CommunicationThread::getInstance(), "UsbInit", Qt::QueuedConnection,
                              Q_ARG(ushort, protocol::UsbVendorId), Q_ARG(ushort, protocol::UsbProductId));
    QVERIFY(kemrtest::waitFinished(inBox));
    QVERIFY2(inBox->answered, qPrintable(inBox->error));
    QVERIFY(clicked);
    QVERIFY(newLoad);
    QCOMPARE(heartbeats, 0);
    QCOMPARE(ui->toolButton_Connect->text(), QStringLiteral("Not Connect"));
    QVERIFY(window->isSendEnabled());
    for (const QTimer *timer : window->findChildren<QTimer *>())
        QVERIFY2(!(timer->isActive() && timer->interval() == 2000), "a heartbeat runs");
    QVERIFY(messages.isEmpty());
}

// A device that delivers its whole data in one bulk frame has answered the load: long after
// it, the load request has gone out once, heartbeats go out and are answered, no message shows,
// the link stays up and an edit made after the load holds in the window and on the device.
void TestLinkFaults::bulkLoadKeepsLink()
{
    DeviceEmulator &device = DeviceEmulator::instance();
    emulator::DeviceState state = device.state();
    state.bulkLoad = true;
    device.setDeviceState(state);
    window->setTextUI();
    openWorkerLink();
    QTRY_COMPARE_WITH_TIMEOUT(ui->toolButton_Connect->text(), QStringLiteral("Connected"), 10000);

    QCOMPARE(int(ChannelData[MasterRecord].mute), 0);
    ui->toolButton_Mute->click();
    QCOMPARE(int(ChannelData[MasterRecord].mute), 1);
    // 1100 ticks of 100 ms: past the 103 s after which an unanswered request ends the link.
    writeTicks(1100);
    DeviceVersion.clear();
    const int heartbeats = heartbeatsSent();
    window->timeHeart();
    QTRY_COMPARE(heartbeatsSent(), heartbeats + 1);
    QTRY_COMPARE(DeviceVersion, QStringLiteral("D100"));
    QTest::qWait(1200);   // a bulk frame answering a resend would be applied by now

    QCOMPARE(device.receivedFrames().count(bytes("faa804f001f1ffe5")), 1);
    QVERIFY(messages.isEmpty());
    QVERIFY(CommunicationThread::isConnected);
    QCOMPARE(ui->toolButton_Connect->text(), QStringLiteral("Connected"));
    QCOMPARE(int(ChannelData[MasterRecord].mute), 1);
    const QByteArray master = emulator::current(device.state(), emulator::startChannelRecord(MasterRecord), 1);
    QCOMPARE(quint8(master.at(15)) >> 6, 1);
}

void TestLinkFaults::editDuringBoxlessFinish_data()
{
    QTest::addColumn<bool>("menu");   // a choice in the option menu, else a click on the master mute
    QTest::newRow("master mute") << false;
    QTest::newRow("reversing volume menu") << true;
}

// A device that answers only after the progress box gave up finishes its load without the box.
// What the user does while the finish runs with sending off is not shown without being sent:
// afterwards the window holds its old value or the device holds the new one.
void TestLinkFaults::editDuringBoxlessFinish()
{
    QFETCH(bool, menu);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    stallLoad();
    DeviceEmulator &device = DeviceEmulator::instance();
    device.setSilent(false);

    auto *reverse = window->findChild<QMenu *>(QStringLiteral("reverseMenu"));
    QVERIFY(reverse);
    const auto windowValue = [&] { return menu ? ReverseVolume : int(ChannelData[MasterRecord].mute); };
    const auto deviceValue = [&] {
        if (menu)
            return int(quint8(emulator::current(device.state(), emulator::startOptionBRecord(), 0).at(1)));
        return quint8(emulator::current(device.state(), emulator::startChannelRecord(MasterRecord), 1).at(15)) >> 6;
    };
    int before = -1;
    QTimer poll;
    connect(&poll, &QTimer::timeout, window.get(), [&] {
        if (before >= 0 || window->isSendEnabled())
            return;
        before = windowValue();
        if (menu) {
            reverse->popup(window->mapToGlobal(QPoint(200, 100)));
            QAction *choice = reverse->actions().at(ReverseVolume == 3 ? 1 : 3);
            QTest::mouseClick(reverse, Qt::LeftButton, {}, reverse->actionGeometry(choice).center());
        } else {
            QTest::mouseClick(ui->toolButton_Mute, Qt::LeftButton);
        }
    });
    poll.start(1);
    // The identify request is sent again, answered, and the load runs to its finish.
    writeTicks(210);
    QTRY_COMPARE_WITH_TIMEOUT(ui->toolButton_Connect->text(), QStringLiteral("Connected"), 10000);
    poll.stop();
    reverse->hide();
    QVERIFY(before >= 0);
    QTest::qWait(300);   // a frame sent at the end reaches the device
    const int after = windowValue();
    QVERIFY2(after == before || after == deviceValue(),
             qPrintable(QStringLiteral("window %1 (was %2), device %3").arg(after).arg(before).arg(deviceValue())));
    QVERIFY(messages.isEmpty());
}

void TestLinkFaults::connectReplacesUnloadedLink_data()
{
    QTest::addColumn<bool>("arrival");   // the link was just opened by a device arrival, else its load stalled
    QTest::newRow("load stalled, box gone") << false;
    QTest::newRow("link just opened by an arrival") << true;
}

// The button reads "Not Connect" while a link is open whose load has not finished; a click
// connects afresh with the progress box. No "not responding" follows, and the button and
// the link agree at the end.
void TestLinkFaults::connectReplacesUnloadedLink()
{
    QFETCH(bool, arrival);
    DeviceEmulator &device = DeviceEmulator::instance();
    if (arrival) {
        window->setTextUI();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->onUsbDeviceChange(true, QStringLiteral("28E9"), QStringLiteral("128A"));
        // The worker has opened the link; its opening code waits in the window's queue.
        QElapsedTimer opening;
        opening.start();
        while (!CommunicationThread::isConnected && opening.elapsed() < 5000)
            QThread::msleep(1);
        QVERIFY(CommunicationThread::isConnected);
    } else {
        stallLoad();
        device.setSilent(false);
    }
    QCOMPARE(ui->toolButton_Connect->text(), QStringLiteral("Not Connect"));

    // A box still up after 10 s belongs to a load that will not finish.
    bool boxStuck = false;
    QTimer::singleShot(10000, window.get(), [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<WaitDialog *>(widget) && widget->isVisible()) {
                boxStuck = true;
                window->hideDialogs();
            }
        }
    });
    window->on_toolButton_Connect_clicked();
    const QString connected = QStringLiteral("Connected");
    QTRY_VERIFY_WITH_TIMEOUT(boxStuck || ui->toolButton_Connect->text() == connected, 12000);
    QVERIFY(!boxStuck);
    QVERIFY(CommunicationThread::isConnected);
    QCOMPARE(device.openCount(), 2);
    expireWatchdog(window.get());
    QTest::qWait(400);
    QVERIFY(messages.isEmpty());
    QCOMPARE(ui->toolButton_Connect->text(), QStringLiteral("Connected"));
    QVERIFY(CommunicationThread::isConnected);
}

// A reload of the device data (after a clear, a reset or a preset recall) runs the watchdog
// while it waits for the device; the user's disconnect ends it, so no "not responding" follows.
void TestLinkFaults::disconnectStopsWatchdog()
{
    window->setTextUI();
    openWorkerLink();
    QTRY_COMPARE_WITH_TIMEOUT(ui->toolButton_Connect->text(), QStringLiteral("Connected"), 10000);
    DeviceEmulator::instance().setSilent(true);
    window->reloadDeviceData();
    window->on_toolButton_Connect_clicked();
    QCOMPARE(ui->toolButton_Connect->text(), QStringLiteral("Not Connect"));
    QTRY_VERIFY(!CommunicationThread::isConnected);
    expireWatchdog(window.get());
    QTest::qWait(400);
    QVERIFY(messages.isEmpty());
}

void TestLinkFaults::stalledLoadReadsNotConnected_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("label");
    QTest::newRow("Simplified Chinese") << 0 << QStringLiteral("未连接");
    QTest::newRow("Traditional Chinese") << 1 << QStringLiteral("未連接");
    QTest::newRow("English") << 2 << QStringLiteral("Not Connect");
}

// A link whose load stalled is not a connected device, in any language.
void TestLinkFaults::stalledLoadReadsNotConnected()
{
    QFETCH(int, language);
    QFETCH(QString, label);
    stallLoad();
    const QList<void (MainWindow::*)()> switches = {&MainWindow::onChinese_S, &MainWindow::onChinese_T,
                                                     &MainWindow::onEnglish};
    (window.get()->*switches.at(language))();
    QCOMPARE(LanguageIndex, language);
    QCOMPARE(ui->toolButton_Connect->text(), label);
    QCOMPARE(ui->toolButton_Connect->styleSheet(), QString());
}

QTEST_MAIN(TestLinkFaults)
#include "tst_linkfaults.moc"
