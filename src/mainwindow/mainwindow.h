#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QByteArray>
#include <QMainWindow>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTime>

#include "lazywindow.h"

#include <array>
#include <memory>

class QAction;
class QButtonGroup;
class QCheckBox;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QSignalMapper;
class QTimer;
class QToolButton;
class QWidget;

class ChannelWindows;
class CS_Slider;
class DComboBox;
class DLineEdit;

class AboutWindows;
class DelayWindows;
class EncryptionWindows;
class GateWindows;
class InputHold;
class InputVolumeWindows;
class LinkWindows;
class OnOffWindows;
class PowerWindows;
class RemixedWindows;
class SceneWindows;
class SensitivityWindows;
class SourceRatioWindows;
class SteerControlWindows;
class TipDialog;
class UpdateDialog;
class WaitDialog;

struct EqData;

namespace Ui {
class MainWindow;
}

// The main window: owns every view and dialog, sends every command and shows the device state.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    void initData();
    // Called before the first show() that initAfterShow() follows: the equaliser chart then
    // draws once, at the end of the refresh, not also at the size it is shown with.
    void holdChartUntilRefresh();
    void initAfterShow();
    void setFontSize();

    static QString channelColor(int ch);
    void setCurveButton(bool shown, int ch);

    ChannelWindows *getCHnumWidObj(int n) const;
    QToolButton *getButton_EqCurve_Obj(int n) const;
    DLineEdit *getEdit_F_Obj(int n) const;
    DLineEdit *getEdit_G_Obj(int n) const;
    DLineEdit *getEdit_Q_Obj(int n) const;
    CS_Slider *getQSliderObj(int n) const;
    QWidget *getEQnumWidObj(int n) const;
    QCheckBox *getCheckBox_Obj(int n) const;
    DComboBox *getBox_T_Obj(int n) const;

    bool isSendEnabled() const { return sendEnabled; }
    void setSendEnabled(bool on) { sendEnabled = on; }
    int currentOutputIndex() const { return currentOutput; }
    int pendingReplyCount(int phase) const;
    Ui::MainWindow *form() const { return ui.get(); }
    // The firmware piece frame: bytes 0..49, 50..99 or 100..127 of a packet.
    QByteArray buildUpdataFrame(int packet, int part) const;

signals:
    void CommunicationStart(quint16, quint16);
    void CommunicationStart(QString, int);
    void CommunicationWriteIO(QByteArray);
    void CommunicationWrite(QByteArray, QByteArray);
    void sigsetTime(int, int);
    void ThreadClose();
    void LogClose();
    void enterIDSelect();
    void sigSetText(QString);
    void sigSetLoad(int);
    void sigSetText_Up(QString);
    void sigSetLoad_Up(int);
    void sigTipSetText(QString);

public slots:
    void init(int CH);
    void initCH(int CH);
    void setTextUI();
    void SelectLanguage();

    // Menus and option commands (mainwindow_menus.cpp).
    void selectReverse();
    void selectEnhancement();
    void selectPowerSource();
    void selectDBass();

    void onSwitchWid(int CH);
    void onLinkData(int CTL, int CH);
    void onSwitchFocus_CH(int num, bool isSwitch);
    void onOutPut();
    void onOutPut(int TCH);

    // Scene files (mainwindow_scenes.cpp).
    void onCallPC();
    void onSavePC();
    void onCallLocal();
    void onSaveLocal();
    void openFile(QString Path, bool isType);
    void endSceneSave();
    void endSceneUpload();

    // Device presets (mainwindow_presets.cpp).
    void onSaveMode(int num, QString name = QString());
    void onLoadMode(int num);
    void onDeleteMode(int num);
    void setSceneLabel(int preset);

    // Data lock, clear and factory reset (mainwindow_lock.cpp).
    void onPassword(bool isEncryption);
    void onClearData();
    void onReset();
    // Deferred actions: the reload after a clear or reset, the window enabled when the progress box hides.
    void reloadDeviceData();
    void onWaitHidden();

    // Dialog openers (mainwindow_menus.cpp).
    void onGate();
    void onInputVolume();
    void onSourceRatio();
    void onOnOff();
    void onPower();
    void onEncryption();
    void onSteerControl();
    void onSensitivity();
    void onUpdata();
    void onAbout();
    void onRemixed();
    void onDelay();

    // Languages (mainwindow_texts.cpp).
    void onChinese_S();
    void onChinese_T();
    void onEnglish();

    // Option commands (mainwindow_menus.cpp).
    void onReverse_Mute();
    void onReverse_OneFourth();
    void onReverse_Third();
    void onReverse_AHalf();
    void onReverse_ThreeQuarter();
    void onEnhancement_0();
    void onEnhancement_1();
    void onEnhancement_2();
    void onEnhancement_3();
    void onEnhancement_4();
    void onEnhancement_5();
    void onEnhancement_6();
    void onEnhancement_7();
    void onEnhancement_8();
    void onEnhancement_9();
    void onEnhancement_10();
    void onDBass_ON();
    void onDBass_OFF();
    void onHighLevel();
    void onLowLevel();
    void onPlayer();
    void onBluetooth();
    void onOptical();
    void onCoaxial();
    void onOTG();
    void onExternal();
    void onOffSource();

    void setMain_Sound(int num);
    void setMix_Sound(int num);
    void onValue_Vol(int num, int V, bool isUpData = true);
    void onMousePressValue();
    void onMouseReleaseValue(int Value);
    void onValue_G(int num, int V, bool isUpData);
    void onValue_Q(int num, int V, bool isUpData);
    void onValue_F(int num, int V, bool isUpData);
    void onSwitchFocus_G(int num, bool isSwitch);
    void onSwitchFocus_Q(int num, bool isSwitch);
    void onSwitchFocus_F(int num, bool isSwitch);
    void onSwitchEQ_T(int index);
    void all_Slider_DB_slot(int num);
    void all_EqNumBypass_slot(int num);
    void onEditValue_G(int num);
    void onEditValue_Q(int num);
    void onEditValue_F(int num);
    void onValue_H(int num, int V, bool isUpData);
    void onValue_L(int num, int V, bool isUpData);

    void all_Switch_Curve_slot(int CH);
    void onEQDataChange(int num, int F, int Q, int G);
    void onSelectChang(int num);

    // Firmware update (mainwindow_firmware.cpp).
    void onUpDate_Start();
    void updataSuccess(QString text);

    void SenderData(int DataType, int RID, int SID, int CTL = -1, int CH = -1,
                    int num1 = 255, int num2 = 255, int num3 = 255);
    void SenderUpData(int RID, int SID, int num1 = -1, int num2 = -1, int num3 = -1,
                      int num4 = -1, int num5 = -1, int num6 = -1, int num7 = -1);

    void CommunicationData(QByteArray buf);
    void CommunicationAllData(QByteArray buf);
    void CommunicationCheckout(int Checkout);
    void onTimeoutFlash();
    void timeDetectionConnStatus();
    void timeHeart();
    void timeCheckSerialPorts();
    void timeProgress();
    void timeReboot();
    void onUsbDeviceChange(bool arrived, const QString &vendorText, const QString &productText);

    // Bound by name to the form's widgets.
    void on_lineEdit_H_Vol_editingFinished();
    void on_lineEdit_L_Vol_editingFinished();
    void on_lineEdit_Main_Vol_editingFinished();
    void on_verticalSlider_Vol_valueChanged(int value);
    void on_toolButton_Mute_clicked();
    void on_comboBox_Main_Sound_currentIndexChanged(int index);
    void on_comboBox_Mix_Sound_currentIndexChanged(int index);
    void on_comboBox_HT_currentIndexChanged(int index);
    void on_comboBox_HS_currentIndexChanged(int index);
    void on_comboBox_LT_currentIndexChanged(int index);
    void on_comboBox_LS_currentIndexChanged(int index);
    void on_toolButton_PEQ_Reset_clicked();
    void on_toolButton_PEQ_Recover_clicked();
    void on_toolButton_PEQ_GEQ_clicked();
    void on_toolButton_Mode_clicked();
    void on_toolButton_Bridge_clicked();
    void on_toolButton_ReOutPut_clicked();
    void on_toolButton_Link_clicked();
    void on_toolButton_Connect_clicked();
    void on_pushButton_Min_clicked();
    void on_pushButton_Max_clicked();
    void on_pushButton_Close_clicked();
    void on_pushButton_Mode_clicked();
    void on_toolButton_Load_clicked();
    void on_toolButton_Save_clicked();

    // End of the close fade-out (mainwindow_frame.cpp).
    void onCloseFinished();

    void execWaitDialog(const QString &text);
    void setConnectState(bool connected);
    void hideDialogs();
    int loadRetryCount() const { return loadRetries; }
    int progressPercent() const { return progressValue; }
    bool isAutoConnectPending() const { return autoConnectPending; }

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void initMenu();
    void fitIconsAndRows();
    void connectMenus();
    void setMenuTexts();
    void switchLanguage(int language);
    void initLink();
    void registerUsbNotify();
    void clearTransfers();
    void showConnectButton();
    void replyIdentify(const QByteArray &buf);
    void replyLoadEnd(const QByteArray &buf);
    void replyChannel(const QByteArray &buf);
    void replyMixer(const QByteArray &buf);
    void replyVersions(const QByteArray &buf);
    void replyOptions(const QByteArray &buf);
    void replyProgress(const QByteArray &buf);
    void replyFirmware(const QByteArray &buf);
    void runPresetProgress(const QString &text);
    void replySteer(const QByteArray &buf);
    void replyClearData(const QByteArray &buf);
    void startDataWipe(const QString &waitText);
    void closeSettingsDialogs();
    void showNeutralEditors();
    void setEditorsFocusable(bool focusable);
    bool editorLocked();
    void finishLoad(bool afterPhases);
    void setLinkUp(bool up);
    bool loadGoesOn(int session) const;
    void initConnect();
    void initCommunication();
    // Current output and strips (mainwindow_outputs.cpp).
    void SetStyleCH(int ch, bool selected);
    void showEditor(int ch);
    int firstPartner(int ch) const;
    void enterStrip(int strip, int num, bool right);
    void focusMainVolume();

    // Roles and output-wide commands (mainwindow_roles.cpp).
    void setDefaultMix(int ch);
    // Shows the "Data encrypted" box and answers true while the data lock is set.
    bool refuseWhileLocked();
    void sendOption(int ctl, int num1);
    void copyOutputSettings(int from, int to);
    bool copyLinkedPairs(int mode);

    // Crossover (mainwindow_crossover.cpp).
    void setDefaultCrossover(int ch);
    void showCrossover();
    void crossoverComboChanged(int which, bool slope, int index);
    void storeCrossoverFreq(int which, int freq);
    void sendCrossoverFreq(int which);

    // Equaliser bands (mainwindow_bands.cpp).
    int linkedPartner() const;
    void showBandFreq(int band);
    void showBandGain(int band);
    void showBandQ(int band);
    void showBandType(int band);
    void showRecoverButton();
    bool allGainsFlat(int ch) const;
    void markBand(int band);
    int getBoxNum(QWidget *box) const;
    void sendBand(int ctl, int band);
    void bandEdited(int band, int ctl);
    bool typedInto(QLineEdit *edit) const;
    void moveBandFocus(DLineEdit *(MainWindow::*edit)(int) const, int num, bool isSwitch,
                       bool skipAllPass);

    // Curve view (mainwindow_curve.cpp). The neutral equaliser is what the locked display
    // shows: flat third-octave bands, Q index 60, HPF 20 Hz, LPF 40000 Hz.
    static EqData neutralEqData();
    void showNeutralCurve();

    // Equaliser mode and whole-equaliser commands (mainwindow_eqmode.cpp).
    // Asks with the OK/Cancel question box; true only for OK.
    bool confirmQuestion(const QString &question);
    void showEqMode(int ch);
    void sendEqCommand(int ctl, int ch, int value, int rid);

    // Master volume, mute and sources (mainwindow_master.cpp).
    void showMasterVolume(int index);
    void showMasterMute();
    void unmute();
    void sendMasterVolume();

    // Scene files (mainwindow_scenes.cpp).
    void startSceneSave(bool all);
    void replySceneBatch(const QByteArray &buf);
    void replySceneAck(const QByteArray &buf);
    void failSceneSave(const char *why);
    void abandonSceneTransfer();

    std::unique_ptr<Ui::MainWindow> ui;
    QPixmap logoPixmap;
    QTimer *connWatchdogTimer = nullptr;
    QTimer *flashTimer = nullptr;
    int flashCount = 0;
    QTimer *progressTimer = nullptr;
    int progressValue = 0;
    int progressTarget = 0;
    int loadRetries = 0;
    int pendingReplies[3] = {0, 0, 0};
    QTimer *heartTimer = nullptr;
    QTimer *rebootTimer = nullptr;
    int rebootDotCount = 0;
    QTimer *serialPortTimer = nullptr;
    // The serial ports present when the port check first runs; nothing reads them before,
    // so start-up does not scan the ports.
    QStringList knownSerialPorts;
    bool serialPortsListed = false;
    QTime clickTimes[2];
    bool volumeSliderHeld = false;
    bool sendEnabled = false;
    bool allScenes = false;
    bool firmwareUpdating = false;
    bool presetRunning = false;
    bool sceneSaving = false;
    bool sceneUploading = false;
    bool autoConnectPending = false;
    // The link the window works with: up from its opening code until a failure code or the
    // Connect button's disconnect. Each opening and closing starts a new session, so a load
    // step that resumes after a wait can tell that its link is gone.
    bool linkUp = false;
    int linkSession = 0;
    // The state setConnectState last showed: connected only once a load has finished.
    bool shownConnected = false;
    // Keeps the user's input out while a load finishes with sending switched off.
    std::unique_ptr<InputHold> inputHold;
    std::unique_ptr<WaitDialog> waitDialog;
    // Built on first use (see LazyWindow): test one with "if (gateWindows)" where a call
    // must not build it.
    LazyWindow<RemixedWindows> remixedWindows;
    LazyWindow<DelayWindows> delayWindows;
    LazyWindow<GateWindows> gateWindows;
    LazyWindow<InputVolumeWindows> inputVolumeWindows;
    LazyWindow<SourceRatioWindows> sourceRatioWindows;
    LazyWindow<OnOffWindows> onOffWindows;
    LazyWindow<PowerWindows> powerWindows;
    LazyWindow<AboutWindows> aboutWindows;
    LazyWindow<EncryptionWindows> encryptionWindows;
    std::unique_ptr<SteerControlWindows> steerControlWindows;
    LazyWindow<SensitivityWindows> sensitivityWindows;
    LazyWindow<SceneWindows> sceneWindows;
    LazyWindow<LinkWindows> linkWindows;
    std::unique_ptr<UpdateDialog> updateDialog;
    std::unique_ptr<TipDialog> tipDialog;
    QMenuBar *mainMenuBar = nullptr;
    QMenu *fileMenu = nullptr;
    QMenu *optionMenu = nullptr;
    QAction *mixerAction = nullptr;
    QAction *delayAction = nullptr;
    QAction *callPCAction = nullptr;
    QAction *savePCAction = nullptr;
    QAction *callLocalAction = nullptr;
    QAction *saveLocalAction = nullptr;
    QMenu *languageMenu = nullptr;
    QAction *chineseSAction = nullptr;
    QAction *chineseTAction = nullptr;
    QAction *englishAction = nullptr;
    QMenu *reverseMenu = nullptr;
    std::array<QAction *, 5> reverseActions{};
    QMenu *enhancementMenu = nullptr;
    std::array<QAction *, 11> enhancementActions{};
    QAction *gateAction = nullptr;
    QAction *resetAction = nullptr;
    QAction *inputVolumeAction = nullptr;
    QMenu *powerSourceMenu = nullptr;
    std::array<QAction *, 9> powerSourceActions{};
    QAction *sourceRatioAction = nullptr;
    QAction *onOffAction = nullptr;
    QAction *powerAction = nullptr;
    QAction *encryptionAction = nullptr;
    QAction *steerControlAction = nullptr;
    QAction *sensitivityAction = nullptr;
    QAction *updataAction = nullptr;
    QAction *aboutAction = nullptr;
    int currentOutput = 0;
    int focusHops = 0;
    QButtonGroup *bypassGroup = nullptr;
    QButtonGroup *curveGroup = nullptr;
    QSignalMapper *gainEditMapper = nullptr;
    QSignalMapper *qEditMapper = nullptr;
    QSignalMapper *freqEditMapper = nullptr;
    QSignalMapper *gainSliderMapper = nullptr;
    QPoint dragOffset;
    bool dragging = false;
    QString savePath;
    QByteArray saveBuffer;
    int sceneBatch = -1;     // batch requested (save) or last sent (upload); -1 none
    int sceneSerial = 0;     // counts transfers, so a late end of an earlier one does nothing
    QLabel *lockOverlay = nullptr;
    bool reloadAfterRefusal = false;
};

#endif // MAINWINDOW_H
