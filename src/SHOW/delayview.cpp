/*
 * Edits the delay of one output in the delay window and moves the other outputs of its delay group
 * along with it. Each change writes ChannelData[outputIndex].delay through applyDelay, which
 * reports it with SigSyncData and sends it to the device at once. shiftGroup then moves every
 * other member of the same group by the same number of steps, but only records them in
 * movedMembers. Those members go out in onTimeoutSend: either when the single-shot timer ends 1000
 * ms after the last slider or step change, or at once on a slider release, a focus loss, a typed
 * value or a group change. sliderReady keeps refreshes of the slider from being taken as user
 * moves.
 */
#include "delayview.h"
#include "ui_delayview.h"

#include "alldata.h"
#include "dlog.h"
#include "protocol.h"

#include <QButtonGroup>
#include <QDoubleValidator>
#include <QLocale>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// Item code that updateItem and SigSyncData use for the delay; updateItem redraws the row only for
// this code.
constexpr int ItemDelay = 5;
constexpr int SendDelayMs = 1000;
// Groups 1 to 5. With the Clear button as id 0 there are six buttons, ids 0 to GroupCount.
constexpr int GroupCount = 5;
// Display units of AllData::delayToText and AllData::textToDelay.
constexpr int UnitMs = 0;
constexpr int UnitCm = 1;
constexpr int UnitInch = 2;

// Frame that showGroup draws around the button of the output's current group.
const char GroupFrameLook[] = "QToolButton{border: 1px solid rgb(252, 67, 65);}";
// Text colour of the three edits while the stored delay is above DelayMax.
const char OverRangeLook[] = "color: rgb(220, 0, 0);";

} // namespace

DelayView::DelayView(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::DelayView>())
{
    ui->setupUi(this);

    // One validator serves all three edits: 0 to 99999 with up to three decimals. The C locale
    // makes the decimal point a '.', which is what QString::toFloat in onEditTyped reads.
    validator = new QDoubleValidator(this);
    validator->setBottom(0);
    validator->setTop(99999);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setDecimals(3);
    validator->setLocale(QLocale::c());
    for (DLineEdit *edit : {ui->lineEdit_ms, ui->lineEdit_cm, ui->lineEdit_inch}) {
        edit->setValidator(validator);
        edit->setUnitVisible(true);
    }

    // The ids become the group number handed to onDelaySync: 0 for Clear (no group) and 1 to 5 for
    // the sync buttons.
    buttonGroup = std::make_unique<QButtonGroup>();
    buttonGroup->addButton(ui->toolButton_Clear, 0);
    buttonGroup->addButton(ui->toolButton_Sync_1, 1);
    buttonGroup->addButton(ui->toolButton_Sync_2, 2);
    buttonGroup->addButton(ui->toolButton_Sync_3, 3);
    buttonGroup->addButton(ui->toolButton_Sync_4, 4);
    buttonGroup->addButton(ui->toolButton_Sync_5, 5);
    connect(buttonGroup.get(), &QButtonGroup::idClicked, this, &DelayView::onDelaySync);

    connect(ui->horizontalSlider, &CS_Slider::sigReleaseValue, this, &DelayView::onMouseReleaseValue);
    connect(ui->lineEdit_ms, &DLineEdit::RetValue, this, &DelayView::onValue_Delay_ms);
    connect(ui->lineEdit_cm, &DLineEdit::RetValue, this, &DelayView::onValue_Delay_cm);
    connect(ui->lineEdit_inch, &DLineEdit::RetValue, this, &DelayView::onValue_Delay_inch);

    // One send of the group members, 1000 ms after the last change of the row.
    sendTimer = new QTimer(this);
    sendTimer->setSingleShot(true);
    sendTimer->setInterval(SendDelayMs);
    connect(sendTimer, &QTimer::timeout, this, &DelayView::onTimeoutSend);

    outputIndex = 0;
    sliderReady = false;
}

DelayView::~DelayView()
{
    // The form's widgets outlive this part of the object: a focused edit reports its
    // focus loss while they are deleted, and that must not reach this object's slots.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

QToolButton *DelayView::getButtonObj(int id) const
{
    switch (id) {
    case 0:
        return ui->toolButton_Clear;
    case 1:
        return ui->toolButton_Sync_1;
    case 2:
        return ui->toolButton_Sync_2;
    case 3:
        return ui->toolButton_Sync_3;
    case 4:
        return ui->toolButton_Sync_4;
    case 5:
        return ui->toolButton_Sync_5;
    // Any id outside 0 to 5 gives nullptr, and showGroup then frames no button.
    default:
        DLOG << "DelayView::getButtonObj Error" << id;
        return nullptr;
    }
}

bool DelayView::isSendPending() const
{
    return sendTimer->isActive();
}

void DelayView::init(int ch)
{
    // An out-of-range output leaves the row as it was, including its label and outputIndex.
    if (ch < 0 || ch >= OutputMax) {
        DLOG << "DelayView::init Error:" << ch;
        return;
    }
    // sliderReady stays false until the end, so the slider value that showDelay sets is not
    // handled as a user move and sent again.
    sliderReady = false;
    switch (LanguageIndex) {
    case Language::SimplifiedChinese:
        ui->label_ms->setText("毫秒");
        ui->label_cm->setText("厘米");
        ui->label_inch->setText("英寸");
        break;
    case Language::TraditionalChinese:
        ui->label_ms->setText("毫秒");
        ui->label_cm->setText("釐米");
        ui->label_inch->setText("英寸");
        break;
    case Language::English:
        ui->label_ms->setText("ms");
        ui->label_cm->setText("cm");
        ui->label_inch->setText("inch");
        break;
    default:
        break;
    }
    outputIndex = ch;
    // Outputs 0 to 15 read OUT1 to OUT16. From 16 on a letter follows, so 16 gives OUT A and 19
    // gives OUT D.
    ui->label_CH->setText(ch < 16 ? QString("OUT%1").arg(ch + 1) : QString("OUT %1").arg(QChar('A' + ch - 16)));
    SetOutText(ChannelData[ch].channelType);
    ui->lineEdit_ms->setUnitText("ms");
    ui->lineEdit_cm->setUnitText("cm");
    ui->lineEdit_inch->setUnitText("inch");
    showDelay();
    showGroup();
    sliderReady = true;
}

void DelayView::updateItem(int item)
{
    sliderReady = false;
    if (item == ItemDelay)
        showDelay();
    sliderReady = true;
}

// Edits, their stored step counts, their colour and the slider from the record.
void DelayView::showDelay()
{
    const int delay = ChannelData[outputIndex].delay;
    const int steps = AllData::delayToSteps(delay);
    // The over-range colour follows the stored delay, not the slider.
    const QString look = delay > DelayMax ? OverRangeLook : "";
    const struct {
        DLineEdit *edit;
        int unit;
    } edits[] = {{ui->lineEdit_ms, UnitMs}, {ui->lineEdit_cm, UnitCm}, {ui->lineEdit_inch, UnitInch}};
    for (const auto &e : edits) {
        e.edit->setStyleSheet(look);
        // Each edit stores the step count, but its text is computed from the delay itself,
        // converted to that edit's unit.
        e.edit->setValue(steps, 1);
        e.edit->setText(AllData::delayToText(delay, e.unit));
    }
    ui->horizontalSlider->setValue(steps);
}

void DelayView::showGroup()
{
    // Every button loses its frame first, then only the button of the current group gets one.
    // Group 0 frames the Clear button.
    for (int id = 0; id <= GroupCount; ++id)
        getButtonObj(id)->setStyleSheet(QString());
    if (QToolButton *button = getButtonObj(ChannelData[outputIndex].delaySync))
        button->setStyleSheet(GroupFrameLook);
}

void DelayView::SetOutText(int type)
{
    if (type < 0 || type >= ChannelType::Count) {
        DLOG << "DelayView::SetOutText Error:" << type;
        return;
    }
    // Off and Bypass have their own names. Role types 1 and up map to consecutive entries from
    // Name::RoleFirst; for example, type 3 reads NameTables[RoleFirst + 2].
    if (type == ChannelType::Off)
        ui->label_OutPut->setText(NameTables[Name::Off]);
    else if (type == ChannelType::Bypass)
        ui->label_OutPut->setText(NameTables[Name::Bypass]);
    else
        ui->label_OutPut->setText(NameTables[Name::RoleFirst + type - 1]);
}

void DelayView::setFontSize()
{
    // The group buttons are square: 35 px while the main window is maximised, 20 px otherwise.
    const int side = WindowMaximized ? 35 : 20;
    for (int id = 0; id <= GroupCount; ++id)
        getButtonObj(id)->setFixedSize(side, side);

    QFont font("Microsoft YaHei");
    // Labels and edits use 0.6 of FontBaseHeight. A result of 0 or less keeps their current font.
    const int textPx = int(FontBaseHeight * 0.6);
    if (textPx > 0) {
        font.setPixelSize(textPx);
        for (QLabel *label : findChildren<QLabel *>())
            label->setFont(font);
    }
    for (QToolButton *button : findChildren<QToolButton *>()) {
        // Each tool button's text is 0.6 of its own height, so the setFixedSize above must run
        // first. For example, a 35 px button gets 21 px text.
        const int px = int(0.6 * button->height());
        if (px <= 0)
            continue;
        QFont buttonFont("Microsoft YaHei");
        buttonFont.setPixelSize(px);
        button->setFont(buttonFont);
    }
    for (DLineEdit *edit : {ui->lineEdit_ms, ui->lineEdit_cm, ui->lineEdit_inch}) {
        if (textPx > 0) {
            edit->setFont(font);
            edit->setUnitFont(font);
        }
    }
    ui->lineEdit_ms->setUnitText("ms");
    ui->lineEdit_cm->setUnitText("cm");
    ui->lineEdit_inch->setUnitText("inch");
}

// ---- changing the delay ----

void DelayView::applyDelay(int delay)
{
    // The record is written and reported before the send. The delay goes out as two bytes, high
    // then low; for example, 300 gives 1 and 44.
    ChannelData[outputIndex].delay = quint16(delay);
    emit SigSyncData(ItemDelay, outputIndex);
    emit sigSenderData(0, protocol::NoReply, protocol::GroupOutput, protocol::FieldDelay, outputIndex, delay >> 8,
                       delay & 0xFF, 255);
}

// Converts a step count to the stored delay, so the result lies on the step grid.
void DelayView::applySteps(int steps)
{
    applyDelay(AllData::stepsToDelay(steps));
}

void DelayView::shiftGroup(int delta)
{
    // A step of zero moves no member, not even onto the step grid.
    const int group = ChannelData[outputIndex].delaySync;
    // Group 0 means the output belongs to no group.
    if (group == 0 || delta == 0)
        return;
    // Only outputs that are in use and fit in ChannelData are considered.
    const int count = qMin(OutputCount, OutputMax);
    for (int i = 0; i < count; ++i) {
        if (i == outputIndex || ChannelData[i].delaySync != group)
            continue;
        // Each member moves by the same step count from its own grid position and is capped at
        // DelayMax. With delta 3, a member at step 10 goes to stepsToDelay(13).
        const int moved = qMin(AllData::stepsToDelay(AllData::delayToSteps(ChannelData[i].delay) + delta),
                               DelayMax);
        // Only members whose delay actually changes are queued, each once and in ascending order,
        // so onTimeoutSend sends every member a single time.
        if (moved != ChannelData[i].delay && !movedMembers.contains(i))
            movedMembers.insert(std::lower_bound(movedMembers.begin(), movedMembers.end(), i), i);
        ChannelData[i].delay = quint16(moved);
        // Every member's row is refreshed, even when its delay did not change.
        emit SigSyncData(ItemDelay, i);
    }
}

void DelayView::onTimeoutSend()
{
    // Everything moved so far goes out now; nothing is left for the timer. The members are
    // those the steps moved, even one that has left the group since.
    sendTimer->stop();
    // The list is emptied before the signals go out, so a call made while sending finds nothing
    // left to send.
    const QList<int> members = std::exchange(movedMembers, {});
    for (int i : members) {
        const int delay = ChannelData[i].delay;
        emit sigSenderData(0, protocol::NoReply, protocol::GroupOutput, protocol::FieldDelay, i, delay >> 8,
                           delay & 0xFF, 255);
    }
}

void DelayView::on_horizontalSlider_valueChanged(int value)
{
    if (!sliderReady)
        return;
    // old is read before applySteps overwrites the record. The difference from it is the step
    // count the group moves by.
    const int old = AllData::delayToSteps(ChannelData[outputIndex].delay);
    // Each move restarts the timer. This output is sent on every move, while its members wait
    // until 1000 ms after the drag stops.
    sendTimer->start(SendDelayMs);
    applySteps(value);
    shiftGroup(value - old);
}

void DelayView::onMouseReleaseValue(int value)
{
    sliderReady = false;
    const int old = AllData::delayToSteps(ChannelData[outputIndex].delay);
    // A release sends everything now, so the pending timer is cancelled first.
    sendTimer->stop();
    applySteps(value);
    shiftGroup(value - old);
    onTimeoutSend();
    sliderReady = true;
}

void DelayView::onEditStep(DLineEdit *edit, int V, bool isUpData)
{
    const int old = AllData::delayToSteps(ChannelData[outputIndex].delay);
    // A stop before the timer fired still sends the members it was holding back.
    const bool pending = sendTimer->isActive();
    // The unsigned compare also rejects negative values, since -1 becomes a huge number. The edit
    // then gets the record's step count back.
    if (uint(V) > uint(DelaySteps)) {
        edit->setValue(old, 1);
        sendTimer->stop();
        if (pending)
            onTimeoutSend();
        return;
    }
    // A step change keeps the member sends waiting, while a focus loss stops the timer and sends
    // them below.
    if (isUpData)
        sendTimer->start(SendDelayMs);
    else
        sendTimer->stop();
    // A focus loss re-applies the stored step count. When that is the record's own, nothing
    // was edited: the record keeps its delay even off the step grid, and the group stays.
    if (!isUpData && V == old)
        applyDelay(ChannelData[outputIndex].delay);
    else
        applySteps(V);
    edit->selectAll();
    // The group moves by V - old; with V equal to old, no member moves.
    shiftGroup(V - old);
    // The focus loss ends the edit: every member moved so far is sent now.
    if (!isUpData)
        onTimeoutSend();
}

void DelayView::onValue_Delay_ms(int num, int V, bool isUpData)
{
    Q_UNUSED(num)
    onEditStep(ui->lineEdit_ms, V, isUpData);
}

void DelayView::onValue_Delay_cm(int num, int V, bool isUpData)
{
    Q_UNUSED(num)
    onEditStep(ui->lineEdit_cm, V, isUpData);
}

void DelayView::onValue_Delay_inch(int num, int V, bool isUpData)
{
    Q_UNUSED(num)
    onEditStep(ui->lineEdit_inch, V, isUpData);
}

void DelayView::onEditTyped(DLineEdit *edit, int unit)
{
    // Only Return or Enter applies a typed value; a focus loss is handled by RetValue.
    if (!edit->hasFocus())
        return;
    // Text that is not a number leaves the record as it is.
    bool ok = false;
    const float number = edit->text().toFloat(&ok);
    if (!ok)
        return;
    const int old = AllData::delayToSteps(ChannelData[outputIndex].delay);
    // The typed value is not put on the step grid. The group moves by the step difference it
    // makes: going from step 10 to a delay at step 12 moves the members by 2.
    const int delay = AllData::textToDelay(number, unit);
    applyDelay(delay);
    edit->selectAll();
    shiftGroup(AllData::delayToSteps(delay) - old);
    // A typed value is final, so the moved members go out now.
    onTimeoutSend();
}

void DelayView::on_lineEdit_ms_editingFinished()
{
    onEditTyped(ui->lineEdit_ms, UnitMs);
}

void DelayView::on_lineEdit_cm_editingFinished()
{
    onEditTyped(ui->lineEdit_cm, UnitCm);
}

void DelayView::on_lineEdit_inch_editingFinished()
{
    onEditTyped(ui->lineEdit_inch, UnitInch);
}

void DelayView::onDelaySync(int num)
{
    // Members moved under the old group are sent before the group changes.
    if (sendTimer->isActive())
        onTimeoutSend();
    // The group number is stored as one byte. num comes from the button ids 0 to 5.
    ChannelData[outputIndex].delaySync = quint8(num);
    showGroup();
    // Only the group number is sent; the delays of the new group's members are not touched.
    emit sigSenderData(0, protocol::NoReply, protocol::GroupOutputExtra, protocol::FieldDelaySync, outputIndex, num,
                       255, 255);
}
