// The steering-wheel key dialog on its own: learned keys, conflicts, the buttons'
// commands and every way of closing it.

#include "dialogtests.h"
#include "frames.h"
#include "modalanswer.h"

#include "steercontrolwindows.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace dialogtest;

namespace {

// The frame of a group 0xE1 command with its six record bytes in hex.
QByteArray steer(const char *record)
{
    // Builds the frame the dialog should request: group 0xE1 followed by the six record bytes,
    // with 0xff in unused ones.
    return emulator::commandFrame(hex("e1") + hex(record));
}

// The fixed frames differ only in the first record byte, the action code: 00, 01, 03, 04 or 05.
const QByteArray Enter = steer("00ffffffffff");
const QByteArray Save = steer("01ffffffffff");
const QByteArray Clear = steer("03ffffffffff");
const QByteArray Default = steer("04ffffffffff");
const QByteArray Leave = steer("05ffffffffff");

// A key as the main window stores it before it tells the dialog.
void report(SteerControlWindows &dialog, int line, int slot, int level, int function)
{
    // Fills the global table first, because onDeviceReply with code 0x32 reads the key from
    // SteerKeys[line][slot]. The dialog answers with an acknowledgement frame.
    SteerKeys[line][slot].adcValue = quint16(level);
    SteerKeys[line][slot].functionIndex = function;
    dialog.onDeviceReply(0x32, line, slot);
}

QWidget *widget(QWidget *dialog, const QString &name)
{
    return dialog->findChild<QWidget *>(name);
}

// In function-index order, 0 to 5: AddVol is VolumeUp (0), Mute is 2, Play is 5. The frames show
// each function also carries a separate column byte.
const char *const ContainerNames[] = {"widget_AddVol", "widget_SubVol", "widget_Mute",
                                      "widget_Pre",    "widget_Next",   "widget_Play"};

} // namespace

// The dialog runs with no device. Replies are fed in through onDeviceReply, and requests are
// caught by a Requests recorder.
class TestSteer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void conflicts_data();
    void conflicts();
    void voltageText_data();
    void voltageText();
    void cornerLabels_data();
    void cornerLabels();
    void learning();
    void reportedKeys();
    void keysKeptAfterEnter();
    void saveChecksAtOnce();
    void openingHidesOldLabels();
    void closePaths_data();
    void closePaths();
};

void TestSteer::init()
{
    // Every test writes SteerKeys itself, so each one starts from a fresh model.
    freshModel();
}

void TestSteer::conflicts_data()
{
    // Function -1 means none, and level 65535 means no level.
    QTest::addColumn<QStringList>("keys");      // "line slot level function"
    QTest::addColumn<bool>("conflict");
    QTest::addColumn<QList<int>>("framed");    // functions with a red frame
    QTest::addColumn<QStringList>("shown");     // "line function voltage"

    // 60 apart still conflicts and 61 apart does not, so the limit is a distance of 60 or less.
    QTest::newRow("1000 and 1060 on line 0") << QStringList{"0 0 1000 0", "0 1 1060 2"} << true << QList<int>{0, 2}
                                             << QStringList{"0 0 0.81V", "0 2 0.85V"};
    QTest::newRow("1000 and 1061 on line 0") << QStringList{"0 0 1000 0", "0 1 1061 2"} << false << QList<int>()
                                             << QStringList{"0 0 0.81V", "0 2 0.85V"};
    // Keys are compared only within one line.
    QTest::newRow("equal levels on two lines") << QStringList{"0 0 2048 3", "1 0 2048 4"} << false << QList<int>()
                                               << QStringList{"0 3 1.65V", "1 4 1.65V"};
    QTest::newRow("close levels on line 1") << QStringList{"1 2 300 5", "1 5 330 1"} << true << QList<int>{5, 1}
                                            << QStringList{"1 5 0.24V", "1 1 0.27V"};
    // Only the close pair is framed; the key 2000 far from them is not.
    QTest::newRow("one of three keys apart")
        << QStringList{"0 0 500 0", "0 1 520 1", "0 2 2000 2"} << true << QList<int>{0, 1}
        << QStringList{"0 0 0.40V", "0 1 0.42V", "0 2 1.61V"};
    // A key without a function is neither shown nor compared.
    QTest::newRow("no function") << QStringList{"0 0 1000 -1", "0 1 1000 2"} << false << QList<int>()
                                 << QStringList{"0 2 0.81V"};
    // A key in slot 6 is neither shown nor compared.
    QTest::newRow("slot 6 is not compared") << QStringList{"0 0 1000 0", "0 6 1000 2"} << false << QList<int>()
                                            << QStringList{"0 0 0.81V"};
    // Above 4095 there is no key: no label and no part in the check.
    QTest::newRow("4095 and no key") << QStringList{"0 0 4095 0", "0 1 4100 2"} << false << QList<int>()
                                     << QStringList{"0 0 3.30V"};
    // Two keys with no level cannot conflict even though their levels are equal.
    QTest::newRow("two keys without level") << QStringList{"0 0 65535 0", "0 1 65535 2"} << false << QList<int>()
                                            << QStringList();
}

void TestSteer::conflicts()
{
    QFETCH(QStringList, keys);
    QFETCH(bool, conflict);
    QFETCH(QList<int>, framed);
    QFETCH(QStringList, shown);

    for (const QString &key : keys) {
        const QStringList n = key.split(QLatin1Char(' '));
        SteerKeys[n[0].toInt()][n[1].toInt()] = SteerKeyRecord{{quint16(n[2].toInt())}, {n[3].toInt()}};
    }
    // Built after the keys are written, because setTextUI reads the table and runs the check.
    SteerControlWindows dialog;
    Requests requests(&dialog);
    dialog.setTextUI();

    QCOMPARE(dialog.hasConflict(), conflict);
    for (int f = 0; f < SteerControlWindows::FunctionCount; ++f) {
        const QString name = QString::fromLatin1(ContainerNames[f]);
        // The ID selector puts the border on the container alone, not on its child buttons and
        // labels. Unframed containers have an empty style sheet.
        QCOMPARE(widget(&dialog, name)->styleSheet(),
                 framed.contains(f) ? QStringLiteral("#%1{border: 1px solid rgb(250, 0, 0);}").arg(name) : QString());
    }
    auto *warn = dialog.findChild<QLabel *>(QStringLiteral("label_warn"));
    QCOMPARE(warn->text(), conflict ? QStringLiteral("Button conflict, please relearn")
                                    : QStringLiteral("Please press the physical button that needs to be learned"));
    // Counts every visible label across lines and functions, so a label left visible by mistake
    // fails the size check. isVisibleTo is used because the dialog is never shown.
    int visible = 0;
    for (int line = 0; line < SteerControlWindows::ShownLines; ++line) {
        for (int f = 0; f < SteerControlWindows::FunctionCount; ++f)
            visible += dialog.voltageLabel(line, f)->isVisibleTo(&dialog) ? 1 : 0;
    }
    QCOMPARE(visible, shown.size());
    for (const QString &entry : shown) {
        const QStringList n = entry.split(QLatin1Char(' '));
        QLabel *voltage = dialog.voltageLabel(n[0].toInt(), n[1].toInt());
        QLabel *key = dialog.keyLabel(n[0].toInt(), n[1].toInt());
        QVERIFY(voltage->isVisibleTo(&dialog));
        QCOMPARE(voltage->text(), n[2]);
        QVERIFY(key->isVisibleTo(&dialog));
        QCOMPARE(key->text(), QStringLiteral("Key%1").arg(n[0].toInt() + 1));
    }
    // Showing keys never sends anything.
    QCOMPARE(requests.frames, QList<QByteArray>());
}

void TestSteer::voltageText_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "0.00V";
    // 60 × 3.3 / 4095 is 0.048, rounded to 0.05.
    QTest::newRow("60") << 60 << "0.05V";
    QTest::newRow("2048") << 2048 << "1.65V";
    QTest::newRow("4095") << 4095 << "3.30V";
}

void TestSteer::voltageText()
{
    QFETCH(int, level);
    QTEST(SteerControlWindows::voltageText(level), "text");
}

void TestSteer::cornerLabels_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("voltageWidth");
    QTest::addColumn<int>("keyWidth");
    QTest::addColumn<int>("iconSide");
    QTest::newRow("normal") << false << 16 << 40 << 30 << 45;
    QTest::newRow("maximised") << true << 22 << 55 << 40 << 65;
}

// Voltage labels in the top corners of a field, key labels in the bottom ones, 1 pixel in.
void TestSteer::cornerLabels()
{
    QFETCH(bool, maximised);
    QFETCH(int, height);
    QFETCH(int, voltageWidth);
    QFETCH(int, keyWidth);
    QFETCH(int, iconSide);

    // Set before construction; the labels' sizes depend on it.
    WindowMaximized = maximised;
    SteerControlWindows dialog;
    dialog.setTextUI();
    dialog.show();
    for (int f = 0; f < SteerControlWindows::FunctionCount; ++f) {
        const QWidget *field = widget(&dialog, QString::fromLatin1(ContainerNames[f]));
        const int w = field->width();
        // Key labels sit 1 pixel above the field's bottom edge.
        const int bottom = field->height() - height - 1;
        QCOMPARE(dialog.voltageLabel(0, f)->geometry(), QRect(1, 1, voltageWidth, height));
        QCOMPARE(dialog.keyLabel(0, f)->geometry(), QRect(1, bottom, keyWidth, height));
        QCOMPARE(dialog.voltageLabel(1, f)->geometry(), QRect(w - voltageWidth - 1, 1, voltageWidth, height));
        QCOMPARE(dialog.keyLabel(1, f)->geometry(), QRect(w - keyWidth - 1, bottom, keyWidth, height));
        QCOMPARE(dialog.voltageLabel(1, f)->parentWidget(), field);
    }
    QCOMPARE(static_cast<QToolButton *>(widget(&dialog, QStringLiteral("toolButton_Next")))->iconSize(),
             QSize(iconSide, iconSide));
}

// The buttons in the three display states and what each sends.
void TestSteer::learning()
{
    SteerControlWindows dialog;
    Requests requests(&dialog);
    dialog.setTextUI();
    dialog.show();
    auto *warn = dialog.findChild<QLabel *>(QStringLiteral("label_warn"));
    const QStringList learningButtons{"toolButton_AddVol", "toolButton_SubVol", "toolButton_Mute",
                                      "toolButton_Pre",    "toolButton_Next",   "toolButton_Play",
                                      "pushButton_clear",  "pushButton_default", "pushButton_save"};
    // True only when every learning button matches on, and Enter is enabled, which it is in every
    // state.
    auto enabled = [&dialog, &learningButtons](bool on) {
        for (const QString &name : learningButtons) {
            if (widget(&dialog, name)->isEnabled() != on)
                return false;
        }
        return widget(&dialog, QStringLiteral("pushButton_enter"))->isEnabled();
    };

    // Idle after opening: grey buttons, no prompt.
    QVERIFY(enabled(false));
    QCOMPARE(warn->text(), QString());
    QCOMPARE(widget(&dialog, QStringLiteral("toolButton_Mute"))->styleSheet(),
             QStringLiteral("color: rgb(100, 100, 100);"));

    QTest::mouseClick(widget(&dialog, QStringLiteral("pushButton_enter")), Qt::LeftButton);
    QVERIFY(enabled(true));
    QCOMPARE(warn->text(), QStringLiteral("Please select the function buttons that need to be learned"));

    // A function: orange, its index and column to the device, the press prompt.
    QTest::mouseClick(widget(&dialog, QStringLiteral("toolButton_Mute")), Qt::LeftButton);
    QCOMPARE(widget(&dialog, QStringLiteral("toolButton_Mute"))->styleSheet(),
             QStringLiteral("color: rgb(255, 85, 0);"));
    QCOMPARE(warn->text(), QStringLiteral("Please press the physical button that needs to be learned"));
    // Choosing another function removes the orange from the one chosen before.
    QTest::mouseClick(widget(&dialog, QStringLiteral("toolButton_AddVol")), Qt::LeftButton);
    QCOMPARE(widget(&dialog, QStringLiteral("toolButton_Mute"))->styleSheet(), QString());
    QTest::mouseClick(widget(&dialog, QStringLiteral("toolButton_Pre")), Qt::LeftButton);
    QTest::mouseClick(widget(&dialog, QStringLiteral("toolButton_Play")), Qt::LeftButton);
    QTest::mouseClick(widget(&dialog, QStringLiteral("pushButton_default")), Qt::LeftButton);
    QVERIFY(enabled(true));
    // Save greys the buttons without waiting for the device's answer.
    QTest::mouseClick(widget(&dialog, QStringLiteral("pushButton_save")), Qt::LeftButton);
    QVERIFY(enabled(false));
    QTest::mouseClick(widget(&dialog, QStringLiteral("pushButton_enter")), Qt::LeftButton);
    QTest::mouseClick(widget(&dialog, QStringLiteral("pushButton_clear")), Qt::LeftButton);
    QVERIFY(enabled(false));
    // Each function frame holds the function index, then the column byte: Mute 02/05, AddVol
    // 00/03, Pre 03/00, Play 05/02.
    QCOMPARE(requests.frames, (QList<QByteArray>{Enter, steer("ff02ffff05ff"), steer("ff00ffff03ff"),
                                                  steer("ff03ffff00ff"), steer("ff05ffff02ff"), Default, Save,
                                                  Enter, Clear}));
    // The helper's frame begins with three fixed bytes ahead of group 0xE1 and the six record
    // bytes.
    QCOMPARE(hex("faa807e1ff02ffff05ff"), steer("ff02ffff05ff").left(10));

    // The device's own answers switch the states as well.
    dialog.onDeviceReply(0x34, -1, -1);
    QVERIFY(enabled(true));
    dialog.onDeviceReply(0x35, -1, -1);
    QVERIFY(enabled(false));
    QVERIFY(dialog.isSaveConfirmed());
    for (int code : {0x36, 0x37, 0x38})
        dialog.onDeviceReply(code, -1, -1);
    QVERIFY(enabled(false));
    // The device's state replies send nothing back.
    QCOMPARE(requests.frames.size(), 9);
}

// Keys the device reports: shown on their function, acknowledged, replaced by a later one.
void TestSteer::reportedKeys()
{
    SteerControlWindows dialog;
    Requests requests(&dialog);
    dialog.setTextUI();
    dialog.show();
    dialog.onDeviceReply(0x34, -1, -1);

    // The acknowledgement holds the function, the level high byte first (0x0800 = 2048), the slot
    // (0x0a = 10) and the line.
    report(dialog, 0, 10, 2048, SteerControlWindows::Mute);
    QCOMPARE(dialog.voltageLabel(0, SteerControlWindows::Mute)->text(), QStringLiteral("1.65V"));
    QVERIFY(dialog.voltageLabel(0, SteerControlWindows::Mute)->isVisible());
    QCOMPARE(dialog.keyLabel(0, SteerControlWindows::Mute)->text(), QStringLiteral("Key1"));
    // A later key for the same function replaces the voltage shown.
    report(dialog, 0, 11, 60, SteerControlWindows::Mute);
    QCOMPARE(dialog.voltageLabel(0, SteerControlWindows::Mute)->text(), QStringLiteral("0.05V"));
    report(dialog, 1, 0, 4095, SteerControlWindows::Next);
    QCOMPARE(dialog.keyLabel(1, SteerControlWindows::Next)->text(), QStringLiteral("Key2"));
    // No function: nothing shown, nothing acknowledged.
    report(dialog, 0, 2, 1000, -1);
    // A key without a level is stored and acknowledged but not shown.
    report(dialog, 1, 3, 0xFFFF, SteerControlWindows::Previous);
    QVERIFY(!dialog.voltageLabel(1, SteerControlWindows::Previous)->isVisible());
    QVERIFY(!dialog.keyLabel(1, SteerControlWindows::Previous)->isVisible());
    // Lines without a display are acknowledged only.
    report(dialog, 3, 63, 500, SteerControlWindows::VolumeUp);

    QCOMPARE(requests.frames, (QList<QByteArray>{steer("ff020800" "0a00"), steer("ff02003c" "0b00"),
                                                  steer("ff040fff" "0001"), steer("ff03ffff" "0301"),
                                                  steer("ff0001f4" "3f03")}));

    // Slots from 6 on are not shown again at the next opening.
    dialog.hide();
    dialog.setTextUI();
    QVERIFY(!dialog.voltageLabel(0, SteerControlWindows::Mute)->isVisibleTo(&dialog));
    // The Next key from slot 0 is still shown after reopening, while the Mute keys in slots 10 and
    // 11 are not.
    QVERIFY(dialog.voltageLabel(1, SteerControlWindows::Next)->isVisibleTo(&dialog));

    // After a confirmed save a key brings back the select prompt.
    dialog.show();
    dialog.onDeviceReply(0x35, -1, -1);
    report(dialog, 0, 0, 700, SteerControlWindows::VolumeDown);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label_warn"))->text(),
             QStringLiteral("Please select the function buttons that need to be learned"));
}

// Keys the device reports right after "Enter learning" stay; the old ones go.
void TestSteer::keysKeptAfterEnter()
{
    SteerKeys[0][1] = SteerKeyRecord{{1500}, {SteerControlWindows::Next}};
    SteerControlWindows dialog;
    dialog.setTextUI();
    dialog.show();
    QVERIFY(dialog.voltageLabel(0, SteerControlWindows::Next)->isVisible());
    // A quick device: the key arrives while the learning command is being sent.
    connect(&dialog, &SteerControlWindows::sigSenderData, this,
            [&dialog](int, int, int, int CTL) {
                if (CTL == 0x34)
                    report(dialog, 0, 0, 2048, SteerControlWindows::Mute);
            });
    QTest::mouseClick(widget(&dialog, QStringLiteral("pushButton_enter")), Qt::LeftButton);

    QCOMPARE(int(SteerKeys[0][0].adcValue), 2048);
    QCOMPARE(SteerKeys[0][0].functionIndex, int(SteerControlWindows::Mute));
    QVERIFY(dialog.voltageLabel(0, SteerControlWindows::Mute)->isVisible());
    // The old slot-1 key is back to no level and no function.
    QCOMPARE(int(SteerKeys[0][1].adcValue), 0xFFFF);
    QCOMPARE(SteerKeys[0][1].functionIndex, -1);
    QVERIFY(!dialog.voltageLabel(0, SteerControlWindows::Next)->isVisible());
}

// Save checks the keys itself, before the deferred check has run.
void TestSteer::saveChecksAtOnce()
{
    SteerControlWindows dialog;
    Requests requests(&dialog);
    dialog.setTextUI();
    dialog.show();
    dialog.onDeviceReply(0x34, -1, -1);
    // 1000 and 1030 on one line are 30 apart, a conflict.
    report(dialog, 0, 0, 1000, SteerControlWindows::VolumeUp);
    report(dialog, 0, 1, 1030, SteerControlWindows::VolumeDown);
    // Drops the two acknowledgements, so only a Save frame could appear.
    requests.clear();

    auto answer = kemrtest::answerTip(0);
    QTest::mouseClick(widget(&dialog, QStringLiteral("pushButton_save")), Qt::LeftButton);
    QVERIFY2(answer->answered, qPrintable(answer->error));
    QCOMPARE(answer->title, QStringLiteral("Error"));
    QCOMPARE(answer->text, QStringLiteral("Conflicting keys"));
    QVERIFY(dialog.hasConflict());
    QCOMPARE(requests.frames, QList<QByteArray>());
    // Save stays usable, so the keys can be relearned and saved again.
    QVERIFY(widget(&dialog, QStringLiteral("pushButton_save"))->isEnabled());
}

// An opening shows the keys as they are now, none left from before.
void TestSteer::openingHidesOldLabels()
{
    SteerKeys[0][0] = SteerKeyRecord{{1000}, {SteerControlWindows::Mute}};
    SteerKeys[1][5] = SteerKeyRecord{{3000}, {SteerControlWindows::PlayPause}};
    SteerControlWindows dialog;
    dialog.setTextUI();
    QVERIFY(dialog.voltageLabel(0, SteerControlWindows::Mute)->isVisibleTo(&dialog));
    QVERIFY(dialog.keyLabel(1, SteerControlWindows::PlayPause)->isVisibleTo(&dialog));

    // Clears the key table, so the second opening must hide the labels from the first one.
    AllData::resetDeviceData();
    SteerKeys[0][3] = SteerKeyRecord{{2000}, {SteerControlWindows::Next}};
    dialog.setTextUI();
    for (int line = 0; line < SteerControlWindows::ShownLines; ++line) {
        for (int f = 0; f < SteerControlWindows::FunctionCount; ++f) {
            const bool expected = line == 0 && f == SteerControlWindows::Next;
            QCOMPARE(dialog.voltageLabel(line, f)->isVisibleTo(&dialog), expected);
            QCOMPARE(dialog.keyLabel(line, f)->isVisibleTo(&dialog), expected);
        }
    }
}

void TestSteer::closePaths_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("result");

    for (bool saved : {false, true}) {
        const char *tail = saved ? "after a save" : "without a save";
        QTest::addRow("close button %s", tail) << "button" << saved << -1;
        QTest::addRow("close() %s", tail) << "close" << saved << -1;
        // Escape finishes with 0, QDialog::Rejected, while the other two ways finish with -1.
        QTest::addRow("Escape %s", tail) << "escape" << saved << 0;
    }
}

void TestSteer::closePaths()
{
    QFETCH(QString, how);
    QFETCH(bool, saved);

    SteerControlWindows dialog;
    Requests requests(&dialog);
    // 99 stays only if finished is never emitted.
    int result = 99;
    connect(&dialog, &QDialog::finished, this, [&result](int r) { result = r; });
    auto closeOnce = [&dialog, &how] {
        if (how == QLatin1String("button")) {
            QTest::mouseClick(widget(&dialog, QStringLiteral("toolButton_Close")), Qt::LeftButton);
        } else if (how == QLatin1String("close")) {
            dialog.close();
        } else {
            // The Escape key reaches only the active window.
            QApplication::setActiveWindow(&dialog);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        }
    };

    dialog.setTextUI();
    dialog.show();
    // Puts the dialog in learning, so closing has something to tell the device.
    dialog.onDeviceReply(0x34, -1, -1);
    if (saved)
        dialog.onDeviceReply(0x35, -1, -1);
    closeOnce();
    QVERIFY(!dialog.isVisible());
    QTEST(result, "result");
    // Closing after a confirmed save sends Save; without one, it sends Leave.
    QCOMPARE(requests.frames, QList<QByteArray>{saved ? Save : Leave});

    // Reopened without another save, the same way leaves learning.
    requests.clear();
    // Reopening drops the save confirmation, so this close sends Leave.
    dialog.setTextUI();
    dialog.show();
    closeOnce();
    QCOMPARE(requests.frames, QList<QByteArray>{Leave});
    // Closing a hidden dialog tells the device nothing.
    dialog.close();
    QCOMPARE(requests.frames.size(), 1);
}

// Runs every slot of TestSteer; qExec returns zero when all pass.
int runSteerTests(int argc, char **argv)
{
    TestSteer tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_steercontrol.moc"
