// The value dialogs: each user action against the data model and the frames it sends,
// what an opening shows, and the texts in the three languages.

#include "dialogtests.h"
#include "frames.h"
#include "testwidgets.h"

#include "dlineedit.h"
#include "gatewindows.h"
#include "inputvolumewindows.h"
#include "linkwindows.h"
#include "onoffwindows.h"
#include "powerwindows.h"
#include "sensitivitywindows.h"
#include "sourceratiowindows.h"
#include "steercontrolwindows.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

using namespace dialogtest;

namespace {

// Command frames: full frames ("faa8...") as they are, payloads wrapped.
QList<QByteArray> commands(const QStringList &texts)
{
    // Frames are collected in the order of the texts, so the QCOMPARE against the captured
    // requests checks both the bytes and the order in which the dialog sent them.
    QList<QByteArray> frames;
    for (const QString &text : texts) {
        // Each text is hex without separators, so two characters make one byte; a payload such as
        // optionA(5, 60) gives 12 bytes here.
        const QByteArray bytes = QByteArray::fromHex(text.toLatin1());
        // One row may mix the two forms, as the sensitivity row "two inputs, two commands" does:
        // its first text is a whole frame and its second only a payload.
        frames << (text.startsWith(QLatin1String("faa8")) ? bytes : emulator::commandFrame(bytes));
    }
    return frames;
}

// Group 0x42 with one record byte (1..11) set.
QString optionA(int byte, int value)
{
    // Every record byte starts at 0xFF and only the one named byte is changed. For example,
    // optionA(5, 60) gives 42 ff ff ff ff 3c ff ff ff ff ff ff.
    QByteArray p(12, char(0xFF));
    p[0] = 0x42;
    // The char cast keeps one byte, so callers pass values 0..255; the rows use byte 5 for the
    // gate and byte 8 for the source ratio.
    p[byte] = char(value);
    return QString::fromLatin1(p.toHex());
}

// Group 0x43 with record bytes (1..7) set.
QString optionB(const QList<QPair<int, int>> &bytes)
{
    // The group is eight bytes long: the group byte plus record bytes 1..7, all 0xFF until set.
    QByteArray p(8, char(0xFF));
    p[0] = 0x43;
    // Pairs are written in list order, so a later pair for the same index overwrites an earlier
    // one.
    for (const auto &b : bytes)
        p[b.first] = char(b.second);
    return QString::fromLatin1(p.toHex());
}

// Splits the seconds high byte first into record bytes 4 and 5. For example, 300 gives 300 >> 8 =
// 1 and 300 & 0xFF = 44; 600 gives 2 and 88.
QString savingTime(int seconds)
{
    return optionB({{4, seconds >> 8}, {5, seconds & 0xFF}});
}

// Group 0x13 with one record byte (1..9) set.
QString volume(int byte, int value)
{
    // The group is ten bytes long; the rows use byte 3 for Bluetooth and byte 7 for optical.
    QByteArray p(10, char(0xFF));
    p[0] = 0x13;
    p[byte] = char(value);
    return QString::fromLatin1(p.toHex());
}

// Looks a widget up by object name and type, and warns with the name when none matches, so a
// renamed widget shows up in the log next to the failing check.
template <class W>
W *child(QWidget *dialog, const char *name)
{
    // findChild searches all descendants, not only direct children, and returns null when the
    // named object is not of type W.
    auto *widget = dialog->findChild<W *>(QString::fromLatin1(name));
    if (!widget)
        qWarning("no widget %s", name);
    return widget;
}

// Keyboard focus in an open dialog, as a click into the widget gives it.
void focus(QWidget *dialog, QWidget *widget)
{
    // hasFocus() is true only while the widget's window is the active window, so the dialog is
    // activated before focus is set.
    QApplication::setActiveWindow(dialog);
    widget->setFocus(Qt::MouseFocusReason);
    // Inside a void helper, a failing QVERIFY records the failure and returns from focus() only;
    // act() then goes on with its next step.
    QVERIFY(widget->hasFocus());
}

// Runs one scripted user action on an edit, a slider or a button of the dialog:
// "click B", "slider S N", "type E TEXT" (Return), "leave E TEXT" (no Return),
// "wheel E +1|-1", "release S", "pick C TEXT", "key Escape|Return".
void act(QWidget *dialog, const QString &action)
{
    // Splitting on single spaces means the text of a "pick" may itself contain spaces and is
    // joined again below, while "type" and "leave" take word 2 only.
    const QStringList words = action.split(QLatin1Char(' '));
    const QString verb = words.value(0);
    const QString name = words.value(1);
    // A key needs no target widget, because it goes to the dialog itself; any name other than
    // Escape is sent as Return.
    if (verb == QLatin1String("key")) {
        QTest::keyClick(dialog, name == QLatin1String("Escape") ? Qt::Key_Escape : Qt::Key_Return);
        return;
    }
    // The verb decides the static_cast below, so each action must name a widget of the type that
    // its verb expects.
    QWidget *widget = dialog->findChild<QWidget *>(name);
    // A missing widget ends this action only; the failure is still recorded against the row.
    QVERIFY2(widget, qPrintable(action));
    if (verb == QLatin1String("click")) {
        // The click goes to the centre of the widget, so a tool button's clicked signal fires just
        // as it would for a user.
        QTest::mouseClick(widget, Qt::LeftButton);
    } else if (verb == QLatin1String("slider")) {
        // setValue clamps to the slider's range and emits valueChanged only when the value
        // changes, which is why "slider set to its own value" expects no frame.
        static_cast<QSlider *>(widget)->setValue(words.value(2).toInt());
    } else if (verb == QLatin1String("release")) {
        // Pressing and releasing the handle without moving it emits sliderPressed and
        // sliderReleased at the current position; the power saving rows use this to pick the value
        // the handle stands at.
        auto *slider = static_cast<QSlider *>(widget);
        slider->setSliderDown(true);
        slider->setSliderDown(false);
    } else if (verb == QLatin1String("type") || verb == QLatin1String("leave")) {
        // Focus comes first so that the keys reach the edit and so that moving focus away
        // afterwards gives the edit a real focus-out.
        focus(dialog, widget);
        // Selecting everything makes the typed text replace a readout such as "-60dB" instead of
        // being added to it.
        static_cast<QLineEdit *>(widget)->selectAll();
        // Keys are sent one by one, so the edit sees the text as if it were typed.
        QTest::keyClicks(widget, words.value(2));
        // "type" commits with Return; "leave" only moves focus to the dialog, and the rows "typed,
        // then left without Return" expect no frame and an unchanged value.
        if (verb == QLatin1String("type"))
            QTest::keyClick(widget, Qt::Key_Return);
        else
            dialog->setFocus(Qt::TabFocusReason);
    } else if (verb == QLatin1String("wheel")) {
        focus(dialog, widget);
        // One wheel notch is an angle delta of 120, so "+1" scrolls one step up and "-1" one step
        // down.
        kemrtest::realWheel(widget, widget->rect().center(), words.value(2).toInt() * 120);
        // Focus is taken back after the wheel, as for "leave", so that a focus-out commit would
        // show up in the checks.
        dialog->setFocus(Qt::TabFocusReason);
    } else if (verb == QLatin1String("pick")) {
        auto *box = static_cast<QComboBox *>(widget);
        // findText matches the whole item text exactly, so "3.5" or "20 VPP" must match an item
        // character for character.
        const int index = box->findText(words.mid(2).join(QLatin1Char(' ')));
        QVERIFY2(index >= 0, qPrintable(action));
        // setCurrentIndex emits currentIndexChanged only on a real change, which the rows "shown
        // items picked again" and "shown level picked again" rely on to expect no frame.
        box->setCurrentIndex(index);
    } else {
        // An unknown verb fails the row instead of being skipped silently.
        QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
    }
}

} // namespace

// Each test slot is data driven: the _data slot lists rows, and the test slot sets the shared
// model globals, opens the dialog, plays the actions and compares the model, the sent frames and
// the widgets.
class TestValueDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void gate_data();
    void gate();
    void sourceRatio_data();
    void sourceRatio();
    void onOffDelays_data();
    void onOffDelays();
    void powerSaving_data();
    void powerSaving();
    void inputVolumes_data();
    void inputVolumes();
    void sensitivity_data();
    void sensitivity();
    // Checks onSelectHL when its sender is not one of the dialog's own boxes.
    void sensitivityFromStranger();
    void linkDirection_data();
    void linkDirection();
    void aboutValues();
    void texts_data();
    void texts();
};

void TestValueDialogs::init()
{
    // Qt runs init() before every row, so each row starts from the same model; the rows count on
    // it, for example every sensitivity code 118 and both level volumes 50.
    freshModel();
}

void TestValueDialogs::gate_data()
{
    // start and last preset NoiseGate and LastNoiseGate; gate and lastGate are their expected
    // values afterwards, followed by the sent texts and the three widget readouts.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("last");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<int>("gate");
    QTest::addColumn<int>("lastGate");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("switchText");
    QTest::addColumn<QString>("editText");
    QTest::addColumn<int>("handle");

    // The switch toggles, so listing it twice in one row means off, then on.
    const QString sw = QStringLiteral("click toolButton_SW");
    // In the rows the readout is the gate value minus 120: 60 shows "-60dB", 40 shows "-80dB" and
    // 1 shows "-119dB".
    QTest::newRow("off, switched on with the reset value")
        << 0 << 60 << QStringList{sw} << 60 << 60 << QStringList{"faa80c42ffffffff3cffffffffffff80"} << "ON" << "-60dB" << 60;
    // Switching off at 40 sends 0 and keeps 40 as the last value, while the edit and the switch
    // both read "OFF".
    QTest::newRow("at -80 dB switched off and on")
        << 40 << 60 << QStringList{sw} << 0 << 40 << QStringList{"faa80c42ffffffff00ffffffffffff44"} << "OFF" << "OFF" << 0;
    // Off and on again sends 0 and then 0x28, which is the stored 40, so the gate comes back where
    // it was.
    QTest::newRow("switched off and on again")
        << 40 << 60 << QStringList{sw, sw} << 40 << 40 << QStringList{optionA(5, 0), optionA(5, 0x28)} << "ON"
        << "-80dB" << 40;
    // A slider move to 0 does not store 40 as the last value, so the switch later restores the
    // older 60.
    QTest::newRow("slider to 0, then switch")
        << 40 << 60 << QStringList{"slider horizontalSlider 0", sw} << 60 << 60
        << QStringList{optionA(5, 0), optionA(5, 60)} << "ON" << "-60dB" << 60;
    // With no last value (0), switching on gives 1, the lowest value that is on.
    QTest::newRow("off without a last value comes back at 1")
        << 0 << 0 << QStringList{sw} << 1 << 0 << QStringList{optionA(5, 1)} << "ON" << "-119dB" << 1;
    QTest::newRow("dragged 10 to 12")
        << 10 << 60 << QStringList{"slider horizontalSlider 11", "slider horizontalSlider 12"} << 12 << 60
        << QStringList{optionA(5, 11), optionA(5, 12)} << "ON" << "-108dB" << 12;
    // A typed dB value becomes value + 120: -80 gives 40.
    QTest::newRow("typed -80")
        << 0 << 60 << QStringList{"type lineEdit_Gate -80"} << 40 << 60 << QStringList{optionA(5, 40)} << "ON"
        << "-80dB" << 40;
    // -30 would give 90, but the row expects 70, the top of the slider, so typed values above it
    // end at 70.
    QTest::newRow("typed -30") << 60 << 60 << QStringList{"type lineEdit_Gate -30"} << 70 << 60
                               << QStringList{optionA(5, 70)} << "ON" << "-50dB" << 70;
    // -125 would give -5; the row expects 1, the lowest on value.
    QTest::newRow("typed -125") << 60 << 60 << QStringList{"type lineEdit_Gate -125"} << 1 << 60
                                << QStringList{optionA(5, 1)} << "ON" << "-119dB" << 1;
    // A positive entry also ends at 70.
    QTest::newRow("typed 25") << 60 << 60 << QStringList{"type lineEdit_Gate 25"} << 70 << 60
                              << QStringList{optionA(5, 70)} << "ON" << "-50dB" << 70;
    QTest::newRow("typed, then left without Return")
        << 60 << 60 << QStringList{"leave lineEdit_Gate -80"} << 60 << 60 << QStringList() << "ON" << "-60dB" << 60;
    // At 70 the handle is already at the top, so a wheel step up changes nothing and sends
    // nothing.
    QTest::newRow("wheel up at 70") << 70 << 60 << QStringList{"wheel lineEdit_Gate 1"} << 70 << 60 << QStringList()
                                    << "ON" << "-50dB" << 70;
    // A wheel step down from 1 reaches 0, which switches the gate off and changes both texts to
    // OFF.
    QTest::newRow("wheel down at 1") << 1 << 60 << QStringList{"wheel lineEdit_Gate -1"} << 0 << 60
                                     << QStringList{optionA(5, 0)} << "OFF" << "OFF" << 0;
    // A device value above the slider is shown in the edit (100 gives "-20dB") while the handle
    // stops at 70, and nothing is sent on opening.
    QTest::newRow("device value 100 shown") << 100 << 60 << QStringList() << 100 << 60 << QStringList() << "ON"
                                            << "-20dB" << 70;
    QTest::newRow("close button sends nothing")
        << 30 << 60 << QStringList{"click toolButton_Close"} << 30 << 60 << QStringList() << "ON" << "-90dB" << 30;
}

// The model must be set before the dialog is built, and Requests must be attached before show() so
// that a frame sent on opening would be caught.
void TestValueDialogs::gate()
{
    QFETCH(int, start);
    QFETCH(int, last);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, sent);

    NoiseGate = start;
    LastNoiseGate = last;
    GateWindows dialog;
    Requests requests(&dialog);
    dialog.setTextUI();
    dialog.show();
    for (const QString &action : actions)
        act(&dialog, action);

    QTEST(NoiseGate, "gate");
    QTEST(LastNoiseGate, "lastGate");
    QCOMPARE(requests.frames, commands(sent));
    QTEST(child<QToolButton>(&dialog, "toolButton_SW")->text(), "switchText");
    QTEST(child<QLineEdit>(&dialog, "lineEdit_Gate")->text(), "editText");
    QTEST(child<QSlider>(&dialog, "horizontalSlider")->value(), "handle");
}

// Ratio rows: start presets SourceRatio; the readout is the value with "%", and the slider runs
// 0..100.
void TestValueDialogs::sourceRatio_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("editText");
    QTest::addColumn<int>("handle");

    QTest::newRow("after the reset") << 0 << QStringList() << 0 << QStringList() << "0%" << 0;
    QTest::newRow("slider to 50") << 0 << QStringList{"slider horizontalSlider 50"} << 50
                                  << QStringList{"faa80c42ffffffffffffff32ffffff76"} << "50%" << 50;
    QTest::newRow("dragged 10 to 12")
        << 10 << QStringList{"slider horizontalSlider 11", "slider horizontalSlider 12"} << 12
        << QStringList{optionA(8, 11), optionA(8, 12)} << "12%" << 12;
    // Typing 150 ends at 100 (0x64), the top of the range.
    QTest::newRow("typed 150") << 30 << QStringList{"type lineEdit_Dec 150"} << 100 << QStringList{optionA(8, 0x64)}
                               << "100%" << 100;
    QTest::newRow("typed 0") << 30 << QStringList{"type lineEdit_Dec 0"} << 0 << QStringList{optionA(8, 0)} << "0%"
                             << 0;
    QTest::newRow("typed, then left without Return")
        << 30 << QStringList{"leave lineEdit_Dec 40"} << 30 << QStringList() << "30%" << 30;
    // One wheel notch moves the ratio by one and sends it at once.
    QTest::newRow("wheel up at 30") << 30 << QStringList{"wheel lineEdit_Dec 1"} << 31 << QStringList{optionA(8, 31)}
                                    << "31%" << 31;
    // Wheel steps beyond either end of 0..100 change nothing and send nothing.
    QTest::newRow("wheel up at 100") << 100 << QStringList{"wheel lineEdit_Dec 1"} << 100 << QStringList() << "100%"
                                     << 100;
    QTest::newRow("wheel down at 0") << 0 << QStringList{"wheel lineEdit_Dec -1"} << 0 << QStringList() << "0%" << 0;
    // A device value of 200 shows as "200%" with the handle at 100; the wheel steps in both
    // directions leave 200 as it is and send nothing.
    QTest::newRow("device value 200, wheel both ways")
        << 200 << QStringList{"wheel lineEdit_Dec 1", "wheel lineEdit_Dec -1"} << 200 << QStringList() << "200%"
        << 100;
}

// Built in the same order as gate(): the model first, then the dialog, requests, texts and show.
void TestValueDialogs::sourceRatio()
{
    QFETCH(int, start);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, sent);

    SourceRatio = start;
    SourceRatioWindows dialog;
    Requests requests(&dialog);
    dialog.setTextUI();
    dialog.show();
    for (const QString &action : actions)
        act(&dialog, action);

    QTEST(SourceRatio, "ratio");
    QCOMPARE(requests.frames, commands(sent));
    QTEST(child<QLineEdit>(&dialog, "lineEdit_Dec")->text(), "editText");
    QTEST(child<QSlider>(&dialog, "horizontalSlider")->value(), "handle");
}

// Delays are kept in tenths of a second and are shown in seconds: 35 shows "3.5", 100 shows "10",
// 5 shows "0.5" and 1 shows "0.1".
void TestValueDialogs::onOffDelays_data()
{
    QTest::addColumn<int>("on");
    QTest::addColumn<int>("off");
    QTest::addColumn<QString>("shownOn");
    QTest::addColumn<QString>("shownOff");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<int>("newOn");
    QTest::addColumn<int>("newOff");
    QTest::addColumn<QStringList>("sent");

    // A pick on the on box sends record byte 6 of group 0x43, and a pick on the off box sends byte
    // 7.
    QTest::newRow("3.5 s on") << 30 << 10 << "3" << "1" << QStringList{"pick comboBox_on 3.5"} << 35 << 10
                              << QStringList{"faa80843ffffffffff23ff68"};
    QTest::newRow("10 s on") << 30 << 10 << "3" << "1" << QStringList{"pick comboBox_on 10"} << 100 << 10
                             << QStringList{optionB({{6, 100}})};
    QTest::newRow("0.1 s off") << 30 << 10 << "3" << "1" << QStringList{"pick comboBox_off 0.1"} << 30 << 1
                               << QStringList{"faa80843ffffffffffff0146"};
    // Three picks in a row send three payloads in order, one for each change: 5, 10, then 100
    // tenths.
    QTest::newRow("0.5, 1 and 10 s off")
        << 30 << 20 << "3" << "2"
        << QStringList{"pick comboBox_off 0.5", "pick comboBox_off 1", "pick comboBox_off 10"} << 30 << 100
        << QStringList{optionB({{7, 5}}), optionB({{7, 10}}), optionB({{7, 100}})};
    QTest::newRow("list values shown") << 35 << 15 << "3.5" << "1.5" << QStringList() << 35 << 15 << QStringList();
    QTest::newRow("0.5 s and 0.1 s shown") << 100 << 5 << "10" << "0.5" << QStringList() << 100 << 5 << QStringList();
    QTest::newRow("1 tenth shown as 0.1") << 45 << 1 << "4.5" << "0.1" << QStringList() << 45 << 1 << QStringList();
    // Values off the lists show no item, so any pick sends; the shown item picked again sends nothing.
    QTest::newRow("nothing read yet") << 0 << 0 << "" << "" << QStringList() << 0 << 0 << QStringList();
    QTest::newRow("off the lists") << 254 << 101 << "" << "" << QStringList() << 254 << 101 << QStringList();
    QTest::newRow("33 and 7 tenths, then picked")
        << 33 << 7 << "" << "" << QStringList{"pick comboBox_on 3.5", "pick comboBox_off 0.1"} << 35 << 1
        << QStringList{optionB({{6, 35}}), optionB({{7, 1}})};
    QTest::newRow("shown items picked again")
        << 35 << 1 << "3.5" << "0.1" << QStringList{"pick comboBox_on 3.5", "pick comboBox_off 0.1"} << 35 << 1
        << QStringList();
    QTest::newRow("close button") << 35 << 1 << "3.5" << "0.1" << QStringList{"click toolButton_Close"} << 35 << 1
                                  << QStringList();
}

void TestValueDialogs::onOffDelays()
{
    QFETCH(int, on);
    QFETCH(int, off);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, sent);

    PowerOnDelay = on;
    PowerOffDelay = off;
    OnOffWindows dialog;
    Requests requests(&dialog);
    dialog.setTextUI();
    dialog.show();
    QTEST(child<QComboBox>(&dialog, "comboBox_on")->currentText(), "shownOn");
    QTEST(child<QComboBox>(&dialog, "comboBox_off")->currentText(), "shownOff");
    // Opening alone must send nothing; this is checked before any action can add a frame.
    QCOMPARE(requests.frames, QList<QByteArray>());
    for (const QString &action : actions)
        act(&dialog, action);

    QTEST(PowerOnDelay, "newOn");
    QTEST(PowerOffDelay, "newOff");
    QCOMPARE(requests.frames, commands(sent));
}

// Power saving rows: time in seconds sent as bytes 4 and 5; the handle stays within 10..600 in
// these rows, and 0 reads as off.
void TestValueDialogs::powerSaving_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("last");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<int>("time");
    QTest::addColumn<int>("lastTime");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("switchText");
    QTest::addColumn<QString>("readout");
    QTest::addColumn<int>("handle");

    const QString sw = QStringLiteral("click toolButton_SW");
    // Switching off sends 0, keeps 300 as the last time and leaves the handle at 10.
    QTest::newRow("300 s switched off") << 300 << 10 << QStringList{sw} << 0 << 300
                                        << QStringList{"faa80843ffffff0000ffff46"} << "OFF" << "0s" << 10;
    // Off and on again restores 300, sent as 0x12C, which savingTime splits into 1 and 44.
    QTest::newRow("300 s switched off and on") << 300 << 10 << QStringList{sw, sw} << 300 << 300
                                               << QStringList{savingTime(0), savingTime(0x12C)} << "ON" << "300s"
                                               << 300;
    QTest::newRow("off, switched on") << 0 << 10 << QStringList{sw} << 10 << 10 << QStringList{savingTime(10)}
                                      << "ON" << "10s" << 10;
    QTest::newRow("slider to 600") << 10 << 10 << QStringList{"slider horizontalSlider 600"} << 600 << 10
                                   << QStringList{"faa80843ffffff0258ffffa0"} << "ON" << "600s" << 600;
    QTest::newRow("dragged 10 to 12")
        << 10 << 10 << QStringList{"slider horizontalSlider 11", "slider horizontalSlider 12"} << 12 << 10
        << QStringList{savingTime(11), savingTime(12)} << "ON" << "12s" << 12;
    // Moving the slider while off switches on with that value and leaves the last time alone.
    QTest::newRow("slider while off") << 0 << 10 << QStringList{"slider horizontalSlider 50"} << 50 << 10
                                      << QStringList{savingTime(50)} << "ON" << "50s" << 50;
    // 1000 s is above the slider, so the readout shows 1000s while the handle rests at 600.
    QTest::newRow("device value 1000 shown") << 1000 << 10 << QStringList() << 1000 << 10 << QStringList() << "ON"
                                             << "1000s" << 600;
    // The handle at the end of its range stands for no value: letting it go there is a pick.
    QTest::newRow("1000 s, handle let go at 600") << 1000 << 10 << QStringList{"release horizontalSlider"} << 600
                                                  << 10 << QStringList{savingTime(600)} << "ON" << "600s" << 600;
    QTest::newRow("5 s, handle let go at 10") << 5 << 10 << QStringList{"release horizontalSlider"} << 10 << 10
                                              << QStringList{savingTime(10)} << "ON" << "10s" << 10;
    // Letting the handle go while off switches on at the handle's 10 and does not restore the
    // stored 300.
    QTest::newRow("off, handle let go at 10") << 0 << 300 << QStringList{"release horizontalSlider"} << 10 << 300
                                              << QStringList{savingTime(10)} << "ON" << "10s" << 10;
    // A release at the value already held sends nothing.
    QTest::newRow("300 s, handle let go where it is") << 300 << 10 << QStringList{"release horizontalSlider"} << 300
                                                      << 10 << QStringList() << "ON" << "300s" << 300;
    QTest::newRow("close button") << 300 << 10 << QStringList{"click toolButton_Close"} << 300 << 10
                                  << QStringList() << "ON" << "300s" << 300;
}

void TestValueDialogs::powerSaving()
{
    QFETCH(int, start);
    QFETCH(int, last);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, sent);

    PowerSavingTime = start;
    LastPowerSavingTime = last;
    PowerWindows dialog;
    Requests requests(&dialog);
    dialog.setTextUI();
    dialog.show();
    for (const QString &action : actions)
        act(&dialog, action);

    QTEST(PowerSavingTime, "time");
    QTEST(LastPowerSavingTime, "lastTime");
    QCOMPARE(requests.frames, commands(sent));
    QTEST(child<QToolButton>(&dialog, "toolButton_SW")->text(), "switchText");
    QTEST(child<QLineEdit>(&dialog, "lineEdit_time")->text(), "readout");
    QTEST(child<QSlider>(&dialog, "horizontalSlider")->value(), "handle");
}

void TestValueDialogs::inputVolumes_data()
{
    // The four start values are written to InputVolumes in this order by inputVolumes().
    QTest::addColumn<QList<int>>("start");     // player, Bluetooth, optical, coaxial
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QList<int>>("volumes");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("shown");    // the four value labels

    const QList<int> fifty{50, 50, 50, 50};
    // Each slider move sends one group 0x13 payload with only that input's byte set.
    QTest::newRow("player 40") << fifty << QStringList{"slider horizontalSlider_PY 40"} << QList<int>{40, 50, 50, 50}
                               << QStringList{"faa80a13ff28ffffffffffffff3d"}
                               << QStringList{"40", "50", "50", "50"};
    QTest::newRow("coaxial 25") << fifty << QStringList{"slider horizontalSlider_CA 25"}
                                << QList<int>{50, 50, 50, 25} << QStringList{"faa80a13ffffffffffffffff192e"}
                                << QStringList{"50", "50", "50", "25"};
    QTest::newRow("Bluetooth 10 and optical 0")
        << fifty << QStringList{"slider horizontalSlider_BT 10", "slider horizontalSlider_OC 0"}
        << QList<int>{50, 10, 0, 50} << QStringList{volume(3, 10), volume(7, 0)}
        << QStringList{"50", "10", "0", "50"};
    // 60 lies above the sliders' 50: the label shows 60 while the handle stops at 50, as the qMin
    // check in inputVolumes() expects.
    QTest::newRow("stored value above the range") << QList<int>{60, 50, 50, 50} << QStringList()
                                                  << QList<int>{60, 50, 50, 50} << QStringList()
                                                  << QStringList{"60", "50", "50", "50"};
    QTest::newRow("slider set to its own value") << QList<int>{30, 50, 50, 50}
                                                 << QStringList{"slider horizontalSlider_PY 30"}
                                                 << QList<int>{30, 50, 50, 50} << QStringList()
                                                 << QStringList{"30", "50", "50", "50"};
    QStringList drag;
    QStringList dragSent;
    // Steps 11..20 give ten slider moves and ten expected payloads, one for every step of the
    // drag.
    for (int v = 11; v <= 20; ++v) {
        drag << QStringLiteral("slider horizontalSlider_OC %1").arg(v);
        dragSent << volume(7, v);
    }
    QTest::newRow("optical dragged 10 to 20") << QList<int>{50, 50, 10, 50} << drag << QList<int>{50, 50, 20, 50}
                                              << dragSent << QStringList{"50", "50", "20", "50"};
    QTest::newRow("close button") << fifty << QStringList{"click toolButton_Close"} << fifty << QStringList()
                                  << QStringList{"50", "50", "50", "50"};
}

void TestValueDialogs::inputVolumes()
{
    QFETCH(QList<int>, start);
    QFETCH(QStringList, actions);
    QFETCH(QList<int>, volumes);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, shown);

    InputVolumes.player = start[0];
    InputVolumes.bluetooth = start[1];
    InputVolumes.optical = start[2];
    InputVolumes.coaxial = start[3];
    InputVolumeWindows dialog;
    Requests requests(&dialog);
    dialog.setTextUI();
    dialog.show();
    // The handle is clamped to the slider's top of 50 while the model keeps the stored value.
    QCOMPARE(child<QSlider>(&dialog, "horizontalSlider_PY")->value(), qMin(start[0], 50));
    for (const QString &action : actions)
        act(&dialog, action);

    QCOMPARE((QList<int>{InputVolumes.player, InputVolumes.bluetooth, InputVolumes.optical, InputVolumes.coaxial}),
             volumes);
    QCOMPARE(requests.frames, commands(sent));
    QCOMPARE((QStringList{child<QLabel>(&dialog, "label_PY")->text(), child<QLabel>(&dialog, "label_BT")->text(),
                          child<QLabel>(&dialog, "label_OC")->text(), child<QLabel>(&dialog, "label_CA")->text()}),
             shown);
    // The two volumes no dialog shows stay as they were.
    QCOMPARE(InputVolumes.lowLevel, 50);
    QCOMPARE(InputVolumes.highLevel, 50);
}

void TestValueDialogs::sensitivity_data()
{
    // Input numbers are zero based here, while the combo boxes are named _1.._16, so comboBox_HL_3
    // is input 2.
    QTest::addColumn<QStringList>("start");    // "input=code", inputs 0..15; others 118
    QTest::addColumn<QStringList>("shown");    // "input=text"
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("codes");    // "input=code" afterwards
    QTest::addColumn<QStringList>("sent");

    // Padding of 13 or 15 0xFF bytes fills the frames in which only one or two inputs carry a
    // code.
    const QString ff13 = QStringLiteral("ff").repeated(13);
    const QString ff15 = QStringLiteral("ff").repeated(15);
    QTest::newRow("after the reset") << QStringList() << QStringList{"0=26 VPP", "15=26 VPP"} << QStringList()
                                     << QStringList{"0=118", "15=118"} << QStringList();
    // The pick on comboBox_HL_3 changes input 2 to 105 and leaves input 3 at 118.
    QTest::newRow("44 VPP for input 3") << QStringList() << QStringList() << QStringList{"pick comboBox_HL_3 44 VPP"}
                                        << QStringList{"2=105", "3=118"}
                                        << QStringList{"faa8121200ffff69" + ff13 + "7e"};
    QTest::newRow("20 VPP for input 1") << QStringList() << QStringList() << QStringList{"pick comboBox_HL_1 20 VPP"}
                                        << QStringList{"0=124"} << QStringList{"faa81212007c" + ff15 + "91"};
    QTest::newRow("56 VPP for input 16") << QStringList() << QStringList()
                                         << QStringList{"pick comboBox_HL_16 56 VPP"} << QStringList{"15=99"}
                                         << QStringList{"faa8121200" + ff15 + "6378"};
    // Each pick sends its own command; the second is written as a payload.
    QTest::newRow("two inputs, two commands")
        << QStringList() << QStringList() << QStringList{"pick comboBox_HL_1 20 VPP", "pick comboBox_HL_2 32 VPP"}
        << QStringList{"0=124", "1=112"}
        << QStringList{"faa81212007c" + ff15 + "91", "1200ff70" + QStringLiteral("ff").repeated(14)};
    // Codes from the device are shown as levels on opening: 108 shows "38 VPP" and 99 shows "56
    // VPP".
    QTest::newRow("device codes shown") << QStringList{"3=108", "9=99"} << QStringList{"3=38 VPP", "9=56 VPP"}
                                        << QStringList() << QStringList{"3=108", "9=99"} << QStringList();
    // A code off the list shows no level, so that even "20 VPP" sends.
    QTest::newRow("code 100, 20 VPP picked")
        << QStringList{"4=100"} << QStringList{"4="} << QStringList{"pick comboBox_HL_5 20 VPP"}
        << QStringList{"4=124"} << QStringList{"1200ffffffff7c" + QStringLiteral("ff").repeated(11)};
    // A code with no level stays stored until the user picks something; opening does not replace
    // it.
    QTest::newRow("code 100 kept until a pick") << QStringList{"4=100"} << QStringList{"4="} << QStringList()
                                                << QStringList{"4=100"} << QStringList();
    QTest::newRow("shown level picked again")
        << QStringList{"4=105"} << QStringList{"4=44 VPP"} << QStringList{"pick comboBox_HL_5 44 VPP"}
        << QStringList{"4=105"} << QStringList();
}

void TestValueDialogs::sensitivity()
{
    QFETCH(QStringList, start);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, codes);
    QFETCH(QStringList, sent);

    for (const QString &entry : start)
        SensitivityCodes[entry.section(QLatin1Char('='), 0, 0).toInt()] = entry.section(QLatin1Char('='), 1).toInt();
    SensitivityWindows dialog;
    Requests requests(&dialog);
    dialog.setTextUI();
    dialog.show();
    for (const QString &entry : shown) {
        const int input = entry.section(QLatin1Char('='), 0, 0).toInt();
        // getComboBox_Obj takes the zero-based input, the same numbering as the row entries.
        QCOMPARE(dialog.getComboBox_Obj(input)->currentText(), entry.section(QLatin1Char('='), 1));
    }
    for (const QString &action : actions)
        act(&dialog, action);
    for (const QString &entry : codes) {
        const int input = entry.section(QLatin1Char('='), 0, 0).toInt();
        QCOMPARE(SensitivityCodes[input], entry.section(QLatin1Char('='), 1).toInt());
    }
    QCOMPARE(requests.frames, commands(sent));
}

// The box is not part of the dialog, so its signal gives onSelectHL a sender that is none of the
// dialog's boxes, and the direct call below has no sender at all.
void TestValueDialogs::sensitivityFromStranger()
{
    SensitivityWindows dialog;
    Requests requests(&dialog);
    dialog.setTextUI();
    QComboBox stranger;
    stranger.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    connect(&stranger, QOverload<int>::of(&QComboBox::currentIndexChanged), &dialog,
            &SensitivityWindows::onSelectHL);
    // The catcher is made before the two calls so that the debug lines they write are captured.
    kemrtest::MessageCatcher log;
    stranger.setCurrentIndex(2);
    dialog.onSelectHL(0);

    // Neither call names an input: nothing stored for input 1, nothing sent, two log lines.
    for (int code : SensitivityCodes)
        QCOMPARE(code, 118);
    QCOMPARE(requests.frames, QList<QByteArray>());
    QCOMPARE(log.debugLines().filter(QStringLiteral("SensitivityWindows::getBoxNum Error")).size(), 2);
    // Indices outside 0..15 give no box, and box 15 maps back to index 15.
    QCOMPARE(dialog.getComboBox_Obj(16), nullptr);
    QCOMPARE(dialog.getComboBox_Obj(-1), nullptr);
    QCOMPARE(dialog.getBoxNum(dialog.getComboBox_Obj(15)), 15);
}

void TestValueDialogs::linkDirection_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<int>("mode");
    // result holds the code passed to QDialog::finished; the 99 set before the actions stays when
    // the dialog never finishes.
    QTest::addColumn<int>("result");          // 99: still open
    QTest::addColumn<QString>("highlighted");

    QTest::newRow("OK without a choice") << 0 << QStringList{"click pushButton_2"} << 1 << 1 << "toolButton_ToR";
    QTest::newRow("R to L, OK") << 0 << QStringList{"click toolButton_ToL", "click pushButton_2"} << 2 << 1
                                << "toolButton_ToL";
    QTest::newRow("R to L, back to L to R, OK")
        << 0 << QStringList{"click toolButton_ToL", "click toolButton_ToR", "click pushButton_2"} << 1 << 1
        << "toolButton_ToR";
    // Clicking the direction already selected neither closes the dialog nor changes the mode.
    QTest::newRow("selected direction again") << 0 << QStringList{"click toolButton_ToR"} << 0 << 99
                                              << "toolButton_ToR";
    // Cancel closes with -1 and sets the mode to 0, while the close button also gives -1 but keeps
    // 2.
    QTest::newRow("Cancel") << 2 << QStringList{"click toolButton_ToL", "click pushButton_1"} << 0 << -1
                            << "toolButton_ToL";
    QTest::newRow("close button") << 2 << QStringList{"click toolButton_ToL", "click toolButton_Close"} << 2 << -1
                                  << "toolButton_ToL";
    // Escape rejects with 0 and leaves the mode alone; Return alone closes nothing.
    QTest::newRow("Escape") << 2 << QStringList{"key Escape"} << 2 << 0 << "toolButton_ToR";
    QTest::newRow("Return presses nothing") << 2 << QStringList{"key Return"} << 2 << 99 << "toolButton_ToR";
}

void TestValueDialogs::linkDirection()
{
    QFETCH(int, start);
    QFETCH(QStringList, actions);
    QFETCH(QString, highlighted);

    LinkMode = start;
    LinkWindows dialog;
    int result = 99;
    connect(&dialog, &QDialog::finished, this, [&result](int r) { result = r; });
    dialog.setTextUI();
    dialog.show();
    // The dialog must be the active window for the simulated keys to reach it.
    QApplication::setActiveWindow(&dialog);
    for (const QString &action : actions)
        act(&dialog, action);

    QTEST(LinkMode, "mode");
    QTEST(result, "result");
    // The style text is compared exactly, so the button that is not selected must have an empty
    // style sheet.
    const QString selected = QStringLiteral("QToolButton{border: 2px solid rgb(2, 136, 255);}");
    for (const char *name : {"toolButton_ToR", "toolButton_ToL"}) {
        QCOMPARE(child<QToolButton>(&dialog, name)->styleSheet(),
                 highlighted == QLatin1String(name) ? selected : QString());
    }
    // The next opening starts from left to right again.
    dialog.setTextUI();
    // setTextUI resets the selection to left to right, so the state of the previous row does not
    // carry over.
    QCOMPARE(dialog.selectedDirection(), 1);
    QCOMPARE(child<QToolButton>(&dialog, "toolButton_ToR")->styleSheet(), selected);
    QCOMPARE(child<QToolButton>(&dialog, "toolButton_ToL")->styleSheet(), QString());
}

// The fixed software label is shown from the start, while the two device labels stay empty until
// the version globals are set and setTextUI runs again.
void TestValueDialogs::aboutValues()
{
    AnyDialog about = makeDialog(QStringLiteral("AboutWindows"));
    about.setTextUI();
    auto text = [&about](const char *name) { return child<QLabel>(about.dialog.get(), name)->text(); };
    QCOMPARE(text("label_SoftWare"), QStringLiteral("KEMR406T V1.7.43"));
    QCOMPARE(text("label_DeviceV"), QString());
    QCOMPARE(text("label_DeviceM"), QString());

    DeviceVersion = QStringLiteral("1.00");
    McuVersion = QStringLiteral("2.05");
    DeviceModelName = QStringLiteral("EMU-406T");
    about.setTextUI();
    // The device label joins DeviceVersion and McuVersion with nothing between them: "1.00" and
    // "2.05" give "1.002.05".
    QCOMPARE(text("label_DeviceV"), QStringLiteral("1.002.05"));
    QCOMPARE(text("label_DeviceM"), QStringLiteral("EMU-406T"));
}

void TestValueDialogs::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("language");
    // Indices 0, 1 and 2 are the three languages named in the rows; other indices such as 5, -1
    // and 3 check the fallback texts.
    QTest::addColumn<QStringList>("texts");   // "widget=text"; "title" is the window title and label_tip

    // Labels.
    QTest::newRow("about zh-CN") << "AboutWindows" << 0
                                 << QStringList{"title=关于", "label_1=软件版本:", "label_2=设备版本:",
                                                "label_3=设备型号:", "label_about=KEMR406T DSP"};
    QTest::newRow("about zh-TW") << "AboutWindows" << 1
                                 << QStringList{"title=關於", "label_1=軟件版本:", "label_2=設備版本:",
                                                "label_3=設備型號:", "label_about=KEMR406T DSP"};
    QTest::newRow("about en") << "AboutWindows" << 2
                              << QStringList{"title=AboutDlg", "label_1=SoftWare version:",
                                             "label_2=Device version:", "label_3=Device model:",
                                             "label_about=KEMR406T DSP"};
    QTest::newRow("about, unknown language") << "AboutWindows" << 5
                                             << QStringList{"title=关于", "label_1=软件版本：", "label_2=应用程序版本："};
    QTest::newRow("sensitivity zh-CN") << "SensitivityWindows" << 0
                                       << QStringList{"title=灵敏度设置", "label_HL_1=高电平输入1",
                                                      "label_HL_16=高电平输入16"};
    QTest::newRow("sensitivity zh-TW") << "SensitivityWindows" << 1
                                       << QStringList{"title=靈敏度設置", "label_HL_16=高電平輸入16"};
    QTest::newRow("sensitivity en") << "SensitivityWindows" << 2
                                    << QStringList{"title=Sensitivity setting", "label_HL_16=HL Input 16"};
    QTest::newRow("on-off zh-CN") << "OnOffWindows" << 0
                                  << QStringList{"title=开关机延时", "label_on=开机延时(单位：s)",
                                                 "label_off=关机延时(单位：s)"};
    QTest::newRow("on-off zh-TW") << "OnOffWindows" << 1
                                  << QStringList{"title=開關機延時", "label_on=開機延時(單位：s)",
                                                 "label_off=關機延時(單位：s)"};
    QTest::newRow("on-off en") << "OnOffWindows" << 2
                               << QStringList{"title=On-Off Delay", "label_on=Boot Delay(unit：s)",
                                              "label_off=Shutdown Delay(unit：s)"};
    // Tool and push buttons.
    QTest::newRow("link zh-CN") << "LinkWindows" << 0
                                << QStringList{"title=联调", "label=联调前需要同步左右通道数据,请选择同步方式:",
                                               "toolButton_ToR=从左复制到右", "toolButton_ToL=从右复制到左",
                                               "pushButton_1=取消", "pushButton_2=确认"};
    QTest::newRow("link zh-TW") << "LinkWindows" << 1
                                << QStringList{"title=聯調", "label=聯調前需要同步左右通道數據,請選擇同步方式:",
                                               "toolButton_ToR=從左複製到右", "toolButton_ToL=從右複製到左",
                                               "pushButton_1=取消", "pushButton_2=確認"};
    QTest::newRow("link en")
        << "LinkWindows" << 2
        << QStringList{"title=L/R Link", "label=Need to synchronize the data transfer,please select sync mode:",
                       "toolButton_ToR=Copy from L to R", "toolButton_ToL=Copy from R to L", "pushButton_1=cancel",
                       "pushButton_2=OK"};
    QTest::newRow("link, unknown language") << "LinkWindows" << -1
                                            << QStringList{"title=菜单栏", "label=请选择联调同步方式",
                                                           "pushButton_1=取消"};
    QTest::newRow("steer zh-CN") << "SteerControlWindows" << 0
                                 << QStringList{"title=方控学习", "toolButton_AddVol=音量加", "toolButton_SubVol=音量减",
                                                "toolButton_Mute=静音", "toolButton_Pre=上一曲",
                                                "toolButton_Next=下一曲", "toolButton_Play=播放/暂停",
                                                "pushButton_clear=清除所有", "pushButton_default=默认",
                                                "pushButton_enter=进入学习", "pushButton_save=保存",
                                                "label_warn=请选择需要学习的功能按键"};
    QTest::newRow("steer zh-TW") << "SteerControlWindows" << 1
                                 << QStringList{"title=方控學習", "toolButton_SubVol=音量減", "toolButton_Mute=靜音",
                                                "toolButton_Play=播放/暫停", "pushButton_default=默認",
                                                "pushButton_enter=進入學習", "label_warn=請選擇需要學習的功能按鍵"};
    QTest::newRow("steer en")
        << "SteerControlWindows" << 2
        << QStringList{"title=Steering Wheel Control", "toolButton_AddVol=Volume up", "toolButton_SubVol=Volume down",
                       "toolButton_Mute=Mute", "toolButton_Pre=Previous", "toolButton_Next=Next",
                       "toolButton_Play=Play/Pause", "pushButton_clear=Clear all", "pushButton_default=Default",
                       "pushButton_enter=Enter learning", "pushButton_save=Save",
                       "label_warn=Please select the function buttons that need to be learned"};
    QTest::newRow("steer, unknown language") << "SteerControlWindows" << 3
                                             << QStringList{"title=方控学习", "pushButton_clear=清除所有学习",
                                                            "pushButton_default=默认学习", "label_warn="};
    // On/off words of a switch and an edit.
    QTest::newRow("gate off zh-CN") << "GateWindows" << 0
                                    << QStringList{"title=噪声门", "toolButton_SW=关", "lineEdit_Gate=关闭"};
    QTest::newRow("gate off zh-TW") << "GateWindows" << 1
                                    << QStringList{"title=噪聲門", "toolButton_SW=關", "lineEdit_Gate=關閉"};
    QTest::newRow("gate off en") << "GateWindows" << 2
                                 << QStringList{"title=Noise Gate", "toolButton_SW=OFF", "lineEdit_Gate=OFF"};
    QTest::newRow("input volume en") << "InputVolumeWindows" << 2
                                     << QStringList{"title=Input Vol", "label_text_PY=Player", "label_text_BT=BT",
                                                    "label_text_OC=Optical", "label_text_CA=Coaxial"};
    QTest::newRow("input volume zh-TW") << "InputVolumeWindows" << 1
                                        << QStringList{"title=輸入音量", "label_text_BT=藍牙", "label_text_OC=光纖",
                                                       "label_text_CA=同軸"};
    QTest::newRow("ratio zh-TW") << "SourceRatioWindows" << 1
                                 << QStringList{"title=主音源衰减比例", "label_text=主音源衰减比例:"};
    QTest::newRow("power en") << "PowerWindows" << 2 << QStringList{"title=Power Saving Mode"};
    QTest::newRow("power zh-TW") << "PowerWindows" << 1 << QStringList{"title=省電模式"};
}

void TestValueDialogs::texts()
{
    QFETCH(QString, name);
    QFETCH(int, language);
    QFETCH(QStringList, texts);

    // The gate starts off so that its switch and edit show the off words the gate rows expect.
    NoiseGate = 0;
    AnyDialog any = makeDialog(name);
    // The language is set after the dialog is built and before setTextUI, which is where the texts
    // are read.
    LanguageIndex = language;
    any.setTextUI();
    any.dialog->show();
    if (auto *steer = qobject_cast<SteerControlWindows *>(any.dialog.get()))
        steer->onDeviceReply(0x34, -1, -1);
    for (const QString &entry : texts) {
        const QString target = entry.section(QLatin1Char('='), 0, 0);
        const QString text = entry.section(QLatin1Char('='), 1);
        if (target == QLatin1String("title")) {
            QCOMPARE(child<QLabel>(any.dialog.get(), "label_tip")->text(), text);
            // The window title is compared only for the three known languages; for other indices
            // only label_tip is checked.
            if (language >= 0 && language <= 2)
                QCOMPARE(any.dialog->windowTitle(), text);
            continue;
        }
        QWidget *widget = any.dialog->findChild<QWidget *>(target);
        QVERIFY2(widget, qPrintable(target));
        // The widget is tried as a label, then as any button, then as a line edit; any other type
        // fails the row.
        if (auto *label = qobject_cast<QLabel *>(widget))
            QCOMPARE(label->text(), text);
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            QCOMPARE(button->text(), text);
        else if (auto *edit = qobject_cast<QLineEdit *>(widget))
            QCOMPARE(edit->text(), text);
        else
            QFAIL(qPrintable(target));
    }
}

// Runs every slot of the class with the given command line arguments; qExec returns 0 when all
// rows pass and non-zero otherwise.
int runValueDialogTests(int argc, char **argv)
{
    TestValueDialogs tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_valuedialogs.moc"
