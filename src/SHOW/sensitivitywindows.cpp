#include "sensitivitywindows.h"
#include "ui_sensitivitywindows.h"

#include "alldata.h"
#include "dlog.h"
#include "framelessframe.h"
#include "protocol.h"

#include <QComboBox>
#include <QLabel>

#include <array>

namespace {

// Device code of each level, by item index: "20 VPP" to "56 VPP".
constexpr std::array<int, 7> LevelCodes = {124, 118, 112, 108, 105, 102, 99};

// The item of a code; -1 for a code that is not in the list.
int levelIndex(int code)
{
    for (int i = 0; i < int(LevelCodes.size()); ++i) {
        if (LevelCodes[i] == code)
            return i;
    }
    return -1;
}

} // namespace

SensitivityWindows::SensitivityWindows(QWidget *parent)
    : DialogFrame(parent)
    , ui(new Ui::SensitivityWindows)
{
    ui->setupUi(this);
    setupFrame();
    for (int i = 0; i < HighLevelInputCount; ++i)
        connect(getComboBox_Obj(i), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &SensitivityWindows::onSelectHL);
}

SensitivityWindows::~SensitivityWindows() = default;

void SensitivityWindows::setTextUI()
{
    ready = false;
    if (knownLanguage()) {
        setTitleText(AllData::byLanguage("灵敏度设置", "靈敏度設置", "Sensitivity setting"));
        const QString name = AllData::byLanguage("高电平输入%1", "高電平輸入%1", "HL Input %1");
        for (int i = 0; i < HighLevelInputCount; ++i) {
            if (auto *label = findChild<QLabel *>(QStringLiteral("label_HL_%1").arg(i + 1)))
                label->setText(name.arg(i + 1));
        }
    }
    // A code that is not in the list shows no item, so that any pick sends.
    for (int i = 0; i < HighLevelInputCount; ++i)
        getComboBox_Obj(i)->setCurrentIndex(levelIndex(SensitivityCodes[i]));
    ready = true;
}

QComboBox *SensitivityWindows::getComboBox_Obj(int index) const
{
    QComboBox *const boxes[HighLevelInputCount] = {
        ui->comboBox_HL_1,  ui->comboBox_HL_2,  ui->comboBox_HL_3,  ui->comboBox_HL_4,
        ui->comboBox_HL_5,  ui->comboBox_HL_6,  ui->comboBox_HL_7,  ui->comboBox_HL_8,
        ui->comboBox_HL_9,  ui->comboBox_HL_10, ui->comboBox_HL_11, ui->comboBox_HL_12,
        ui->comboBox_HL_13, ui->comboBox_HL_14, ui->comboBox_HL_15, ui->comboBox_HL_16};
    if (index < 0 || index >= HighLevelInputCount) {
        DLOG << "SensitivityWindows::getComboBox_Obj Error:" << index;
        return nullptr;
    }
    return boxes[index];
}

int SensitivityWindows::getBoxNum(const QComboBox *box) const
{
    for (int i = 0; i < HighLevelInputCount; ++i) {
        if (getComboBox_Obj(i) == box)
            return i;
    }
    DLOG << "SensitivityWindows::getBoxNum Error";
    return -1;
}

void SensitivityWindows::onSelectHL(int index)
{
    if (!ready)
        return;
    // Only one of the sixteen boxes says which input changed; anything else stores nothing.
    const int input = getBoxNum(qobject_cast<QComboBox *>(sender()));
    if (input < 0 || index < 0 || index >= int(LevelCodes.size()))
        return;
    SensitivityCodes[input] = LevelCodes[index];
    emit sigSenderData(0, protocol::NoReply, protocol::GroupSensitivity, protocol::FieldSensitivity, -1, input);
}

// The scaled size falls back to the design size on a screen too low for it.
QSize SensitivityWindows::targetSize() const
{
    return FramelessFrame::scaledSize(designSize(), true);
}

void SensitivityWindows::applyFonts()
{
    const int px = baseFontPixels(0.6);
    setDescendantFonts<QLabel>(px, true);
    setDescendantFonts<QComboBox>(px, true);
}
