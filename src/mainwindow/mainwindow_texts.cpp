// Texts of the main window in the current language.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "channelwindows.h"
#include "communicationthread.h"
#include "dcombobox.h"
#include "mainwindowshared.h"

#include <QLabel>
#include <QToolButton>

#include <array>

using communication::CommunicationThread;
using namespace mainwindow;

void MainWindow::setTextUI()
{
    ui->toolButton_Bridge->setText(BridgeMode != 0 ? NameTables[Name::Bridging]
                                                   : NameTables[Name::Stereo]);
    if (ChannelData[currentOutput].eqMode == 0)
        ui->toolButton_PEQ_GEQ->setText(NameTables[Name::PEQ]);
    else if (ChannelData[currentOutput].eqMode == 1)
        ui->toolButton_PEQ_GEQ->setText(NameTables[Name::GEQ]);
    ui->toolButton_Mode->setText(AmpMode != 0 ? NameTables[Name::Processor]
                                              : NameTables[Name::AmpProcessor]);
    ui->lineEdit_Main_Vol->setText(AllData::volumeToText(ChannelData[MasterRecord].level));

    if (LanguageIndex >= 0 && LanguageIndex <= 2) {
        struct Text {
            QWidget *widget;
            const char *s;
            const char *t;
            const char *e;
        };
        const Text texts[] = {
            {ui->label_scene, "预置", "預置", "Preset"},
            {ui->toolButton_Load, "调用", "調用", "Call"},
            {ui->toolButton_Save, "存储", "存儲", "Save"},
            {ui->label_Mian_Sound, "主音源:", "主音源:", "Main Source:"},
            {ui->label_Mix_Sound, "混音音源:", "混音音源:", "Mix Source:"},
            {ui->label_Sound_N, "当前音效:", "當前音效:", "Current Effect:"},
            {ui->label_Mode, "模式选择:", "模式選擇:", "Mode Select:"},
            {ui->toolButton_ReOutPut, "重置输出", "重置輸出", "Re-Out"},
            {ui->toolButton_Link, "输出联调", "輸出聯調", "L/R-Link"},
            {ui->label_MainV, "主音量", "主音量", "Main Vol"},
            {ui->label_Bypass, "直通", "直通", "Bypass"},
            {ui->label_Q, "Q值", "Q值", "Q"},
            {ui->label_G, "增益", "增益", "Gain"},
            {ui->label_F, "频率", "頻率", "Freq"},
            {ui->label_T, "类型", "類型", "Type"},
            {ui->label_EQ_num, "序号", "序號", "num"},
            {ui->toolButton_PEQ_Reset, "重置", "重置", "Reset"},
            {ui->label_Hcut, "高通滤波器", "高通濾波器", "HPF"},
            {ui->label_Lcut, "低通滤波器", "低通濾波器", "LPF"},
            {ui->label_HT, "类型", "類型", "Type"},
            {ui->label_HS, "斜率", "斜率", "Slope"},
            {ui->label_HF, "频率", "頻率", "Freq"},
            {ui->label_LT, "类型", "類型", "Type"},
            {ui->label_LS, "斜率", "斜率", "Slope"},
            {ui->label_LF, "频率", "頻率", "Freq"},
            {lockOverlay, "数据已加密", "數據已加密", "Data encrypted"},
        };
        for (const Text &text : texts) {
            const QString value = AllData::byLanguage(text.s, text.t, text.e);
            if (auto *label = qobject_cast<QLabel *>(text.widget))
                label->setText(value);
            else if (auto *button = qobject_cast<QAbstractButton *>(text.widget))
                button->setText(value);
        }

        static const std::array<const char *, 3> mainItems[8] = {
            {"高电平", "高電平", "H-Level"}, {"低电平", "低電平", "L-Level"},
            {"播放器", "播放器", "Player"},  {"蓝牙", "藍牙", "BT"},
            {"光纤", "光纖", "Optical"},     {"同轴", "同軸", "Coaxial"},
            {"手机 OTG", "手機 OTG", "PHONE OTG"}, {"外置音源", "外置音源", "External"}};
        static const std::array<const char *, 3> mixItems[8] = {
            {"高电平", "高電平", "H-Level"}, {"低电平", "低電平", "L-Level"},
            {"蓝牙", "藍牙", "BT"},          {"光纤", "光纖", "Optical"},
            {"同轴", "同軸", "Coaxial"},     {"手机 OTG", "手機 OTG", "PHONE OTG"},
            {"外置音源", "外置音源", "External"}, {"关闭", "關閉", "Close"}};
        static const std::array<const char *, 3> filterItems[3] = {
            {"宁克-锐", "寧克-銳", "Link-Ril"}, {"巴特沃斯", "巴特沃斯", "Butter-W"},
            {"贝塞尔", "貝塞爾", "Bessel"}};
        auto setItems = [](QComboBox *box, const std::array<const char *, 3> *items, int count) {
            for (int i = 0; i < count && i < box->count(); ++i)
                box->setItemText(i, AllData::byLanguage(items[i][0], items[i][1], items[i][2]));
        };
        setItems(ui->comboBox_Main_Sound, mainItems, 8);
        setItems(ui->comboBox_Mix_Sound, mixItems, 8);
        setItems(ui->comboBox_HT, filterItems, 3);
        setItems(ui->comboBox_LT, filterItems, 3);

        if (allGainsFlat(currentOutput))
            ui->toolButton_PEQ_Recover->setText(AllData::byLanguage("恢复", "恢復", "Restore"));
        else
            ui->toolButton_PEQ_Recover->setText(AllData::byLanguage("直通", "直通", "Bypass"));
    }

    for (int ch = 0; ch < StripCount; ++ch)
        getCHnumWidObj(ch)->setTextUI();

    if (CommunicationThread::isConnected) {
        ui->toolButton_Connect->setStyleSheet(
            QStringLiteral("QToolButton{background-color: rgb(66, 196, 35);}"));
        ui->toolButton_Connect->setText(AllData::byLanguage("已连接", "已連接", "Connected"));
    } else {
        ui->toolButton_Connect->setStyleSheet(QString());
        ui->toolButton_Connect->setText(AllData::byLanguage("未连接", "未連接", "Not Connect"));
    }
}

void MainWindow::SelectLanguage() {}
void MainWindow::onChinese_S() {}
void MainWindow::onChinese_T() {}
void MainWindow::onEnglish() {}
