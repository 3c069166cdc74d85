/*
 * Runs the steering-wheel learning dialog. Six function buttons in a QButtonGroup choose the
 * function the device should learn next. Device replies arriving through onDeviceReply fill corner
 * labels (voltage and line) on each function's field, for the first two key lines of the shared
 * SteerKeys table. After each reported key, a single-shot 200 ms timer defers checkConflict, which
 * outlines the fields of any two keys on one line whose levels lie within 60 steps. Enter clears
 * the keys before asking the device, Save refuses while a conflict stands, and done tells the
 * device either to save or to leave learning.
 */
#include "steercontrolwindows.h"
#include "ui_steercontrolwindows.h"

#include "alldata.h"
#include "dlog.h"
#include "protocol.h"
#include "tipdialog.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include <cstdlib>

namespace {

// Highest level of a key; the device reports a higher one (0xFFFF) for no key.
const int LevelMax = 4095;
// Keys of one line whose levels differ by this much or less cannot be told apart.
const int ConflictDistance = 60;
// Delay after the last reported key before the conflict check runs. Each new key restarts the
// single-shot timer, so a burst of reports is checked only once.
const int ConflictCheckMs = 200;

// Container and button name, image name and column of each function.
struct FunctionView {
    const char *name;
    const char *image;
    // Sent to the device as the last number of a learn request; for example PlayPause (index 5)
    // has column 2.
    int position;
};
// Indexed by the Function enum, so the entry order must follow VolumeUp to PlayPause. The
// positions number the columns Pre, Next, Play, AddVol, SubVol and Mute as 0 to 5.
const FunctionView Views[SteerControlWindows::FunctionCount] = {
    {"AddVol", "Add_Vol", 3}, {"SubVol", "Sub_Vol", 4}, {"Mute", "Mute", 5},
    {"Pre", "Pre", 0},        {"Next", "Next", 1},      {"Play", "PlayPause", 2}};

// Index 0 styles line Key1, whose labels sit in the left corners, and index 1 styles Key2 in the
// right corners. Each label rounds the one corner that faces the inside of the field.
const char *const VoltageStyles[SteerControlWindows::ShownLines] = {
    "border-bottom-right-radius:3px;background-color: rgba(250, 85, 0, 100);color: rgb(250, 250, 250);",
    "border-bottom-left-radius:3px;background-color: rgba(250, 85, 0, 100);color: rgb(250, 250, 250);"};
const char *const KeyStyles[SteerControlWindows::ShownLines] = {
    "border-top-right-radius:3px;background-color: rgba(250, 85, 0, 100);color: rgb(230, 230, 230);",
    "border-top-left-radius:3px;background-color: rgba(250, 85, 0, 100);color: rgb(230, 230, 230);"};

const QColor Grey(100, 100, 100);
const QColor Orange(255, 85, 0);

bool isFunction(int index)
{
    return index >= 0 && index < SteerControlWindows::FunctionCount;
}

// A key that takes part in the display and the conflict check.
bool isKey(const SteerKeyRecord &key)
{
    // An unlearned record, with function -1 or level 0xFFFF as clearLearnedKeys writes it, fails
    // this test.
    return isFunction(key.functionIndex) && key.adcValue <= LevelMax;
}

} // namespace

// Creates two labels for each line and function as children of the function's container, hidden
// until showKey. placeKeyLabels positions them later, in showEvent, once the container sizes are
// known.
SteerControlWindows::SteerControlWindows(QWidget *parent)
    : DialogFrame(parent)
    , ui(new Ui::SteerControlWindows)
    , tipDialog(new TipDialog)
{
    ui->setupUi(this);
    setupFrame();

    for (int line = 0; line < ShownLines; ++line) {
        for (int f = 0; f < FunctionCount; ++f) {
            QWidget *container = getWidgetObj(f);
            auto *voltage = new QLabel(container);
            voltage->setObjectName(QStringLiteral("label_V%1_%2").arg(line).arg(f));
            voltage->setStyleSheet(QLatin1String(VoltageStyles[line]));
            auto *key = new QLabel(container);
            key->setObjectName(QStringLiteral("label_K%1_%2").arg(line).arg(f));
            key->setStyleSheet(QLatin1String(KeyStyles[line]));
            for (QLabel *label : {voltage, key}) {
                label->setAlignment(Qt::AlignCenter);
                label->hide();
            }
            voltageLabels[line][f] = voltage;
            keyLabels[line][f] = key;
        }
    }

    buttonGroup = new QButtonGroup(this);
    for (int f = 0; f < FunctionCount; ++f)
        buttonGroup->addButton(getButtontObj(f), f);
    // The button id is the Function index, so idClicked hands onSelectButton the index directly.
    connect(buttonGroup, &QButtonGroup::idClicked, this, &SteerControlWindows::onSelectButton);

    // Single-shot with a fixed interval, so each start() pushes the check back by another 200 ms.
    conflictTimer.setSingleShot(true);
    conflictTimer.setInterval(ConflictCheckMs);
    connect(&conflictTimer, &QTimer::timeout, this, &SteerControlWindows::checkConflict);
}

SteerControlWindows::~SteerControlWindows() = default;

void SteerControlWindows::setTextUI()
{
    // Without a known language the texts stay as they are, but the key display below is rebuilt
    // all the same.
    if (knownLanguage()) {
        setTitleText(AllData::byLanguage("方控学习", "方控學習", "Steering Wheel Control"));
        ui->toolButton_AddVol->setText(AllData::byLanguage("音量加", "音量加", "Volume up"));
        ui->toolButton_SubVol->setText(AllData::byLanguage("音量减", "音量減", "Volume down"));
        ui->toolButton_Mute->setText(AllData::byLanguage("静音", "靜音", "Mute"));
        ui->toolButton_Pre->setText(AllData::byLanguage("上一曲", "上一曲", "Previous"));
        ui->toolButton_Next->setText(AllData::byLanguage("下一曲", "下一曲", "Next"));
        ui->toolButton_Play->setText(AllData::byLanguage("播放/暂停", "播放/暫停", "Play/Pause"));
        ui->pushButton_clear->setText(AllData::byLanguage("清除所有", "清除所有", "Clear all"));
        ui->pushButton_default->setText(AllData::byLanguage("默认", "默認", "Default"));
        ui->pushButton_enter->setText(AllData::byLanguage("进入学习", "進入學習", "Enter learning"));
        ui->pushButton_save->setText(AllData::byLanguage("保存", "保存", "Save"));
    }
    // Labels left from an earlier opening must not outlive a reset of the keys.
    hideKeyLabels();
    // Only the first CheckedSlots slots of the two shown lines are replayed onto the labels. If
    // two slots name the same function, the later slot's level is the one shown.
    for (int line = 0; line < ShownLines; ++line) {
        for (int slot = 0; slot < CheckedSlots; ++slot) {
            const SteerKeyRecord &key = SteerKeys[line][slot];
            if (isKey(key))
                showKey(line, key.functionIndex, key.adcValue);
        }
    }
    // Rechecks the restored keys and forgets an earlier save. A close before the next save
    // confirmation therefore sends close rather than save.
    checkConflict();
    saveConfirmed = false;
}

QLabel *SteerControlWindows::voltageLabel(int line, int function) const
{
    if (line < 0 || line >= ShownLines || !isFunction(function))
        return nullptr;
    return voltageLabels[line][function];
}

QLabel *SteerControlWindows::keyLabel(int line, int function) const
{
    if (line < 0 || line >= ShownLines || !isFunction(function))
        return nullptr;
    return keyLabels[line][function];
}

QString SteerControlWindows::voltageText(int level)
{
    // Scales the 12-bit level to a 3.3 V reference: level 2048 gives 2048 × 3.3 / 4096 = 1.65,
    // shown as "1.65V".
    return QString::number(float(level * 3.3 / 4096), 'f', 2) + QLatin1Char('V');
}

QWidget *SteerControlWindows::getWidgetObj(int index) const
{
    // Same order as the Function enum and Views, so one index addresses the container, the button
    // and its view entry.
    QWidget *const widgets[FunctionCount] = {ui->widget_AddVol, ui->widget_SubVol, ui->widget_Mute,
                                            ui->widget_Pre,    ui->widget_Next,   ui->widget_Play};
    if (!isFunction(index)) {
        DLOG << "SteerControlWindows::getWidgetObj Error:" << index;
        return nullptr;
    }
    return widgets[index];
}

QToolButton *SteerControlWindows::getButtontObj(int index) const
{
    QToolButton *const buttons[FunctionCount] = {ui->toolButton_AddVol, ui->toolButton_SubVol,
                                                ui->toolButton_Mute,   ui->toolButton_Pre,
                                                ui->toolButton_Next,   ui->toolButton_Play};
    if (!isFunction(index)) {
        DLOG << "SteerControlWindows::getButtontObj Error:" << index;
        return nullptr;
    }
    return buttons[index];
}

int SteerControlWindows::getButtontNum(QObject *button) const
{
    for (int f = 0; f < FunctionCount; ++f) {
        // Maps a button back to its device column: the Mute button (index 2) gives 5, and an
        // unknown object gives -1.
        if (getButtontObj(f) == button)
            return Views[f].position;
    }
    DLOG << "SteerControlWindows::getButtontNum Error: Invalid Button";
    return -1;
}

QString SteerControlWindows::getWidgetName(int index) const
{
    if (!isFunction(index)) {
        DLOG << "SteerControlWindows::getWidgetName Error:" << index;
        return QString();
    }
    // Builds the object name used as the id selector in checkConflict's red outline, for example
    // "widget_Mute".
    return QStringLiteral("widget_") + QLatin1String(Views[index].name);
}

QString SteerControlWindows::getImageName(int index) const
{
    return isFunction(index) ? QLatin1String(Views[index].image) : QString();
}

void SteerControlWindows::sendAction(int field)
{
    // The action travels as the CTL argument; the channel and the three numbers keep their
    // defaults.
    emit sigSenderData(0, protocol::NoReply, protocol::GroupSteerKeys, field);
}

void SteerControlWindows::showPrompt(Prompt prompt)
{
    // None clears the warning even when no language is known; the other prompts need one to have
    // text.
    if (prompt == Prompt::None) {
        ui->label_warn->clear();
        return;
    }
    if (!knownLanguage())
        return;
    switch (prompt) {
    case Prompt::Select:
        ui->label_warn->setText(AllData::byLanguage("请选择需要学习的功能按键", "請選擇需要學習的功能按鍵",
                                                    "Please select the function buttons that need to be learned"));
        break;
    case Prompt::Press:
        ui->label_warn->setText(AllData::byLanguage("请按下需要学习的物理按键", "請按下需要學習的物理按鍵",
                                                    "Please press the physical button that needs to be learned"));
        break;
    case Prompt::Conflict:
        ui->label_warn->setText(AllData::byLanguage("按键有冲突，请重新学习", "按鍵有衝突，請重新學習",
                                                    "Button conflict, please relearn"));
        break;
    case Prompt::None:
        break;
    }
}

// The function's image at side x side pixels, its shape filled with one colour.
QPixmap SteerControlWindows::tintedIcon(int function, int side, const QColor &colour) const
{
    // SourceIn keeps the icon's alpha and replaces its colour, so only the shape takes the tint.
    QPixmap pixmap = QIcon(QStringLiteral(":/prefix/image/%1.png").arg(getImageName(function))).pixmap(side, side);
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), colour);
    return pixmap;
}

// Restores the resource icon and default style on every button, undoing any grey or orange tint.
void SteerControlWindows::plainIcons()
{
    for (int f = 0; f < FunctionCount; ++f) {
        QToolButton *button = getButtontObj(f);
        button->setIcon(QIcon(QStringLiteral(":/prefix/image/%1.png").arg(getImageName(f))));
        button->setStyleSheet(QString());
    }
}

void SteerControlWindows::setLearningEnabled(bool on)
{
    for (int f = 0; f < FunctionCount; ++f)
        getButtontObj(f)->setEnabled(on);
    ui->pushButton_clear->setEnabled(on);
    ui->pushButton_default->setEnabled(on);
    ui->pushButton_save->setEnabled(on);
    if (on) {
        plainIcons();
        showPrompt(Prompt::Select);
        return;
    }
    // Disabled buttons get a grey icon of 70 px when maximized and 50 px otherwise, and a grey
    // text colour.
    const int side = WindowMaximized ? 70 : 50;
    for (int f = 0; f < FunctionCount; ++f) {
        QToolButton *button = getButtontObj(f);
        button->setIcon(QIcon(tintedIcon(f, side, Grey)));
        button->setStyleSheet(QStringLiteral("color: rgb(100, 100, 100);"));
    }
    showPrompt(Prompt::None);
}

void SteerControlWindows::hideKeyLabels()
{
    for (int line = 0; line < ShownLines; ++line) {
        for (int f = 0; f < FunctionCount; ++f) {
            voltageLabels[line][f]->hide();
            keyLabels[line][f]->hide();
        }
    }
}

// A level beyond 4095 is no key: the function's labels of that line are hidden.
void SteerControlWindows::showKey(int line, int function, int level)
{
    QLabel *voltage = voltageLabels[line][function];
    QLabel *key = keyLabels[line][function];
    if (level > LevelMax) {
        voltage->hide();
        key->hide();
        return;
    }
    voltage->setText(voltageText(level));
    voltage->show();
    key->setText(QStringLiteral("Key%1").arg(line + 1));
    key->show();
}

void SteerControlWindows::clearLearnedKeys()
{
    hideKeyLabels();
    // Every slot of every line is marked unlearned, not just the shown ones, so conflict checks
    // and later openings see nothing old.
    for (int line = 0; line < ShownLines; ++line) {
        for (SteerKeyRecord &key : SteerKeys[line]) {
            key.adcValue = 0xFFFF;
            key.functionIndex = -1;
        }
    }
    checkConflict();
}

void SteerControlWindows::checkConflict()
{
    // Starts from no conflict, the Press prompt and unmarked fields. Any conflicting pair found
    // below replaces the prompt with the conflict warning.
    conflictFound = false;
    showPrompt(Prompt::Press);
    for (int f = 0; f < FunctionCount; ++f)
        getWidgetObj(f)->setStyleSheet(QString());
    for (int line = 0; line < ShownLines; ++line) {
        for (int i = 0; i < CheckedSlots; ++i) {
            // Each unordered pair of the first CheckedSlots slots is compared once (j < i). For
            // example, levels 1000 and 1055 differ by 55 and conflict, while 1000 and 1061 do not.
            for (int j = 0; j < i; ++j) {
                const SteerKeyRecord &a = SteerKeys[line][i];
                const SteerKeyRecord &b = SteerKeys[line][j];
                if (!isKey(a) || !isKey(b) || std::abs(int(a.adcValue) - int(b.adcValue)) > ConflictDistance)
                    continue;
                conflictFound = true;
                for (int f : {a.functionIndex, b.functionIndex}) {
                    // Scoping the rule to the container's own object name keeps the red border off
                    // its child widgets.
                    getWidgetObj(f)->setStyleSheet(
                        QStringLiteral("#%1{border: 1px solid rgb(250, 0, 0);}").arg(getWidgetName(f)));
                }
                showPrompt(Prompt::Conflict);
            }
        }
    }
}

void SteerControlWindows::onDeviceReply(int code, int line, int slot)
{
    switch (code) {
    case protocol::FieldSteerEnter:
        setLearningEnabled(true);
        break;
    case protocol::FieldSteerSave:
        // The remembered confirmation makes done send save again when the dialog closes.
        saveConfirmed = true;
        setLearningEnabled(false);
        break;
    case protocol::FieldSteerLearnKey:
        learnedKey(line, slot);
        break;
    default:
        break;
    }
}

// 1. Show the key on its function's field (lines 0 and 1 have one).
// 2. Acknowledge it, also on lines without a display.
// 3. Check for conflicts once the burst of keys is over.
void SteerControlWindows::learnedKey(int line, int slot)
{
    // The bounds are the full table (SteerKeyRows by SteerKeySlots), which is wider than the two
    // shown lines.
    if (line < 0 || line >= SteerKeyRows || slot < 0 || slot >= SteerKeySlots)
        return;
    const SteerKeyRecord &key = SteerKeys[line][slot];
    // A slot without a valid function is neither shown, acknowledged nor checked.
    if (isFunction(key.functionIndex)) {
        if (line < ShownLines)
            showKey(line, key.functionIndex, key.adcValue);
        emit sigSenderData(0, protocol::NoReply, protocol::GroupSteerKeys, protocol::FieldSteerKey, -1, line, slot);
        // Restarting on each key delays the check until reports have paused for 200 ms.
        conflictTimer.start();
    }
    // After a confirmed save, a newly reported key prompts the user to pick the next function.
    if (saveConfirmed)
        showPrompt(Prompt::Select);
}

void SteerControlWindows::onSelectButton(int num)
{
    QToolButton *button = getButtontObj(num);
    if (!button)
        return;
    // The orange icon is built before plainIcons resets every button, then given to the chosen
    // one. Its 65 or 45 px matches the icon size set in showEvent.
    const QPixmap orange = tintedIcon(num, WindowMaximized ? 65 : 45, Orange);
    plainIcons();
    button->setStyleSheet(num == VolumeUp ? QStringLiteral("color: rgb(255, 85, 00);")
                                          : QStringLiteral("color: rgb(255, 85, 0);"));
    button->setIcon(QIcon(orange));
    // The learn request carries the function index as num1 and its device column as num2.
    emit sigSenderData(0, protocol::NoReply, protocol::GroupSteerKeys, protocol::FieldSteerLearnKey, -1, num,
                       getButtontNum(button));
    showPrompt(Prompt::Press);
}

// The old keys go before the device is asked, so keys it reports at once are kept.
void SteerControlWindows::on_pushButton_enter_clicked()
{
    clearLearnedKeys();
    setLearningEnabled(true);
    sendAction(protocol::FieldSteerEnter);
}

void SteerControlWindows::on_pushButton_save_clicked()
{
    // Keys reported in the last moment are checked now, not by the deferred check.
    checkConflict();
    if (conflictFound) {
        if (knownLanguage())
            tipDialog->setTipData(1, QStringLiteral(":/prefix/image/error.png"), NameTables[Name::Error],
                                  AllData::byLanguage("按键有冲突", "按鍵有衝突", "Conflicting keys"),
                                  NameTables[Name::OK], QString(), QString());
        // The error is shown modally and learning stays enabled, so the conflicting keys can be
        // relearned.
        tipDialog->exec();
        return;
    }
    // The buttons are disabled before the request; the device's save reply then sets
    // saveConfirmed.
    setLearningEnabled(false);
    sendAction(protocol::FieldSteerSave);
}

void SteerControlWindows::on_pushButton_clear_clicked()
{
    clearLearnedKeys();
    // Clearing also ends learning on screen; the user must press Enter again to learn.
    setLearningEnabled(false);
    sendAction(protocol::FieldSteerClear);
}

void SteerControlWindows::on_pushButton_default_clicked()
{
    sendAction(protocol::FieldSteerDefault);
}

void SteerControlWindows::done(int result)
{
    // The device must not stay in learning mode: a confirmed save is saved again,
    // anything else leaves learning without saving.
    if (isVisible())
        sendAction(saveConfirmed ? protocol::FieldSteerSave : protocol::FieldSteerClose);
    DialogFrame::done(result);
}

void SteerControlWindows::closeEvent(QCloseEvent *event)
{
    // A close of the visible dialog goes through done, so the device is told; the event is
    // accepted either way.
    if (isVisible())
        done(-1);
    event->accept();
}

void SteerControlWindows::showEvent(QShowEvent *event)
{
    DialogFrame::showEvent(event);
    // Each opening starts with plain icons sized for the current window state, and with learning
    // disabled until Enter is pressed or the device reports learning on.
    plainIcons();
    const int side = WindowMaximized ? 65 : 45;
    for (int f = 0; f < FunctionCount; ++f)
        getButtontObj(f)->setIconSize(QSize(side, side));
    // Placed here rather than in the constructor because container sizes are known only once the
    // dialog is shown.
    placeKeyLabels();
    setLearningEnabled(false);
}

void SteerControlWindows::applyFonts()
{
    const QFont font = frameFont(baseFontPixels(0.6));
    for (int f = 0; f < FunctionCount; ++f)
        getButtontObj(f)->setFont(font);
}

// Voltage labels in the top corners, key labels in the bottom corners, 1 pixel in.
void SteerControlWindows::placeKeyLabels()
{
    // Label height, widths and font scale with the maximized state. The font is 70% of the label
    // height, for example int(0.7 × 16) = 11 px.
    const int h = WindowMaximized ? 22 : 16;
    const int voltageWidth = WindowMaximized ? 55 : 40;
    const int keyWidth = WindowMaximized ? 40 : 30;
    const QFont font = frameFont(int(0.7 * h));
    for (int f = 0; f < FunctionCount; ++f) {
        const QWidget *container = getWidgetObj(f);
        const int w = container->width();
        const int bottom = container->height() - h - 1;
        voltageLabels[0][f]->setGeometry(1, 1, voltageWidth, h);
        keyLabels[0][f]->setGeometry(1, bottom, keyWidth, h);
        voltageLabels[1][f]->setGeometry(w - voltageWidth - 1, 1, voltageWidth, h);
        keyLabels[1][f]->setGeometry(w - keyWidth - 1, bottom, keyWidth, h);
        for (int line = 0; line < ShownLines; ++line) {
            voltageLabels[line][f]->setFont(font);
            keyLabels[line][f]->setFont(font);
        }
    }
}
