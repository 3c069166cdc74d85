// Device actions that wait before they go on (preset recall, store and delete, the data
// clear and the factory reset, the firmware transfer's end) when the link ends during a
// wait: nothing of the action goes on, no box opens, no later message comes. A new link
// that comes up meanwhile loads on its own and the old action stays out of its way.

#include "presettests.h"

#include "alldata.h"
#include "communicationthread.h"
#include "deviceemulator.h"
#include "mainwindow.h"
#include "tipdialog.h"
#include "waitdialog.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using communication::CommunicationThread;
using emulator::DeviceEmulator;

namespace {

const QString Disconnected = QStringLiteral("The device is disconnected!");
const QString ResetQuestion = QStringLiteral("Do you want to restore factory settings?");

// Every frame the window hands to the worker from its start on.
class Sent
{
public:
    explicit Sent(MainWindow *window)
    {
        QObject::connect(window, &MainWindow::CommunicationWriteIO, &guard,
                         [this](const QByteArray &frame) { frames << frame; });
        QObject::connect(window, &MainWindow::CommunicationWrite, &guard,
                         [this](const QByteArray &, const QByteArray &frame) { frames << frame; });
    }
    // Frames of a group (and first record byte) at or after position from.
    int count(int group, int firstByte = -1, int from = 0) const
    {
        int n = 0;
        for (int i = from; i < frames.size(); ++i) {
            const QByteArray &f = frames.at(i);
            if (f.size() > 4 && quint8(f.at(3)) == group && (firstByte < 0 || quint8(f.at(4)) == firstByte))
                ++n;
        }
        return n;
    }
    QList<QByteArray> frames;

private:
    QObject guard;
};

// Answers every message box with its first button (the reset question with OK) unless told
// to hold it, and keeps its text; counts each showing of the progress box.
class Boxes : public QObject
{
public:
    explicit Boxes(std::function<bool(const QString &)> holds) : hold(std::move(holds))
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            auto *tip = qobject_cast<TipDialog *>(QApplication::activeModalWidget());
            if (!tip || !tip->isVisible())
                return;
            const QString text = tip->findChild<QLabel *>(QStringLiteral("label_text"))->text();
            if (hold(text))
                return;
            texts << text;
            const bool question = text == ResetQuestion;
            tip->findChild<QPushButton *>(question ? QStringLiteral("pushButton_2")
                                                   : QStringLiteral("pushButton_1"))
                ->click();
        });
        timer.start(5);
        progress = presettests::topLevel<WaitDialog>();
        progress->installEventFilter(this);
    }
    QStringList texts;
    int progressShown = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++progressShown;
        return false;
    }

private:
    std::function<bool(const QString &)> hold;
    QTimer timer;
    WaitDialog *progress = nullptr;
};

bool watchdogRuns(MainWindow *window)
{
    for (const QTimer *timer : window->findChildren<QTimer *>()) {
        if (timer->interval() == 100000 && timer->isActive())
            return true;
    }
    return false;
}

} // namespace

class LinkLossTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void actionStopsWhenLinkEnds_data();
    void actionStopsWhenLinkEnds();

private:
    std::unique_ptr<MainWindow> window;
};

void LinkLossTest::init()
{
    presettests::resetModel();
    DeviceEmulator::instance().reset();
}

void LinkLossTest::cleanup()
{
    QVERIFY(presettests::disconnect(window.get()));
    window.reset();
}

void LinkLossTest::actionStopsWhenLinkEnds_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("wait");     // what shows that the action waits
    QTest::addColumn<bool>("newLink");     // a new link comes up right after the end

    QTest::newRow("recall, 100 ms after the passwords") << "recall" << "passwords" << false;
    QTest::newRow("recall, 1000 ms after the recall") << "recall" << "recall" << false;
    QTest::newRow("recall, 1000 ms, new link") << "recall" << "recall" << true;
    QTest::newRow("store, 500 ms after the end") << "store" << "end" << false;
    QTest::newRow("delete, 500 ms after the end") << "delete" << "end" << false;
    QTest::newRow("clear, reload delay") << "clear" << "reload" << false;
    QTest::newRow("clear, reload delay, new link") << "clear" << "reload" << true;
    QTest::newRow("refused clear, its message") << "refused clear" << "message" << false;
    QTest::newRow("refused clear, its message, new link") << "refused clear" << "message" << true;
    QTest::newRow("reset, reload delay, new link") << "reset" << "reload" << true;
    QTest::newRow("firmware, 200 ms before the end notice") << "firmware" << "end" << false;
}

void LinkLossTest::actionStopsWhenLinkEnds()
{
    QFETCH(QString, action);
    QFETCH(QString, wait);
    QFETCH(bool, newLink);

    emulator::DeviceState state;
    if (action == QLatin1String("refused clear"))
        state.clearStatus = 1;
    DeviceEmulator::instance().setDeviceState(state);
    window = presettests::connectedWindow();
    QVERIFY(window);
    Sent sent(window.get());
    QSignalSpy load(window.get(), &MainWindow::sigSetLoad);

    // 1. The link ends as soon as the action waits, as the worker reports an unplug; a new
    //    link is opened at once where the row asks for one.
    int sentAtEnd = -1;
    int shownAtEnd = -1;
    int textsAtEnd = -1;
    const QString refused = QStringLiteral("Operation failed!");
    Boxes boxes([&](const QString &text) { return text == refused && sentAtEnd < 0; });
    const std::function<bool()> waits = [&]() -> bool {
        if (wait == QLatin1String("passwords"))
            return sent.count(0xC0) > 0;
        if (wait == QLatin1String("recall"))
            return sent.count(0x5A) > 0;
        if (wait == QLatin1String("end"))
            return !load.isEmpty() && load.last().at(0).toInt() == 100;
        if (wait == QLatin1String("reload"))
            return window->findChild<QTimer *>(QStringLiteral("reloadDeviceDataTimer")) != nullptr;
        auto *tip = qobject_cast<TipDialog *>(QApplication::activeModalWidget());
        return tip && tip->findChild<QLabel *>(QStringLiteral("label_text"))->text() == refused;
    };
    QTimer trigger;
    connect(&trigger, &QTimer::timeout, this, [&] {
        if (sentAtEnd >= 0 || !waits())
            return;
        trigger.stop();
        sentAtEnd = sent.frames.size();
        shownAtEnd = boxes.progressShown;
        textsAtEnd = boxes.texts.size();
        window->CommunicationCheckout(-2);
        if (newLink)
            emit window->CommunicationStart(DeviceEmulator::VendorId, DeviceEmulator::ProductId);
    });
    trigger.start(1);

    // 2. The action.
    if (action == QLatin1String("recall")) {
        window->onLoadMode(2);
    } else if (action == QLatin1String("store")) {
        window->onSaveMode(2, QString());
    } else if (action == QLatin1String("delete")) {
        window->onDeleteMode(0x52);
    } else if (action == QLatin1String("reset")) {
        window->onReset();
    } else if (action.endsWith(QLatin1String("clear"))) {
        window->onClearData();
    } else {
        FirmwarePackets = {QByteArray(128, '\x11')};
        FirmwareLength = 128;
        FirmwareChecksum = 0x880;
        window->onUpDate_Start();
    }
    QVERIFY(QTest::qWaitFor([&] { return sentAtEnd >= 0; }, 20000));
    if (newLink) {
        QVERIFY(QTest::qWaitFor([] { return CommunicationThread::isConnected.load(); }, 5000));
        QVERIFY(QTest::qWaitFor([this] { return !presettests::topLevel<WaitDialog>()->isVisible(); }, 20000));
    }
    // Whatever the action would still do runs now: a reload delay ends at once.
    if (QTimer *reload = window->findChild<QTimer *>(QStringLiteral("reloadDeviceDataTimer"))) {
        reload->stop();
        QMetaObject::invokeMethod(reload, "timeout", Qt::DirectConnection);
    }
    QTest::qWait(50);

    // 3. The link's one message (a message box still open keeps it from showing); after the
    //    end only a new link's own load went out and showed its box.
    const QStringList later = boxes.texts.mid(textsAtEnd);
    if (wait == QLatin1String("message"))
        QVERIFY2(later.isEmpty() || later == QStringList{Disconnected}, qPrintable(later.join(QLatin1Char('|'))));
    else
        QCOMPARE(later, QStringList{Disconnected});
    QCOMPARE(sent.count(0xF0, 0x00, sentAtEnd), newLink ? 1 : 0);
    QCOMPARE(sent.count(0x5A, -1, sentAtEnd) + sent.count(0x23, -1, sentAtEnd), 0);
    if (!newLink)
        QCOMPARE(sent.frames.size(), sentAtEnd);
    QCOMPARE(boxes.progressShown - shownAtEnd, newLink ? 1 : 0);
    QVERIFY(!presettests::topLevel<WaitDialog>()->isVisible());
    QVERIFY(!watchdogRuns(window.get()));
    QCOMPARE(presettests::heartbeatRunning(window.get()), newLink);
    QVERIFY(window->isEnabled());
}

int runLinkLossTests(int argc, char **argv)
{
    LinkLossTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_linkloss.moc"
