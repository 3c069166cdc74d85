/*
 * Widget tests of the ChannelWindows output strip. Before each test function, init resets the
 * shared model through viewtests. Each test then sets ChannelData, PhaseAngle and global modes,
 * builds a strip with makeStrip, and acts through its widgets or public slots. It checks the shown
 * texts, the model records and the sigSenderData commands, whose frames are compared with expected
 * hex payloads through viewtests. Lambdas connected to SigLinkData and SigOutPut act in place of
 * the main window where a test needs that round trip.
 */
#include "viewtests.h"

#include "alldata.h"
#include "channelwindows.h"
#include "cs_slider.h"
#include "delaywindows.h"
#include "dlineedit.h"
#include "remixedwindows.h"
#include "testwidgets.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QToolButton>

#include <map>
#include <memory>

namespace {

using viewtests::lastArgs;

// The strip's controls, found by their object names.
struct Strip {
    // The strip owns its view; the widget pointers below are non-owning children found by object
    // name and are null if a name is missing.
    std::unique_ptr<ChannelWindows> view;
    DLineEdit *level = nullptr;
    DLineEdit *angle = nullptr;
    CS_Slider *slider = nullptr;
    QToolButton *name = nullptr;
    QToolButton *mute = nullptr;
    QToolButton *phase = nullptr;
    QToolButton *sync = nullptr;
    QPushButton *role = nullptr;

    // Lets tests write s->method() to call ChannelWindows directly.
    ChannelWindows *operator->() const { return view.get(); }
    // Off and Bypass have fixed object names; every other role code is looked up as
    // actionRole_<code>. Returns null when no such action exists.
    QAction *roleAction(int code) const
    {
        if (code == ChannelType::Off)
            return view->findChild<QAction *>("actionOff");
        if (code == ChannelType::Bypass)
            return view->findChild<QAction *>("actionBypass");
        return view->findChild<QAction *>(QString("actionRole_%1").arg(code));
    }
};

Strip makeStrip(int output)
{
    Strip s;
    s.view = std::make_unique<ChannelWindows>();
    // Widgets are looked up before setChannel, then the strip is bound to the output's record and
    // its texts are set, so every check afterwards sees the record of `output`.
    s.view->resize(102, 400);
    s.level = s.view->findChild<DLineEdit *>("lineEdit_Vol");
    s.angle = s.view->findChild<DLineEdit *>("lineEdit_Phaser_Angle");
    s.slider = s.view->findChild<CS_Slider *>("verticalSlider_CH_Vol");
    s.name = s.view->findChild<QToolButton *>("toolButton_CH");
    s.mute = s.view->findChild<QToolButton *>("toolButton_Mute");
    s.phase = s.view->findChild<QToolButton *>("toolButton_Phaser");
    s.sync = s.view->findChild<QToolButton *>("toolButton_Sync");
    s.role = s.view->findChild<QPushButton *>("pushButton_Menu");
    s.view->setChannel(output);
    s.view->setTextUI();
    return s;
}

// Types text into an edit of a shown strip and presses Return, as a user does.
void typeAndReturn(DLineEdit *edit, const QString &text)
{
    // Focus is given first so the Return key reaches this edit as it does when a user types.
    edit->setFocus(Qt::OtherFocusReason);
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Identifies an action's icon by rendering it at 16×16 and comparing it with the two resource
// pictures. It returns an empty text when there is no icon, the matching name, or "other" for any
// other picture.
QString iconName(const QAction *action)
{
    const QIcon icon = action->icon();
    if (icon.isNull())
        return QString();
    const QImage shown = icon.pixmap(16, 16).toImage();
    for (const char *name : {"tick", "tick_OFF"}) {
        if (QIcon(QString(":/prefix/image/%1.png").arg(name)).pixmap(16, 16).toImage() == shown)
            return name;
    }
    return "other";
}

// Opens a strip's role menu as its button does, and closes it again.
QMenu *openRoleMenu(const Strip &s)
{
    QMenu *menu = s.role->menu();
    // Popping the menu up once makes the button's menu build what it builds on first show; hiding
    // it at once leaves later popups starting from a closed menu.
    menu->popup(s.role->mapToGlobal(QPoint(0, s.role->height())));
    menu->hide();
    return menu;
}

// What an open menu and its sub-menus show: entries in order (separators, texts, ticks,
// enabled states), fonts, sizes and pictures.
void describeMenu(QMenu *menu, QStringList &lines, QVector<QImage> &pictures)
{
    // Each menu is shown at the same point before grabbing, so pictures of two strips' menus are
    // comparable pixel for pixel.
    menu->popup(QPoint(10, 10));
    pictures << menu->grab().toImage();
    lines << QString("menu '%1' %2 %3x%4 min %5")
                 .arg(menu->title(), menu->font().toString())
                 .arg(menu->width())
                 .arg(menu->height())
                 .arg(menu->minimumWidth());
    // Actions are read before the menu is hidden. Sub-menus recurse and add their own header line
    // and picture; plain entries give "text|on/off|icon".
    const QList<QAction *> entries = menu->actions();
    menu->hide();
    for (QAction *a : entries) {
        if (a->isSeparator())
            lines << "----";
        else if (a->menu())
            describeMenu(a->menu(), lines, pictures);
        else
            lines << QString("%1|%2|%3").arg(a->text(), a->isEnabled() ? "on" : "off", iconName(a));
    }
}

// One member per user action driven by editsSendCommands, chosen by each data row's kind column.
enum EditKind { SliderMove, WheelStep, TypedLevel, MuteClick, PhaseClick, SyncClick, AngleStep, TypedAngle, RoleFL };

} // namespace

// Qt Test class: each private slot is a test function, every *_data slot supplies the rows of the
// slot with the same name, and init runs before each test function.
class ChannelWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void formsBindTheirSlots();
    void bindingShowsRecord();
    void nameAndAngleEditByOutput_data();
    void nameAndAngleEditByOutput();
    void editsSendCommands_data();
    void editsSendCommands();
    void levelLimits_data();
    void levelLimits();
    void steppedLevelUnmutes();
    void releaseResendsWithoutUnmute();
    void syncedOutputsFollow();
    void syncedMuteTogglesOthers();
    void roleMenuDisablesHeldAndOverlapping_data();
    void roleMenuDisablesHeldAndOverlapping();
    void roleMenuBypassAndOutputCount();
    void roleMenuOpenedLateShowsTheSame();
    void roleChangeRunsHookFirst_data();
    void roleChangeRunsHookFirst();
    void coveredStripRefusesInput_data();
    void coveredStripRefusesInput();
    void lockShowsNeutralValues();
    void lockSurvivesBridgeRelease();
    void phaseAngleFocusFollowsRole();
};

void ChannelWindowsTest::init()
{
    // Resetting before every function, and so before every data row, keeps model values set by one
    // row from leaking into the next.
    viewtests::resetModel();
}

void ChannelWindowsTest::formsBindTheirSlots()
{
    // A renamed widget leaves its on_<name>_<signal> slot unbound, which Qt reports.
    kemrtest::MessageCatcher catcher;
    // Building the three views is what would raise connectSlotsByName warnings, so they are built
    // while the catcher is alive.
    ChannelWindows strip;
    DelayWindows delay;
    RemixedWindows mixer;
    QVERIFY2(!catcher.hasWarning("connectSlotsByName"), qPrintable(catcher.warnings().join('\n')));
}

void ChannelWindowsTest::bindingShowsRecord()
{
    // Record fields are set before the strip is built so the binding shows them. The level counts
    // 0.1 dB steps with 600 as 0 dB, so 475 shows 475 − 600 = −125 → -12.5dB. The angle counts
    // 5.625° steps, so 7 shows 39.375°.
    ChannelRecord &r = ChannelData[4];
    r.level = 475;
    r.mute = 1;
    r.phase = 1;
    r.sync = 1;
    r.channelType = ChannelType::FL_ML;
    PhaseAngle[4] = 7;

    Strip s = makeStrip(4);
    QCOMPARE(s.level->text(), QString("-12.5dB"));
    QCOMPARE(s.level->currentValue(), 475);
    QCOMPARE(s.slider->value(), 475);
    QVERIFY(s.mute->styleSheet().contains("qlineargradient"));
    QCOMPARE(s.phase->text(), QString("180°"));
    QVERIFY(s.phase->styleSheet().contains("qlineargradient"));
    QCOMPARE(s.angle->text(), QString("39.375°"));
    QCOMPARE(s.angle->currentValue(), 7);
    QCOMPARE(s.angle->currentIndex(), 1);
    QCOMPARE(s.role->text(), QString("FL-ML"));
    QVERIFY(s.sync->styleSheet().contains("qlineargradient"));
    QCOMPARE(s.sync->text(), QString("Sync"));

    // Record changes show through updateItem only for the items it knows.
    r.level = 600;
    r.mute = 0;
    r.phase = 0;
    r.delay = 5000;
    // updateItem(5) leaves the level text alone. Items 0 and 1 refresh level with slider and mute,
    // matching the SigLinkData items in syncedOutputsFollow, and item 2 refreshes the phase here.
    s->updateItem(5);
    QCOMPARE(s.level->text(), QString("-12.5dB"));
    s->updateItem(0);
    s->updateItem(1);
    s->updateItem(2);
    QCOMPARE(s.level->text(), QString("0.0dB"));
    QCOMPARE(s.slider->value(), 600);
    QVERIFY(s.mute->styleSheet().isEmpty());
    QCOMPARE(s.phase->text(), QString("0°"));
}

void ChannelWindowsTest::nameAndAngleEditByOutput_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("bridge");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("angleEdit");
    // Outputs are 0-based indexes: index 0 is OUT1, and 16 to 19 are OUT A to OUT D. The rows show
    // OUT7 and OUT9 without an angle edit, and OUT15 shows 160W only when bridged.
    QTest::newRow("OUT1") << 0 << 0 << "OUT1(25W)" << true;
    QTest::newRow("OUT7") << 6 << 0 << "OUT7(25W)" << false;
    QTest::newRow("OUT9") << 8 << 0 << "OUT9(50W)" << false;
    QTest::newRow("OUT11") << 10 << 0 << "OUT11(50W)" << true;
    QTest::newRow("OUT13") << 12 << 0 << "OUT13(90W)" << true;
    QTest::newRow("OUT15 bridged") << 14 << 1 << "OUT15(160W)" << true;
    QTest::newRow("OUT16 stereo") << 15 << 0 << "OUT16(90W)" << true;
    QTest::newRow("OUT A") << 16 << 0 << "OUT A" << false;
    QTest::newRow("OUT D") << 19 << 0 << "OUT D" << false;
}

void ChannelWindowsTest::nameAndAngleEditByOutput()
{
    QFETCH(int, output);
    QFETCH(int, bridge);
    QFETCH(QString, name);
    QFETCH(bool, angleEdit);
    // BridgeMode is a global read by the strip, so it is set before makeStrip.
    BridgeMode = bridge;
    Strip s = makeStrip(output);
    QCOMPARE(s.name->text(), name);
    QCOMPARE(s.angle->isEnabled(), angleEdit);
    QCOMPARE(s->output(), output);
}

void ChannelWindowsTest::editsSendCommands_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QVector<int>>("command");
    QTest::addColumn<QByteArray>("payload");

    // The command vector follows sigSenderData's arguments (d, rid, sid, ctl, ch, n1, n2, n3), and
    // payload is the hex text of the frame expected for it.
    QTest::newRow("slider") << int(SliderMove) << 3 << 400 << QVector<int>{0, 255, 0x01, 0x00, 3, 400, 255, 255}
                            << QByteArray("0103" "2800" "ffffffffffffffffffffffff");
    QTest::newRow("wheel step") << int(WheelStep) << 3 << 301 << QVector<int>{0, 255, 0x01, 0x00, 3, 301, 255, 255}
                                << QByteArray("0103" "1e01" "ffffffffffffffffffffffff");
    QTest::newRow("typed level") << int(TypedLevel) << 3 << 565
                                 << QVector<int>{0, 255, 0x01, 0x00, 3, 565, 255, 255}
                                 << QByteArray("0103" "3805" "ffffffffffffffffffffffff");
    QTest::newRow("mute") << int(MuteClick) << 7 << 1 << QVector<int>{0, 255, 0x01, 0x01, 7, 127, 255, 255}
                          << QByteArray("0107" "ffffffffffffffffffffffffff" "7f");
    QTest::newRow("phase") << int(PhaseClick) << 7 << 1 << QVector<int>{0, 255, 0x01, 0x02, 7, 1, 255, 255}
                           << QByteArray("0107" "ffffffffffffffffffffffff" "01" "ff");
    QTest::newRow("sync") << int(SyncClick) << 9 << 1 << QVector<int>{0, 255, 0x16, 0x03, 9, 1, 255, 255}
                          << QByteArray("1609" "ff" "01" "ffff");
    QTest::newRow("angle step") << int(AngleStep) << 0 << 8 << QVector<int>{0, 255, 0x16, 0x39, 0, 255, 255, 255}
                                << QByteArray("1600" "ffff" "0008");
    QTest::newRow("typed angle") << int(TypedAngle) << 0 << 63
                                 << QVector<int>{0, 255, 0x16, 0x39, 0, 255, 255, 255}
                                 << QByteArray("1600" "ffff" "003f");
    QTest::newRow("role") << int(RoleFL) << 3 << int(ChannelType::FL)
                          << QVector<int>{0, 255, 0x01, 0x06, 3, 0xC6, 255, 255}
                          << QByteArray("0103" "ffffffffffffffffffffffffff" "c6");
}

void ChannelWindowsTest::editsSendCommands()
{
    QFETCH(int, kind);
    QFETCH(int, output);
    QFETCH(int, stored);
    QFETCH(QVector<int>, command);
    QFETCH(QByteArray, payload);

    // Known start values make each edit a single step: the wheel row goes 300 → 301 and the angle
    // row goes 7 → 8.
    ChannelData[output].level = 300;
    PhaseAngle[output] = 7;
    Strip s = makeStrip(output);
    // The strip must be shown and active for focus and typed keys; the spy is made afterwards, so
    // only the edit's own commands are counted.
    QVERIFY(viewtests::showActive(s.view.get()));
    QSignalSpy sent(s.view.get(), &ChannelWindows::sigSenderData);

    int recorded = -1;
    switch (kind) {
    case SliderMove:
        s.slider->setValue(400);
        recorded = ChannelData[output].level;
        break;
    case WheelStep:
        // Calls the slot as a wheel step would. While stepping, the edit shows the value without
        // the dB unit: 301 − 600 = −299 → -29.9.
        s->onValue_Vol(0, 301, true);
        recorded = ChannelData[output].level;
        QCOMPARE(s.level->text(), QString("-29.9"));
        break;
    case TypedLevel:
        typeAndReturn(s.level, "-3.5");
        recorded = ChannelData[output].level;
        QCOMPARE(s.level->text(), QString("-3.5dB"));
        break;
    case MuteClick:
        QTest::mouseClick(s.mute, Qt::LeftButton);
        recorded = ChannelData[output].mute;
        break;
    case PhaseClick:
        QTest::mouseClick(s.phase, Qt::LeftButton);
        recorded = ChannelData[output].phase;
        QCOMPARE(s.phase->text(), QString("180°"));
        break;
    case SyncClick:
        QTest::mouseClick(s.sync, Qt::LeftButton);
        recorded = ChannelData[output].sync;
        break;
    case AngleStep:
        s->onValue_Phaser(1, 8, true);
        recorded = PhaseAngle[output];
        QCOMPARE(s.angle->text(), QString("45.000°"));
        break;
    case TypedAngle:
        // 400° lies beyond the last step, so the edit holds 63 and shows 63 × 5.625 = 354.375°.
        typeAndReturn(s.angle, "400");
        recorded = PhaseAngle[output];
        QCOMPARE(s.angle->text(), QString("354.375°"));
        break;
    case RoleFL:
        s.roleAction(ChannelType::FL)->trigger();
        recorded = ChannelData[output].channelType;
        break;
    }
    // Every kind changes exactly one model field and sends exactly one command, whose frame must
    // match the expected payload byte for byte.
    QCOMPARE(recorded, stored);
    QCOMPARE(sent.count(), 1);
    QCOMPARE(lastArgs(sent), command);
    QCOMPARE(viewtests::frameFor(command), viewtests::expectedFrame(payload.constData()));
}

void ChannelWindowsTest::levelLimits_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("text");
    // A wheel step above 600 or below 0 is refused and sends nothing. Typed values are clamped and
    // always sent, even when the level stays the same, as in the last row. For example, -12.3
    // gives 600 − 123 = 477.
    QTest::newRow("wheel up at 0 dB") << 600 << QString() << 601 << 600 << false << "0.0dB";
    QTest::newRow("wheel down at OFF") << 0 << QString() << -1 << 0 << false << "OFF";
    QTest::newRow("typed 0.5") << 300 << "0.5" << 0 << 600 << true << "0.0dB";
    QTest::newRow("typed -60") << 300 << "-60" << 0 << 0 << true << "OFF";
    QTest::newRow("typed -75") << 300 << "-75" << 0 << 0 << true << "OFF";
    QTest::newRow("typed -12.3") << 300 << "-12.3" << 0 << 477 << true << "-12.3dB";
    QTest::newRow("typed -0 unchanged level") << 600 << "0" << 0 << 600 << true << "0.0dB";
}

void ChannelWindowsTest::levelLimits()
{
    QFETCH(int, start);
    QFETCH(QString, typed);
    QFETCH(int, step);
    QFETCH(int, level);
    QFETCH(bool, sent);
    QFETCH(QString, text);

    ChannelData[2].level = start;
    Strip s = makeStrip(2);
    QVERIFY(viewtests::showActive(s.view.get()));
    QSignalSpy commands(s.view.get(), &ChannelWindows::sigSenderData);
    if (typed.isEmpty()) {
        // The step column is used only when typed is empty.
        s->onValue_Vol(0, step, true);
        // A refused step puts the edit's stored value back.
        QCOMPARE(s.level->currentValue(), start);
    } else {
        typeAndReturn(s.level, typed);
        QCOMPARE(s.level->text(), text);
    }
    QCOMPARE(ChannelData[2].level, level);
    QCOMPARE(s.slider->value(), level);
    QCOMPARE(commands.count(), sent ? 1 : 0);
    if (sent)
        QCOMPARE(lastArgs(commands), (QVector<int>{0, 255, 1, 0, 2, level, 255, 255}));
}

void ChannelWindowsTest::steppedLevelUnmutes()
{
    ChannelData[1].level = 300;
    ChannelData[1].mute = 1;
    Strip s = makeStrip(1);
    QSignalSpy commands(s.view.get(), &ChannelWindows::sigSenderData);
    // Stepping the level of a muted output sends the level first and then an unmute (control 1,
    // value 63), and clears mute in the record.
    s->onValue_Vol(0, 299, true);
    QCOMPARE(commands.count(), 2);
    QCOMPARE(viewtests::args(commands.at(0)), (QVector<int>{0, 255, 1, 0, 1, 299, 255, 255}));
    QCOMPARE(viewtests::args(commands.at(1)), (QVector<int>{0, 255, 1, 1, 1, 63, 255, 255}));
    QCOMPARE(ChannelData[1].mute, quint8(0));
    QVERIFY(s.mute->styleSheet().isEmpty());
}

void ChannelWindowsTest::releaseResendsWithoutUnmute()
{
    ChannelData[1].level = 300;
    ChannelData[1].mute = 1;
    Strip s = makeStrip(1);
    QSignalSpy commands(s.view.get(), &ChannelWindows::sigSenderData);
    // A slider release resends the current level but leaves mute alone, unlike a stepped change.
    emit s.slider->sigReleaseValue(300);
    QCOMPARE(commands.count(), 1);
    QCOMPARE(lastArgs(commands), (QVector<int>{0, 255, 1, 0, 1, 300, 255, 255}));
    QCOMPARE(ChannelData[1].mute, quint8(1));
}

void ChannelWindowsTest::syncedOutputsFollow()
{
    ChannelData[2].level = 500;
    ChannelData[5].level = 580;
    ChannelData[2].sync = 1;
    ChannelData[5].sync = 1;
    ChannelData[5].mute = 1;
    // A std::map holds the move-only Strip objects; its nodes keep their address, so the lambdas
    // below can capture it by reference.
    std::map<int, Strip> strips;
    strips.emplace(2, makeStrip(2));
    strips.emplace(5, makeStrip(5));
    // Bounds are worked out when the strips are bound. The synced levels differ by 580 − 500 = 80,
    // so output 2 may rise to 600 − 80 = 520 and output 5 may fall to 0 + 80 = 80.
    QCOMPARE(ChannelData[2].syncMax, 520);
    QCOMPARE(ChannelData[2].syncMin, 0);
    QCOMPARE(ChannelData[5].syncMax, 600);
    QCOMPARE(ChannelData[5].syncMin, 80);

    // A stand-in for the main window: each SigLinkData refreshes the named strip.
    for (auto &entry : strips) {
        // The strip itself is the connection's context, so each link is dropped when its strip is
        // destroyed.
        QObject::connect(entry.second.view.get(), &ChannelWindows::SigLinkData, entry.second.view.get(),
                         [&strips](int item, int ch) {
                             auto it = strips.find(ch);
                             if (it != strips.end())
                                 it->second->updateItem(item);
                         });
    }
    Strip &edited = strips.at(2);
    QVERIFY(viewtests::showActive(edited.view.get()));
    QSignalSpy links(edited.view.get(), &ChannelWindows::SigLinkData);
    QSignalSpy commands(edited.view.get(), &ChannelWindows::sigSenderData);
    // -4 dB asks for 560 but is clamped to 520 (-8.0dB). The +20 change moves output 5 from 580 to
    // 600 and unmutes it, which sends link items 0 and 1 for output 5. Only the edited strip sends
    // a command.
    typeAndReturn(edited.level, "-4");

    QCOMPARE(ChannelData[2].level, 520);
    QCOMPARE(ChannelData[5].level, 600);
    QCOMPARE(ChannelData[5].mute, quint8(0));
    QCOMPARE(links.count(), 2);
    QCOMPARE(viewtests::args(links.at(0)), (QVector<int>{0, 5}));
    QCOMPARE(viewtests::args(links.at(1)), (QVector<int>{1, 5}));
    QCOMPARE(edited.level->text(), QString("-8.0dB"));
    QCOMPARE(strips.at(5).level->text(), QString("0.0dB"));
    QCOMPARE(strips.at(5).slider->value(), 600);
    QVERIFY(strips.at(5).mute->styleSheet().isEmpty());
    QCOMPARE(commands.count(), 1);
    QCOMPARE(lastArgs(commands), (QVector<int>{0, 255, 1, 0, 2, 520, 255, 255}));

    // At the bound a further step is held back and the edit keeps showing the level.
    edited->onValue_Vol(0, 521, true);
    QCOMPARE(ChannelData[2].level, 520);
    QCOMPARE(edited.level->currentValue(), 520);
    QCOMPARE(commands.count(), 1);
}

void ChannelWindowsTest::syncedMuteTogglesOthers()
{
    ChannelData[2].sync = 1;
    ChannelData[5].sync = 1;
    ChannelData[5].mute = 1;
    ChannelData[6].mute = 1;
    Strip s = makeStrip(2);
    QSignalSpy links(s.view.get(), &ChannelWindows::SigLinkData);
    QSignalSpy commands(s.view.get(), &ChannelWindows::sigSenderData);
    // Each synced output toggles its own state: output 5 goes from muted to unmuted while output 2
    // becomes muted. Output 6 is not synced and keeps its mute, and the phase click below follows
    // the same rule.
    s.mute->click();
    QCOMPARE(ChannelData[2].mute, quint8(1));
    QCOMPARE(ChannelData[5].mute, quint8(0));
    QCOMPARE(ChannelData[6].mute, quint8(1));
    QCOMPARE(links.count(), 1);
    QCOMPARE(viewtests::args(links.at(0)), (QVector<int>{1, 5}));
    QCOMPARE(commands.count(), 1);
    QCOMPARE(lastArgs(commands), (QVector<int>{0, 255, 1, 1, 2, 127, 255, 255}));

    s.phase->click();
    QCOMPARE(ChannelData[5].phase, quint8(1));
    QCOMPARE(ChannelData[6].phase, quint8(0));
}

void ChannelWindowsTest::roleMenuDisablesHeldAndOverlapping_data()
{
    // Front-left entries FL-H, FL-M, FL-L, FL-MH, FL-ML, FL with outputs 0 = FL-H, 1 = FL-L.
    QTest::addColumn<int>("output");
    // enabled holds one '1' or '0' per front-left entry and icons one name per entry, indexed by
    // code − 1: tick marks the strip's own role, tick_OFF marks a role held by another output, and
    // an empty text means no icon.
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QStringList>("icons");
    QTest::addColumn<QString>("roleText");
    QTest::newRow("free output") << 2 << "010000" << QStringList{"tick_OFF", "", "tick_OFF", "", "", ""} << "OFF";
    QTest::newRow("holder of FL-H") << 0 << "110100" << QStringList{"tick", "", "tick_OFF", "", "", ""} << "FL-H";
}

void ChannelWindowsTest::roleMenuDisablesHeldAndOverlapping()
{
    QFETCH(int, output);
    QFETCH(QString, enabled);
    QFETCH(QStringList, icons);
    QFETCH(QString, roleText);
    ChannelData[0].channelType = ChannelType::FL_H;
    ChannelData[1].channelType = ChannelType::FL_L;
    Strip s = makeStrip(output);
    // Assumes the front-left codes run contiguously from FL_H to FL, with FL_H at 1, since code −
    // 1 indexes the data strings.
    for (int code = ChannelType::FL_H; code <= ChannelType::FL; ++code) {
        QAction *action = s.roleAction(code);
        QVERIFY(action);
        QCOMPARE(action->isEnabled() ? '1' : '0', enabled.at(code - 1).toLatin1());
        QCOMPARE(iconName(action), icons.at(code - 1));
    }
    // Other positions stay free.
    QVERIFY(s.roleAction(ChannelType::FR_H)->isEnabled());
    QVERIFY(s.roleAction(ChannelType::SW)->isEnabled());
    QCOMPARE(s.role->text(), roleText);
}

void ChannelWindowsTest::roleMenuBypassAndOutputCount()
{
    ChannelData[3].channelType = ChannelType::Bypass;
    ChannelData[4].channelType = ChannelType::Bypass;
    ChannelData[12].channelType = ChannelType::SW;
    ChannelData[1].channelType = ChannelType::SWL;
    Strip s = makeStrip(3);
    // Bypass may be held by several outputs at once, so it stays enabled for output 3 while output
    // 4 holds it too. SW and SWL are held elsewhere and are disabled.
    QVERIFY(s.roleAction(ChannelType::Bypass)->isEnabled());
    QCOMPARE(s.role->text(), QString("Bypass"));
    QVERIFY(!s.roleAction(ChannelType::SWL)->isEnabled());
    QVERIFY(!s.roleAction(ChannelType::SW)->isEnabled());

    // With only 10 outputs, output 12 no longer counts as a holder. Once output 1 is also freed
    // and the strip is refreshed through updateItem(6), SW is enabled and shows no icon.
    OutputCount = 10;
    ChannelData[1].channelType = ChannelType::Off;
    s->updateItem(6);
    QVERIFY(s.roleAction(ChannelType::SW)->isEnabled());
    QVERIFY(iconName(s.roleAction(ChannelType::SW)).isEmpty());

    // The L/R link disables the role button.
    LinkMode = 1;
    s->updateItem(36);
    QVERIFY(!s.role->isEnabled());
    QVERIFY(!s.role->styleSheet().isEmpty());
}

// The sub-menus are made when the menu is first opened: a menu opened only after texts,
// roles and fonts changed shows what one opened before the changes shows.
void ChannelWindowsTest::roleMenuOpenedLateShowsTheSame()
{
    // Two strips on the same output: `early` opens its menu before the changes and `late` only
    // after them. Both get the same refresh calls, so any difference in the description comes from
    // when the menu was first built.
    ChannelData[0].channelType = ChannelType::FL_H;
    ChannelData[1].channelType = ChannelType::FL_L;
    Strip early = makeStrip(2);
    Strip late = makeStrip(2);
    QVERIFY(viewtests::showActive(early.view.get()));
    QVERIFY(viewtests::showActive(late.view.get()));
    openRoleMenu(early);

    // Switching the language needs the name tables reloaded before setTextUI picks up the new
    // texts.
    LanguageIndex = Language::TraditionalChinese;
    AllData::loadNameTables();
    ChannelData[2].channelType = ChannelType::SW;
    ChannelData[5].channelType = ChannelType::SWL;
    for (const Strip *s : {&early, &late}) {
        (*s)->setTextUI();
        (*s)->updateItem(6);
        (*s)->setFontSize();
    }

    QStringList earlyLines, lateLines;
    QVector<QImage> earlyPictures, latePictures;
    describeMenu(openRoleMenu(early), earlyLines, earlyPictures);
    describeMenu(openRoleMenu(late), lateLines, latePictures);
    QCOMPARE(lateLines, earlyLines);
    QCOMPARE(latePictures.size(), earlyPictures.size());
    for (int i = 0; i < latePictures.size(); ++i)
        QVERIFY2(latePictures[i] == earlyPictures[i], qPrintable(QString("menu picture %1").arg(i)));

    // Eight sub-menus, Bypass and OFF; the strip's own role ticked, one held elsewhere
    // crossed out, and the roles overlapping that one disabled.
    const QList<QAction *> top = late.role->menu()->actions();
    QCOMPARE(top.size(), 19);
    QCOMPARE(top.at(10)->menu()->title(), QString::fromUtf8("超低"));
    QCOMPARE(top.at(16)->text(), QString::fromUtf8("直通"));
    QCOMPARE(top.at(18)->text(), QString::fromUtf8("關閉"));
    QVERIFY(lateLines.contains(QString::fromUtf8("    左超低頻|off|tick_OFF")));
    QVERIFY(lateLines.contains(QString::fromUtf8("    右超低頻|on|")));
    QVERIFY(lateLines.contains(QString::fromUtf8("    超低頻|off|tick")));
}

void ChannelWindowsTest::roleChangeRunsHookFirst_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("num1");
    QTest::newRow("OFF") << int(ChannelType::Off) << 0xC0;
    QTest::newRow("FL") << int(ChannelType::FL) << 0xC6;
    QTest::newRow("SR") << int(ChannelType::SR) << 0xE2;
    QTest::newRow("Bypass") << int(ChannelType::Bypass) << 0xE3;
}

void ChannelWindowsTest::roleChangeRunsHookFirst()
{
    QFETCH(int, code);
    QFETCH(int, num1);
    // Output 8 starts as RL, so each row is a real role change away from that.
    ChannelData[8].channelType = ChannelType::RL;
    Strip s = makeStrip(8);

    // Stand-in for the main window: its hook rebinds the strip before the command goes out.
    QStringList order;
    int roleAtHook = -1;
    QVector<int> command;
    // Records the role already stored in ChannelData when SigOutPut fires, then rebinds the strip
    // as the main window would. The order check below proves the hook runs before the command goes
    // out.
    QObject::connect(s.view.get(), &ChannelWindows::SigOutPut, s.view.get(), [&](int ch) {
        order << "hook";
        roleAtHook = ChannelData[ch].channelType;
        s->setChannel(ch);
    });
    QObject::connect(s.view.get(), &ChannelWindows::sigSenderData, s.view.get(),
                     [&](int d, int rid, int sid, int ctl, int ch, int n1, int n2, int n3) {
                         order << "command";
                         command = {d, rid, sid, ctl, ch, n1, n2, n3};
                     });
    s.roleAction(code)->trigger();
    QCOMPARE(order, (QStringList{"hook", "command"}));
    QCOMPARE(roleAtHook, code);
    QCOMPARE(command, (QVector<int>{0, 255, 0x01, 0x06, 8, num1, 255, 255}));
    // OFF shows no tick on its action and the text OFF on the button; every other role is ticked
    // and named through AllData::roleName.
    QCOMPARE(iconName(s.roleAction(code)), code == ChannelType::Off ? QString() : QString("tick"));
    QCOMPARE(s.role->text(), code == ChannelType::Off ? QString("OFF") : AllData::roleName(code));
}

void ChannelWindowsTest::coveredStripRefusesInput_data()
{
    QTest::addColumn<bool>("bridge");
    QTest::newRow("data lock") << false;
    QTest::newRow("bridged OUT16") << true;
}

void ChannelWindowsTest::coveredStripRefusesInput()
{
    QFETCH(bool, bridge);
    // Output 15 is OUT16, which either the data lock or the bridge of OUT15 can cover.
    const int output = 15;
    ChannelData[output].level = 300;
    ChannelData[output].channelType = ChannelType::SW;
    BridgeMode = bridge ? 1 : 0;
    Strip s = makeStrip(output);
    QVERIFY(viewtests::showActive(s.view.get()));

    // The level edit holds the focus when the cover comes; it loses it.
    s->setEditFocus(0, true);
    QVERIFY(s.level->hasFocus());
    if (bridge)
        s->setBridge(true);
    else
        s->setLocked(true);
    QVERIFY(s->isCovered());
    QVERIFY(!s.level->hasFocus());
    // A covered strip gives its edits Qt::NoFocus, so neither clicks nor tabbing can bring the
    // focus back.
    QCOMPARE(s.level->focusPolicy(), Qt::NoFocus);

    QSignalSpy commands(s.view.get(), &ChannelWindows::sigSenderData);
    QSignalSpy focusMoves(s.view.get(), &ChannelWindows::sigSwitchFocus);
    QSignalSpy roleHooks(s.view.get(), &ChannelWindows::SigOutPut);

    // The focus ring passes over a covered strip.
    s->setEditFocus(0, true);
    s->setEditFocus(1, false);
    QVERIFY(QApplication::focusWidget() != s.level && QApplication::focusWidget() != s.angle);
    QCOMPARE(focusMoves.count(), 2);
    QCOMPARE(viewtests::args(focusMoves.at(0)), (QVector<int>{0, 1}));
    QCOMPARE(viewtests::args(focusMoves.at(1)), (QVector<int>{1, 0}));

    // Keys reaching the controls, stepped values and button presses change nothing.
    QTest::keyClick(s.level, Qt::Key_Up);
    QTest::keyClick(s.angle, Qt::Key_Up);
    QTest::keyClick(s.slider, Qt::Key_Up);
    s->onValue_Vol(0, 310, true);
    s->onValue_Phaser(1, 3, true);
    s.mute->click();
    s.phase->click();
    s.sync->click();
    s.roleAction(ChannelType::SWL)->trigger();
    QCOMPARE(commands.count(), 0);
    QCOMPARE(roleHooks.count(), 0);
    QCOMPARE(ChannelData[output].level, 300);
    QCOMPARE(ChannelData[output].mute, quint8(0));
    QCOMPARE(ChannelData[output].phase, quint8(0));
    QCOMPARE(ChannelData[output].sync, quint8(0));
    QCOMPARE(int(ChannelData[output].channelType), int(ChannelType::SW));
    QCOMPARE(PhaseAngle[output], qint16(0));
    // A lock shows neutral values, so the slider reads 0; the bridge cover keeps showing the
    // stored 300.
    QCOMPARE(s.slider->value(), bridge ? 300 : 0);

    // Lifted, the strip takes the focus and edits again.
    if (bridge)
        s->setBridge(false);
    else
        s->setLocked(false);
    QVERIFY(!s->isCovered());
    s->setEditFocus(0, true);
    QVERIFY(s.level->hasFocus());
    QCOMPARE(focusMoves.count(), 2);
    QTest::keyClick(s.level, Qt::Key_Up);
    // Once the cover is lifted, Key_Up steps 300 → 301 and sends one command. No further focus
    // hand-offs occur, so focusMoves stays at 2.
    QCOMPARE(ChannelData[output].level, 301);
    QCOMPARE(commands.count(), 1);
}

void ChannelWindowsTest::lockShowsNeutralValues()
{
    ChannelRecord &r = ChannelData[3];
    r.level = 450;
    r.mute = 1;
    r.phase = 1;
    r.channelType = ChannelType::C;
    Strip s = makeStrip(3);
    QSignalSpy commands(s.view.get(), &ChannelWindows::sigSenderData);

    // The lock changes only what is shown: the record keeps its level, mute and phase.
    s->setLocked(true);
    QCOMPARE(s.level->text(), QString("OFF"));
    QCOMPARE(s.slider->value(), 0);
    QVERIFY(s.mute->styleSheet().isEmpty());
    QCOMPARE(s.phase->text(), QString("0°"));
    QCOMPARE(s.role->text(), QString("OFF"));

    DataLock = "123456";
    // setTextUI while locked still shows OFF, even with DataLock set.
    s->setTextUI();
    QCOMPARE(s.level->text(), QString("OFF"));
    QCOMPARE(r.level, 450);
    QCOMPARE(r.mute, quint8(1));
    QCOMPARE(r.phase, quint8(1));

    DataLock.clear();
    s->setLocked(false);
    // Unlocking shows the record again: 450 − 600 = −150 → -15.0dB. Neither locking nor unlocking
    // sends a command.
    QCOMPARE(s.level->text(), QString("-15.0dB"));
    QCOMPARE(s.slider->value(), 450);
    QVERIFY(!s.mute->styleSheet().isEmpty());
    QCOMPARE(s.phase->text(), QString("180°"));
    QCOMPARE(s.role->text(), QString("C"));
    QCOMPARE(commands.count(), 0);
}

void ChannelWindowsTest::lockSurvivesBridgeRelease()
{
    // The main window lifts the bridge cover of OUT15 after locking every strip.
    BridgeMode = 1;
    Strip out15 = makeStrip(14);
    Strip out16 = makeStrip(15);
    out15->setLocked(true);
    out16->setLocked(true);
    // Lock and bridge are separate covers. OUT15 stays covered by its lock after the bridge cover
    // is lifted, and OUT16 stays covered by the bridge after its lock is lifted.
    out15->setBridge(false);
    out16->setBridge(true);
    QVERIFY(out15->isCovered());
    QVERIFY(out16->isCovered());
    QCOMPARE(out15.name->text(), QString("OUT15(160W)"));

    out15->setLocked(false);
    out16->setLocked(false);
    QVERIFY(!out15->isCovered());
    QVERIFY(out16->isCovered());
}

void ChannelWindowsTest::phaseAngleFocusFollowsRole()
{
    ChannelData[0].channelType = ChannelType::FL_ML;
    ChannelData[1].channelType = ChannelType::FL_H;
    Strip withAngle = makeStrip(0);
    Strip without = makeStrip(1);
    QVERIFY(viewtests::showActive(withAngle.view.get()));
    QSignalSpy passedOn(without.view.get(), &ChannelWindows::sigSwitchFocus);

    // Index 1 focuses the angle edit of a role that has one and selects its whole text.
    withAngle->setEditFocus(1, true);
    QVERIFY(withAngle.angle->hasFocus());
    QCOMPARE(withAngle.angle->selectedText(), withAngle.angle->text());

    // The FL_H strip has no angle edit, so it hands the request on as {1, 0}, and the focus stays
    // on the other strip's angle edit.
    without->setEditFocus(1, false);
    QCOMPARE(passedOn.count(), 1);
    QCOMPARE(viewtests::args(passedOn.at(0)), (QVector<int>{1, 0}));
    QVERIFY(withAngle.angle->hasFocus());
}

int runChannelTests(int argc, char **argv)
{
    ChannelWindowsTest test;
    // Returns the number of failed test functions in the class; runSuites in main turns that into
    // the exit code.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_channelwindows.moc"
