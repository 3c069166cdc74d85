/*
 * Shows one output's mix row. For each of the MixInput::Count inputs there is a switch button, a
 * level edit and a cell, found by object name from CellSuffix. setOutput loads the row from
 * ChannelData[out].mix. Every change, whether from a button, a wheel or Up/Down step, or typed
 * text, writes a level from 0 to LevelMax back into that record and emits one GroupMixer command
 * naming the output and the input. Hovering a button shows a tooltip with both names and colours
 * the output heading.
 */
#include "remixedview.h"
#include "ui_remixedview.h"

#include "alldata.h"
#include "dlog.h"
#include "protocol.h"

#include <QButtonGroup>
#include <QCursor>
#include <QIntValidator>
#include <QSignalMapper>
#include <QToolTip>

namespace {

// Highest mix level; 0 means the input is off in this output.
constexpr int LevelMax = 100;

// Object-name suffix of each cell, by MixInput.
const char *const CellSuffix[MixInput::Count] = {
    "High_Level1",  "High_Level2",  "High_Level3",  "High_Level4",  "High_Level5",  "High_Level6",
    "High_Level7",  "High_Level8",  "High_Level9",  "High_Level10", "High_Level11", "High_Level12",
    "High_Level13", "High_Level14", "High_Level15", "High_Level16", "Low_Level_L",  "Low_Level_R",
    "Player_BT_L",  "Player_BT_R",  "Fiber_HFC_L",  "Fiber_HFC_R"};

// Style of a button whose level is above 0; other buttons get an empty sheet.
const char OnLook[] =
    "QToolButton{border: 0px;color: rgb(250, 250, 250);background-color: qlineargradient(x1: 0, y1: 0, x2: 0, "
    "y2: 1, stop: 0 rgba(243, 73, 73, 255), stop: 0.25 rgba(226, 63, 63, 255), stop: 0.5 rgba(213, 56, 56, 255), "
    "stop: 0.75 rgba(196, 46, 46, 255), stop: 1 rgba(179, 36, 36, 255));}";
const char HeadingHoverLook[] = "QLabel{color: rgb(252, 67, 65);}";

bool validInput(int num)
{
    // The unsigned compare also rejects a negative num, because -1 becomes a huge value.
    return uint(num) < uint(MixInput::Count);
}

} // namespace

RemixedView::RemixedView(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::RemixedView>())
{
    ui->setupUi(this);
    for (int i = 0; i < MixInput::Count; ++i) {
        const QString suffix = CellSuffix[i];
        buttons[i] = findChild<DToolButton *>("TB_" + suffix);
        edits[i] = findChild<DLineEdit *>("lineEdit_" + suffix);
        cells[i] = findChild<QWidget *>("widget_" + suffix);
    }

    buttonGroup = std::make_unique<QButtonGroup>();
    for (int i = 0; i < MixInput::Count; ++i) {
        // The button's id is its MixInput index, which idClicked hands to onButtonMixSW.
        buttonGroup->addButton(buttons[i], i);
        connect(buttons[i], &DToolButton::hovered, this, &RemixedView::onToolButtonHovered);
        connect(buttons[i], &DToolButton::left, this, &RemixedView::onToolButtonLeft);
    }
    connect(buttonGroup.get(), &QButtonGroup::idClicked, this, &RemixedView::onButtonMixSW);

    // One validator, owned by this widget, serves every edit. It lets through up to three digits,
    // and the handlers enforce the range 0 to LevelMax.
    validator = new QIntValidator(0, 999, this);

    editMapper = std::make_unique<QSignalMapper>();
    for (int i = 0; i < MixInput::Count; ++i) {
        DLineEdit *edit = edits[i];
        edit->setValidator(validator);
        // The mapper turns each edit's editingFinished into a call to onEditValue with that edit's
        // index.
        editMapper->setMapping(edit, i);
        connect(edit, &QLineEdit::editingFinished, editMapper.get(), qOverload<>(&QSignalMapper::map));
        connect(edit, &DLineEdit::RetValue, this, &RemixedView::onValue_Vol);
        connect(edit, &DLineEdit::SwitchLineEdit, this, &RemixedView::sigSwitchFocus);
    }
    connect(editMapper.get(), &QSignalMapper::mappedInt, this, &RemixedView::onEditValue);

    // The first button's form size is kept as the base that setFontSize scales.
    buttonSize = ui->TB_High_Level1->size();
}

RemixedView::~RemixedView()
{
    // The form's widgets outlive this part of the object: a focused edit reports its
    // focus loss while they are deleted, and that must not reach this object's slots.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

void RemixedView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
}

QToolButton *RemixedView::getButtonObj(int num) const
{
    if (!validInput(num)) {
        DLOG << "RemixedView::getButtonObj Error" << num;
        return nullptr;
    }
    return buttons[num];
}

DLineEdit *RemixedView::getLineEditObj(int num) const
{
    if (!validInput(num)) {
        DLOG << "RemixedView::getLineEditObj Error" << num;
        return nullptr;
    }
    return edits[num];
}

QWidget *RemixedView::getWidgetObj(int num) const
{
    if (!validInput(num)) {
        DLOG << "RemixedView::getWidgetObj Error" << num;
        return nullptr;
    }
    return cells[num];
}

int RemixedView::getButtonNum(const QObject *object) const
{
    for (int i = 0; i < MixInput::Count; ++i) {
        if (buttons[i] == object)
            return i;
    }
    DLOG << "RemixedView::getButtonNum Error";
    // An unknown object is logged and falls back to input 0.
    return 0;
}

QString RemixedView::inputName(int num) const
{
    if (!validInput(num))
        return QString();
    static const char *const simplified[] = {"低电平输入左", "低电平输入右", "蓝牙/播放器/USB左",
                                             "蓝牙/播放器/USB右", "光纤/同轴/外置左", "光纤/同轴/外置右"};
    static const char *const traditional[] = {"低電平輸入左", "低電平輸入右", "藍牙/播放器/USB左",
                                              "藍牙/播放器/USB右", "光纖/同軸/外置左", "光纖/同軸/外置右"};
    static const char *const english[] = {"LL Input L",      "LL Input R",          "BT/Player/USB L",
                                          "BT/Player/USB R", "Opt/Coax/External L", "Opt/Coax/External R"};
    // High-level inputs get a numbered name counted from 1; the others take the table entry at
    // their offset past the high-level inputs.
    const bool high = num < HighLevelInputCount;
    const int other = num - HighLevelInputCount;
    switch (LanguageIndex) {
    case Language::SimplifiedChinese:
        return high ? QString("高电平输入%1").arg(num + 1) : QString(simplified[other]);
    case Language::TraditionalChinese:
        return high ? QString("高電平輸入%1").arg(num + 1) : QString(traditional[other]);
    case Language::English:
        return high ? QString("HL Input %1").arg(num + 1) : QString(english[other]);
    default:
        // An unknown language gives an empty name.
        return QString();
    }
}

QString RemixedView::outputName() const
{
    // Outputs 0 to 15 read OUT1 to OUT16; from 16 on they take letters, so 16 gives "OUT A" and 17
    // gives "OUT B".
    return outputIndex < 16 ? QString("OUT%1").arg(outputIndex + 1)
                            : QString("OUT %1").arg(QChar('A' + outputIndex - 16));
}

void RemixedView::setOutput(int out)
{
    // The unsigned compare rejects both negative and too-large indices, and outputIndex keeps its
    // old value.
    if (uint(out) >= uint(OutputMax)) {
        DLOG << "RemixedView::setOutput Error" << out;
        return;
    }
    outputIndex = out;
    ui->label_CH->setText(outputName());
    for (int i = 0; i < MixInput::Count; ++i) {
        // setButtonState sets the button look and the edit text, and setEditValue sets the edit's
        // stored value; both are needed for the cell to match the record.
        const int level = ChannelData[out].mix[i];
        setButtonState(i, level);
        setEditValue(level, i);
    }
}

void RemixedView::setButtonState(int num, int level)
{
    if (!validInput(num))
        return;
    buttons[num]->setStyleSheet(level > 0 ? OnLook : "");
    edits[num]->setText(QString::number(level));
}

void RemixedView::setEditValue(int level, int num)
{
    if (!validInput(num))
        return;
    edits[num]->setValue(level, num);
}

void RemixedView::setEditFocus(int num)
{
    if (!validInput(num))
        return;
    edits[num]->setFocus(Qt::OtherFocusReason);
    edits[num]->selectAll();
}

void RemixedView::sendLevel(int num)
{
    // High-level inputs and the others are sent under different fields; both carry the output and
    // input indices.
    const int field = num < HighLevelInputCount ? protocol::FieldMixHigh : protocol::FieldMixExtra;
    emit sigSenderData(0, protocol::NoReply, protocol::GroupMixer, field, outputIndex, num, 255, 255);
}

void RemixedView::onButtonMixSW(int num)
{
    if (!validInput(num))
        return;
    ChannelRecord &r = ChannelData[outputIndex];
    const int level = r.mix[num];
    int next;
    // Turning off saves the level in savedMix, and turning on restores it, or LevelMax when none
    // was saved. For example, 40 turned off saves 40 and sends 0; turned on again it sends 40.
    if (level != 0) {
        r.savedMix[num] = quint8(level);
        next = 0;
    } else {
        next = r.savedMix[num] != 0 ? r.savedMix[num] : LevelMax;
    }
    r.mix[num] = quint8(next);
    setEditValue(next, num);
    setButtonState(num, next);
    sendLevel(num);
}

void RemixedView::onValue_Vol(int num, int V, bool isUpData)
{
    if (!validInput(num))
        return;
    ChannelRecord &r = ChannelData[outputIndex];
    // The unsigned compare rejects negatives and values above LevelMax; the edit falls back to the
    // stored level and nothing is sent.
    if (uint(V) > uint(LevelMax)) {
        setEditValue(r.mix[num], num);
        return;
    }
    r.mix[num] = quint8(V);
    setEditValue(V, num);
    edits[num]->setText(QString::number(V));
    // Without isUpData the record and the edit change, but the button look stays and nothing is
    // sent.
    if (!isUpData)
        return;
    setButtonState(num, V);
    edits[num]->selectAll();
    sendLevel(num);
}

void RemixedView::onEditValue(int num)
{
    if (!validInput(num))
        return;
    DLineEdit *edit = edits[num];
    if (!edit->hasFocus())
        return;
    bool ok = false;
    double x = edit->text().toDouble(&ok);
    if (!ok)
        x = 0;
    // Unparsable text counts as 0. For example, "150" gives 100, "-5" gives 0 and "42.7" gives 42.
    const int level = x > LevelMax ? LevelMax : x < 0 ? 0 : int(x);
    ChannelData[outputIndex].mix[num] = quint8(level);
    setEditValue(level, num);
    setButtonState(num, level);
    edit->selectAll();
    sendLevel(num);
}

void RemixedView::onToolButtonHovered()
{
    const int num = getButtonNum(sender());
    // Example text in English: "OUT3 HL Input 5" for output 2 and input 4.
    QToolTip::showText(QCursor::pos(), outputName() + " " + inputName(num), this);
    emit sigHoverButton(num);
    ui->label_CH->setStyleSheet(HeadingHoverLook);
}

void RemixedView::onToolButtonLeft()
{
    const int num = getButtonNum(sender());
    emit sigLeftButton(num);
    ui->label_CH->setStyleSheet(QString());
}

void RemixedView::setFontSize()
{
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        // Edits and labels get a font half their height; a widget 0 or 1 pixel high is skipped.
        const int px = int(0.5 * edit->height());
        if (px <= 0)
            continue;
        QFont font("Microsoft YaHei");
        font.setPixelSize(px);
        edit->setFont(font);
    }
    for (QLabel *label : findChildren<QLabel *>()) {
        const int px = int(0.5 * label->height());
        if (px <= 0)
            continue;
        QFont font("Microsoft YaHei");
        font.setPixelSize(px);
        label->setFont(font);
    }
    QSize size = buttonSize;
    // When maximised, buttons are scaled from the saved base size rather than their current size,
    // so repeated calls do not compound the scale.
    if (WindowMaximized)
        size = QSize(qRound(buttonSize.width() * MaximizeScale), qRound(buttonSize.height() * MaximizeScale));
    for (QToolButton *button : findChildren<QToolButton *>()) {
        button->resize(size);
        button->setFixedSize(size);
        const int icon = int(0.6 * button->height());
        button->setIconSize(QSize(icon, icon));
    }
}
