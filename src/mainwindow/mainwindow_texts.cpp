// Texts of the main window in the current language.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "channelwindows.h"
#include "dcombobox.h"
#include "mainwindowshared.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <array>

using namespace mainwindow;

// Rebuilds every visible text from the current state and language. The bridge, EQ-mode,
// amplifier-mode and master-volume texts, the strips and the connect button are refreshed for any
// LanguageIndex; the labels, menus and combo items only for indexes 0 to 2, so another index
// leaves them as they were.
void MainWindow::setTextUI()
{
    ui->toolButton_Bridge->setText(BridgeMode != 0 ? NameTables[Name::Bridging]
                                                   : NameTables[Name::Stereo]);
    // An eqMode other than 0 or 1 leaves the button with whatever text it had before.
    if (ChannelData[currentOutput].eqMode == 0)
        ui->toolButton_PEQ_GEQ->setText(NameTables[Name::PEQ]);
    else if (ChannelData[currentOutput].eqMode == 1)
        ui->toolButton_PEQ_GEQ->setText(NameTables[Name::GEQ]);
    ui->toolButton_Mode->setText(AmpMode != 0 ? NameTables[Name::Processor]
                                              : NameTables[Name::AmpProcessor]);
    // The master volume is read from the MasterRecord entry of ChannelData, not from the current
    // output.
    ui->lineEdit_Main_Vol->setText(AllData::volumeToText(ChannelData[MasterRecord].level));

    // Outside 0 to 2, no byLanguage call is made for the table entries below, and the menus are
    // not touched either.
    if (LanguageIndex >= 0 && LanguageIndex <= 2) {
        setMenuTexts();
        // One row per widget, with the three strings handed to AllData::byLanguage in the order
        // they are stored.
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
        // Each widget is tried as a QLabel first, then as a QAbstractButton, which covers the tool
        // buttons. A widget of neither type, such as a plain container, is skipped without any
        // message.
        for (const Text &text : texts) {
            const QString value = AllData::byLanguage(text.s, text.t, text.e);
            if (auto *label = qobject_cast<QLabel *>(text.widget))
                label->setText(value);
            else if (auto *button = qobject_cast<QAbstractButton *>(text.widget))
                button->setText(value);
        }

        // The two source lists differ from index 2 on: the main list has Player there and the mix
        // list has BT. So the same index names different sources in the two combo boxes. Static
        // arrays are built once and reused on every language switch.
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
        // Writes at most the smaller of count and the box's item count. A box with fewer items is
        // not grown, and items past count keep their old text.
        auto setItems = [](QComboBox *box, const std::array<const char *, 3> *items, int count) {
            for (int i = 0; i < count && i < box->count(); ++i)
                box->setItemText(i, AllData::byLanguage(items[i][0], items[i][1], items[i][2]));
        };
        setItems(ui->comboBox_Main_Sound, mainItems, 8);
        setItems(ui->comboBox_Mix_Sound, mixItems, 8);
        // Both filter-type combo boxes share one list of three names, so their items must stay in
        // the same order.
        setItems(ui->comboBox_HT, filterItems, 3);
        setItems(ui->comboBox_LT, filterItems, 3);

        // The recover button's text follows allGainsFlat for the current output only. Switching
        // outputs needs another setTextUI call to update it.
        if (allGainsFlat(currentOutput))
            ui->toolButton_PEQ_Recover->setText(AllData::byLanguage("恢复", "恢復", "Restore"));
        else
            ui->toolButton_PEQ_Recover->setText(AllData::byLanguage("直通", "直通", "Bypass"));
    }

    // Runs for every language index, so each of the StripCount strips also refreshes its own
    // texts.
    for (int ch = 0; ch < StripCount; ++ch)
        getCHnumWidObj(ch)->setTextUI();

    showConnectButton();
}

// Sets the menu and action texts from one table. A menu's title is set through its menuAction(),
// which is why the table holds QAction pointers only.
void MainWindow::setMenuTexts()
{
    struct Text {
        QAction *action;
        const char *s;
        const char *t;
        const char *e;
    };
    const Text texts[] = {
        {fileMenu->menuAction(), "文件", "文件", "File"},
        {optionMenu->menuAction(), "选项", "選項", "Option"},
        {mixerAction, "混音", "混音", "Mixer"},
        {delayAction, "延时", "延時", "Delay"},
        {callPCAction, "加载 电脑上场景文件", "加載 電腦上的場景文件", "Load Machined Preset"},
        {savePCAction, "保存为 电脑上场景文件", "保存為 電腦上的場景文件", "Save As Machined Preset"},
        {callLocalAction, "加载 整机场景", "加載 整機場景", "Load All Preset"},
        {saveLocalAction, "保存 整机场景", "保存 整機場景", "Save All Preset"},
        {languageMenu->menuAction(), "语言", "語言", "Language"},
        {chineseSAction, "简体中文", "簡體中文", "Chinese Simplified"},
        {chineseTAction, "繁体中文", "繁體中文", "Chinese Traditional"},
        {englishAction, "英文", "英文", "English"},
        {reverseMenu->menuAction(), "倒车音量", "倒車音量", "Reversing Volume"},
        {reverseActions[0], "静音", "靜音", "Mute"},
        {reverseActions[1], "1/4音量", "1/4音量", "1/4Volume"},
        {reverseActions[2], "1/3音量", "1/3音量", "1/3Volume"},
        {reverseActions[3], "1/2音量", "1/2音量", "1/2Volume"},
        {reverseActions[4], "3/4音量", "3/4音量", "3/4Volume"},
        {enhancementMenu->menuAction(), "人声增强", "人聲增强", "Vocal Enhancement"},
        {gateAction, "噪声门", "噪聲門", "Noise Gate"},
        {resetAction, "恢复出厂设置", "恢復出廠設置", "Restore Factory Settings"},
        {inputVolumeAction, "输入音量", "輸入音量", "Input Vol"},
        {powerSourceMenu->menuAction(), "开机默认音源", "開機默認音源", "Boot Default Source"},
        {powerSourceActions[0], "高电平", "高電平", "H-Level"},
        {powerSourceActions[1], "低电平", "低電平", "L-Level"},
        {powerSourceActions[2], "播放器", "播放器", "Player"},
        {powerSourceActions[3], "蓝牙", "藍牙", "BT"},
        {powerSourceActions[4], "光纤", "光纖", "Optical"},
        {powerSourceActions[5], "同轴", "同軸", "Coaxial"},
        {powerSourceActions[6], "手机 OTG", "手機 OTG", "PHONE OTG"},
        {powerSourceActions[7], "外置音源", "外置音源", "External"},
        {powerSourceActions[8], "关闭", "關閉", "OFF"},
        {sourceRatioAction, "主音源衰减比例", "主音源衰减比例", "Master SRC Attenuation Ratio"},
        {onOffAction, "开关机延时", "開關機延時", "On-Off Delay"},
        {powerAction, "省电模式", "省電模式", "Power Saving Mode"},
        {steerControlAction, "方向盘学习", "方向盤學習", "Steering Wheel Control"},
        {sensitivityAction, "灵敏度设置", "靈敏度設置", "Sensitivity setting"},
        {updataAction, "固件升级", "固件升級", "Firmware Upgrade"},
        {aboutAction, "关于", "關於", "About"},
    };
    // The encryption entry stays out of the table because its text depends on DataLock: empty
    // shows Encryption, anything else shows Decryption. This matches refuseWhileLocked, which
    // treats an empty DataLock as unlocked.
    for (const Text &text : texts)
        text.action->setText(AllData::byLanguage(text.s, text.t, text.e));
    // The data lock turns the entry into its opposite.
    encryptionAction->setText(DataLock.isEmpty() ? AllData::byLanguage("加密", "加密", "Encryption")
                                                 : AllData::byLanguage("解密", "解密", "Decryption"));
}

// Checks only the action whose language equals LanguageIndex. An index that matches none leaves
// all three actions unchecked.
void MainWindow::SelectLanguage()
{
    chineseSAction->setChecked(LanguageIndex == Language::SimplifiedChinese);
    chineseTAction->setChecked(LanguageIndex == Language::TraditionalChinese);
    englishAction->setChecked(LanguageIndex == Language::English);
}

// The name tables follow the language and store it in the language file.
void MainWindow::switchLanguage(int language)
{
    // The order matters: the index is set first so the tables load for the new language, and the
    // tables load before setTextUI reads NameTables. The check marks come last.
    LanguageIndex = language;
    AllData::loadNameTables();
    setTextUI();
    SelectLanguage();
}

// Each language action only passes its constant to switchLanguage; any other effect of a switch
// belongs there.
void MainWindow::onChinese_S()
{
    switchLanguage(Language::SimplifiedChinese);
}

void MainWindow::onChinese_T()
{
    switchLanguage(Language::TraditionalChinese);
}

void MainWindow::onEnglish()
{
    switchLanguage(Language::English);
}
