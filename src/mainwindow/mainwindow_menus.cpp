// Menus, option commands and dialog openers.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "aboutwindows.h"
#include "delaywindows.h"
#include "encryptionwindows.h"
#include "gatewindows.h"
#include "inputvolumewindows.h"
#include "mainwindowshared.h"
#include "onoffwindows.h"
#include "powerwindows.h"
#include "protocol.h"
#include "remixedwindows.h"
#include "sensitivitywindows.h"
#include "sourceratiowindows.h"
#include "steercontrolwindows.h"
#include "updatedialog.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

using namespace mainwindow;

namespace {

// Boot source entries in menu order: the source code each one stands for.
constexpr int BootSourceCodes[9] = {
    SourceCode::HighLevel, SourceCode::LowLevel, SourceCode::Player,
    SourceCode::Bluetooth, SourceCode::Optical,  SourceCode::Coaxial,
    SourceCode::PhoneOtg,  SourceCode::External, SourceCode::Off};

// The entry at the value's index carries the only check mark; a value outside leaves none.
template <std::size_t N>
void tickIndex(const std::array<QAction *, N> &actions, int value)
{
    // For example, ReverseVolume 2 checks reverseActions[2], the entry wired to onReverse_Third,
    // and -1 or any value from N up checks nothing. Each entry is set one by one, because no
    // action group ties the entries together.
    for (std::size_t i = 0; i < N; ++i)
        actions[i]->setChecked(value >= 0 && std::size_t(value) == i);
}

} // namespace

// Builds the whole bar once and stores every pointer that connectMenus later wires, so this must
// run first. Each object gets the bar or one of its menus as parent, so Qt deletes them along with
// the bar. Apart from the enhancement numbers, no action gets its text here.
void MainWindow::initMenu()
{
    // Object names let tests and the connection state find the actions.
    auto named = [](auto *object, const QString &name) {
        // Returns the same pointer with its type kept, so creating, naming and assigning fit in
        // one statement.
        object->setObjectName(name);
        return object;
    };
    auto checkable = [&](QAction *action, const QString &name) {
        // Checkable alone does not make the entries exclusive: tickIndex and selectPowerSource
        // clear the other marks.
        named(action, name)->setCheckable(true);
        return action;
    };

    // 1. Layout and bar inside the title bar's placeholder.
    auto *layout = new QVBoxLayout;
    mainMenuBar = named(new QMenuBar(ui->menuBar), QStringLiteral("mainMenuBar"));

    // 2. The two menus and the two plain actions of the bar.
    fileMenu = named(new QMenu(mainMenuBar), QStringLiteral("fileMenu"));
    optionMenu = named(new QMenu(mainMenuBar), QStringLiteral("optionMenu"));
    // Mixer and delay sit on the bar itself, so a single click reaches them without opening a
    // menu.
    mixerAction = named(new QAction(mainMenuBar), QStringLiteral("mixerAction"));
    delayAction = named(new QAction(mainMenuBar), QStringLiteral("delayAction"));
    mainMenuBar->addMenu(fileMenu);
    mainMenuBar->addMenu(optionMenu);
    mainMenuBar->addAction(mixerAction);
    mainMenuBar->addAction(delayAction);

    // 3.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mainMenuBar);
    // setLayout hands the parentless layout to the placeholder, which then owns it.
    ui->menuBar->setLayout(layout);
    // Expanding lets the bar widen with the title bar, and Fixed keeps its own height.
    mainMenuBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // 4. Scene-file actions, disabled until a device load completes.
    callPCAction = named(new QAction(fileMenu), QStringLiteral("callPCAction"));
    savePCAction = named(new QAction(fileMenu), QStringLiteral("savePCAction"));
    callLocalAction = named(new QAction(fileMenu), QStringLiteral("callLocalAction"));
    saveLocalAction = named(new QAction(fileMenu), QStringLiteral("saveLocalAction"));
    // PortableText reads the key string the same way regardless of the system's locale.
    callPCAction->setShortcut(QKeySequence::fromString(QStringLiteral("Ctrl+O"), QKeySequence::PortableText));
    savePCAction->setShortcut(QKeySequence::fromString(QStringLiteral("Ctrl+S"), QKeySequence::PortableText));
    for (QAction *action : {callPCAction, savePCAction, callLocalAction, saveLocalAction}) {
        fileMenu->addAction(action);
        action->setEnabled(false);
    }

    // 5. Option menu entries.
    languageMenu = named(new QMenu(optionMenu), QStringLiteral("languageMenu"));
    reverseMenu = named(new QMenu(optionMenu), QStringLiteral("reverseMenu"));
    enhancementMenu = named(new QMenu(optionMenu), QStringLiteral("enhancementMenu"));
    gateAction = named(new QAction(optionMenu), QStringLiteral("gateAction"));
    resetAction = named(new QAction(optionMenu), QStringLiteral("resetAction"));
    inputVolumeAction = named(new QAction(optionMenu), QStringLiteral("inputVolumeAction"));
    powerSourceMenu = named(new QMenu(optionMenu), QStringLiteral("powerSourceMenu"));
    sourceRatioAction = named(new QAction(optionMenu), QStringLiteral("sourceRatioAction"));
    onOffAction = named(new QAction(optionMenu), QStringLiteral("onOffAction"));
    powerAction = named(new QAction(optionMenu), QStringLiteral("powerAction"));
    encryptionAction = named(new QAction(optionMenu), QStringLiteral("encryptionAction"));
    steerControlAction = named(new QAction(optionMenu), QStringLiteral("steerControlAction"));
    sensitivityAction = named(new QAction(optionMenu), QStringLiteral("sensitivityAction"));
    updataAction = named(new QAction(optionMenu), QStringLiteral("updataAction"));
    aboutAction = named(new QAction(optionMenu), QStringLiteral("aboutAction"));
    optionMenu->addMenu(languageMenu);
    optionMenu->addMenu(reverseMenu);
    optionMenu->addMenu(enhancementMenu);
    optionMenu->addAction(gateAction);
    optionMenu->addAction(resetAction);
    optionMenu->addAction(inputVolumeAction);
    optionMenu->addMenu(powerSourceMenu);
    for (QAction *action : {sourceRatioAction, onOffAction, powerAction, encryptionAction,
                            steerControlAction, sensitivityAction, updataAction, aboutAction})
        optionMenu->addAction(action);

    // 6. to 9. The checkable submenu entries.
    chineseSAction = checkable(new QAction(languageMenu), QStringLiteral("chineseSAction"));
    chineseTAction = checkable(new QAction(languageMenu), QStringLiteral("chineseTAction"));
    englishAction = checkable(new QAction(languageMenu), QStringLiteral("englishAction"));
    for (QAction *action : {chineseSAction, chineseTAction, englishAction})
        languageMenu->addAction(action);
    // Each array's size sets how many entries its submenu gets. connectMenus reaches indices 0 to
    // 4, 0 to 10 and 0 to 8, so the arrays must hold at least that many.
    for (std::size_t i = 0; i < reverseActions.size(); ++i) {
        reverseActions[i] = checkable(new QAction(reverseMenu),
                                      QStringLiteral("reverseActions%1").arg(i));
        reverseMenu->addAction(reverseActions[i]);
    }
    for (std::size_t i = 0; i < enhancementActions.size(); ++i) {
        // Only these entries get a text here: the number of their level.
        enhancementActions[i] = checkable(new QAction(QString::number(i), enhancementMenu),
                                          QStringLiteral("enhancementActions%1").arg(i));
        enhancementMenu->addAction(enhancementActions[i]);
    }
    for (std::size_t i = 0; i < powerSourceActions.size(); ++i) {
        powerSourceActions[i] = checkable(new QAction(powerSourceMenu),
                                          QStringLiteral("powerSourceActions%1").arg(i));
        powerSourceMenu->addAction(powerSourceActions[i]);
    }
}

// The triggered signal of every menu action, in the order the constructor wires them.
void MainWindow::connectMenus()
{
    // Each action triggers exactly one slot. The bool that triggered carries is dropped, which Qt
    // allows when the slot takes fewer arguments.
    const std::pair<QAction *, void (MainWindow::*)()> entries[] = {
        {callPCAction, &MainWindow::onCallPC},
        {savePCAction, &MainWindow::onSavePC},
        {callLocalAction, &MainWindow::onCallLocal},
        {saveLocalAction, &MainWindow::onSaveLocal},
        {gateAction, &MainWindow::onGate},
        {resetAction, &MainWindow::onReset},
        {inputVolumeAction, &MainWindow::onInputVolume},
        {sourceRatioAction, &MainWindow::onSourceRatio},
        {onOffAction, &MainWindow::onOnOff},
        {powerAction, &MainWindow::onPower},
        {encryptionAction, &MainWindow::onEncryption},
        {steerControlAction, &MainWindow::onSteerControl},
        {sensitivityAction, &MainWindow::onSensitivity},
        {updataAction, &MainWindow::onUpdata},
        {aboutAction, &MainWindow::onAbout},
        {mixerAction, &MainWindow::onRemixed},
        {delayAction, &MainWindow::onDelay},
        {chineseSAction, &MainWindow::onChinese_S},
        {chineseTAction, &MainWindow::onChinese_T},
        {englishAction, &MainWindow::onEnglish},
        {reverseActions[0], &MainWindow::onReverse_Mute},
        {reverseActions[1], &MainWindow::onReverse_OneFourth},
        {reverseActions[2], &MainWindow::onReverse_Third},
        {reverseActions[3], &MainWindow::onReverse_AHalf},
        {reverseActions[4], &MainWindow::onReverse_ThreeQuarter},
        {enhancementActions[0], &MainWindow::onEnhancement_0},
        {enhancementActions[1], &MainWindow::onEnhancement_1},
        {enhancementActions[2], &MainWindow::onEnhancement_2},
        {enhancementActions[3], &MainWindow::onEnhancement_3},
        {enhancementActions[4], &MainWindow::onEnhancement_4},
        {enhancementActions[5], &MainWindow::onEnhancement_5},
        {enhancementActions[6], &MainWindow::onEnhancement_6},
        {enhancementActions[7], &MainWindow::onEnhancement_7},
        {enhancementActions[8], &MainWindow::onEnhancement_8},
        {enhancementActions[9], &MainWindow::onEnhancement_9},
        {enhancementActions[10], &MainWindow::onEnhancement_10},
        {powerSourceActions[0], &MainWindow::onHighLevel},
        {powerSourceActions[1], &MainWindow::onLowLevel},
        {powerSourceActions[2], &MainWindow::onPlayer},
        {powerSourceActions[3], &MainWindow::onBluetooth},
        {powerSourceActions[4], &MainWindow::onOptical},
        {powerSourceActions[5], &MainWindow::onCoaxial},
        {powerSourceActions[6], &MainWindow::onOTG},
        {powerSourceActions[7], &MainWindow::onExternal},
        {powerSourceActions[8], &MainWindow::onOffSource},
    };
    for (const auto &entry : entries)
        connect(entry.first, &QAction::triggered, this, entry.second);
}

void MainWindow::selectReverse()
{
    // ReverseVolume values 0 to 4 are the reverseActions indices, so the mark can be set by index.
    tickIndex(reverseActions, ReverseVolume);
}

void MainWindow::selectEnhancement()
{
    tickIndex(enhancementActions, VocalEnhancement);
}

void MainWindow::selectPowerSource()
{
    // This compares source codes, not indices. Entry i is checked when its code in BootSourceCodes
    // equals BootSource, so a code missing from the table leaves every entry unchecked.
    for (std::size_t i = 0; i < powerSourceActions.size(); ++i)
        powerSourceActions[i]->setChecked(BootSourceCodes[i] == BootSource);
}

// Empty: initMenu builds no DBass entry, so there is no mark to set.
void MainWindow::selectDBass() {}

void MainWindow::onGate()
{
    // The texts are refreshed before exec so the dialog shows the current language; exec blocks
    // until the dialog closes.
    gateWindows->setTextUI();
    gateWindows->exec();
}

void MainWindow::onInputVolume()
{
    inputVolumeWindows->setTextUI();
    inputVolumeWindows->exec();
}

void MainWindow::onSourceRatio()
{
    sourceRatioWindows->setTextUI();
    sourceRatioWindows->exec();
}

void MainWindow::onOnOff()
{
    onOffWindows->setTextUI();
    onOffWindows->exec();
}

void MainWindow::onPower()
{
    powerWindows->setTextUI();
    powerWindows->exec();
}

void MainWindow::onEncryption()
{
    encryptionWindows->setTextUI();
    encryptionWindows->exec();
}

void MainWindow::onSteerControl()
{
    steerControlWindows->setTextUI();
    steerControlWindows->exec();
}

void MainWindow::onSensitivity()
{
    sensitivityWindows->setTextUI();
    sensitivityWindows->exec();
}

void MainWindow::onUpdata()
{
    updateDialog->setTextUI();
    updateDialog->exec();
}

void MainWindow::onAbout()
{
    aboutWindows->setTextUI();
    aboutWindows->exec();
}

// While the device data is locked the mixer and delay windows stay shut; the box says why.
void MainWindow::onRemixed()
{
    // When refuseWhileLocked returns true, no text is refreshed and nothing opens.
    if (refuseWhileLocked())
        return;
    remixedWindows->setTextUI();
    remixedWindows->exec();
}

void MainWindow::onDelay()
{
    if (refuseWhileLocked())
        return;
    delayWindows->setTextUI();
    delayWindows->exec();
}

namespace {

// 1. The value into its setting, 2. the check mark to its entry, 3. the second option record
// to the device, which takes the value from the setting.
void chooseOption(MainWindow *window, int &setting, int value, void (MainWindow::*tick)(), int field)
{
    // The setting is written before the tick, so both the check mark and the record sent next see
    // the new value.
    setting = value;
    (window->*tick)();
    window->SenderData(0, protocol::NoReply, protocol::GroupOptionB, field, -1, 255, 255, 255);
}

void chooseReverse(MainWindow *window, int value)
{
    // The value is the index of its reverse entry, which tickIndex checks directly.
    chooseOption(window, ReverseVolume, value, &MainWindow::selectReverse,
                 protocol::FieldReverseVolume);
}

void chooseEnhancement(MainWindow *window, int value)
{
    chooseOption(window, VocalEnhancement, value, &MainWindow::selectEnhancement,
                 protocol::FieldVocal);
}

void chooseBootSource(MainWindow *window, int code)
{
    // BootSource stores a code, not an index; selectPowerSource finds its entry through
    // BootSourceCodes.
    chooseOption(window, BootSource, code, &MainWindow::selectPowerSource,
                 protocol::FieldBootSource);
}

} // namespace

void MainWindow::onReverse_Mute()
{
    chooseReverse(this, 0);
}

void MainWindow::onReverse_OneFourth()
{
    chooseReverse(this, 1);
}

void MainWindow::onReverse_Third()
{
    chooseReverse(this, 2);
}

void MainWindow::onReverse_AHalf()
{
    chooseReverse(this, 3);
}

void MainWindow::onReverse_ThreeQuarter()
{
    chooseReverse(this, 4);
}

void MainWindow::onEnhancement_0()
{
    // Enhancement levels 0 to 10 double as the enhancementActions indices, the same numbers
    // initMenu shows as the entries' texts.
    chooseEnhancement(this, 0);
}

void MainWindow::onEnhancement_1()
{
    chooseEnhancement(this, 1);
}

void MainWindow::onEnhancement_2()
{
    chooseEnhancement(this, 2);
}

void MainWindow::onEnhancement_3()
{
    chooseEnhancement(this, 3);
}

void MainWindow::onEnhancement_4()
{
    chooseEnhancement(this, 4);
}

void MainWindow::onEnhancement_5()
{
    chooseEnhancement(this, 5);
}

void MainWindow::onEnhancement_6()
{
    chooseEnhancement(this, 6);
}

void MainWindow::onEnhancement_7()
{
    chooseEnhancement(this, 7);
}

void MainWindow::onEnhancement_8()
{
    chooseEnhancement(this, 8);
}

void MainWindow::onEnhancement_9()
{
    chooseEnhancement(this, 9);
}

void MainWindow::onEnhancement_10()
{
    chooseEnhancement(this, 10);
}

void MainWindow::onHighLevel()
{
    chooseBootSource(this, SourceCode::HighLevel);
}

void MainWindow::onLowLevel()
{
    chooseBootSource(this, SourceCode::LowLevel);
}

void MainWindow::onPlayer()
{
    chooseBootSource(this, SourceCode::Player);
}

void MainWindow::onBluetooth()
{
    chooseBootSource(this, SourceCode::Bluetooth);
}

void MainWindow::onOptical()
{
    chooseBootSource(this, SourceCode::Optical);
}

void MainWindow::onCoaxial()
{
    chooseBootSource(this, SourceCode::Coaxial);
}

void MainWindow::onOTG()
{
    chooseBootSource(this, SourceCode::PhoneOtg);
}

void MainWindow::onExternal()
{
    chooseBootSource(this, SourceCode::External);
}

void MainWindow::onOffSource()
{
    chooseBootSource(this, SourceCode::Off);
}

// DBass and band marking: present, reached by nothing.

void MainWindow::onDBass_ON()
{
    // Stores the flag and sends the first option record; no check mark changes, since selectDBass
    // does nothing.
    DBassOn = 1;
    SenderData(0, protocol::NoReply, protocol::GroupOptionA, protocol::FieldDBass, -1, 255, 255, 255);
}

void MainWindow::onDBass_OFF()
{
    // Sends the same record as onDBass_ON; only the stored flag differs.
    DBassOn = 0;
    SenderData(0, protocol::NoReply, protocol::GroupOptionA, protocol::FieldDBass, -1, 255, 255, 255);
}

void MainWindow::onSelectChang(int num)
{
    // Marking waits until the data is unlocked, and a num of -1 marks nothing.
    if (DataLock.isEmpty() && num != -1)
        markBand(num);
}
