/*
 * Tests the advanced-options dialog by driving it the way a user would and checking what it stores
 * and sends. Each test writes the global option variables, opens an English dialog that loads from
 * them, performs one action, and records every sigSenderData emission with a QSignalSpy. The
 * emitted arguments are rebuilt into frames with AllData::buildCommandFrame and compared byte for
 * byte. The test then checks the globals and the widget states. The globals are shared by all
 * tests, so each test sets them before it creates a dialog, and any test that changes the language
 * sets it back to English.
 */
#include "peripherytests.h"

#include "advancedwindows.h"
#include "alldata.h"
#include "dlineedit.h"
#include "switchbutton.h"
#include "testwidgets.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Ratio, gate, last gate, dynamic bass.
struct Options {
    // Fields follow the order of the brace initializers in the data rows; for example, Options{0,
    // 40, 60, 0} is ratio 0, gate 40, last gate 60 and dynamic bass off.
    int ratio;
    int gate;
    int lastGate;
    int dbass;
};

// Writes straight into the globals that setTextUI reads, so it must run before a dialog loads
// them.
void setOptions(const Options &o)
{
    SourceRatio = o.ratio;
    NoiseGate = o.gate;
    LastNoiseGate = o.lastGate;
    DynamicBass = o.dbass;
}

// Returns the values in the same order as the "after" column, so one QCOMPARE checks all four.
QVector<int> options()
{
    return {SourceRatio, NoiseGate, LastNoiseGate, DynamicBass};
}

// Looks the child up by object name and returns null if no DLineEdit has that name.
DLineEdit *edit(AdvancedWindows &dialog, const char *name)
{
    return dialog.findChild<DLineEdit *>(QLatin1String(name));
}

SwitchButton *switchButton(AdvancedWindows &dialog, const char *name)
{
    return dialog.findChild<SwitchButton *>(QLatin1String(name));
}

// The dialog in English, loaded from the options, shown and active.
std::unique_ptr<AdvancedWindows> openDialog(const Options &o)
{
    // The text columns such as "-60dB" and "OFF" are English, so the language is forced before the
    // dialog is built.
    LanguageIndex = Language::English;
    WindowMaximized = false;
    setOptions(o);
    auto dialog = std::make_unique<AdvancedWindows>();
    dialog->setTextUI();
    dialog->show();
    dialog->activateWindow();
    // Key and wheel events need an active window; if activation times out, this returns null and
    // the callers' QVERIFY(dialog) fails.
    if (!QTest::qWaitForWindowActive(dialog.get()))
        return nullptr;
    return dialog;
}

// Replaces the edit's text by typing and takes it over with Return.
void typeInto(DLineEdit *target, const QString &text)
{
    target->setFocus(Qt::MouseFocusReason);
    // Selecting everything first makes the typed text replace the old value instead of adding to
    // it.
    target->selectAll();
    QTest::keyClicks(target, text);
    QTest::keyClick(target, Qt::Key_Return);
}

// One wheel step over the focused edit.
void wheel(DLineEdit *target, int steps)
{
    target->setFocus(Qt::MouseFocusReason);
    // Focus is set first because only the focused edit reacts to the wheel; 120 is one wheel notch
    // in Qt's angle-delta units.
    kemrtest::realWheel(target, target->rect().center(), steps * 120);
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

using Action = std::function<void(AdvancedWindows &)>;

} // namespace

// These declarations let Action and Options be stored in QTest data columns.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Options)

class AdvancedWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void commands_data();
    void commands();
    void loadSendsNothing();
    void texts_data();
    void texts();
    void dragNeedsLeftButton();
};

void AdvancedWindowsTest::commands_data()
{
    QTest::addColumn<Options>("before");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::addColumn<QVector<int>>("after");      // ratio, gate, last gate, dynamic bass
    QTest::addColumn<QString>("ratioText");
    QTest::addColumn<QString>("gateText");
    QTest::addColumn<bool>("gateOn");

    const Action ratioUp = [](AdvancedWindows &d) { wheel(edit(d, "lineEdit_Dec"), 1); };
    const Action ratioDown = [](AdvancedWindows &d) { wheel(edit(d, "lineEdit_Dec"), -1); };
    const Action gateDown = [](AdvancedWindows &d) { wheel(edit(d, "lineEdit_Gate"), -1); };
    // The returned Action captures the pointer to a string literal, which stays valid for as long
    // as the program runs.
    const auto typeRatio = [](const char *text) {
        return Action([text](AdvancedWindows &d) { typeInto(edit(d, "lineEdit_Dec"), QLatin1String(text)); });
    };
    const auto typeGate = [](const char *text) {
        return Action([text](AdvancedWindows &d) { typeInto(edit(d, "lineEdit_Gate"), QLatin1String(text)); });
    };
    const Action gateSwitch = [](AdvancedWindows &d) {
        QTest::mouseClick(switchButton(d, "widget_GateSW"), Qt::LeftButton);
    };
    // Captures gateSwitch by value, so the Action still works after the data function returns.
    const Action gateSwitchTwice = [gateSwitch](AdvancedWindows &d) {
        gateSwitch(d);
        gateSwitch(d);
    };
    const Action bassSwitch = [](AdvancedWindows &d) {
        QTest::mouseClick(switchButton(d, "widget_DBassSW"), Qt::LeftButton);
    };

    // Ratio: the edit shows "%"; only the focused edit steps; the ratio is taken from the global.
    QTest::newRow("ratio typed 50") << Options{0, 60, 60, 0} << typeRatio("50")
        << QList<QByteArray>{hex("faa80c42ffffffffffffff32ffffff76")} << QVector<int>{50, 60, 60, 0}
        << "50%" << "-60dB" << true;
    // Typed ratios are clamped to 100, so 250 stores and sends 100.
    QTest::newRow("ratio typed 250 is 100") << Options{0, 60, 60, 0} << typeRatio("250")
        << QList<QByteArray>{hex("faa80c42ffffffffffffff64ffffffa8")} << QVector<int>{100, 60, 60, 0}
        << "100%" << "-60dB" << true;
    QTest::newRow("ratio wheel up at 99") << Options{99, 60, 60, 0} << ratioUp
        << QList<QByteArray>{hex("faa80c42ffffffffffffff64ffffffa8")} << QVector<int>{100, 60, 60, 0}
        << "100%" << "-60dB" << true;
    // At the bounds of 0 and 100 the wheel changes nothing and no frame is sent.
    QTest::newRow("ratio wheel up at 100") << Options{100, 60, 60, 0} << ratioUp
        << QList<QByteArray>{} << QVector<int>{100, 60, 60, 0} << "100" << "-60dB" << true;
    QTest::newRow("ratio wheel down at 0") << Options{0, 60, 60, 0} << ratioDown
        << QList<QByteArray>{} << QVector<int>{0, 60, 60, 0} << "0" << "-60dB" << true;

    // Gate switch: off keeps the threshold in the last gate, on brings it back.
    QTest::newRow("gate switch off at 40") << Options{0, 40, 60, 0} << gateSwitch
        << QList<QByteArray>{hex("faa80c42ffffffff00ffffffffffff44")} << QVector<int>{0, 0, 40, 0}
        << "0%" << "OFF" << false;
    // The second click restores the gate from the last gate: 40 − 120 shows "-80dB".
    QTest::newRow("gate switch off and on at 40") << Options{0, 40, 60, 0} << gateSwitchTwice
        << QList<QByteArray>{hex("faa80c42ffffffff00ffffffffffff44"), hex("faa80c42ffffffff28ffffffffffff6c")}
        << QVector<int>{0, 40, 40, 0} << "0%" << "-80dB" << true;
    // With no saved threshold, switching on uses 1, shown as 1 − 120 = "-119dB", and the last gate
    // stays 0.
    QTest::newRow("gate switch on, last gate 0") << Options{0, 0, 0, 0} << gateSwitch
        << QList<QByteArray>{hex("faa80c42ffffffff01ffffffffffff45")} << QVector<int>{0, 1, 0, 0}
        << "0%" << "-119dB" << true;

    // Typed threshold: t + 120 within 1..70, always on.
    QTest::newRow("gate typed -80") << Options{0, 0, 60, 0} << typeGate("-80")
        << QList<QByteArray>{hex("faa80c42ffffffff28ffffffffffff6c")} << QVector<int>{0, 40, 60, 0}
        << "0%" << "-80dB" << true;
    // −30 + 120 = 90 is clamped to 70, which is shown as 70 − 120 = "-50dB".
    QTest::newRow("gate typed -30 is 70") << Options{0, 60, 60, 0} << typeGate("-30")
        << QList<QByteArray>{hex("faa80c42ffffffff46ffffffffffff8a")} << QVector<int>{0, 70, 60, 0}
        << "0%" << "-50dB" << true;
    // −125 + 120 = −5 is clamped up to 1.
    QTest::newRow("gate typed -125 is 1") << Options{0, 60, 60, 0} << typeGate("-125")
        << QList<QByteArray>{hex("faa80c42ffffffff01ffffffffffff45")} << QVector<int>{0, 1, 60, 0}
        << "0%" << "-119dB" << true;
    // A wheel step from 1 to 0 turns the switch off and shows "OFF", unlike the switch case, which
    // leaves the last gate at 60.
    QTest::newRow("gate wheel down to 0") << Options{0, 1, 60, 0} << gateDown
        << QList<QByteArray>{hex("faa80c42ffffffff00ffffffffffff44")} << QVector<int>{0, 0, 60, 0}
        << "0%" << "OFF" << false;

    QTest::newRow("dynamic bass on") << Options{30, 50, 60, 0} << bassSwitch
        << QList<QByteArray>{hex("faa80c42ffffffffff01ffffffffff45")} << QVector<int>{30, 50, 60, 1}
        << "30%" << "-70dB" << true;
}

// Every change is stored and sent at once; the frames are built from the emitted arguments.
void AdvancedWindowsTest::commands()
{
    QFETCH(Options, before);
    QFETCH(Action, action);
    QFETCH(QList<QByteArray>, frames);
    QFETCH(QVector<int>, after);
    QFETCH(QString, ratioText);
    QFETCH(QString, gateText);
    QFETCH(bool, gateOn);

    auto dialog = openDialog(before);
    QVERIFY(dialog);
    // The spy is created after openDialog, so only emissions caused by the action are counted.
    QSignalSpy sent(dialog.get(), &AdvancedWindows::sigSenderData);
    action(*dialog);

    QList<QByteArray> built;
    for (const QList<QVariant> &args : qAsConst(sent)) {
        // In every row, the first two signal arguments are always 0 and 255; only arguments 2 to 6
        // vary.
        QCOMPARE(args.at(0).toInt(), 0);
        QCOMPARE(args.at(1).toInt(), 255);
        built << AllData::buildCommandFrame(args.at(2).toInt(), args.at(3).toInt(), args.at(4).toInt(),
                                            args.at(5).toInt(), args.at(6).toInt());
    }
    // Comparing whole lists checks the number and the order of the sends as well as their bytes.
    QCOMPARE(built, frames);
    QCOMPARE(options(), after);
    QCOMPARE(edit(*dialog, "lineEdit_Dec")->text(), ratioText);
    QCOMPARE(edit(*dialog, "lineEdit_Gate")->text(), gateText);
    QCOMPARE(switchButton(*dialog, "widget_GateSW")->isChecked(), gateOn);
}

// Opening loads every widget from the globals and sends nothing.
void AdvancedWindowsTest::loadSendsNothing()
{
    auto dialog = openDialog({35, 60, 60, 0});
    QVERIFY(dialog);
    QSignalSpy sent(dialog.get(), &AdvancedWindows::sigSenderData);
    // Changes the globals under an already open dialog, then reloads them; the spy shows that
    // reloading emits nothing.
    setOptions({70, 0, 25, 1});
    dialog->setTextUI();

    QCOMPARE(sent.count(), 0);
    QCOMPARE(edit(*dialog, "lineEdit_Dec")->text(), QStringLiteral("70%"));
    QCOMPARE(edit(*dialog, "lineEdit_Gate")->text(), QStringLiteral("OFF"));
    QVERIFY(!switchButton(*dialog, "widget_GateSW")->isChecked());
    QVERIFY(switchButton(*dialog, "widget_DBassSW")->isChecked());
    QCOMPARE(options(), (QVector<int>{70, 0, 25, 1}));
}

void AdvancedWindowsTest::texts_data()
{
    // The index is assigned to LanguageIndex: 0 is simplified Chinese, 1 is traditional Chinese
    // and 2 is English, as the rows show.
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts");   // title, label_1, label_2, label_3, gate edit when off

    QTest::newRow("zh-CN") << 0 << QStringList{"高级", "主音源衰减比例:", "噪声门开关:", "动态低音开关:", "关闭"};
    QTest::newRow("zh-TW") << 1 << QStringList{"高級", "主音源衰減比例:", "噪聲門開關:", "動態低音開關:", "關閉"};
    QTest::newRow("en") << 2 << QStringList{"Advanced", "Main SRC attenuation ratio:", "Noisegate Switch:",
                                            "Dynamic bass Switch:", "OFF"};
}

void AdvancedWindowsTest::texts()
{
    QFETCH(int, language);
    QFETCH(QStringList, texts);

    // The dialog is never shown; LanguageIndex is set after construction, and setTextUI applies
    // it.
    setOptions({0, 0, 60, 0});
    AdvancedWindows dialog;
    LanguageIndex = language;
    dialog.setTextUI();
    const auto label = [&dialog](const char *name) {
        return dialog.findChild<QLabel *>(QLatin1String(name))->text();
    };
    QCOMPARE(dialog.windowTitle(), texts.at(0));
    QCOMPARE(label("label_tip"), texts.at(0));
    QCOMPARE(label("label_1"), texts.at(1));
    QCOMPARE(label("label_2"), texts.at(2));
    QCOMPARE(label("label_3"), texts.at(3));
    QCOMPARE(edit(dialog, "lineEdit_Gate")->text(), texts.at(4));

    // Another language value leaves the texts as they are.
    LanguageIndex = 5;
    // With an unknown index, setTextUI keeps the previous texts, as the following comparisons
    // check.
    dialog.setTextUI();
    QCOMPARE(dialog.windowTitle(), texts.at(0));
    QCOMPARE(label("label_3"), texts.at(3));
    // Restored because LanguageIndex is global and later tests expect English.
    LanguageIndex = Language::English;
}

// Only the left button drags the dialog by its title bar.
void AdvancedWindowsTest::dragNeedsLeftButton()
{
    auto dialog = openDialog({0, 60, 60, 0});
    QVERIFY(dialog);
    auto *title = dialog->findChild<QWidget *>(QStringLiteral("widget_T"));
    QVERIFY(title);
    const QPoint start = dialog->pos();

    // A right-button press, move and release over the title bar must leave the position unchanged.
    kemrtest::sendMouse(title, QEvent::MouseButtonPress, {40, 10}, Qt::RightButton, Qt::RightButton);
    kemrtest::sendMouse(title, QEvent::MouseMove, {90, 40}, Qt::NoButton, Qt::RightButton);
    kemrtest::sendMouse(title, QEvent::MouseButtonRelease, {90, 40}, Qt::RightButton, Qt::NoButton);
    QCOMPARE(dialog->pos(), start);

    // A left drag by (50, 30) must move the dialog by exactly the same offset.
    kemrtest::leftDrag(title, {40, 10}, {90, 40}, 1);
    QCOMPARE(dialog->pos(), start + QPoint(50, 30));
}

int runAdvancedWindowsTests(int argc, char **argv)
{
    AdvancedWindowsTest test;
    // Forwards the command line so QTest's options and function filters apply to this class.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_advancedwindows.moc"
