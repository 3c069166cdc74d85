// The main window's output editors: the current output and the strips, the
// crossovers, the output roles and output-wide commands, the master volume, mute
// and sources, and every kind of edit reaching the emulated device after a load.

#include "alldata.h"
#include "channelwindows.h"
#include "communicationthread.h"
#include "cs_slider.h"
#include "ctouchviewpeq.h"
#include "dcombobox.h"
#include "deviceemulator.h"
#include "dlineedit.h"
#include "editorfixture.h"
#include "linkwindows.h"
#include "mainwindow.h"
#include "modalanswer.h"
#include "testwidgets.h"
#include "tipdialog.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QSlider>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <cstring>
#include <functional>

using communication::CommunicationThread;
using emulator::DeviceEmulator;
using namespace editortest;

namespace {

// Exercises the main window's output editors against the global data model and the frames the
// window sends. Most functions prepare a window from the shared fixture and seed ChannelData,
// LinkMode, BridgeMode, MasterVolume and the other globals. They then attach a SentFrames
// recorder, act through widgets or emitted signals, and compare the recorded frames, the model and
// what the widgets show; each data row carries its steps as an Action. Modal dialogs are answered
// by handlers armed before the click that opens them. editsReachDevice and wideValuesSurviveRecall
// instead load from the emulated device over the communication thread and read the device's
// records back. The latter keeps one link across its rows through linkedFor, which init closes
// when another function starts and cleanupTestCase closes at the end.
const char ActiveButton[] =
    "QToolButton{    border: 0px;    color: rgb(250, 250, 250);    background-color: "
    "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgba(243, 73, 73, 255),stop: 0.25 "
    "rgba(226, 63, 63, 255), stop: 0.5 rgba(213, 56, 56, 255), stop: 0.75 rgba(196, 46, 46, 255), "
    "stop: 1 rgba(179, 36, 36, 255));}";
// The mute button carries this style sheet while the master record is muted. master() compares it
// verbatim, as highlight and outputWide compare ActiveButton, so any change to the window's
// styling must be mirrored in these strings.
const char MuteOn[] =
    "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgba(243, 73, 73, 255),"
    "stop: 0.25 rgba(226, 63, 63, 255), stop: 0.5 rgba(213, 56, 56, 255), stop: 0.75 rgba(196, 46, "
    "46, 255), stop: 1 rgba(179, 36, 36, 255));";

// Replaces the edit's whole text as a user would. Focus comes first so the key events reach the
// edit, and select-all makes the typed text replace the old one rather than append. Return is what
// commits the value in these rows: the "typed and left by a click" rows leave without Return, and
// the old text comes back with nothing sent.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Sends one key to the focused edit without touching its text. It is used for Up/Down steps, which
// change the value by one unit in these rows (HPF 20 → 21, master 60 → 61).
void keyInto(QLineEdit *edit, Qt::Key key)
{
    edit->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(edit, key);
}

// The whole window redrawn from the data model without sending, strips and all.
void redraw(MainWindow *w)
{
    // Sending is off around init so redrawing every widget from the model emits no frames. It must
    // be switched back on, since most functions end by checking isSendEnabled().
    w->setSendEnabled(false);
    w->init(w->currentOutputIndex());
    w->setSendEnabled(true);
}

// Only the equaliser and crossover editors redrawn.
void redrawEditor(MainWindow *w)
{
    // Leaves the strips and the master widgets as they are. The crossover rows call it after
    // editing ChannelData[0].eq so the line edits hold the model's values before keys are sent.
    w->onSwitchWid(w->currentOutputIndex());
}

bool highlighted(MainWindow *w, int ch)
{
    // Only whether the strip's widget_CH has a non-empty style sheet counts; its content is never
    // looked at.
    return !w->getCHnumWidObj(ch)->findChild<QWidget *>(QStringLiteral("widget_CH"))->styleSheet().isEmpty();
}

// The set levels of the default mix: these inputs at this level, the rest 0.
QVector<int> mix(std::initializer_list<int> inputs, int level)
{
    // Returns MixInputCount entries, all 0 except the listed inputs. For example, mix({0, 16},
    // 100) has 100 at indexes 0 and 16. Inputs must be below MixInputCount, and mix({}, 0) is the
    // all-zero mix of a cleared output.
    QVector<int> levels(MixInputCount, 0);
    for (int input : inputs)
        levels[input] = level;
    return levels;
}

QVector<int> mixOf(int ch)
{
    // Copies the output's mix array into a QVector so it compares directly with mix(). The length
    // follows the array's declared size.
    return QVector<int>(std::begin(ChannelData[ch].mix), std::end(ChannelData[ch].mix));
}

// HPF, LPF, HPF slope, HPF type, LPF slope, LPF type.
QVector<int> crossoverOf(int ch)
{
    // Reads the model, not the widgets, so it shows what an edit stored even when nothing was
    // sent, as in the focus-out rows.
    const EqData &eq = ChannelData[ch].eq;
    return {eq.hpfFreq, eq.lpfFreq, eq.hpfSlope, eq.hpfType, eq.lpfSlope, eq.lpfType};
}

QByteArray target(std::initializer_list<int> bytes)
{
    // Builds the key DeviceState::record is looked up by, one byte per int. The char conversion
    // keeps only the low 8 bits of each value.
    QByteArray out;
    for (int b : bytes)
        out.append(char(b));
    return out;
}

int byteOf(const QByteArray &record, int pos)
{
    // Returns the unsigned byte, or -1 past the end. A record the device has not written yet then
    // compares unequal instead of crashing, and QTRY_COMPARE keeps polling until it matches.
    return pos < record.size() ? quint8(record.at(pos)) : -1;
}

// A 16-bit value, high byte first; -1 when the record is shorter.
int wordOf(const QByteArray &record, int pos)
{
    // For example, bytes 0x22 and 0xFF at pos give 0x22 << 8 | 0xFF = 8959.
    return pos + 1 < record.size() ? quint8(record.at(pos)) << 8 | quint8(record.at(pos + 1)) : -1;
}

// The 16-bit fields of the wide-value rows, and the band whose editors they use.
enum WideField { HighPass, LowPass, BandFreq, BandQ, PowerSaving };
// The BandFreq and BandQ edits belong to band 5 of output 0, and deviceWide reads the same band's
// record, so the two must stay in step.
const int WideBand = 5;

// Runs the power-saving dialog from the options menu with an action on it.
void inPowerDialog(MainWindow *w, const std::function<QString(QDialog *)> &action)
{
    // The answer is armed before trigger() because the dialog runs modally inside it. The handler
    // runs the action, then always rejects the dialog. A value set on the slider therefore has to
    // reach the device from the move itself, not from accepting the dialog. The action's error
    // string is passed back as the answer's error.
    auto box = kemrtest::answerModalOf("PowerWindows", [action](QDialog *d) {
        const QString error = action(d);
        d->reject();
        return error;
    });
    w->findChild<QAction *>(QStringLiteral("powerAction"))->trigger();
    // QVERIFY2 returns only from this helper. The caller carries on, and the failure shows later
    // through QTest::currentTestFailed or a failing comparison.
    QVERIFY2(box->answered, qPrintable(box->error));
}

// Puts a value into the window's editor of the field: typed, or the power-saving slider moved.
void enterWide(MainWindow *w, int field, const QString &value)
{
    // The field picks the editor: the main form's crossover edits, band WideBand's frequency or Q
    // edit, or for PowerSaving the dialog's slider set to value.toInt(). A non-numeric value would
    // move the slider to 0.
    switch (field) {
    case HighPass: typeInto(w->form()->lineEdit_H_Vol, value); break;
    case LowPass: typeInto(w->form()->lineEdit_L_Vol, value); break;
    case BandFreq: typeInto(w->getEdit_F_Obj(WideBand), value); break;
    case BandQ: typeInto(w->getEdit_Q_Obj(WideBand), value); break;
    default:
        inPowerDialog(w, [value](QDialog *d) {
            d->findChild<QSlider *>(QStringLiteral("horizontalSlider"))->setValue(value.toInt());
            return QString();
        });
    }
}

// The field as the window shows it.
QString shownWide(MainWindow *w, int field)
{
    // The main window has no power-saving editor, so the dialog is opened once more and its time
    // edit is read before the handler rejects it. The other fields are read straight from the
    // form.
    switch (field) {
    case HighPass: return w->form()->lineEdit_H_Vol->text();
    case LowPass: return w->form()->lineEdit_L_Vol->text();
    case BandFreq: return w->getEdit_F_Obj(WideBand)->text();
    case BandQ: return w->getEdit_Q_Obj(WideBand)->text();
    default: {
        QString text;
        inPowerDialog(w, [&text](QDialog *d) {
            text = d->findChild<QLineEdit *>(QStringLiteral("lineEdit_time"))->text();
            return QString();
        });
        return text;
    }
    }
}

// The field as the emulated device holds it for output 0; -1 when never set.
int deviceWide(int field)
{
    // Takes one snapshot of the device state. Each case reads a fixed word offset from the record
    // found by group byte and target key, all for output 0; the power-saving record is looked up
    // without a key.
    const emulator::DeviceState state = DeviceEmulator::instance().state();
    switch (field) {
    case HighPass: return wordOf(state.record(0x01, target({0})), 6);
    case LowPass: return wordOf(state.record(0x01, target({0})), 10);
    case BandFreq: return wordOf(state.record(0x20, target({0, WideBand})), 3);
    case BandQ: return wordOf(state.record(0x20, target({0, WideBand})), 5);
    default: return wordOf(state.record(0x43), 4);
    }
}

// Answers the link direction dialog as its OK (result 1) or cancel does: OK leaves the
// chosen direction in LinkMode.
kemrtest::ModalAnswerPtr answerLink(int mode, int result)
{
    // Any other dialog is left open and the answer fails with an error message. On a cancel result
    // such as -1, LinkMode keeps its old value.
    return kemrtest::answerModal([mode, result](QDialog *box) {
        if (!qobject_cast<LinkWindows *>(box))
            return QStringLiteral("not the link dialog");
        if (result == 1)
            LinkMode = mode;
        box->done(result);
        return QString();
    });
}

} // namespace

// Qt Test runs the private slots in declaration order, and each _data slot supplies the rows of
// the function of the same name. init runs before every row, and that is where a link left by an
// earlier function is closed.
class TestOutputs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void highlight_data();
    void highlight();
    void stripClickSwitchesOutput();
    void stripRefresh();
    void focusRing_data();
    void focusRing();

    void crossover_data();
    void crossover();

    void roleChoice_data();
    void roleChoice();
    void outputWide_data();
    void outputWide();

    void master_data();
    void master();
    void sources_data();
    void sources();

    void editsReachDevice();
    void wideValuesSurviveRecall_data();
    void wideValuesSurviveRecall();

private:
    MainWindow *linkedWindow();
    void closeLink();

    // Owns the MainWindow under test. prepare hands out a window, get returns the current one and
    // may give null, and release drops it.
    EditorWindow fixture;
    // Empty while no link is open. It is set only after a connection succeeds and is cleared first
    // in closeLink.
    QByteArray linkedFor;   // the test function whose rows share the link to the emulated device
};

void TestOutputs::init()
{
    // Only a function other than the link's owner closes it. The rows of wideValuesSurviveRecall
    // therefore reuse one connection and the load it needed.
    if (!linkedFor.isEmpty() && linkedFor != QTest::currentTestFunction())
        closeLink();
}

void TestOutputs::cleanupTestCase()
{
    // The order matters. The link closes while the window still exists to emit ThreadClose, then
    // the window is released, and the communication thread is shut down last.
    closeLink();
    fixture.release();
    CommunicationThread::shutdown();
}

// The window linked to the emulated device after a load: the first row of a test function
// opens the link, the next rows keep it. Every row starts on a fresh device and the data
// model's defaults.
MainWindow *TestOutputs::linkedWindow()
{
    DeviceEmulator &device = DeviceEmulator::instance();
    // Reuse needs both the same function and a live connection. If the link dropped between rows,
    // the row falls back to a fresh connect.
    const bool linked = linkedFor == QTest::currentTestFunction() && CommunicationThread::isConnected;
    if (linked) {
        // On a reused link only the device's state is replaced with a default one; the connection
        // stays up.
        device.setDeviceState(emulator::DeviceState());
    } else {
        closeLink();
        // Otherwise any old link is closed first and the device is fully reset before the window
        // connects.
        device.reset();
    }
    // The fixture is told whether a link is about to be opened, as editsReachDevice does with
    // true.
    MainWindow *w = fixture.prepare(!linked);
    if (!linked) {
        // initAfterShow starts the connection and the load. Success is read from the connect
        // button's text, waited for up to 20 s.
        w->initAfterShow();
        const bool connected = QTest::qWaitFor(
            [w] { return w->form()->toolButton_Connect->text() == QLatin1String("Connected"); }, 20000);
        // A failed connect returns null with linkedFor unchanged. The caller's QVERIFY then fails
        // the row, and the next row tries again.
        if (!connected)
            return nullptr;
        linkedFor = QTest::currentTestFunction();
    }
    // The load's progress box has closed; typed values need the window active again.
    w->activateWindow();
    // Returns null if activation times out, which fails the row the same way.
    return QTest::qWaitForWindowActive(w) ? w : nullptr;
}

void TestOutputs::closeLink()
{
    // With no link there is nothing to do, so init and cleanupTestCase may call this freely.
    if (linkedFor.isEmpty())
        return;
    // Cleared before the wait below, so a failing QTRY_VERIFY, which returns from here, cannot
    // leave a stale owner behind.
    linkedFor.clear();
    if (MainWindow *w = fixture.get())
        emit w->ThreadClose();
    // Waits for the thread to report the link down before the window is released.
    QTRY_VERIFY(!CommunicationThread::isConnected);
    fixture.release();
    DeviceEmulator::instance().reset();
}

void TestOutputs::highlight_data()
{
    // roles holds flattened (output, role) pairs: {0, 1, 1, 7} gives output 0 role 1 and output 1
    // role 7. In these rows roles 1 and 7 pair up when linked, and roles 0 and 35 never do. With
    // two partners (outputs 5 and 9, both role 7), only the lower output is highlighted.
    QTest::addColumn<QVector<int>>("roles");   // pairs of output and role
    QTest::addColumn<int>("link");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("stripClick");      // the lighter switch instead of the full refresh
    QTest::addColumn<QVector<int>>("shown");   // highlighted strips
    QTest::addColumn<bool>("linkStyled");

    QTest::newRow("unlinked: the current alone") << QVector<int>{0, 1, 1, 7} << 0 << 0 << false
                                                 << QVector<int>{0} << false;
    QTest::newRow("linked: the partner too") << QVector<int>{0, 1, 1, 7} << 1 << 0 << false
                                             << QVector<int>{0, 1} << true;
    QTest::newRow("two partners: the lower one") << QVector<int>{2, 1, 5, 7, 9, 7} << 2 << 2 << false
                                                 << QVector<int>{2, 5} << true;
    QTest::newRow("no role has no partner") << QVector<int>{0, 0, 1, 0} << 1 << 0 << false
                                            << QVector<int>{0} << true;
    QTest::newRow("bypass has no partner") << QVector<int>{4, 35, 5, 35} << 1 << 4 << false
                                           << QVector<int>{4} << true;
    // A strip click lights the partner but leaves the link button unstyled, unlike the full init.
    QTest::newRow("strip click keeps the link button") << QVector<int>{2, 1, 9, 7} << 1 << 9 << true
                                                       << QVector<int>{2, 9} << false;
}

void TestOutputs::highlight()
{
    QFETCH(QVector<int>, roles);
    QFETCH(int, link);
    QFETCH(int, current);
    QFETCH(bool, stripClick);
    QFETCH(QVector<int>, shown);
    QFETCH(bool, linkStyled);

    MainWindow *w = fixture.prepare();
    // Stops at the last complete pair, so an odd trailing entry is ignored.
    for (int i = 0; i + 1 < roles.size(); i += 2)
        ChannelData[roles[i]].channelType = quint8(roles[i + 1]);
    LinkMode = link;
    SentFrames sent(w);
    // Two paths are covered: the strip's own tool button, or init(current) with sending off as
    // redraw does. Neither may send a frame.
    if (stripClick) {
        w->getCHnumWidObj(current)->findChild<QToolButton *>(QStringLiteral("toolButton_CH"))->click();
    } else {
        w->setSendEnabled(false);
        w->init(current);
        w->setSendEnabled(true);
    }
    QCOMPARE(w->currentOutputIndex(), current);
    QVector<int> actual;
    for (int ch = 0; ch < OutputMax; ++ch) {
        if (highlighted(w, ch))
            actual << ch;
    }
    // shown is sorted because actual is collected in output order.
    std::sort(shown.begin(), shown.end());
    QCOMPARE(actual, shown);
    QCOMPARE(w->form()->toolButton_Link->styleSheet(), linkStyled ? QString::fromLatin1(ActiveButton) : QString());
    QCOMPARE(sent.count(), 0);
    QVERIFY(w->isSendEnabled());
}

void TestOutputs::stripClickSwitchesOutput()
{
    MainWindow *w = fixture.prepare();
    EqData &eq = ChannelData[5].eq;
    eq.gain[3] = 150;
    eq.hpfFreq = 300;
    eq.hpfSlope = FilterSlope::Oct24;
    eq.hpfType = FilterType::Butterworth;
    ChannelData[5].eqMode = 1;
    // MasterVolume and BridgeMode are set without a redraw. The later checks that the slider stays
    // at 0 and strip 15 stays uncovered prove the strip click redraws only the editor.
    MasterVolume = 33;
    BridgeMode = 1;
    SentFrames sent(w);

    w->getCHnumWidObj(5)->findChild<QToolButton *>(QStringLiteral("toolButton_CH"))->click();

    QCOMPARE(w->currentOutputIndex(), 5);
    QCOMPARE(w->getQSliderObj(3)->value(), 150);
    QCOMPARE(w->form()->lineEdit_H_Vol->text(), QStringLiteral("300Hz"));
    QCOMPARE(w->form()->comboBox_HS->currentIndex(), int(FilterSlope::Oct24));
    QCOMPARE(w->form()->comboBox_HT->currentIndex(), int(FilterType::Butterworth));
    // eqMode 1 shows GEQ on the toggle and disables the band frequency edits.
    QCOMPARE(w->form()->toolButton_PEQ_GEQ->text(), QStringLiteral("GEQ"));
    QVERIFY(!w->getEdit_F_Obj(0)->isEnabled());
    QCOMPARE(w->form()->widget_EQ_View->currentOutput(), 5);
    // Neither the master volume nor the bridge cover is redrawn by the switch.
    QCOMPARE(w->form()->verticalSlider_Vol->value(), 0);
    QVERIFY(!w->getCHnumWidObj(15)->isCovered());
    QCOMPARE(sent.count(), 0);
    QVERIFY(w->isSendEnabled());
}

void TestOutputs::stripRefresh()
{
    MainWindow *w = fixture.prepare();
    auto *level = w->getCHnumWidObj(4)->findChild<CS_Slider *>(QStringLiteral("verticalSlider_CH_Vol"));
    QVERIFY(level);
    ChannelData[4].level = 420;
    SentFrames sent(w);
    // onLinkData(_, 4) redraws strip 4 from ChannelData, so the 420 set in the model must appear
    // on its level slider.
    w->onLinkData(0, 4);
    QCOMPARE(level->value(), 420);

    // Outputs out of range above and below are only logged. The catcher captures the debug lines
    // so the exact messages can be matched, and nothing is sent.
    kemrtest::MessageCatcher catcher;
    w->onLinkData(0, 20);
    w->onLinkData(0, -1);
    const QString log = catcher.debugLines().join(QLatin1Char('\n'));
    QVERIFY(log.contains(QStringLiteral("MainWindow::onLinkData Error: 20")));
    QVERIFY(log.contains(QStringLiteral("MainWindow::onLinkData Error: -1")));
    QCOMPARE(sent.count(), 0);
}

void TestOutputs::focusRing_data()
{
    QTest::addColumn<int>("from");       // 0 the main volume edit, 1..20 a strip
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("bridge");
    QTest::addColumn<int>("phaseStrip"); // the one strip whose role takes a phase angle, 0 none
    QTest::addColumn<int>("to");         // 0 the main volume edit, 1..20 that strip, -1 unchanged

    // The strips form a ring with the main volume edit. Right from the edit goes to strip 1, left
    // goes to strip 20, and past either end focus returns to the edit.
    QTest::newRow("main volume right") << 0 << 0 << true << 0 << 0 << 1;
    QTest::newRow("main volume left") << 0 << 0 << false << 0 << 0 << 20;
    QTest::newRow("last strip right") << 20 << 0 << true << 0 << 0 << 0;
    QTest::newRow("first strip left") << 1 << 0 << false << 0 << 0 << 0;
    QTest::newRow("strip 7 right") << 7 << 0 << true << 0 << 0 << 8;
    // With the bridge on, strip 2 is skipped in both directions.
    QTest::newRow("bridged: right from strip 1") << 1 << 0 << true << 1 << 0 << 3;
    QTest::newRow("bridged: left from strip 3") << 3 << 0 << false << 1 << 0 << 1;
    // Row 1 is the phase angle row. Focus jumps to the only strip whose role takes a phase angle,
    // wrapping round the ring if needed, and stays put when no strip has one.
    QTest::newRow("phase row skips to its strip") << 2 << 1 << true << 0 << 11 << 11;
    QTest::newRow("phase row wraps from the last strip") << 20 << 1 << true << 0 << 4 << 4;
    QTest::newRow("phase row left from the first strip wraps") << 1 << 1 << false << 0 << 12 << 12;
    QTest::newRow("phase row without a phase strip stops") << 5 << 1 << true << 0 << 0 << -1;
}

void TestOutputs::focusRing()
{
    QFETCH(int, from);
    QFETCH(int, row);
    QFETCH(bool, right);
    QFETCH(int, bridge);
    QFETCH(int, phaseStrip);
    QFETCH(int, to);

    MainWindow *w = fixture.prepare();
    // phaseStrip is 1-based like from and to, so the model index is one less.
    if (phaseStrip > 0)
        ChannelData[phaseStrip - 1].channelType = ChannelType::FL_ML;   // takes a phase angle
    BridgeMode = bridge;
    // The redraw applies the role and the bridge to the strips before focus is moved.
    redraw(w);

    const QString rowEdit = row == 0 ? QStringLiteral("lineEdit_Vol") : QStringLiteral("lineEdit_Phaser_Angle");
    auto edit = [&](int strip) -> QWidget * {
        if (strip == 0)
            return w->form()->lineEdit_Main_Vol;
        return w->getCHnumWidObj(strip - 1)->findChild<QWidget *>(rowEdit);
    };
    // Focus is captured before the signal so the "stops" row can check that nothing moved.
    QWidget *before = QApplication::focusWidget();
    if (from == 0)
        emit w->form()->lineEdit_Main_Vol->SwitchLineEdit(row, right);
    else
        emit w->getCHnumWidObj(from - 1)->sigSwitchFocus(row, right);
    QWidget *expected = to < 0 ? before : edit(to);
    QVERIFY(expected);
    QCOMPARE(QApplication::focusWidget(), expected);
}

void TestOutputs::crossover_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<Commands>("commands");
    QTest::addColumn<QVector<int>>("stored");   // output 0: HPF, LPF, HPF slope, HPF type, LPF slope, LPF type
    QTest::addColumn<int>("partnerSlope");      // HPF slope of output 3, the partner while linked

    // Output 0's defaults as these rows expect them: HPF 20 Hz, LPF 20000 Hz, and index 2 for
    // every slope and type.
    const QVector<int> start{20, 20000, 2, 2, 2, 2};
    auto changed = [](QVector<int> v, int i, int value) {
        v[i] = value;
        return v;
    };
    // A frequency command carries hz as high byte then low byte. For example, 1000 Hz gives 3 and
    // 232, since 3 × 256 + 232 = 1000.
    auto freq = [](int ctl, int hz) { return Command{0x01, ctl, 0, hz / 256, hz % 256}; };

    QTest::newRow("HPF slope 6 dB/Oct greys the type")
        << Action([](MainWindow *w) {
               w->form()->comboBox_HS->setCurrentIndex(1);
               QVERIFY(!w->form()->comboBox_HT->isEnabled());
           })
        << Commands{{0x01, 0x10, 0, 1}} << changed(start, 2, 1) << 2;
    // After slope 4 is picked, the type combo is enabled at index 0, and the stored vector expects
    // HPF type 0 in place of the seeded type.
    QTest::newRow("another HPF slope shows the stored type")
        << Action([](MainWindow *w) {
               ChannelData[0].eq.hpfSlope = 1;
               ChannelData[0].eq.hpfType = FilterType::LinkwitzRiley;
               redrawEditor(w);
               QVERIFY(!w->form()->comboBox_HT->isEnabled());
               w->form()->comboBox_HS->setCurrentIndex(4);
               QVERIFY(w->form()->comboBox_HT->isEnabled());
               QCOMPARE(w->form()->comboBox_HT->currentIndex(), 0);
           })
        << Commands{{0x01, 0x10, 0, 4}} << QVector<int>{20, 20000, 4, 0, 2, 2} << 2;
    // While linked, the slope is copied into output 3's model and into the editor's copy of it,
    // yet only output 0's command is sent.
    QTest::newRow("linked HPF slope reaches the partner, unsent")
        << Action([](MainWindow *w) {
               LinkMode = 1;
               w->form()->comboBox_HS->setCurrentIndex(5);
               QCOMPARE(int(w->form()->widget_EQ_View->eqCopyOf(3).hpfSlope), 5);
           })
        << Commands{{0x01, 0x10, 0, 5}} << changed(start, 2, 5) << 5;
    QTest::newRow("HPF type") << Action([](MainWindow *w) { w->form()->comboBox_HT->setCurrentIndex(0); })
                              << Commands{{0x01, 0x13, 0, 0}} << changed(start, 3, 0) << 2;
    QTest::newRow("LPF slope 48 dB/Oct") << Action([](MainWindow *w) { w->form()->comboBox_LS->setCurrentIndex(7); })
                                         << Commands{{0x01, 0x0F, 0, 7}} << changed(start, 4, 7) << 2;
    QTest::newRow("LPF type") << Action([](MainWindow *w) { w->form()->comboBox_LT->setCurrentIndex(1); })
                              << Commands{{0x01, 0x14, 0, 1}} << changed(start, 5, 1) << 2;
    // With sending off, the combo change is neither sent nor stored.
    QTest::newRow("combo during a refresh") << Action([](MainWindow *w) {
        w->setSendEnabled(false);
        w->form()->comboBox_HS->setCurrentIndex(5);
        w->setSendEnabled(true);
    }) << Commands{} << start << 2;
    // Typed values are clamped. Here 50000 becomes 40000 Hz, which is both stored and sent.
    QTest::newRow("typed LPF 50000") << Action([](MainWindow *w) {
        typeInto(w->form()->lineEdit_L_Vol, QStringLiteral("50000"));
        QCOMPARE(w->form()->lineEdit_L_Vol->text(), QStringLiteral("40000Hz"));
    }) << Commands{freq(0x11, 40000)} << changed(start, 1, 40000) << 2;
    // 10 Hz is raised to the 20 Hz floor. A frame is still sent, although the stored value equals
    // the start.
    QTest::newRow("typed HPF 10") << Action([](MainWindow *w) { typeInto(w->form()->lineEdit_H_Vol, QStringLiteral("10")); })
                                  << Commands{freq(0x12, 20)} << start << 2;
    QTest::newRow("typed HPF 1000") << Action([](MainWindow *w) { typeInto(w->form()->lineEdit_H_Vol, QStringLiteral("1000")); })
                                    << Commands{{0x01, 0x12, 0, 3, 232}} << changed(start, 0, 1000) << 2;
    // The HPF is held at the LPF (20000 Hz). The next row shows the mirror case, with the LPF held
    // at the HPF (500 Hz).
    QTest::newRow("typed HPF above the LPF") << Action([](MainWindow *w) { typeInto(w->form()->lineEdit_H_Vol, QStringLiteral("30000")); })
                                             << Commands{freq(0x12, 20000)} << changed(start, 0, 20000) << 2;
    QTest::newRow("typed LPF below the HPF") << Action([](MainWindow *w) {
        ChannelData[0].eq.hpfFreq = 500;
        redrawEditor(w);
        typeInto(w->form()->lineEdit_L_Vol, QStringLiteral("100"));
    }) << Commands{freq(0x11, 500)} << QVector<int>{500, 500, 2, 2, 2, 2} << 2;
    // The value is typed without Return, then focus leaves. The edit reverts to the stored 20Hz,
    // and nothing is sent or stored.
    QTest::newRow("typed and left by a click") << Action([](MainWindow *w) {
        DLineEdit *edit = w->form()->lineEdit_H_Vol;
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("500"));
        w->form()->toolButton_Load->setFocus(Qt::OtherFocusReason);
        QCOMPARE(edit->text(), QStringLiteral("20Hz"));
    }) << Commands{} << start << 2;
    // Up steps by 1 Hz, and the edit then shows the bare number without the Hz suffix.
    QTest::newRow("stepped HPF") << Action([](MainWindow *w) {
        keyInto(w->form()->lineEdit_H_Vol, Qt::Key_Up);
        QCOMPARE(w->form()->lineEdit_H_Vol->text(), QStringLiteral("21"));
    }) << Commands{freq(0x12, 21)} << changed(start, 0, 21) << 2;
    // Up with HPF = LPF = 1000 keeps the value at 1000 but still sends a frame.
    QTest::newRow("stepped HPF stops at the LPF") << Action([](MainWindow *w) {
        ChannelData[0].eq.hpfFreq = 1000;
        ChannelData[0].eq.lpfFreq = 1000;
        redrawEditor(w);
        keyInto(w->form()->lineEdit_H_Vol, Qt::Key_Up);
    }) << Commands{freq(0x12, 1000)} << QVector<int>{1000, 1000, 2, 2, 2, 2} << 2;
    // Down at the 20 Hz floor neither changes the value nor sends.
    QTest::newRow("stepped HPF below 20 Hz refused")
        << Action([](MainWindow *w) {
               keyInto(w->form()->lineEdit_H_Vol, Qt::Key_Down);
               QCOMPARE(w->form()->lineEdit_H_Vol->currentValue(), 20);
           })
        << Commands{} << start << 2;
    // RetValue with false as its last argument stores 90 Hz without sending a frame.
    QTest::newRow("focus-out value stored, not sent")
        << Action([](MainWindow *w) { emit w->form()->lineEdit_H_Vol->RetValue(0, 90, false); })
        << Commands{} << changed(start, 0, 90) << 2;
}

void TestOutputs::crossover()
{
    QFETCH(Action, action);
    QFETCH(Commands, commands);
    QFETCH(QVector<int>, stored);
    QFETCH(int, partnerSlope);

    MainWindow *w = fixture.prepare();
    // Outputs 0 and 3 get FL_H and FR_H, so output 3 is output 0's partner when a row turns
    // LinkMode on.
    ChannelData[0].channelType = ChannelType::FL_H;
    ChannelData[3].channelType = ChannelType::FR_H;
    SentFrames sent(w);
    action(w);
    // A failing QVERIFY inside the action returns only from the lambda, so the failure is caught
    // here before the comparisons run.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(sent.described(), describe(commands));
    QCOMPARE(crossoverOf(0), stored);
    QCOMPARE(int(ChannelData[3].eq.hpfSlope), partnerSlope);
    QVERIFY(w->isSendEnabled());
}

void TestOutputs::roleChoice_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<QByteArray>("slot");       // the strip's role slot
    QTest::addColumn<int>("role");
    QTest::addColumn<QVector<int>>("mix");
    QTest::addColumn<QVector<int>>("crossover"); // HPF, LPF, HPF slope, HPF type, LPF slope, LPF type

    // slot names the strip's role slot, which is invoked by name. Each row lists the mix and
    // crossover the role must install: for example, C-H (19) sets inputs 0, 1 and 16–21 to 50 and
    // the HPF to 3400 Hz.
    QTest::newRow("C-H on output 2") << 2 << QByteArray("onMid_Higet") << 19
                                     << mix({0, 1, 16, 17, 18, 19, 20, 21}, 50)
                                     << QVector<int>{3400, 20000, 2, 2, 2, 2};
    QTest::newRow("SWL on the current output") << 0 << QByteArray("onSub_L_Below") << 22
                                               << mix({0, 16, 18, 20}, 100)
                                               << QVector<int>{27, 55, 2, 2, 2, 2};
    QTest::newRow("SW on output 7") << 7 << QByteArray("onSub_Below") << 24
                                    << mix({0, 1, 16, 17, 18, 19, 20, 21}, 100)
                                    << QVector<int>{27, 55, 2, 2, 2, 2};
    QTest::newRow("RR-H on output 9") << 9 << QByteArray("onPost_R_Higet") << 16
                                      << mix({3, 17, 19, 21}, 100)
                                      << QVector<int>{3400, 20000, 2, 2, 2, 2};
    QTest::newRow("FR-ML on output 1") << 1 << QByteArray("onPre_R_Midlow") << 11
                                       << mix({1, 17, 19, 21}, 100)
                                       << QVector<int>{70, 1900, 2, 2, 2, 2};
    QTest::newRow("bypass on output 18") << 18 << QByteArray("onByPass") << 35
                                         << mix({0, 16, 18, 20}, 100)
                                         << QVector<int>{20, 20000, 2, 2, 2, 2};
    // No role clears the mix and returns the crossover to the defaults.
    QTest::newRow("no role on output 4") << 4 << QByteArray("onNullOutPut") << 0 << mix({}, 0)
                                         << QVector<int>{20, 20000, 2, 2, 2, 2};
}

void TestOutputs::roleChoice()
{
    QFETCH(int, output);
    QFETCH(QByteArray, slot);
    QFETCH(int, role);
    QFETCH(QVector<int>, mix);
    QFETCH(QVector<int>, crossover);

    MainWindow *w = fixture.prepare();
    // A non-default mix, HPF, LPF slope and HPF type are seeded first, so each row proves the role
    // overwrites all of them.
    ChannelData[output].mix[5] = 77;
    ChannelData[output].eq.hpfFreq = 123;
    ChannelData[output].eq.lpfSlope = FilterSlope::Oct48;
    ChannelData[output].eq.hpfType = FilterType::LinkwitzRiley;
    SentFrames sent(w);
    // invokeMethod, and so the QVERIFY, fails if the name is not a known slot of the strip.
    QVERIFY(QMetaObject::invokeMethod(w->getCHnumWidObj(output), slot.constData()));

    QCOMPARE(int(ChannelData[output].channelType), role);
    QCOMPARE(mixOf(output), mix);
    QCOMPARE(crossoverOf(output), crossover);
    // Only the role leaves, sent by the strip itself.
    QCOMPARE(sent.described(), describe({{0x01, 0x06, output, role | 0xC0}}));
    // The editor keeps showing the current output, with its crossover.
    QCOMPARE(w->form()->widget_EQ_View->currentOutput(), 0);
    // These expectations are read from ChannelData[0] after the invoke. For the row that changes
    // output 0 itself, the editor must show the new crossover.
    QCOMPARE(w->form()->lineEdit_H_Vol->text(), QStringLiteral("%1Hz").arg(ChannelData[0].eq.hpfFreq));
    QCOMPARE(w->form()->comboBox_HS->currentIndex(), int(ChannelData[0].eq.hpfSlope));
    QVERIFY(w->isSendEnabled());
}

void TestOutputs::outputWide_data()
{
    QTest::addColumn<Action>("setup");
    QTest::addColumn<Action>("press");
    QTest::addColumn<Commands>("commands");
    QTest::addColumn<Action>("check");

    // Takes a member pointer to one of the form's buttons, so one helper covers reset, link and
    // bridge. answerTip(0) is armed before the click, and the tip must report encrypted data.
    auto lockedBox = [](QToolButton *Ui::MainWindow::*button) {
        return Action([button](MainWindow *w) {
            auto box = kemrtest::answerTip(0);
            (w->form()->*button)->click();
            QVERIFY2(box->answered, qPrintable(box->error));
            QCOMPARE(box->title, QStringLiteral("Prompted"));
            QCOMPARE(box->text, QStringLiteral("Data encrypted"));
        });
    };
    // The reset dialog is answered by clicking the named button. In these rows pushButton_1
    // clears, pushButton_2 restores the defaults and pushButton_3 cancels.
    auto resetBox = [](const char *button) {
        return Action([button](MainWindow *w) {
            auto box = kemrtest::clickModalButton(QString::fromLatin1(button));
            w->form()->toolButton_ReOutPut->click();
            QVERIFY2(box->answered, qPrintable(box->error));
            QCOMPARE(box->title, QStringLiteral("Output Reset"));
            QCOMPARE(box->text, QStringLiteral("The output configuration is \ncleared or restored to the default"));
        });
    };
    // Sets up a left/right front pair that differs in gains, crossovers, levels and eq modes.
    // Every other output gets a nonzero mix input 0, so a copy or reset shows in every field.
    const Action fronts([](MainWindow *) {
        ChannelData[0].channelType = ChannelType::FL;
        ChannelData[1].channelType = ChannelType::FR;
        ChannelData[0].eq.gain[3] = 150;
        ChannelData[0].eq.hpfFreq = 80;
        ChannelData[0].level = 500;
        ChannelData[0].eqMode = 1;
        ChannelData[1].eq.gain[3] = 100;
        ChannelData[1].eq.lpfFreq = 9000;
        ChannelData[1].level = 300;
        for (int ch = 2; ch < OutputMax; ++ch)
            ChannelData[ch].mix[0] = 9;
    });
    // Runs fronts, then sets LinkMode to 1 and redraws, so the window shows the link before the
    // press.
    const Action linked([fronts](MainWindow *w) {
        fronts(w);
        LinkMode = 1;
        redraw(w);
    });
    const Action none([](MainWindow *) {});

    // Restoring the defaults gives outputs 0–19 these roles. Outputs 16–19 become bypass with mix
    // inputs 0, 16, 18 and 20 at 100, and output 14 gets a 27–55 Hz crossover.
    QTest::newRow("output reset to the defaults")
        << fronts << resetBox("pushButton_2") << Commands{{0x42, 0x06, -1, 1}}
        << Action([](MainWindow *) {
               for (int ch = 0; ch < OutputMax; ++ch)
                   QCOMPARE(int(ChannelData[ch].channelType),
                            QVector<int>({6, 12, 14, 17, 13, 16, 19, 20, 27, 31, 28, 32, 29, 33, 22, 23, 35, 35, 35, 35})[ch]);
               for (int ch = 16; ch < OutputMax; ++ch) {
                   QCOMPARE(mixOf(ch), mix({0, 16, 18, 20}, 100));
                   QCOMPARE(crossoverOf(ch), (QVector<int>{20, 20000, 2, 2, 2, 2}));
               }
               QCOMPARE(crossoverOf(14), (QVector<int>{27, 55, 2, 2, 2, 2}));
           });
    QTest::newRow("output reset cleared")
        << fronts << resetBox("pushButton_1") << Commands{{0x42, 0x06, -1, 2}}
        << Action([](MainWindow *) {
               for (int ch = 0; ch < OutputMax; ++ch) {
                   QCOMPARE(int(ChannelData[ch].channelType), 0);
                   QCOMPARE(mixOf(ch), mix({}, 0));
                   QCOMPARE(crossoverOf(ch), (QVector<int>{20, 20000, 2, 2, 2, 2}));
               }
           });
    // Cancelling while linked still sends the unlink command and drops the link, but roles are not
    // reset.
    QTest::newRow("output reset cancelled while linked")
        << linked << resetBox("pushButton_3") << Commands{{0x42, 0x24, -1, 0}}
        << Action([](MainWindow *w) {
               QCOMPARE(LinkMode, 0);
               QCOMPARE(w->form()->toolButton_Link->styleSheet(), QString());
               QCOMPARE(int(ChannelData[0].channelType), int(ChannelType::FL));
               QVERIFY(!highlighted(w, 1));
           });
    // The defaults command goes out first, then the unlink.
    QTest::newRow("output reset to the defaults while linked")
        << linked << resetBox("pushButton_2") << Commands{{0x42, 0x06, -1, 1}, {0x42, 0x24, -1, 0}}
        << Action([](MainWindow *) { QCOMPARE(LinkMode, 0); });
    QTest::newRow("output reset cancelled")
        << fronts << resetBox("pushButton_3") << Commands{}
        << Action([](MainWindow *) { QCOMPARE(int(ChannelData[1].channelType), int(ChannelType::FR)); });
    // Linking left to right copies output 0's whole EqData onto output 1 (compared bytewise with
    // memcmp), along with its level and eq mode. The editor's copy of output 1 follows.
    QTest::newRow("link left to right")
        << fronts
        << Action([](MainWindow *w) {
               auto box = answerLink(1, 1);
               w->form()->toolButton_Link->click();
               QVERIFY2(box->answered, qPrintable(box->error));
           })
        << Commands{{0x42, 0x24, -1, 1}}
        << Action([](MainWindow *w) {
               QVERIFY(std::memcmp(&ChannelData[1].eq, &ChannelData[0].eq, sizeof(EqData)) == 0);
               QCOMPARE(ChannelData[1].level, 500);
               QCOMPARE(ChannelData[1].eqMode, 1);
               QCOMPARE(ChannelData[0].eq.gain[3], quint8(150));
               QCOMPARE(LinkMode, 1);
               QCOMPARE(w->form()->toolButton_Link->styleSheet(), QString::fromLatin1(ActiveButton));
               QVERIFY(highlighted(w, 1));
               QCOMPARE(int(w->form()->widget_EQ_View->eqCopyOf(1).gain[3]), 150);
           });
    QTest::newRow("link right to left")
        << fronts
        << Action([](MainWindow *w) {
               auto box = answerLink(2, 1);
               w->form()->toolButton_Link->click();
               QVERIFY2(box->answered, qPrintable(box->error));
           })
        << Commands{{0x42, 0x24, -1, 2}}
        << Action([](MainWindow *) {
               QCOMPARE(ChannelData[0].eq.gain[3], quint8(100));
               QCOMPARE(ChannelData[0].eq.lpfFreq, 9000);
               QCOMPARE(ChannelData[0].level, 300);
               QCOMPARE(ChannelData[0].eqMode, 0);
           });
    // Outputs 1 and 2 are both FR_H, and output 0 ends with output 2's level, so the later pair's
    // copy wins.
    QTest::newRow("link: a later pair overwrites")
        << Action([](MainWindow *) {
               ChannelData[0].channelType = ChannelType::FL_H;
               ChannelData[1].channelType = ChannelType::FR_H;
               ChannelData[2].channelType = ChannelType::FR_H;
               ChannelData[1].level = 111;
               ChannelData[2].level = 222;
           })
        << Action([](MainWindow *w) {
               auto box = answerLink(2, 1);
               w->form()->toolButton_Link->click();
               QVERIFY2(box->answered, qPrintable(box->error));
           })
        << Commands{{0x42, 0x24, -1, 2}}
        << Action([](MainWindow *) { QCOMPARE(ChannelData[0].level, 222); });
    // With no pair, OK on the dialog leads to a warning tip. The tip's answer is armed inside the
    // first handler, after LinkMode is set, and LinkMode ends back at 0.
    QTest::newRow("link without pairs")
        << none
        << Action([](MainWindow *w) {
               kemrtest::ModalAnswerPtr warning;
               auto box = kemrtest::answerModal([&warning](QDialog *dialog) {
                   LinkMode = 1;
                   warning = kemrtest::answerTip(0);
                   dialog->done(1);
                   return QString();
               });
               w->form()->toolButton_Link->click();
               QVERIFY2(box->answered, qPrintable(box->error));
               QVERIFY(warning && warning->answered);
               QCOMPARE(warning->title, QStringLiteral("Warning"));
               QCOMPARE(warning->text, QStringLiteral("No Link L/R Output!"));
           })
        << Commands{}
        << Action([](MainWindow *w) {
               QCOMPARE(LinkMode, 0);
               QCOMPARE(w->form()->toolButton_Link->styleSheet(), QString());
           });
    QTest::newRow("link dialog cancelled")
        << fronts
        << Action([](MainWindow *w) {
               auto box = answerLink(1, -1);
               w->form()->toolButton_Link->click();
               QVERIFY2(box->answered, qPrintable(box->error));
           })
        << Commands{} << Action([](MainWindow *) {
               QCOMPARE(LinkMode, 0);
               QCOMPARE(ChannelData[1].level, 300);
           });
    QTest::newRow("unlink")
        << linked << Action([](MainWindow *w) { w->form()->toolButton_Link->click(); })
        << Commands{{0x42, 0x24, -1, 0}}
        << Action([](MainWindow *w) {
               QCOMPARE(LinkMode, 0);
               QCOMPARE(w->form()->toolButton_Link->styleSheet(), QString());
               QCOMPARE(ChannelData[1].level, 300);
           });
    // A nonempty DataLock blocks reset, link and bridge. outputWide clears it after the press.
    const Action locked([fronts](MainWindow *w) {
        fronts(w);
        DataLock = QStringLiteral("123456");
    });
    const Action unchanged([](MainWindow *) {
        QCOMPARE(LinkMode, 0);
        QCOMPARE(BridgeMode, 0);
        QCOMPARE(int(ChannelData[0].channelType), int(ChannelType::FL));
    });
    QTest::newRow("locked: no output reset") << locked << lockedBox(&Ui::MainWindow::toolButton_ReOutPut)
                                             << Commands{} << unchanged;
    QTest::newRow("locked: no link") << locked << lockedBox(&Ui::MainWindow::toolButton_Link)
                                     << Commands{} << unchanged;
    QTest::newRow("locked: no bridge") << locked << lockedBox(&Ui::MainWindow::toolButton_Bridge)
                                       << Commands{} << unchanged;
    // The lock does not block the amplifier mode: each click flips AmpMode between 1 and 0 and
    // sends one frame.
    QTest::newRow("locked: the amplifier mode still toggles")
        << locked << Action([](MainWindow *w) { w->form()->toolButton_Mode->click(); })
        << Commands{{0x42, 0x23, -1}}
        << Action([](MainWindow *w) {
               QCOMPARE(AmpMode, 0);
               QCOMPARE(w->form()->toolButton_Mode->text(), QStringLiteral("AMP+Processor"));
           });
    QTest::newRow("amplifier mode back to processor")
        << Action([](MainWindow *) { AmpMode = 0; })
        << Action([](MainWindow *w) { w->form()->toolButton_Mode->click(); })
        << Commands{{0x42, 0x23, -1}}
        << Action([](MainWindow *w) {
               QCOMPARE(AmpMode, 1);
               QCOMPARE(w->form()->toolButton_Mode->text(), QStringLiteral("Processor"));
           });
    // Bridging covers strip 15 but not strip 14.
    QTest::newRow("bridge on")
        << none << Action([](MainWindow *w) { w->form()->toolButton_Bridge->click(); })
        << Commands{{0x42, 0x1C, -1}}
        << Action([](MainWindow *w) {
               QCOMPARE(BridgeMode, 1);
               QCOMPARE(w->form()->toolButton_Bridge->text(), QStringLiteral("Bridging"));
               QVERIFY(w->getCHnumWidObj(15)->isCovered());
               QVERIFY(!w->getCHnumWidObj(14)->isCovered());
           });
    const Action bridged([](MainWindow *w) {
        BridgeMode = 1;
        redraw(w);
    });
    // Key 0 answers the warning with answerTip(0), and any other key is pressed in the modal. With
    // Esc, the bridge stays on and nothing is sent.
    auto bridgeBox = [](int key) {
        return Action([key](MainWindow *w) {
            auto box = key == 0 ? kemrtest::answerTip(0) : kemrtest::pressModalKey(key);
            w->form()->toolButton_Bridge->click();
            QVERIFY2(box->answered, qPrintable(box->error));
            QCOMPARE(box->title, QStringLiteral("Warning"));
            QCOMPARE(box->text, QStringLiteral("Please do not bridge the connected machine in stereo mode, "
                                               "otherwise the machine may not work properly!"));
        });
    };
    QTest::newRow("bridge off confirmed")
        << bridged << bridgeBox(0) << Commands{{0x42, 0x1C, -1}}
        << Action([](MainWindow *w) {
               QCOMPARE(BridgeMode, 0);
               QCOMPARE(w->form()->toolButton_Bridge->text(), QStringLiteral("Stereo"));
               QVERIFY(!w->getCHnumWidObj(15)->isCovered());
           });
    QTest::newRow("bridge off left with Esc")
        << bridged << bridgeBox(Qt::Key_Escape) << Commands{}
        << Action([](MainWindow *w) {
               QCOMPARE(BridgeMode, 1);
               QVERIFY(w->getCHnumWidObj(15)->isCovered());
           });
}

void TestOutputs::outputWide()
{
    QFETCH(Action, setup);
    QFETCH(Action, press);
    QFETCH(Commands, commands);
    QFETCH(Action, check);

    MainWindow *w = fixture.prepare();
    setup(w);
    SentFrames sent(w);
    press(w);
    // Cleared before the early return, so a failing row cannot leave the lock on for the next one.
    DataLock.clear();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(sent.described(), describe(commands));
    check(w);
    QVERIFY(w->isSendEnabled());
}

void TestOutputs::master_data()
{
    QTest::addColumn<int>("muted");
    QTest::addColumn<Action>("action");
    QTest::addColumn<Commands>("commands");
    QTest::addColumn<int>("volume");    // master volume index afterwards
    QTest::addColumn<QString>("text");  // main volume edit afterwards, "-" not looked at

    // Master commands address output 20. Unmute sends 0, and the mute row sends 64.
    const Command unmute{0x01, 0x01, 20, 0};
    // The sent volume is ten times the index: index 30 sends 300.
    auto volume = [](int v) { return Command{0x01, 0x00, 20, v}; };

    // Moving the slider while muted unmutes first, then sends the volume. In these rows the edit
    // shows index − 60 dB, so 30 reads -30dB and 61 reads +1.
    QTest::newRow("slider while muted")
        << 1 << Action([](MainWindow *w) { w->form()->verticalSlider_Vol->setValue(30); })
        << Commands{unmute, volume(300)} << 30 << QStringLiteral("-30dB");
    // The press sends nothing, each move sends its value, and the release sends the final value
    // once more.
    QTest::newRow("slider dragged and released while muted")
        << 1 << Action([](MainWindow *w) {
               CS_Slider *slider = w->form()->verticalSlider_Vol;
               emit slider->sigPressValue();
               slider->setValue(39);
               slider->setValue(40);
               emit slider->sigReleaseValue(40);
           })
        << Commands{unmute, volume(390), volume(400), volume(400)} << 40 << QStringLiteral("-20dB");
    QTest::newRow("Up to +1 dB")
        << 0 << Action([](MainWindow *w) {
               MasterVolume = 60;
               redraw(w);
               keyInto(w->form()->lineEdit_Main_Vol, Qt::Key_Up);
           })
        << Commands{volume(610)} << 61 << QStringLiteral("+1");
    // Stepping down to index 0 reads OFF. Here the volume goes out before the unmute, the reverse
    // of the slider's order.
    QTest::newRow("Down to off while muted")
        << 1 << Action([](MainWindow *w) {
               MasterVolume = 1;
               redraw(w);
               keyInto(w->form()->lineEdit_Main_Vol, Qt::Key_Down);
           })
        << Commands{volume(0), unmute} << 0 << QStringLiteral("OFF");
    // Index 66 (+6 dB) is the top, so Up there changes nothing and sends nothing.
    QTest::newRow("Up above +6 dB refused")
        << 0 << Action([](MainWindow *w) {
               MasterVolume = 66;
               redraw(w);
               keyInto(w->form()->lineEdit_Main_Vol, Qt::Key_Up);
               QCOMPARE(w->form()->lineEdit_Main_Vol->currentValue(), 66);
           })
        << Commands{} << 66 << QStringLiteral("-");
    QTest::newRow("focus-out value stored, not sent")
        << 0 << Action([](MainWindow *w) { emit w->form()->lineEdit_Main_Vol->RetValue(0, 50, false); })
        << Commands{} << 50 << QStringLiteral("-");
    QTest::newRow("typed -80 while muted")
        << 1 << Action([](MainWindow *w) { typeInto(w->form()->lineEdit_Main_Vol, QStringLiteral("-80")); })
        << Commands{unmute, volume(0)} << 0 << QStringLiteral("OFF");
    // A typed 10 is capped at +6dB, index 66. In the row above, -80 becomes index 0, shown as OFF.
    QTest::newRow("typed 10")
        << 0 << Action([](MainWindow *w) { typeInto(w->form()->lineEdit_Main_Vol, QStringLiteral("10")); })
        << Commands{volume(660)} << 66 << QStringLiteral("+6dB");
    // Without Return, the typed 3 is dropped and nothing is sent.
    QTest::newRow("typed and left by a click")
        << 0 << Action([](MainWindow *w) {
               DLineEdit *edit = w->form()->lineEdit_Main_Vol;
               edit->setFocus(Qt::OtherFocusReason);
               edit->selectAll();
               QTest::keyClicks(edit, QStringLiteral("3"));
               w->form()->toolButton_Load->setFocus(Qt::OtherFocusReason);
           })
        << Commands{} << 0 << QStringLiteral("OFF");
    QTest::newRow("mute on")
        << 0 << Action([](MainWindow *w) { w->form()->toolButton_Mute->click(); })
        << Commands{{0x01, 0x01, 20, 64}} << 0 << QStringLiteral("-");
    QTest::newRow("mute off")
        << 1 << Action([](MainWindow *w) { w->form()->toolButton_Mute->click(); })
        << Commands{{0x01, 0x01, 20, 0}} << 0 << QStringLiteral("-");
}

void TestOutputs::master()
{
    QFETCH(int, muted);
    QFETCH(Action, action);
    QFETCH(Commands, commands);
    QFETCH(int, volume);
    QFETCH(QString, text);

    MainWindow *w = fixture.prepare();
    // Mute lives on ChannelData[MasterRecord], and the redraw makes the button match it before the
    // action.
    ChannelData[MasterRecord].mute = quint8(muted);
    redraw(w);
    SentFrames sent(w);
    action(w);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(sent.described(), describe(commands));
    QCOMPARE(MasterVolume, volume);
    if (text != QLatin1String("-")) {
        QCOMPARE(w->form()->lineEdit_Main_Vol->text(), text);
        QCOMPARE(w->form()->verticalSlider_Vol->value(), volume);
    }
    // The mute state is read back from the model, so the button's style must follow whatever the
    // action did to it.
    const bool mutedAfter = ChannelData[MasterRecord].mute != 0;
    QCOMPARE(w->form()->toolButton_Mute->styleSheet(), mutedAfter ? QString::fromLatin1(MuteOn) : QString());
    QVERIFY(w->isSendEnabled());
}

void TestOutputs::sources_data()
{
    QTest::addColumn<bool>("mainCombo");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("other");            // the other source's code before
    QTest::addColumn<int>("code");             // the picked source's code afterwards
    QTest::addColumn<QVector<int>>("greyed");  // items of the other combo
    QTest::addColumn<bool>("red");

    // index is the combo row picked, and code is the stored source code. The listed items of the
    // other combo are greyed, and the mix combo turns red when both sources hold the same code (6
    // and 6 here).
    QTest::newRow("main Optical") << true << 4 << 5 << 6 << QVector<int>{4, 6} << false;
    QTest::newRow("main Optical, mix Optical") << true << 4 << 6 << 6 << QVector<int>{4, 6} << true;
    QTest::newRow("main Player") << true << 2 << 5 << 1 << QVector<int>{2, 5} << false;
    QTest::newRow("main External") << true << 7 << 2 << 0 << QVector<int>{3, 4} << false;
    QTest::newRow("mix OFF") << false << 7 << 5 << 254 << QVector<int>{} << false;
    QTest::newRow("mix BT") << false << 2 << 5 << 2 << QVector<int>{2, 6} << false;
    QTest::newRow("mix PHONE OTG, main OTG") << false << 5 << 7 << 7 << QVector<int>{2, 3} << true;
    QTest::newRow("mix H-Level, main H-Level") << false << 0 << 5 << 5 << QVector<int>{} << true;
}

void TestOutputs::sources()
{
    QFETCH(bool, mainCombo);
    QFETCH(int, index);
    QFETCH(int, other);
    QFETCH(int, code);
    QFETCH(QVector<int>, greyed);
    QFETCH(bool, red);

    MainWindow *w = fixture.prepare();
    DComboBox *picked = mainCombo ? w->form()->comboBox_Main_Sound : w->form()->comboBox_Mix_Sound;
    DComboBox *opposite = mainCombo ? w->form()->comboBox_Mix_Sound : w->form()->comboBox_Main_Sound;
    // Both combos are set with sending off, so SentFrames, created afterwards, sees only the pick.
    w->setSendEnabled(false);
    if (mainCombo) {
        MixSource = other;
        MainSource = SourceCode::Coaxial;
        w->setMix_Sound(MixSource);
        w->setMain_Sound(MainSource);
    } else {
        MainSource = other;
        MixSource = SourceCode::Coaxial;
        w->setMain_Sound(MainSource);
        w->setMix_Sound(MixSource);
    }
    w->setSendEnabled(true);
    SentFrames sent(w);
    picked->setCurrentIndex(index);

    QCOMPARE(mainCombo ? MainSource : MixSource, code);
    // Whichever combo is picked, one frame goes out, and its last byte tells which: 0 for main, 1
    // for mix.
    QCOMPARE(sent.described(), describe({{0x10, 0x15, -1, mainCombo ? 0 : 1}}));
    const QAbstractItemModel *items = opposite->model();
    // Eight items are checked. An item counts as greyed exactly when it lacks Qt::ItemIsEnabled.
    for (int item = 0; item < 8; ++item)
        QCOMPARE(!(items->flags(items->index(item, 0)) & Qt::ItemIsEnabled), greyed.contains(item));
    QCOMPARE(w->form()->comboBox_Mix_Sound->styleSheet(),
             red ? QStringLiteral("QComboBox {color: rgb(220, 0, 0);}") : QString());

    // Picked while a refresh runs: neither stored nor sent.
    w->setSendEnabled(false);
    picked->setCurrentIndex(1);
    w->setSendEnabled(true);
    QCOMPARE(mainCombo ? MainSource : MixSource, code);
    // Still only the one frame from the first pick.
    QCOMPARE(sent.count(), 1);
}

void TestOutputs::editsReachDevice()
{
    DeviceEmulator &device = DeviceEmulator::instance();
    device.reset();
    // Unlike linkedWindow, this function opens its own link and closes it at the end. The device
    // state built up by the steps is checked in sequence.
    MainWindow *w = fixture.prepare(true);
    Ui::MainWindow *ui = w->form();
    w->initAfterShow();
    QTRY_COMPARE_WITH_TIMEOUT(ui->toolButton_Connect->text(), QStringLiteral("Connected"), 20000);
    // The load's progress box has closed; typed values need the window active again.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(w->currentOutputIndex(), 0);
    QCOMPARE(int(ChannelData[0].channelType), int(ChannelType::FL));   // as the device reported
    // Records every sigsetTime emission; the bypass step expects exactly two.
    QSignalSpy times(w, &MainWindow::sigsetTime);
    // Reads the record fresh on each call, which is what lets the QTRY macros poll it.
    auto record = [&device](int group, std::initializer_list<int> key) {
        return device.state().record(quint8(group), target(key));
    };

    // Band type, Q and frequency of output 0.
    w->getBox_T_Obj(4)->setCurrentIndex(EqBandType::LS1);
    typeInto(w->getEdit_Q_Obj(5), QStringLiteral("2"));
    typeInto(w->getEdit_F_Obj(6), QStringLiteral("777"));
    // The Q is compared in the wire form AllData::qIndexToWire gives for the stored index, not as
    // typed.
    const int q = AllData::qIndexToWire(ChannelData[0].eq.qIndex[5]);
    QTRY_COMPARE(byteOf(record(0x21, {0, 4}), 3), int(EqBandType::LS1));
    QTRY_COMPARE(wordOf(record(0x20, {0, 5}), 5), q);
    QTRY_COMPARE(wordOf(record(0x20, {0, 6}), 3), 777);

    // Crossover slope, a role and a phase from the strips, the main source.
    ui->comboBox_HS->setCurrentIndex(FilterSlope::Oct36);
    QVERIFY(QMetaObject::invokeMethod(w->getCHnumWidObj(1), "onPre_R_Higet"));
    // The click flips the model's phase, and the device byte is compared with whatever
    // ChannelData[2].phase then holds.
    w->getCHnumWidObj(2)->findChild<QToolButton *>(QStringLiteral("toolButton_Phaser"))->click();
    ui->comboBox_Main_Sound->setCurrentIndex(4);
    QTRY_COMPARE(byteOf(record(0x01, {0}), 8), int(FilterSlope::Oct36));
    // Only the low six bits of the role byte are compared; 0x3F masks off the top two.
    QTRY_COMPARE(byteOf(record(0x01, {1}), 15) & 0x3F, int(ChannelType::FR_H));
    QTRY_COMPARE(byteOf(record(0x01, {2}), 14), int(ChannelData[2].phase));
    QTRY_COMPARE(byteOf(record(0x10, {0xF1}), 2), int(SourceCode::Optical));

    // Whole-equaliser bypass: the gains, then the command the device answers.
    w->getQSliderObj(7)->setValue(150);
    ui->toolButton_PEQ_Recover->click();
    QTRY_COMPARE(byteOf(record(0x44, {0}), 2), 2);
    // Band 7's gain, set to 150 on the slider, is expected at 120 in the device after the bypass.
    QTRY_COMPARE(byteOf(record(0x20, {0, 7}), 7), 120);
    QTRY_COMPARE(ChannelData[0].recoverState, 2);
    QTRY_COMPARE(times.count(), 2);
    QCOMPARE(times.at(0), (QList<QVariant>{10, 50}));
    QCOMPARE(times.at(1), (QList<QVariant>{10, 100}));

    // Equaliser mode: the device resets the output's bands and keeps the mode.
    auto question = kemrtest::answerTip(1);
    ui->toolButton_PEQ_GEQ->click();
    QVERIFY2(question->answered, qPrintable(question->error));
    QTRY_COMPARE(byteOf(record(0x44, {0}), 3), 1);
    QCOMPARE(wordOf(record(0x20, {0, 6}), 3), IsoFreqs[6]);
    QCOMPARE(byteOf(record(0x21, {0, 4}), 3), int(EqBandType::Peak));
    QCOMPARE(ChannelData[0].eqMode, 1);

    // Output-wide commands: output reset to the defaults and the bridge.
    auto reset = kemrtest::clickModalButton(QStringLiteral("pushButton_2"));
    ui->toolButton_ReOutPut->click();
    QVERIFY2(reset->answered, qPrintable(reset->error));
    ui->toolButton_Bridge->click();
    // Byte 11 of the output-wide record must read 1 after bridging. The reset has restored output
    // 1 to FR and output 17 to bypass, while eqMode stayed 1.
    QTRY_COMPARE(byteOf(record(0x42, {}), 11), 1);
    QCOMPARE(byteOf(record(0x01, {1}), 15) & 0x3F, int(ChannelType::FR));
    QCOMPARE(byteOf(record(0x01, {17}), 15) & 0x3F, int(ChannelType::Bypass));
    QCOMPARE(ChannelData[0].eqMode, 1);

    // Closing mirrors closeLink, but linkedFor is left alone because this function never set it.
    emit w->ThreadClose();
    QTRY_VERIFY(!CommunicationThread::isConnected);
    fixture.release();
    device.reset();
}

void TestOutputs::wideValuesSurviveRecall_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("previous");   // a value entered first, 0 none
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("word");       // the 16-bit value the device holds
    QTest::addColumn<QString>("shown");  // the editor after the recall

    // Each value has 0xFF as its low byte: 255 = 0x00FF, 511 = 0x01FF, 8959 = 0x22FF, 19967 =
    // 0x4DFF.
    QTest::newRow("high-pass 255 Hz") << int(HighPass) << 0 << "255" << 255 << "255Hz";
    QTest::newRow("high-pass 511 Hz") << int(HighPass) << 0 << "511" << 511 << "511Hz";
    QTest::newRow("low-pass 8959 Hz") << int(LowPass) << 0 << "8959" << 8959 << "8959Hz";
    QTest::newRow("low-pass 19967 Hz") << int(LowPass) << 0 << "19967" << 19967 << "19967Hz";
    // A previous value is entered first, so the recall must show the later edit, not the earlier
    // one.
    QTest::newRow("low-pass 8885 Hz, then 8959 Hz") << int(LowPass) << 8885 << "8959" << 8959 << "8959Hz";
    QTest::newRow("band frequency 255 Hz") << int(BandFreq) << 0 << "255" << 255 << "255";
    QTest::newRow("band frequency 19967 Hz") << int(BandFreq) << 0 << "19967" << 19967 << "19967";
    // Q is held in thousandths, so 1.023 becomes word 1023 and 0.511 becomes 511.
    QTest::newRow("Q 1.023") << int(BandQ) << 0 << "1.023" << 1023 << "1.023";
    QTest::newRow("Q 0.511") << int(BandQ) << 0 << "0.511" << 511 << "0.511";
    // Power saving is shown with an s suffix in the dialog's time edit.
    QTest::newRow("power saving 255 s") << int(PowerSaving) << 0 << "255" << 255 << "255s";
    QTest::newRow("power saving 300 s, then 511 s") << int(PowerSaving) << 300 << "511" << 511 << "511s";
}

// A 16-bit value whose low byte is 0xFF is a value: the device keeps it whole, and a
// preset stored and recalled shows the user what they typed.
void TestOutputs::wideValuesSurviveRecall()
{
    QFETCH(int, field);
    QFETCH(int, previous);
    QFETCH(QString, typed);
    QFETCH(int, word);
    QFETCH(QString, shown);

    // The rows share one link. Each row starts on a fresh device state but keeps the same
    // connection.
    MainWindow *w = linkedWindow();
    QVERIFY(w);
    // 1. The edits, each one reaching the device before the next.
    if (previous > 0) {
        enterWide(w, field, QString::number(previous));
        // Waiting for the device before the next edit keeps the two writes from overlapping.
        QTRY_COMPARE(deviceWide(field), previous);
    }
    enterWide(w, field, typed);
    QTRY_COMPARE(deviceWide(field), word);

    // 2. Preset 1 stored and recalled: the load after the recall leaves the typed value shown.
    w->onSaveMode(0);
    QCOMPARE(DeviceEmulator::instance().state().presets.stores, 1);
    w->onLoadMode(0);
    QCOMPARE(DeviceEmulator::instance().state().presets.recalls, 1);
    QCOMPARE(deviceWide(field), word);
    QCOMPARE(shownWide(w, field), shown);
}

QTEST_MAIN(TestOutputs)
#include "tst_outputs.moc"
