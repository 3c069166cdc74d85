// The main window under the data lock, the data clear and the factory reset end to end
// through the device emulator, and the deferred reload.

#include "alldata.h"
#include "channelwindows.h"
#include "communicationthread.h"
#include "cs_slider.h"
#include "ctouchviewpeq.h"
#include "dcombobox.h"
#include "delaywindows.h"
#include "deviceemulator.h"
#include "dlineedit.h"
#include "encryptionwindows.h"
#include "gatewindows.h"
#include "locktests.h"
#include "lockreplies.h"
#include "mainwindow.h"
#include "modalanswer.h"
#include "remixedwindows.h"
#include "ui_mainwindow.h"
#include "waitdialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <cstring>
#include <functional>
#include <iterator>
#include <memory>

using communication::CommunicationThread;
using emulator::DeviceEmulator;
using locktests::TipAnswers;

namespace {

// How long connectDevice waits for the connect button to read Connected.
const int LoadTimeoutMs = 20000;
// Compared character for character with the bypass button's style sheet.
const char RedButtonStyle[] =
    "QToolButton{    border: 0px;    color: rgb(250, 250, 250);    background-color: "
    "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgba(243, 73, 73, 255),stop: 0.25 "
    "rgba(226, 63, 63, 255), stop: 0.5 rgba(213, 56, 56, 255), stop: 0.75 rgba(196, 46, 46, 255), "
    "stop: 1 rgba(179, 36, 36, 255));}";
// The band centres of the flat display.
const int IsoFreqs[31] = {20,   25,   31,   40,   50,   63,   80,    100,   125,   160,  200,
                          250,  315,  400,  500,  630,  800,  1000,  1250,  1600,  2000, 2500,
                          3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

// The first top-level widget of type T, or null when none exists yet.
template <typename T>
T *topLevel()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<T *>(widget))
            return found;
    }
    return nullptr;
}

// The window builds its dialogs when first opened: opens this one through its opener once
// (the box is closed again) so the test can find it among the top-level widgets.
template <typename T>
T *openedOnce(MainWindow *window, void (MainWindow::*opener)())
{
    // Already built by an earlier open, so it is not opened a second time.
    if (T *found = topLevel<T>())
        return found;
    // The answer rejects the box as soon as a box of T's class opens. answered stays false when
    // the opener showed none, and null is then returned.
    auto answer = kemrtest::answerModalOf(T::staticMetaObject.className(), [](QDialog *box) {
        box->reject();
        return QString();
    });
    (window->*opener)();
    return answer->answered ? topLevel<T>() : nullptr;
}

// Every command the window hands to the worker, in order: the frame's payload.
class CommandLog
{
public:
    explicit CommandLog(MainWindow *window)
    {
        // Drops the first three bytes and the last one: an 8-byte frame yields 4 payload bytes.
        auto take = [this](const QByteArray &frame) { payloads << frame.mid(3, frame.size() - 4); };
        // Both write signals feed one list. With guard as the context, the connections end when
        // the log is destroyed, so the lambdas never reach a dead log.
        QObject::connect(window, &MainWindow::CommunicationWriteIO, &guard, take);
        QObject::connect(window, &MainWindow::CommunicationWrite, &guard,
                         [take](const QByteArray &, const QByteArray &frame) { take(frame); });
    }
    // The payloads of these groups only, as hex.
    QStringList of(std::initializer_list<int> groups) const
    {
        QStringList out;
        for (const QByteArray &p : payloads) {
            for (int group : groups) {
                // The output keeps the order in which the payloads were sent, and an empty payload
                // matches no group.
                if (!p.isEmpty() && quint8(p.at(0)) == group)
                    out << QString::fromLatin1(p.toHex());
            }
        }
        return out;
    }
    QList<QByteArray> payloads;

private:
    QObject guard;
};

// The window's own timers: the watchdog runs 100000 ms, the heartbeat 2000 ms.
QTimer *activeTimer(QObject *owner, int interval)
{
    // Only direct children are searched, so timers of child widgets are not matched. The first
    // active timer with that interval wins.
    for (QTimer *timer : owner->findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (timer->isActive() && timer->interval() == interval)
            return timer;
    }
    return nullptr;
}

// Runs an action whenever the widget is shown.
class ShowWatch : public QObject
{
public:
    ShowWatch(QWidget *widget, std::function<void()> onShow) : action(std::move(onShow))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            action();
        // Returns false, so the widget still gets its Show event.
        return false;
    }

private:
    std::function<void()> action;
};

QString hexOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

QVariant bandTexts(MainWindow *w, DLineEdit *(MainWindow::*edit)(int) const)
{
    QStringList texts;
    // One text per band, read through the given getter, for comparison with a QStringList.
    for (int b = 0; b < BandCount; ++b)
        texts << (w->*edit)(b)->text();
    return texts;
}

} // namespace

// Each slot gets a fresh window, a reset emulator and a reset model from init.
class DataLockTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void lockedDisplay();
    void keyboardCannotBypassLock();
    void coveredStripGetsNoFocusBack();
    void clearAndReset_data();
    void clearAndReset();
    void deferredReload_data();
    void deferredReload();
    void waitBoxEnablesWindow();

private:
    void closeLink();
    void connectDevice();
    void setRealEqualiser();
    QLabel *overlay() const;
    // Rebuilt for each test in init. ui points into it and is valid only while the window lives.
    std::unique_ptr<MainWindow> window;
    Ui::MainWindow *ui = nullptr;
};

void DataLockTest::initTestCase()
{
    locktests::resetModel();
}

void DataLockTest::cleanupTestCase()
{
    // Stops the worker thread once, after the last test.
    CommunicationThread::shutdown();
}

void DataLockTest::closeLink()
{
    if (!CommunicationThread::isConnected)
        return;
    // Queued, so Close runs in the worker's own thread; the flag is then polled until it drops.
    QMetaObject::invokeMethod(CommunicationThread::getInstance(), "Close", Qt::QueuedConnection);
    QTRY_VERIFY(!CommunicationThread::isConnected);
}

void DataLockTest::init()
{
    // The link is closed first, then the emulator and model are reset, and only then is a fresh
    // window built on the reset model.
    closeLink();
    DeviceEmulator::instance().reset();
    locktests::resetModel();
    window = std::make_unique<MainWindow>();
    ui = window->form();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->init(0);
    window->setSendEnabled(true);
}

void DataLockTest::cleanup()
{
    // The window goes first, then the link, so the next init starts disconnected.
    window.reset();
    closeLink();
}

void DataLockTest::connectDevice()
{
    // Emitted on the window's own start signal with the emulator's vendor and product ids. The
    // device load that follows may take up to LoadTimeoutMs.
    emit window->CommunicationStart(DeviceEmulator::VendorId, DeviceEmulator::ProductId);
    QTRY_COMPARE_WITH_TIMEOUT(ui->toolButton_Connect->text(), QStringLiteral("Connected"),
                              LoadTimeoutMs);
    QVERIFY(window->isSendEnabled());
}

QLabel *DataLockTest::overlay() const
{
    // Null when the window has no child of that name, so tests check it before use.
    return window->findChild<QLabel *>(QStringLiteral("lockOverlay"));
}

// Output 0 current, with values none of which the flat display shows.
void DataLockTest::setRealEqualiser()
{
    EqData &eq = ChannelData[0].eq;
    // Band b gets gain 100 + b, Q index 10 + b and its band centre + 1. Band 0 thus reads 100, 10
    // and 21 Hz, where the flat display shows 120, 60 and 20. Band 3 alone is a low shelf.
    for (int b = 0; b < BandCount; ++b) {
        eq.gain[b] = quint8(100 + b);
        eq.qIndex[b] = 10 + b;
        eq.freq[b] = IsoFreqs[b] + 1;
        eq.bandType[b] = b == 3 ? EqBandType::LS1 : EqBandType::Peak;
    }
    // Crossover values that differ from the flat 20 Hz, 40000 Hz and combo index 2.
    eq.hpfFreq = 100;
    eq.lpfFreq = 15000;
    eq.hpfSlope = FilterSlope::Oct24;
    eq.lpfSlope = FilterSlope::Oct30;
    eq.hpfType = FilterType::LinkwitzRiley;
    eq.lpfType = FilterType::Butterworth;
    // The level and channel 2's shown curve change the strip slider and a curve button, which the
    // lock must cover without changing the model.
    ChannelData[0].level = 550;
    ChannelData[2].curveShown = 1;
    // Re-initialised so the widgets show the new model; the curve buttons then follow curveShown.
    window->init(0);
    for (int ch = 0; ch < OutputMax; ++ch)
        window->setCurveButton(ChannelData[ch].curveShown != 0, ch);
}

// One lock and one unlock, every aspect of the display checked against this table.
void DataLockTest::lockedDisplay()
{
    // Expected locked values: every band shown flat.
    QStringList zeros, isoTexts, flatQ;
    QVariantList sliders, boxes, types, covered;
    for (int b = 0; b < BandCount; ++b) {
        zeros << QStringLiteral("0.0");
        isoTexts << QString::number(IsoFreqs[b]) + QStringLiteral(".0");
        flatQ << QStringLiteral("2.201");   // Q index 60: a bandwidth of 0.65 octave
        sliders << 120;
        boxes << false;
        types << 0;
    }
    for (int ch = 0; ch < OutputMax; ++ch)
        covered << true;
    // The crossover fields come first, in the order the curve aspect reads them, then gain,
    // frequency and type per band.
    QVariantList flatCurve{20, 40000, 2, 2, 2, 2};
    for (int b = 0; b < BandCount; ++b)
        flatCurve << 120 << IsoFreqs[b] << 0;
    auto perBand = [](const std::function<QVariant(int)> &value) {
        QVariantList values;
        for (int b = 0; b < BandCount; ++b)
            values << value(b);
        return QVariant(values);
    };
    MainWindow *w = window.get();
    Ui::MainWindow *u = ui;
    QLabel *notice = overlay();
    QVERIFY(notice);

    // differs checks the check itself. If the real display already matched the locked value, a
    // lock that did nothing would still pass.
    struct Aspect {
        const char *name;
        std::function<QVariant()> read;
        QVariant locked;   // invalid: the same as before the lock
        bool differs;      // the real display differs from the locked one
    };
    const Aspect aspects[] = {
        {"notice shown", [notice] { return QVariant(!notice->isHidden()); }, true, true},
        {"notice text and look",
         [notice] {
             return notice->isHidden() ? QVariant()
                                       : QVariant(QStringList{notice->text(), notice->styleSheet()});
         },
         QStringList{"Data encrypted", "color: rgb(255, 0, 0);background-color: rgba(0, 0, 0, 100);"},
         true},
        {"notice over the equaliser area, between the tool row and the strips",
         [notice, u] {
             if (notice->isHidden())
                 return QVariant();
             // The overlay spans the full width, from under the title and tool rows down to one
             // pixel above the strip area. QRect's corner points are inclusive.
             const int top = u->TitleWidget->height() + u->widget_T->height();
             const int bottom = u->centralWidget->height() - u->scrollArea_CH->height() - 1;
             return QVariant(notice->geometry()
                             == QRect(QPoint(0, top), QPoint(u->centralWidget->width() - 1, bottom)));
         },
         true, true},
        {"gain edits", [w] { return QVariant(bandTexts(w, &MainWindow::getEdit_G_Obj)); }, zeros, true},
        {"gain sliders", [w, perBand] { return perBand([w](int b) { return w->getQSliderObj(b)->value(); }); },
         sliders, true},
        {"bypass boxes",
         [w, perBand] { return perBand([w](int b) { return w->getCheckBox_Obj(b)->isChecked(); }); },
         boxes, true},
        {"Q edits", [w] { return QVariant(bandTexts(w, &MainWindow::getEdit_Q_Obj)); }, flatQ, true},
        {"frequency edits", [w] { return QVariant(bandTexts(w, &MainWindow::getEdit_F_Obj)); }, isoTexts,
         true},
        {"type combos",
         [w, perBand] { return perBand([w](int b) { return w->getBox_T_Obj(b)->currentIndex(); }); },
         types, true},
        {"gain edits keep their values",
         [w, perBand] { return perBand([w](int b) { return w->getEdit_G_Obj(b)->currentValue(); }); },
         QVariant(), false},
        {"bypass button",
         [u] {
             return QVariant(QStringList{u->toolButton_PEQ_Recover->text(),
                                         u->toolButton_PEQ_Recover->styleSheet()});
         },
         QStringList{"Bypass", RedButtonStyle}, false},
        {"crossover edits",
         [u] { return QVariant(QStringList{u->lineEdit_H_Vol->text(), u->lineEdit_L_Vol->text()}); },
         QStringList{"20Hz", "40000Hz"}, true},
        {"crossover combos",
         [u] {
             return QVariant(QVariantList{u->comboBox_HT->currentIndex(), u->comboBox_HS->currentIndex(),
                                          u->comboBox_LT->currentIndex(), u->comboBox_LS->currentIndex()});
         },
         QVariantList{2, 2, 2, 2}, true},
        {"curve",
         [u] {
             const EqData &eq = u->widget_EQ_View->eqCopyOf(0);
             QVariantList values{eq.hpfFreq, eq.lpfFreq, eq.hpfSlope, eq.lpfSlope, eq.hpfType, eq.lpfType};
             for (int b = 0; b < BandCount; ++b)
                 values << eq.gain[b] << eq.freq[b] << eq.bandType[b];
             return QVariant(values);
         },
         flatCurve, true},
        {"curve button of a shown curve", [u] { return QVariant(u->TB_Curve_3->styleSheet()); },
         QStringLiteral("color: rgb(255,255,255);"), true},
        {"current strip not highlighted",
         [w] {
             return QVariant(
                 w->getCHnumWidObj(0)->findChild<QWidget *>(QStringLiteral("widget_CH"))->styleSheet());
         },
         QString(), true},
        {"strips covered",
         [w] {
             QVariantList values;
             for (int ch = 0; ch < OutputMax; ++ch)
                 values << w->getCHnumWidObj(ch)->isCovered();
             return QVariant(values);
         },
         covered, true},
        {"strip level",
         [w] {
             return QVariant(w->getCHnumWidObj(0)
                                 ->findChild<QSlider *>(QStringLiteral("verticalSlider_CH_Vol"))
                                 ->value());
         },
         0, true},
    };

    // The real values are read after the realistic setup and before any lock.
    setRealEqualiser();
    QVector<QVariant> real;
    for (const Aspect &aspect : aspects)
        real << aspect.read();
    // A copy of the whole model, compared byte for byte at the end.
    const auto data = ChannelData;
    // The three dialogs are built and shown. The lock must hide them, and they are shown again
    // while locked; after the unlock none may be visible.
    QWidget *dialogs[] = {openedOnce<RemixedWindows>(w, &MainWindow::onRemixed),
                          openedOnce<DelayWindows>(w, &MainWindow::onDelay),
                          openedOnce<GateWindows>(w, &MainWindow::onGate)};
    for (QWidget *dialog : dialogs) {
        QVERIFY(dialog);
        dialog->show();
    }
    // Logging starts only after setup, so only commands from the lock and unlock would appear.
    CommandLog commands(w);

    DataLock = QStringLiteral("123456");
    // With DataLock set, onPassword(true) applies the lock to the display.
    w->onPassword(true);
    for (int i = 0; i < int(std::size(aspects)); ++i) {
        const Aspect &aspect = aspects[i];
        // An invalid locked value means unchanged, so the real reading is expected.
        const QVariant expected = aspect.locked.isValid() ? aspect.locked : real[i];
        QVERIFY2(aspect.read() == expected, aspect.name);
        QVERIFY2((real[i] != expected) == aspect.differs, aspect.name);
    }
    // The lock hides curves on screen but keeps the model's curveShown.
    QCOMPARE(ChannelData[2].curveShown, 1);
    for (QWidget *dialog : dialogs) {
        QVERIFY(!dialog->isVisible());
        dialog->show();
    }

    DataLock.clear();
    w->onPassword(false);
    for (int i = 0; i < int(std::size(aspects)); ++i)
        QVERIFY2(aspects[i].read() == real[i], aspects[i].name);
    for (QWidget *dialog : dialogs)
        QVERIFY(!dialog->isVisible());
    // Neither the lock nor the unlock sends anything to the device.
    QVERIFY(commands.payloads.isEmpty());
    QVERIFY(std::memcmp(&data, &ChannelData, sizeof data) == 0);
}

void DataLockTest::keyboardCannotBypassLock()
{
    setRealEqualiser();
    // Policies taken before the lock, to check that the unlock restores them.
    const Qt::FocusPolicy gainPolicy = window->getEdit_G_Obj(4)->focusPolicy();
    const Qt::FocusPolicy curvePolicy = ui->TB_Curve_3->focusPolicy();
    DataLock = QStringLiteral("123456");
    window->onPassword(true);
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    const auto data = ChannelData;
    CommandLog commands(window.get());
    // The second button for up to three boxes; the test then expects that none opened.
    TipAnswers tips({1, 1, 1});
    // Everything the overlay covers. Focus inside any of these counts as a bypass.
    QWidget *const areas[] = {ui->scrollArea_EQ_Curve, ui->widget_EQ_View, ui->widget_eqName,
                              ui->widget_eqParam, ui->widget_Bypass, ui->widget_LCut};
    auto underLock = [&areas](QWidget *w) {
        for (QWidget *area : areas) {
            if (w && (w == area || area->isAncestorOf(w)))
                return true;
        }
        return false;
    };

    // Tab from the main volume walks the whole chain without entering the equaliser area.
    ui->lineEdit_Main_Vol->setFocus(Qt::TabFocusReason);
    // 80 tabs, each of which must land outside the covered areas.
    for (int i = 0; i < 80; ++i) {
        QVERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(!underLock(QApplication::focusWidget()),
                 qPrintable(QApplication::focusWidget()->objectName()));
    }

    // Should the focus get there all the same, no key changes anything.
    auto keys = [](QWidget *target, std::initializer_list<Qt::Key> list) {
        // The focus is forced in directly, past the focus policy the lock set.
        target->setFocus(Qt::OtherFocusReason);
        for (Qt::Key key : list)
            QTest::keyClick(target, key);
    };
    keys(window->getEdit_G_Obj(4), {Qt::Key_Up, Qt::Key_Tab});
    keys(window->getEdit_G_Obj(5), {Qt::Key_3, Qt::Key_Return});
    keys(window->getEdit_Q_Obj(6), {Qt::Key_Down, Qt::Key_Tab});
    keys(window->getEdit_F_Obj(7), {Qt::Key_Up, Qt::Key_Right});
    keys(window->getQSliderObj(8), {Qt::Key_Up});
    keys(window->getCheckBox_Obj(9), {Qt::Key_Space});
    keys(window->getBox_T_Obj(10), {Qt::Key_Down});
    keys(ui->comboBox_HS, {Qt::Key_Down});
    keys(ui->comboBox_LT, {Qt::Key_Up});
    keys(ui->lineEdit_H_Vol, {Qt::Key_Up, Qt::Key_Tab});
    keys(ui->lineEdit_L_Vol, {Qt::Key_5, Qt::Key_Return});
    for (QToolButton *button : {ui->toolButton_PEQ_Recover, ui->toolButton_PEQ_GEQ, ui->toolButton_PEQ_Reset})
        keys(button, {Qt::Key_Space});

    // On failure, the message lists the logged payloads of groups 0x01, 0x20, 0x21 and 0x44 as
    // hex.
    QVERIFY2(commands.payloads.isEmpty(), qPrintable(commands.of({0x01, 0x20, 0x21, 0x44}).join(' ')));
    QVERIFY(tips.texts.isEmpty());
    QVERIFY(std::memcmp(&data, &ChannelData, sizeof data) == 0);
    // Every band still shows the flat locked values, not the real ones set above.
    for (int b = 0; b < BandCount; ++b) {
        QCOMPARE(window->getEdit_G_Obj(b)->text(), QStringLiteral("0.0"));
        QCOMPARE(window->getQSliderObj(b)->value(), 120);
        QVERIFY(!window->getCheckBox_Obj(b)->isChecked());
        QCOMPARE(window->getEdit_Q_Obj(b)->text(), QStringLiteral("2.201"));
        QCOMPARE(window->getEdit_F_Obj(b)->text(), QString::number(IsoFreqs[b]) + QStringLiteral(".0"));
        QCOMPARE(window->getBox_T_Obj(b)->currentIndex(), 0);
    }
    QCOMPARE(ui->lineEdit_H_Vol->text(), QStringLiteral("20Hz"));
    QCOMPARE(ui->lineEdit_L_Vol->text(), QStringLiteral("40000Hz"));
    QCOMPARE(ui->comboBox_HS->currentIndex(), 2);
    QCOMPARE(ui->comboBox_LT->currentIndex(), 2);
    // The curve copy keeps the flat high-pass frequency, so no key reached the curve.
    QCOMPARE(ui->widget_EQ_View->eqCopyOf(0).hpfFreq, 20);

    // Unlocked, the editors take the focus again.
    DataLock.clear();
    window->onPassword(false);
    QCOMPARE(window->getEdit_G_Obj(4)->focusPolicy(), gainPolicy);
    QCOMPARE(ui->TB_Curve_3->focusPolicy(), curvePolicy);
    // Guards the comparison: both policies must take focus when unlocked.
    QVERIFY(gainPolicy != Qt::NoFocus && curvePolicy != Qt::NoFocus);
}

void DataLockTest::coveredStripGetsNoFocusBack()
{
    // Strip 0 with level 550 and the focus in its level edit.
    ChannelData[0].level = 550;
    window->init(0);
    ChannelWindows *strip = window->getCHnumWidObj(0);
    auto *level = strip->findChild<DLineEdit *>(QStringLiteral("lineEdit_Vol"));
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    level->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), level);

    // The lock comes on while another window is active, as the lock dialog is.
    QWidget other;
    other.resize(100, 100);
    other.show();
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Qt normally gives the focus back to the last focused widget when a window is activated
    // again. The covered strip must not take it back.
    strip->setLocked(true);
    const QString lockedText = level->text();

    other.hide();
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QVERIFY(QApplication::focusWidget() != level);
    // The locked text stays, so no edit went through a returned focus.
    QCOMPARE(level->text(), lockedText);
}

void DataLockTest::clearAndReset_data()
{
    QTest::addColumn<bool>("clear");        // clear through the lock dialog, else factory reset
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("answer");        // to the question: 0 Cancel, -1 closed, 1 OK
    QTest::addColumn<int>("status");        // the device's answer to the wipe
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("waitTexts");
    QTest::addColumn<QStringList>("commands");   // groups 0xC0, 0x46 and identify
    QTest::addColumn<bool>("lockedAfter");
    QTest::addColumn<bool>("wiped");        // the device forgot its settings; the window shows that

    const QString clearQ = QStringLiteral("Do you want to clear all data?");
    const QString resetQ = QStringLiteral("Do you want to restore factory settings?");
    const QString absent = QStringLiteral("Device not connected!");
    const QString failed = QStringLiteral("Operation failed!");
    const QString loading = QStringLiteral("Please wait while loading the device data.");
    // An empty list gives the record with all seven passwords cleared.
    const QString cleared = hexOf(locktests::passwordPayload({}));
    const QString wipe = QStringLiteral("460000");
    const QString identify = QStringLiteral("f000ffff");
    const QStringList none;

    // Cancel shows the question alone, sends nothing and keeps the lock.
    QTest::newRow("clear, cancel") << true << true << 0 << 0 << QStringList{clearQ} << none << none
                                   << true << false;
    QTest::newRow("clear, no device") << true << false << 1 << 0 << QStringList{absent} << none
                                      << none << true << false;
    // A clear first writes the cleared password record, then the wipe, then an identify for the
    // reload.
    QTest::newRow("clear, done") << true << true << 1 << 0 << QStringList{clearQ}
                                 << QStringList{"Clearing data", loading}
                                 << QStringList{cleared, wipe, identify} << false << true;
    // A refused clear still ends unlocked, with a failure box and the device's settings kept.
    QTest::newRow("clear, refused") << true << true << 1 << 1 << QStringList{clearQ, failed}
                                    << QStringList{"Clearing data", loading}
                                    << QStringList{cleared, wipe, identify} << false << false;
    // A reset asks before checking for the device. Cancel and closing stop at the question, while
    // OK without a device reports it absent.
    QTest::newRow("reset, cancel") << false << false << 0 << 0 << QStringList{resetQ} << none << none
                                   << true << false;
    QTest::newRow("reset, closed") << false << false << -1 << 0 << QStringList{resetQ} << none
                                   << none << true << false;
    QTest::newRow("reset, no device") << false << false << 1 << 0 << QStringList{resetQ, absent}
                                      << none << none << true << false;
    QTest::newRow("reset, done") << false << true << 1 << 0 << QStringList{resetQ}
                                 << QStringList{"Restoring factory settings", loading}
                                 << QStringList{wipe, identify} << false << true;
    // A refused reset, unlike a refused clear, leaves the lock on.
    QTest::newRow("reset, refused") << false << true << 1 << 2 << QStringList{resetQ, failed}
                                    << QStringList{"Restoring factory settings", loading}
                                    << QStringList{wipe, identify} << true << false;
}

void DataLockTest::clearAndReset()
{
    QFETCH(bool, clear);
    QFETCH(bool, connected);
    QFETCH(int, answer);
    QFETCH(int, status);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, waitTexts);
    QFETCH(QStringList, commands);
    QFETCH(bool, lockedAfter);
    QFETCH(bool, wiped);

    // The device is locked and holds a band gain of its own; preset 2 has a password in
    // Chinese characters, three of them in six GBK bytes.
    const QString preset2 = QStringLiteral("\u8d85\u4f4e\u97f3");
    DeviceEmulator &device = DeviceEmulator::instance();
    emulator::DeviceState state;
    // The emulator's answer to the wipe, set per row.
    state.clearStatus = status;
    // Index 1 gets preset2 and index 6 gets 123456; the other slots are empty.
    state.records[QByteArray::fromHex("c0")] =
        locktests::passwordPayload({QString(), preset2, QString(), QString(), QString(), QString(), "123456"});
    // A stored record the window loads as band 0's gain 0xc8 when connected; a wipe removes it.
    state.apply(QByteArray::fromHex("200000" "0014" "03e8" "c8"));
    device.setDeviceState(state);
    if (connected) {
        connectDevice();
        QCOMPARE(int(ChannelData[0].eq.gain[0]), 0xc8);
        QCOMPARE(ScenePasswords[1], preset2);
    } else {
        // Unconnected rows get the lock by hand, so both paths start with the overlay shown.
        DataLock = QStringLiteral("123456");
        window->onPassword(true);
    }
    QVERIFY(!overlay()->isHidden());
    // Markers the wipe must reset: preset 40 and saved gain 120 afterwards.
    CurrentPreset = 3;
    ChannelData[0].eq.savedGain[5] = 150;
    CommandLog log(window.get());

    // The progress box's texts: as it opens, and as the window changes it while open.
    QStringList seenWaitTexts;
    WaitDialog *waitBox = topLevel<WaitDialog>();
    auto note = [&seenWaitTexts](const QString &text) {
        // Consecutive repeats collapse, so a text set again while shown counts once.
        if (seenWaitTexts.isEmpty() || seenWaitTexts.last() != text)
            seenWaitTexts << text;
    };
    // Catches the box's text as it opens.
    ShowWatch opened(waitBox, [&] { note(waitBox->findChild<QLabel *>(QStringLiteral("label"))->text()); });
    QObject textGuard;
    // Also catches each text the window sets while the box is visible.
    connect(window.get(), &MainWindow::sigSetText, &textGuard, [&](const QString &text) {
        if (waitBox->isVisible())
            note(text);
    });
    // Answers the boxes and lets the reload's 3000 ms pass at once.
    int reloadInterval = 0;
    // The first box gets the row's answer and any later box the first button. Each poll fires a
    // pending reload timer at once and keeps its interval for the check below.
    TipAnswers tips({answer, 0}, [&] {
        if (QTimer *reload = window->findChild<QTimer *>(QStringLiteral("reloadDeviceDataTimer"))) {
            if (reload->isActive()) {
                reloadInterval = reload->interval();
                locktests::fire(reload);
            }
        }
    });
    auto *lockDialog = openedOnce<EncryptionWindows>(window.get(), &MainWindow::onEncryption);
    QVERIFY(lockDialog);
    if (clear) {
        // The texts are set before showing, then the dialog's first button starts the clear.
        lockDialog->setTextUI();
        lockDialog->show();
        lockDialog->findChild<QPushButton *>(QStringLiteral("pushButton_1"))->click();
    } else {
        window->onReset();
    }

    QCOMPARE(tips.texts, boxes);
    QCOMPARE(seenWaitTexts, waitTexts);
    // of() keeps every payload of group 0xF0, and the regex then keeps only those starting f000,
    // next to the c0 and 46 payloads.
    QCOMPARE(log.of({0xC0, 0x46, 0xF0}).filter(QRegularExpression("^(c0|46|f000)")), commands);
    QCOMPARE(!overlay()->isHidden(), lockedAfter);
    QCOMPARE(DataLock.isEmpty(), !lockedAfter);
    QVERIFY(window->isEnabled());
    QVERIFY(!waitBox->isVisible());
    if (clear)
        QCOMPARE(lockDialog->isVisible(), waitTexts.isEmpty());
    // A shown wait box means the wipe was asked, so the model must have been reset.
    const bool wipeAsked = !waitTexts.isEmpty();
    QCOMPARE(CurrentPreset, wipeAsked ? 40 : 3);
    QCOMPARE(int(ChannelData[0].eq.savedGain[5]), wipeAsked ? 120 : 150);
    if (wipeAsked) {
        // The window shows what the device holds after the reload.
        QCOMPARE(int(ChannelData[0].eq.gain[0]), wiped ? 120 - 6 : 0xc8);
        QCOMPARE(device.state().records.contains(QByteArray::fromHex("200000")), !wiped);
        // Only a successful wipe schedules the 3000 ms reload.
        QCOMPARE(reloadInterval, status == 0 ? 3000 : 0);
        QVERIFY(window->isSendEnabled());
    }
    // A clear leaves the device without passwords, whatever came first on the wire.
    if (clear && wipeAsked)
        QCOMPARE(hexOf(emulator::passwordRecord(device.state())), hexOf(locktests::passwordPayload({})));
}

void DataLockTest::deferredReload_data()
{
    QTest::addColumn<int>("replies");        // replies 46 00
    QTest::addColumn<int>("ticksBetween");   // progress steps between the reloads
    QTest::addColumn<bool>("deviceLost");    // the device goes away before the reload is due
    QTest::addColumn<int>("identifies");
    QTest::addColumn<int>("progressAfter");

    // The first reload finds the progress at 0 and sets 10 of 80; the second finds it above 5.
    QTest::newRow("two replies, two reloads") << 2 << 10 << false << 2 << 20;
    QTest::newRow("device lost first") << 1 << 0 << true << 0 << 0;
}

void DataLockTest::deferredReload()
{
    QFETCH(int, replies);
    QFETCH(int, ticksBetween);
    QFETCH(bool, deviceLost);
    QFETCH(int, identifies);
    QFETCH(int, progressAfter);

    connectDevice();
    QCOMPARE(window->progressPercent(), 0);
    CommandLog log(window.get());
    QSignalSpy texts(window.get(), &MainWindow::sigSetText);
    // Each 46 00 reply starts its own reload timer, none of them sends yet, and the 2000 ms
    // heartbeat keeps running.
    for (int i = 0; i < replies; ++i)
        window->CommunicationData(QByteArray::fromHex("4600"));
    const QList<QTimer *> timers = window->findChildren<QTimer *>(QStringLiteral("reloadDeviceDataTimer"));
    QCOMPARE(timers.size(), replies);
    for (QTimer *timer : timers) {
        QVERIFY(timer->isActive() && timer->isSingleShot());
        QCOMPARE(timer->interval(), 3000);
    }
    QVERIFY(log.payloads.isEmpty());
    QVERIFY(activeTimer(window.get(), 2000));

    if (deviceLost) {
        TipAnswers tips;
        // Unplugged before the timers fire: one disconnect box, and the link closes.
        DeviceEmulator::instance().unplug();
        QTRY_COMPARE(tips.texts, QStringList{QStringLiteral("The device is disconnected!")});
        QVERIFY(!CommunicationThread::isConnected);
    }
    for (int t = 0; t < timers.size(); ++t) {
        // Progress steps run only between reloads, never before the first.
        for (int i = 0; t > 0 && i < ticksBetween; ++i)
            window->timeProgress();
        // Fired now instead of after 3000 ms.
        locktests::fire(timers[t]);
    }

    QStringList expected;
    for (int i = 0; i < identifies; ++i)
        expected << QStringLiteral("f000ffff");
    // One identify per reload, and none after the loss.
    QCOMPARE(log.of({0xF0}), expected);
    QCOMPARE(window->progressPercent(), progressAfter);
    if (deviceLost) {
        // No watchdog, so no second message 100 s later; no load text.
        QVERIFY(!activeTimer(window.get(), 100000));
        QCOMPARE(texts.count(), 0);
        return;
    }
    // After the reload the 100000 ms watchdog runs and the heartbeat has stopped.
    QVERIFY(activeTimer(window.get(), 100000));
    QVERIFY(!activeTimer(window.get(), 2000));
    // One load text per reload.
    QCOMPARE(texts.count(), replies);
    QCOMPARE(texts.last().first().toString(), QStringLiteral("Please wait while loading the device data."));
    // The progress climbs to 80 and no further.
    for (int i = 0; i < 100; ++i)
        window->timeProgress();
    QCOMPARE(window->progressPercent(), 80);
}

// However the progress box hides, closed by the window or giving up after its stalls, the
// window that a preset, clear or reset disabled is enabled again.
void DataLockTest::waitBoxEnablesWindow()
{
    auto *box = topLevel<WaitDialog>();
    window->setEnabled(false);
    box->show();
    // hideDialogs hides the box, and its hiding enables the window.
    window->hideDialogs();
    QVERIFY(!box->isVisible());
    QVERIFY(window->isEnabled());

    window->setEnabled(false);
    box->show();
    auto *stall = box->findChild<QTimer *>(QStringLiteral("stallTimer"));
    // Eleven stall periods leave the box up and the window disabled; the twelfth makes the box
    // give up.
    for (int period = 0; period < 11; ++period)
        QMetaObject::invokeMethod(stall, "timeout", Qt::DirectConnection);
    QVERIFY(!window->isEnabled());
    QMetaObject::invokeMethod(stall, "timeout", Qt::DirectConnection);
    QVERIFY(!box->isVisible());
    QVERIFY(window->isEnabled());
}

int runDataLockTests(int argc, char **argv)
{
    DataLockTest test;
    // Runs every slot of DataLockTest with the given arguments; qExec returns the number of failed
    // tests.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_datalock.moc"
