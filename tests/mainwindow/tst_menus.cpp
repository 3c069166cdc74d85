// Menus, option commands, dialog openers and the three languages of the main window.

#include "alldata.h"
#include "communicationthread.h"
#include "deviceemulator.h"
#include "mainwindow.h"
#include "modalanswer.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using communication::CommunicationThread;
using emulator::DeviceEmulator;

namespace {

// One text of the window in the three languages. Menu entries name the menu (or bar) that
// holds them; the rows of one holder stand in their order on it.
struct TextRow {
    // Object name of a menu, action or widget; "box:n" names item n of a combo box, and
    // "lockOverlay" names the lock label over the central widget.
    const char *key;
    // Object name of the menu or menu bar that lists the entry, or nullptr for a widget text that
    // belongs to no menu.
    const char *holder;
    // The three columns are read by pick: zhCN for language 0, zhTW for language 1, and en for any
    // other value.
    const char *zhCN;
    const char *zhTW;
    const char *en;
};

// Within each holder the rows must follow the menu's own order, because menuTreeAndTexts compares
// the lists in order; rows with a null holder may stand anywhere.
const TextRow FixedTexts[] = {
    {"fileMenu", "mainMenuBar", "文件", "文件", "File"},
    {"optionMenu", "mainMenuBar", "选项", "選項", "Option"},
    {"mixerAction", "mainMenuBar", "混音", "混音", "Mixer"},
    {"delayAction", "mainMenuBar", "延时", "延時", "Delay"},
    {"callPCAction", "fileMenu", "加载 电脑上场景文件", "加載 電腦上的場景文件", "Load Machined Preset"},
    {"savePCAction", "fileMenu", "保存为 电脑上场景文件", "保存為 電腦上的場景文件", "Save As Machined Preset"},
    {"callLocalAction", "fileMenu", "加载 整机场景", "加載 整機場景", "Load All Preset"},
    {"saveLocalAction", "fileMenu", "保存 整机场景", "保存 整機場景", "Save All Preset"},
    {"languageMenu", "optionMenu", "语言", "語言", "Language"},
    {"reverseMenu", "optionMenu", "倒车音量", "倒車音量", "Reversing Volume"},
    {"enhancementMenu", "optionMenu", "人声增强", "人聲增强", "Vocal Enhancement"},
    {"gateAction", "optionMenu", "噪声门", "噪聲門", "Noise Gate"},
    {"resetAction", "optionMenu", "恢复出厂设置", "恢復出廠設置", "Restore Factory Settings"},
    {"inputVolumeAction", "optionMenu", "输入音量", "輸入音量", "Input Vol"},
    {"powerSourceMenu", "optionMenu", "开机默认音源", "開機默認音源", "Boot Default Source"},
    {"sourceRatioAction", "optionMenu", "主音源衰减比例", "主音源衰减比例", "Master SRC Attenuation Ratio"},
    {"onOffAction", "optionMenu", "开关机延时", "開關機延時", "On-Off Delay"},
    {"powerAction", "optionMenu", "省电模式", "省電模式", "Power Saving Mode"},
    {"encryptionAction", "optionMenu", "加密", "加密", "Encryption"},
    {"steerControlAction", "optionMenu", "方向盘学习", "方向盤學習", "Steering Wheel Control"},
    {"sensitivityAction", "optionMenu", "灵敏度设置", "靈敏度設置", "Sensitivity setting"},
    {"updataAction", "optionMenu", "固件升级", "固件升級", "Firmware Upgrade"},
    {"aboutAction", "optionMenu", "关于", "關於", "About"},
    {"chineseSAction", "languageMenu", "简体中文", "簡體中文", "Chinese Simplified"},
    {"chineseTAction", "languageMenu", "繁体中文", "繁體中文", "Chinese Traditional"},
    {"englishAction", "languageMenu", "英文", "英文", "English"},
    {"reverseActions0", "reverseMenu", "静音", "靜音", "Mute"},
    {"reverseActions1", "reverseMenu", "1/4音量", "1/4音量", "1/4Volume"},
    {"reverseActions2", "reverseMenu", "1/3音量", "1/3音量", "1/3Volume"},
    {"reverseActions3", "reverseMenu", "1/2音量", "1/2音量", "1/2Volume"},
    {"reverseActions4", "reverseMenu", "3/4音量", "3/4音量", "3/4Volume"},
    {"enhancementActions0", "enhancementMenu", "0", "0", "0"},
    {"enhancementActions1", "enhancementMenu", "1", "1", "1"},
    {"enhancementActions2", "enhancementMenu", "2", "2", "2"},
    {"enhancementActions3", "enhancementMenu", "3", "3", "3"},
    {"enhancementActions4", "enhancementMenu", "4", "4", "4"},
    {"enhancementActions5", "enhancementMenu", "5", "5", "5"},
    {"enhancementActions6", "enhancementMenu", "6", "6", "6"},
    {"enhancementActions7", "enhancementMenu", "7", "7", "7"},
    {"enhancementActions8", "enhancementMenu", "8", "8", "8"},
    {"enhancementActions9", "enhancementMenu", "9", "9", "9"},
    {"enhancementActions10", "enhancementMenu", "10", "10", "10"},
    {"powerSourceActions0", "powerSourceMenu", "高电平", "高電平", "H-Level"},
    {"powerSourceActions1", "powerSourceMenu", "低电平", "低電平", "L-Level"},
    {"powerSourceActions2", "powerSourceMenu", "播放器", "播放器", "Player"},
    {"powerSourceActions3", "powerSourceMenu", "蓝牙", "藍牙", "BT"},
    {"powerSourceActions4", "powerSourceMenu", "光纤", "光纖", "Optical"},
    {"powerSourceActions5", "powerSourceMenu", "同轴", "同軸", "Coaxial"},
    {"powerSourceActions6", "powerSourceMenu", "手机 OTG", "手機 OTG", "PHONE OTG"},
    {"powerSourceActions7", "powerSourceMenu", "外置音源", "外置音源", "External"},
    {"powerSourceActions8", "powerSourceMenu", "关闭", "關閉", "OFF"},
    {"label_scene", nullptr, "预置", "預置", "Preset"},
    {"toolButton_Load", nullptr, "调用", "調用", "Call"},
    {"toolButton_Save", nullptr, "存储", "存儲", "Save"},
    {"label_Mian_Sound", nullptr, "主音源:", "主音源:", "Main Source:"},
    {"label_Mix_Sound", nullptr, "混音音源:", "混音音源:", "Mix Source:"},
    {"label_Sound_N", nullptr, "当前音效:", "當前音效:", "Current Effect:"},
    {"label_Mode", nullptr, "模式选择:", "模式選擇:", "Mode Select:"},
    {"toolButton_ReOutPut", nullptr, "重置输出", "重置輸出", "Re-Out"},
    {"toolButton_Link", nullptr, "输出联调", "輸出聯調", "L/R-Link"},
    {"comboBox_Main_Sound:0", nullptr, "高电平", "高電平", "H-Level"},
    {"comboBox_Main_Sound:1", nullptr, "低电平", "低電平", "L-Level"},
    {"comboBox_Main_Sound:2", nullptr, "播放器", "播放器", "Player"},
    {"comboBox_Main_Sound:3", nullptr, "蓝牙", "藍牙", "BT"},
    {"comboBox_Main_Sound:4", nullptr, "光纤", "光纖", "Optical"},
    {"comboBox_Main_Sound:5", nullptr, "同轴", "同軸", "Coaxial"},
    {"comboBox_Main_Sound:6", nullptr, "手机 OTG", "手機 OTG", "PHONE OTG"},
    {"comboBox_Main_Sound:7", nullptr, "外置音源", "外置音源", "External"},
    {"comboBox_Mix_Sound:0", nullptr, "高电平", "高電平", "H-Level"},
    {"comboBox_Mix_Sound:1", nullptr, "低电平", "低電平", "L-Level"},
    {"comboBox_Mix_Sound:2", nullptr, "蓝牙", "藍牙", "BT"},
    {"comboBox_Mix_Sound:3", nullptr, "光纤", "光纖", "Optical"},
    {"comboBox_Mix_Sound:4", nullptr, "同轴", "同軸", "Coaxial"},
    {"comboBox_Mix_Sound:5", nullptr, "手机 OTG", "手機 OTG", "PHONE OTG"},
    {"comboBox_Mix_Sound:6", nullptr, "外置音源", "外置音源", "External"},
    {"comboBox_Mix_Sound:7", nullptr, "关闭", "關閉", "Close"},
    {"comboBox_HT:0", nullptr, "宁克-锐", "寧克-銳", "Link-Ril"},
    {"comboBox_HT:1", nullptr, "巴特沃斯", "巴特沃斯", "Butter-W"},
    {"comboBox_HT:2", nullptr, "贝塞尔", "貝塞爾", "Bessel"},
    {"comboBox_LT:0", nullptr, "宁克-锐", "寧克-銳", "Link-Ril"},
    {"comboBox_LT:1", nullptr, "巴特沃斯", "巴特沃斯", "Butter-W"},
    {"comboBox_LT:2", nullptr, "贝塞尔", "貝塞爾", "Bessel"},
    {"label_MainV", nullptr, "主音量", "主音量", "Main Vol"},
    {"label_Bypass", nullptr, "直通", "直通", "Bypass"},
    {"label_Q", nullptr, "Q值", "Q值", "Q"},
    {"label_G", nullptr, "增益", "增益", "Gain"},
    {"label_F", nullptr, "频率", "頻率", "Freq"},
    {"label_T", nullptr, "类型", "類型", "Type"},
    {"label_EQ_num", nullptr, "序号", "序號", "num"},
    {"toolButton_PEQ_Reset", nullptr, "重置", "重置", "Reset"},
    {"label_Hcut", nullptr, "高通滤波器", "高通濾波器", "HPF"},
    {"label_Lcut", nullptr, "低通滤波器", "低通濾波器", "LPF"},
    {"label_HT", nullptr, "类型", "類型", "Type"},
    {"label_HS", nullptr, "斜率", "斜率", "Slope"},
    {"label_HF", nullptr, "频率", "頻率", "Freq"},
    {"label_LT", nullptr, "类型", "類型", "Type"},
    {"label_LS", nullptr, "斜率", "斜率", "Slope"},
    {"label_LF", nullptr, "频率", "頻率", "Freq"},
    {"lockOverlay", nullptr, "数据已加密", "數據已加密", "Data encrypted"},
    // The form's texts that no language replaces.
    {"pushButton_Mode", nullptr, "KEMR406T", "KEMR406T", "KEMR406T"},
    {"TB_Curve_1", nullptr, " Out1", " Out1", " Out1"},
    {"TB_Curve_16", nullptr, " Out16", " Out16", " Out16"},
    {"TB_Curve_17", nullptr, " Out A", " Out A", " Out A"},
    {"TB_Curve_20", nullptr, " Out D", " Out D", " Out D"},
    {"label_num_31", nullptr, "31", "31", "31"},
    {"comboBox_Type_1:0", nullptr, "PEAK", "PEAK", "PEAK"},
    {"comboBox_Type_31:6", nullptr, "HS2", "HS2", "HS2"},
    {"comboBox_HS:0", nullptr, "OFF", "OFF", "OFF"},
    {"comboBox_LS:7", nullptr, "48dB/Oct", "48dB/Oct", "48dB/Oct"},
};

// The texts that follow the state, as a window shows them after start-up without a device.
const TextRow DefaultStateTexts[] = {
    {"toolButton_Bridge", nullptr, "立体声", "立體聲", "Stereo"},
    {"toolButton_PEQ_GEQ", nullptr, "参量", "參量", "PEQ"},
    {"toolButton_Mode", nullptr, "处理器模式", "處理器模式", "Processor"},
    {"toolButton_PEQ_Recover", nullptr, "恢复", "恢復", "Restore"},
    {"toolButton_Connect", nullptr, "未连接", "未連接", "Not Connect"},
    {"lineEdit_Main_Vol", nullptr, "关闭", "關閉", "OFF"},
};

// Each menu holder checked by menuTreeAndTexts; each must list exactly the FixedTexts rows that
// name it, and nothing else.
const char *const Holders[] = {"mainMenuBar",    "fileMenu",        "optionMenu",     "languageMenu",
                               "reverseMenu",    "enhancementMenu", "powerSourceMenu"};
// Holders whose plain entries must be checkable; entries on every other holder, and submenu
// entries anywhere, must not be.
const char *const CheckableHolders[] = {"languageMenu", "reverseMenu", "enhancementMenu",
                                        "powerSourceMenu"};

QString pick(const TextRow &row, int language)
{
    // Any index other than 0 or 1 falls through to English, so for example 7 picks the en column.
    const char *text = language == 0 ? row.zhCN : language == 1 ? row.zhTW : row.en;
    return QString::fromUtf8(text);
}

// The data-lock notice over the central widget.
QLabel *lockLabel(MainWindow *window)
{
    // Only direct children of the central widget are searched, so a label of the same name deeper
    // in the tree is not taken.
    return window->form()->centralWidget->findChild<QLabel *>(QStringLiteral("lockOverlay"),
                                                              Qt::FindDirectChildrenOnly);
}

// The text a key names: a menu title, an action, a widget or "combo:item".
QString textOf(MainWindow *window, const QString &key)
{
    // The lock notice is handled before the general lookup because it is matched only among the
    // central widget's direct children; when it is absent, a marker text makes the comparison fail
    // visibly.
    if (key == QLatin1String("lockOverlay")) {
        QLabel *label = lockLabel(window);
        return label ? label->text() : QStringLiteral("<no lock label>");
    }
    // A colon after at least one character marks a combo item: for "comboBox_HT:2" the box is
    // comboBox_HT and the item is 2. An index past the last item gives an empty string from
    // itemText.
    const int colon = key.indexOf(QLatin1Char(':'));
    if (colon > 0) {
        auto *box = window->findChild<QComboBox *>(key.left(colon));
        return box ? box->itemText(key.mid(colon + 1).toInt()) : QStringLiteral("<no combo>");
    }
    // The lookups run from menu to line edit and the first match wins, so a menu title is read
    // before any action of the same name, and QLabel is tried before the button types.
    if (auto *menu = window->findChild<QMenu *>(key))
        return menu->title();
    if (auto *action = window->findChild<QAction *>(key))
        return action->text();
    if (auto *label = window->findChild<QLabel *>(key))
        return label->text();
    if (auto *button = window->findChild<QAbstractButton *>(key))
        return button->text();
    if (auto *edit = window->findChild<QLineEdit *>(key))
        return edit->text();
    return QStringLiteral("<no object %1>").arg(key);
}

QAction *action(MainWindow *window, const QString &name)
{
    // Gives null when no action has that object name; callers that trigger the result at once rely
    // on the name existing.
    return window->findChild<QAction *>(name);
}

// Entries of a menu or of the bar, by object name (a submenu by its menu's name).
QStringList entryNames(QWidget *holder)
{
    QStringList names;
    const auto actions = holder->actions();
    // A submenu stands on its holder as its menuAction, whose menu() is set, so the submenu's
    // object name is listed. An unnamed entry such as a separator shows as an empty string and
    // breaks the match with the table.
    for (QAction *entry : actions)
        names << (entry->menu() ? entry->menu()->objectName() : entry->objectName());
    return names;
}

// Object names of the checked entries of a submenu.
QStringList ticked(MainWindow *window, const char *menuName)
{
    QStringList names;
    // menuName must name an existing QMenu of the window, since the lookup result is used
    // directly.
    const auto actions = window->findChild<QMenu *>(QLatin1String(menuName))->actions();
    for (QAction *entry : actions) {
        if (entry->isChecked())
            names << entry->objectName();
    }
    return names;
}

// A command frame of the second option record: every field 0xFF but the one of `slot`.
QByteArray optionFrame(int slot, int value)
{
    // The frame is eleven bytes: four leading bytes, then seven option fields at indices 4 to 10,
    // all starting as 0xFF.
    QByteArray frame = QByteArray::fromHex("faa80843ffffffffffffff");
    // Field slot sits at byte 4 + slot; the tests use slots 0 to 2, which are bytes 4 to 6.
    frame[4 + slot] = char(value);
    int sum = 0;
    // The checksum adds every byte from index 2 on and keeps the low eight bits. Example: slot 0
    // with value 2 gives 0x08 + 0x43 + 0x02 + 6 × 0xFF = 1607, and 1607 & 0xFF = 0x47 is appended
    // as the twelfth byte.
    for (int i = 2; i < frame.size(); ++i)
        sum += quint8(frame.at(i));
    frame.append(char(sum & 0xFF));
    return frame;
}

QList<QByteArray> sentFrames(const QSignalSpy &spy)
{
    QList<QByteArray> frames;
    // Each spy entry is one emission, and its first argument is taken as the bytes sent.
    for (const QList<QVariant> &signal : spy)
        frames << signal.at(0).toByteArray();
    return frames;
}

// A started window with no device behind it, every text and tick in the current language.
std::unique_ptr<MainWindow> startedWindow()
{
    // The emulator is cleared and told to fail the port open, so the start-up connection attempt
    // fails and no device data reaches the window.
    DeviceEmulator::instance().reset();
    DeviceEmulator::instance().setOpenFails(true);
    auto window = std::make_unique<MainWindow>();
    window->show();
    // initAfterShow runs only once the window is exposed; a window that never shows gives nullptr,
    // which callers check with QVERIFY.
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    window->initAfterShow();
    // The failed start-up connection reports itself, silently.
    MainWindow *started = window.get();
    // Waits, within QTest::qWaitFor's default timeout, until the automatic connection attempt is
    // no longer pending; if it stays pending, the function gives nullptr.
    if (!QTest::qWaitFor([started] { return !started->isAutoConnectPending(); }))
        return nullptr;
    return window;
}

using Setup = std::function<void(MainWindow *)>;

} // namespace

// Registers the std::function alias so QTest data columns and QFETCH can carry one setup callback
// per row.
Q_DECLARE_METATYPE(Setup)

class TestMenus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void menuTreeAndTexts();
    void stateTexts_data();
    void stateTexts();
    void unknownLanguage();
    void optionCommands_data();
    void optionCommands();
    void deviceValuesTick_data();
    void deviceValuesTick();
    void openers_data();
    void openers();
    void fileActionsFollowLoad();
    void menuLook_data();
    void menuLook();

private:
    // The window the table-driven cases share; each case puts it back to the start state.
    MainWindow *sharedWindow();
    // Created on first use by sharedWindow and reused by the table-driven cases.
    // fileActionsFollowLoad drops it, so the next sharedWindow call builds a new one.
    std::unique_ptr<MainWindow> shared;
    // A temporary working directory, removed together with the test object, so the
    // translations/user.ini written by language switches lands there.
    QTemporaryDir workDir;
    // The working directory as it was before initTestCase, put back in cleanupTestCase.
    QString savedDir;
};

void TestMenus::initTestCase()
{
    // The language file lands in the working directory.
    QVERIFY(workDir.isValid());
    savedDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(workDir.path()));
    // Dialogs and windows that close during the cases must not end the application.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestMenus::cleanupTestCase()
{
    // The window is destroyed before the communication thread is shut down.
    shared.reset();
    CommunicationThread::shutdown();
    QDir::setCurrent(savedDir);
}

MainWindow *TestMenus::sharedWindow()
{
    // The window is built only once; later calls reuse it and only reset the state below.
    if (!shared)
        shared = startedWindow();
    MainWindow *window = shared.get();
    if (!window)
        return nullptr;
    // Every call puts the globals back to English, the default name tables, default device data
    // and no data lock. It then redraws the window from that state with init(0) and renews its
    // texts and language tick, so changes from one case do not carry into the next.
    LanguageIndex = Language::English;
    AllData::loadNameTables();
    AllData::resetDeviceData();
    DataLock.clear();
    window->init(0);
    window->SelectLanguage();
    // Sending is switched on before each case; optionCommands expects the option entries to emit
    // frames on CommunicationWriteIO after this.
    window->setSendEnabled(true);
    return window;
}

void TestMenus::menuTreeAndTexts()
{
    // The window starts in Simplified Chinese with no saved language file, so the first switch, to
    // English, has to change every text that differs.
    LanguageIndex = Language::SimplifiedChinese;
    AllData::loadNameTables();
    QFile::remove(QStringLiteral("translations/user.ini"));
    auto window = startedWindow();
    QVERIFY(window);

    // The tree: every holder lists its entries in table order, nothing else.
    for (const char *holderName : Holders) {
        QWidget *holder = window->findChild<QWidget *>(QLatin1String(holderName));
        QVERIFY2(holder, holderName);
        QStringList expected;
        for (const TextRow &row : FixedTexts) {
            // Rows with a null holder are widget texts, not menu entries, and are skipped when
            // building the expected entry list.
            if (row.holder && qstrcmp(row.holder, holderName) == 0)
                expected << QString::fromLatin1(row.key);
        }
        QCOMPARE(entryNames(holder), expected);
        // Only plain entries of the four choice submenus are checkable. For example, englishAction
        // is checkable, while languageMenu's own entry on optionMenu is not.
        const bool checkable = std::find_if(std::begin(CheckableHolders), std::end(CheckableHolders),
                                            [&](const char *name) {
                                                return qstrcmp(name, holderName) == 0;
                                            }) != std::end(CheckableHolders);
        for (QAction *entry : holder->actions())
            QCOMPARE(entry->isCheckable(), checkable && !entry->menu());
    }
    // The menu bar must be placed inside the form's menuBar widget.
    QCOMPARE(window->findChild<QMenuBar *>(QStringLiteral("mainMenuBar"))->parentWidget(),
             window->form()->menuBar);
    QStringList shortcuts;
    // Every action of the window is scanned, so these two must be the only shortcuts; sorting
    // makes the comparison independent of child order.
    for (QAction *entry : window->findChildren<QAction *>()) {
        if (!entry->shortcut().isEmpty())
            shortcuts << entry->objectName() + QLatin1Char('=') + entry->shortcut().toString();
    }
    shortcuts.sort();
    QCOMPARE(shortcuts, (QStringList{QStringLiteral("callPCAction=Ctrl+O"),
                                     QStringLiteral("savePCAction=Ctrl+S")}));

    // English, Simplified, Traditional: every text, the one tick, the language file, no command.
    QSignalSpy io(window.get(), &MainWindow::CommunicationWriteIO);
    QSignalSpy awaited(window.get(), &MainWindow::CommunicationWrite);
    const struct {
        const char *action;
        int language;
    } switches[] = {{"englishAction", 2}, {"chineseSAction", 0}, {"chineseTAction", 1}};
    for (const auto &step : switches) {
        action(window.get(), QLatin1String(step.action))->trigger();
        QCOMPARE(LanguageIndex, step.language);
        // In each language, all fixed texts and all start-state texts must equal their column,
        // including rows whose text is the same in every language.
        for (const TextRow &row : FixedTexts)
            QCOMPARE(textOf(window.get(), QLatin1String(row.key)), pick(row, step.language));
        for (const TextRow &row : DefaultStateTexts)
            QCOMPARE(textOf(window.get(), QLatin1String(row.key)), pick(row, step.language));
        // Exactly one language entry carries the tick: the one just chosen.
        QCOMPARE(ticked(window.get(), "languageMenu"), QStringList{QLatin1String(step.action)});
        // The choice is stored as a number under config/language in translations/user.ini, inside
        // the temporary working directory.
        const QSettings ini(QStringLiteral("translations/user.ini"), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("config/language")).toString(),
                 QString::number(step.language));
    }
    QCOMPARE(io.count(), 0);
    QCOMPARE(awaited.count(), 0);
}

void TestMenus::stateTexts_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("texts");

    // Each row sets one piece of state; the named object must then show the given texts in
    // Simplified, Traditional and English order, matching pick's columns.
    QTest::newRow("bridged") << Setup([](MainWindow *) { BridgeMode = 1; })
                             << "toolButton_Bridge" << QStringList{"桥接", "橋接", "Bridging"};
    QTest::newRow("amplifier and processor")
        << Setup([](MainWindow *) { AmpMode = 0; }) << "toolButton_Mode"
        << QStringList{"功放+处理器模式", "功放+處理器模式", "AMP+Processor"};
    QTest::newRow("graphic equaliser")
        << Setup([](MainWindow *) { ChannelData[0].eqMode = 1; }) << "toolButton_PEQ_GEQ"
        << QStringList{"图示", "圖示", "GEQ"};
    // eqMode 2 gets no text of its own, so a marker set beforehand must survive every switch.
    QTest::newRow("other equaliser mode keeps the text")
        << Setup([](MainWindow *w) {
               ChannelData[0].eqMode = 2;
               w->form()->toolButton_PEQ_GEQ->setText(QStringLiteral("kept"));
           })
        << "toolButton_PEQ_GEQ" << QStringList{"kept", "kept", "kept"};
    // Moving one band of the first channel off its start gain is enough to change the recover
    // button's text.
    QTest::newRow("one band not flat")
        << Setup([](MainWindow *) { ChannelData[0].eq.gain[30] = 121; })
        << "toolButton_PEQ_Recover" << QStringList{"直通", "直通", "Bypass"};
    // With a data lock set, the encryption entry reads as decryption in every language.
    QTest::newRow("locked, menu entry") << Setup([](MainWindow *) { DataLock = QStringLiteral("123456"); })
                                        << "encryptionAction" << QStringList{"解密", "解密", "Decryption"};
    QTest::newRow("master volume") << Setup([](MainWindow *) { MasterVolume = 61; })
                                   << "lineEdit_Main_Vol" << QStringList{"+1dB", "+1dB", "+1dB"};
}

void TestMenus::stateTexts()
{
    QFETCH(Setup, setup);
    QFETCH(QString, key);
    QFETCH(QStringList, texts);

    MainWindow *window = sharedWindow();
    QVERIFY(window);
    setup(window);
    // The window switches to order[i], and languages[i] picks that language's column in texts:
    // English is index 2, Simplified 0 and Traditional 1.
    const char *const order[] = {"englishAction", "chineseSAction", "chineseTAction"};
    const int languages[] = {2, 0, 1};
    for (int i = 0; i < 3; ++i) {
        action(window, QLatin1String(order[i]))->trigger();
        QCOMPARE(textOf(window, key), texts.at(languages[i]));
    }
}

void TestMenus::unknownLanguage()
{
    MainWindow *window = sharedWindow();
    QVERIFY(window);
    // A master volume whose text needs no language word.
    MasterVolume = 61;
    // init(0) redraws from the changed volume before the texts are recorded.
    window->init(0);
    QStringList before;
    for (const TextRow &row : FixedTexts)
        before << textOf(window, QLatin1String(row.key));
    for (const TextRow &row : DefaultStateTexts)
        before << textOf(window, QLatin1String(row.key));

    // A value from a hand-edited language file: no text changes, no language carries the tick.
    ChannelData[0].eq.gain[0] = 100;
    // The value 7 matches no language entry, so the window's own texts before and after are
    // compared rather than a table column.
    LanguageIndex = 7;
    window->setTextUI();
    window->SelectLanguage();
    QStringList after;
    for (const TextRow &row : FixedTexts)
        after << textOf(window, QLatin1String(row.key));
    for (const TextRow &row : DefaultStateTexts)
        after << textOf(window, QLatin1String(row.key));
    // English is restored before any comparison, so a failed check cannot leave the global at 7
    // for the following cases.
    LanguageIndex = Language::English;

    // The before and after lists hold all FixedTexts rows and then the DefaultStateTexts rows, so
    // this index is the fifth of the latter, toolButton_Connect. It is the only text that an
    // unknown language empties.
    const int connect = int(std::size(FixedTexts)) + 4;
    QCOMPARE(after.at(connect), QString());
    // With the connect text put back, every other text must be unchanged.
    after[connect] = before.at(connect);
    QCOMPARE(after, before);
    QCOMPARE(ticked(window, "languageMenu"), QStringList());
}

void TestMenus::optionCommands_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("field");   // byte of the option record: 0 reversing volume, 1 vocal, 2 boot source
    QTest::addColumn<int>("value");

    // These labels only name the rows; the entry index v is itself the field value each entry must
    // send.
    const char *reverse[] = {"Mute", "1/4", "1/3", "1/2", "3/4"};
    for (int v = 0; v < 5; ++v)
        QTest::addRow("reversing volume %s", reverse[v]) << QStringLiteral("reverseActions%1").arg(v) << 0 << v;
    for (int v = 0; v <= 10; ++v)
        QTest::addRow("vocal enhancement %d", v) << QStringLiteral("enhancementActions%1").arg(v) << 1 << v;
    // Boot-source entries do not send their position: entry i must send codes[i]. For example,
    // powerSourceActions8 sends 254 and powerSourceActions7 sends 0.
    const int codes[] = {5, 4, 1, 2, 6, 8, 7, 0, 254};
    for (int i = 0; i < 9; ++i)
        QTest::addRow("boot source entry %d", i) << QStringLiteral("powerSourceActions%1").arg(i) << 2 << codes[i];
}

void TestMenus::optionCommands()
{
    QFETCH(QString, entry);
    QFETCH(int, field);
    QFETCH(int, value);

    MainWindow *window = sharedWindow();
    QVERIFY(window);
    const char *menus[] = {"reverseMenu", "enhancementMenu", "powerSourceMenu"};
    // Indexed by field in the same order as menus, to read the global that each entry must set.
    int *const globals[] = {&ReverseVolume, &VocalEnhancement, &BootSource};
    QSignalSpy io(window, &MainWindow::CommunicationWriteIO);

    // Chosen twice: the second choice keeps the tick and sends again.
    for (int round = 1; round <= 2; ++round) {
        action(window, entry)->trigger();
        QCOMPARE(*globals[field], value);
        QCOMPARE(ticked(window, menus[field]), QStringList{entry});
        // The spy accumulates, so after the second round it must hold exactly two equal frames
        // built by optionFrame.
        QCOMPARE(sentFrames(io), QVector<QByteArray>(round, optionFrame(field, value)).toList());
    }
}

void TestMenus::deviceValuesTick_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("ticks");

    // The bytes after the first are the reversing, vocal and boot-source fields, in that order.
    // Here 02 ticks reverse entry 2, 07 ticks vocal entry 7, and 06 ticks the boot entry whose
    // code is 6, powerSourceActions4.
    QTest::newRow("values with an entry") << QByteArray::fromHex("43020706ffffffff")
                                          << QStringList{"reverseActions2", "enhancementActions7", "powerSourceActions4"};
    // 05 is past the five reversing entries, 0b (11) is past the eleven vocal entries, and 03 is
    // not among the boot-source codes, so none of the three menus gets a tick.
    QTest::newRow("values without an entry") << QByteArray::fromHex("43050b03ffffffff") << QStringList();
    // 0xFF fields leave the values that sharedWindow reset, and those tick entry 0 of each menu.
    QTest::newRow("fields not sent keep the start values")
        << QByteArray::fromHex("43ffffffffffffff")
        << QStringList{"reverseActions0", "enhancementActions0", "powerSourceActions0"};
}

void TestMenus::deviceValuesTick()
{
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, ticks);

    MainWindow *window = sharedWindow();
    QVERIFY(window);
    // The reply is fed in as if it were read from the device; init(0) then redraws the ticks from
    // the stored values.
    window->CommunicationData(reply);
    window->init(0);
    // The lists are joined in menu order, so the comparison checks each menu's tick and that no
    // menu holds more than one.
    const QStringList shown = ticked(window, "reverseMenu") + ticked(window, "enhancementMenu")
                              + ticked(window, "powerSourceMenu");
    QCOMPARE(shown, ticks);
}

void TestMenus::openers_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("title");

    const struct {
        const char *entry;
        const char *dialog;
        const char *title;
    } openers[] = {
        {"gateAction", "GateWindows", "Noise Gate"},
        {"inputVolumeAction", "InputVolumeWindows", "Input Vol"},
        {"sourceRatioAction", "SourceRatioWindows", "Master SRC Attenuation Ratio"},
        {"onOffAction", "OnOffWindows", "On-Off Delay"},
        {"powerAction", "PowerWindows", "Power Saving Mode"},
        {"encryptionAction", "EncryptionWindows", "Encryption"},
        {"steerControlAction", "SteerControlWindows", "Steering Wheel Control"},
        {"sensitivityAction", "SensitivityWindows", "Sensitivity setting"},
        {"updataAction", "UpdateDialog", "Firmware update"},
        {"aboutAction", "AboutWindows", ""},
        {"mixerAction", "RemixedWindows", "Mixer Setup"},
        {"delayAction", "DelayWindows", "Delay"},
    };
    // Each opener gets an unlocked row and a locked row.
    for (const auto &o : openers) {
        QTest::addRow("%s", o.entry) << o.entry << false << o.dialog << o.title;
        // Only the mixer and delay entries are refused under a lock: they show a TipDialog with
        // the lock text instead of their own dialog.
        const bool refused = qstrcmp(o.entry, "mixerAction") == 0 || qstrcmp(o.entry, "delayAction") == 0;
        // Locked, the dialog still opens; its own texts follow the lock, so only the class counts.
        QTest::addRow("%s, locked", o.entry) << o.entry << true << (refused ? "TipDialog" : o.dialog)
                                             << (refused ? "Data encrypted" : "");
    }
}

void TestMenus::openers()
{
    QFETCH(QString, entry);
    QFETCH(bool, locked);
    QFETCH(QString, dialog);
    QFETCH(QString, title);

    MainWindow *window = sharedWindow();
    QVERIFY(window);
    // The dialogs were built in Simplified Chinese: an English title shows that the opener
    // renewed the texts before it ran the dialog.
    LanguageIndex = Language::SimplifiedChinese;
    AllData::loadNameTables();
    window->setTextUI();
    LanguageIndex = Language::English;
    // The name tables are English again, so what the dialog shows depends on whether the opener
    // renews the texts from the global.
    AllData::loadNameTables();
    // The lock is set before the trigger and cleared right after it, before any check that could
    // return early, so no later case runs locked.
    if (locked)
        DataLock = QStringLiteral("123456");

    QStringList shown;
    QString button;
    // The first modal box that appears is recorded: its title, every label text and the text of a
    // pushButton_1 if present. It is then rejected so that the trigger returns.
    auto first = kemrtest::answerModal([&](QDialog *box) {
        shown << box->windowTitle();
        for (QLabel *label : box->findChildren<QLabel *>())
            shown << label->text();
        if (auto *ok = box->findChild<QPushButton *>(QStringLiteral("pushButton_1")))
            button = ok->text();
        box->reject();
        return QString();
    });
    // A second watcher waits for another box; it must stay unanswered, which shows that the entry
    // opened exactly one modal.
    auto second = kemrtest::closeModal(10);
    action(window, entry)->trigger();
    DataLock.clear();
    QVERIFY2(first->answered, qPrintable(first->error));
    // className is checked for every row; locked rows of ordinary openers, and the about box, have
    // an empty title, so only the class counts for them.
    QCOMPARE(first->className, dialog);
    if (!title.isEmpty())
        QVERIFY2(shown.contains(title), qPrintable(shown.join(QLatin1Char('|'))));
    if (dialog == QLatin1String("TipDialog")) {
        // The refusal box is titled Prompted, and its pushButton_1 reads OK.
        QCOMPARE(first->title, QStringLiteral("Prompted"));
        QCOMPARE(button, QStringLiteral("OK"));
    }
    // Nothing opens after the first box.
    QVERIFY(!second->answered);
}

void TestMenus::fileActionsFollowLoad()
{
    // Only this window may answer the device.
    shared.reset();
    // Unlike startedWindow, the emulator is not told to fail the open, so initAfterShow can
    // connect.
    DeviceEmulator::instance().reset();
    LanguageIndex = Language::English;
    AllData::loadNameTables();
    // The window is created but not yet shown or started, so the file actions begin in their
    // pre-load state.
    auto window = std::make_unique<MainWindow>();
    QList<QAction *> files;
    for (const char *name : {"callPCAction", "savePCAction", "callLocalAction", "saveLocalAction"}) {
        files << action(window.get(), QLatin1String(name));
        QVERIFY2(files.last(), name);
    }
    // Only the two PC scene actions carry shortcuts, so only their triggers are counted.
    QSignalSpy callPC(files.at(0), &QAction::triggered);
    QSignalSpy savePC(files.at(1), &QAction::triggered);
    auto enabled = [&] {
        QList<bool> states;
        for (QAction *file : files)
            states << file->isEnabled();
        return states;
    };
    // The scene commands open a file box: it is closed unanswered.
    auto keys = [&] {
        // Each shortcut is sent to the active window. The closeModal watcher is armed for each key
        // and goes out of scope with the loop body.
        for (const Qt::Key key : {Qt::Key_O, Qt::Key_S}) {
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            auto box = kemrtest::closeModal(20);
            QTest::keyClick(window.get(), key, Qt::ControlModifier);
        }
    };

    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Before initAfterShow, all four scene actions are disabled, and Ctrl+O and Ctrl+S trigger
    // nothing.
    QCOMPARE(enabled(), QVector<bool>(4, false).toList());
    keys();
    QCOMPARE(callPC.count() + savePC.count(), 0);

    window->initAfterShow();
    // Waits up to 20000 ms for the emulated device to answer and the connect button to read
    // Connected.
    QTRY_COMPARE_WITH_TIMEOUT(window->form()->toolButton_Connect->text(), QStringLiteral("Connected"), 20000);
    // After the load, all four file actions are enabled, and each shortcut triggers its action
    // exactly once.
    QCOMPARE(enabled(), QVector<bool>(4, true).toList());
    keys();
    QCOMPARE(callPC.count(), 1);
    QCOMPARE(savePC.count(), 1);
    // Connected, a change of language keeps the connected look.
    action(window.get(), QStringLiteral("chineseTAction"))->trigger();
    QCOMPARE(window->form()->toolButton_Connect->text(), QStringLiteral("已連接"));
    // The connected style, with its green colour, stays after the text is renewed.
    QVERIFY(window->form()->toolButton_Connect->styleSheet().contains(QLatin1String("rgb(66, 196, 35)")));
    action(window.get(), QStringLiteral("englishAction"))->trigger();

    // The Connect button ends the link: the scene commands go quiet again.
    window->form()->toolButton_Connect->click();
    // The actions are disabled as soon as click returns; this is checked before waiting for the
    // thread to report the link closed.
    QCOMPARE(enabled(), QVector<bool>(4, false).toList());
    QTRY_VERIFY(!CommunicationThread::isConnected);
    keys();
    // The counts stay at one, because the disabled actions ignore their shortcuts.
    QCOMPARE(callPC.count(), 1);
    QCOMPARE(savePC.count(), 1);
}

void TestMenus::menuLook_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("text");
    // Before a load every scene entry is disabled: grey text; the options are enabled.
    QTest::newRow("scene entries, disabled") << "fileMenu" << 128;
    QTest::newRow("options") << "optionMenu" << 220;
}

void TestMenus::menuLook()
{
    QFETCH(QString, menu);
    QFETCH(int, text);

    MainWindow *window = sharedWindow();
    QVERIFY(window);
    auto *popup = window->findChild<QMenu *>(menu);
    QVERIFY(popup);
    const QImage image = popup->grab().toImage();
    // The middle pixel of the second row must be the menu background, grey 72.
    QCOMPARE(image.pixelColor(image.width() / 2, 1), QColor(72, 72, 72));
    // The brightest pixel of the entries is their text colour.
    int brightest = 0;
    // Only the red channel is compared. The expected brightest value is 128 when every entry is
    // disabled and 220 when the entries are enabled.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            brightest = qMax(brightest, image.pixelColor(x, y).red());
    }
    QCOMPARE(brightest, text);
}

// Builds main, which creates the application object and runs each private slot of TestMenus in
// declaration order, once per data row where a _data function exists.
QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
