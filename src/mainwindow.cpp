/*
 * Builds and drives the main editor: the output strips, the band columns and crossover of the
 * selected output, the master volume, mute and the two source pickers. Each edit writes into
 * ChannelData[currentOutput] and refreshes the widgets through the show* methods, which also copy
 * the value to the linked partner output. It ends in SenderData, which emits a command frame to
 * the communication worker over queued connections. sendEnabled gates that last step, and
 * SendSuppressor clears it during programmatic refreshes so that signals raised by a redisplay do
 * not become commands. The constructor wires everything; initAfterShow, called after show(), loads
 * the state and starts the USB connection.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "aboutwindows.h"
#include "alldata.h"
#include "channelwindows.h"
#include "communicationthread.h"
#include "cs_slider.h"
#include "ctouchviewpeq.h"
#include "dcombobox.h"
#include "delaywindows.h"
#include "dlineedit.h"
#include "dlog.h"
#include "encryptionwindows.h"
#include "gatewindows.h"
#include "inputvolumewindows.h"
#include "linkwindows.h"
#include "onoffwindows.h"
#include "powerwindows.h"
#include "protocol.h"
#include "remixedwindows.h"
#include "scenewindows.h"
#include "sensitivitywindows.h"
#include "sourceratiowindows.h"
#include "steercontrolwindows.h"
#include "tipdialog.h"
#include "updatedialog.h"
#include "waitdialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColor>
#include <QDateTime>
#include <QDesktopWidget>
#include <QDoubleValidator>
#include <QFont>
#include <QFontDatabase>
#include <QIntValidator>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSerialPortInfo>
#include <QSettings>
#include <QShortcut>
#include <QSignalMapper>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <initializer_list>

using communication::CommunicationThread;

// The 31 members of one row of the band columns.
#define BAND_MEMBERS(p) \
    ui->p##1, ui->p##2, ui->p##3, ui->p##4, ui->p##5, ui->p##6, ui->p##7, ui->p##8, ui->p##9, \
    ui->p##10, ui->p##11, ui->p##12, ui->p##13, ui->p##14, ui->p##15, ui->p##16, ui->p##17, \
    ui->p##18, ui->p##19, ui->p##20, ui->p##21, ui->p##22, ui->p##23, ui->p##24, ui->p##25, \
    ui->p##26, ui->p##27, ui->p##28, ui->p##29, ui->p##30, ui->p##31

namespace {

// Names of the per-user settings; the last scene path is kept for one run only.
const char *const SettingsOrganisation = "KEMR406T";
// Organisation and application share one name. The constructor clears this per-user store at every
// start.
const char *const SettingsApplication = "KEMR406T";

// Red gradient marking an active state. It is used by the Link button, by the PEQ/GEQ button in
// GEQ mode, and by the Recover button while some band is not flat.
const char *const ActiveButtonStyle =
    "QToolButton{    border: 0px;    color: rgb(250, 250, 250);    background-color: "
    "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgba(243, 73, 73, 255),stop: 0.25 "
    "rgba(226, 63, 63, 255), stop: 0.5 rgba(213, 56, 56, 255), stop: 0.75 rgba(196, 46, 46, 255), "
    "stop: 1 rgba(179, 36, 36, 255));}";
// The same gradient without a selector, set directly on the mute button while the master is muted.
const char *const MuteOnStyle =
    "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgba(243, 73, 73, 255),"
    "stop: 0.25 rgba(226, 63, 63, 255), stop: 0.5 rgba(213, 56, 56, 255), stop: 0.75 rgba(196, 46, "
    "46, 255), stop: 1 rgba(179, 36, 36, 255));";
// Grey text for edits and combos that GEQ mode or an all-pass band type has disabled.
const char *const GreyEditStyle = "QLineEdit{color: rgb(120, 120, 120);}";
const char *const GreyComboStyle = "QComboBox {color: rgb(120, 120, 120);}";
// Red mix-source text, shown when main and mix pick the same source code.
const char *const CollisionComboStyle = "QComboBox {color: rgb(220, 0, 0);}";

const int StripCount = OutputMax;

// The text of the current language, empty for an unknown language.
QString pick(const char *simplified, const char *traditional, const char *english)
{
    // Only LanguageIndex 0, 1 and 2 give text. setTextUI checks that range before its tables, so
    // an unknown language leaves the existing texts rather than blanking them.
    switch (LanguageIndex) {
    case 0: return QString::fromUtf8(simplified);
    case 1: return QString::fromUtf8(traditional);
    case 2: return QString::fromUtf8(english);
    default: return QString();
    }
}

// Clears MainWindow's send flag for a programmatic refresh and puts back the value it found.
class SendSuppressor
{
public:
    // Saves the flag as found, then turns sending off. When suppressors nest, the outer one saves
    // true and the inner one saves false, so leaving the inner block keeps sending off until the
    // outer one ends.
    explicit SendSuppressor(MainWindow *w) : window(w), saved(w->isSendEnabled())
    {
        window->setSendEnabled(false);
    }
    // Runs on every exit from the scope, including early returns, so the flag can never stay
    // cleared by accident.
    ~SendSuppressor() { window->setSendEnabled(saved); }
    SendSuppressor(const SendSuppressor &) = delete;
    SendSuppressor &operator=(const SendSuppressor &) = delete;

private:
    MainWindow *window;
    bool saved;
};

// Linux stand-in for the Windows font the style sheets name.
void substituteWindowsFonts()
{
    // A static guard, so a second MainWindow registers nothing again.
    static bool done = false;
    if (done)
        return;
    done = true;
    const QStringList installed = QFontDatabase().families();
    // The first installed candidate in this order becomes the substitute for both spellings of the
    // Windows family. If none is installed, no substitution is made.
    const char *const candidates[] = {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Droid Sans Fallback"};
    for (const char *name : candidates) {
        if (installed.contains(QString::fromLatin1(name))) {
            QFont::insertSubstitution(QString::fromUtf8("微软雅黑"), QString::fromLatin1(name));
            QFont::insertSubstitution(QStringLiteral("Microsoft YaHei"), QString::fromLatin1(name));
            return;
        }
    }
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
{
    // Registered before setupUi builds any widget or style sheet that names the family.
    substituteWindowsFonts();
    ui->setupUi(this);

    // Frameless, so minimising, maximising and closing go through pushButton_Min, pushButton_Max
    // and pushButton_Close.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setAcceptDrops(true);

    SoftwareVersion = QStringLiteral("KEMR406T V1.7.43");
    setWindowTitle(SoftwareVersion);

    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromLatin1(SettingsOrganisation),
                           QString::fromLatin1(SettingsApplication));
        // Wiping the store at each start is what keeps a saved path from reaching the next run.
        settings.clear();
    }

    // Ctrl+M clicks the maximise button, so it toggles between maximised and normal like a mouse
    // click on it.
    new QShortcut(QKeySequence(QStringLiteral("Ctrl+M")), ui->pushButton_Max,
                  SLOT(click()));

    // One log file per start, named by the start time under ./log/. qInstallMessageHandler then
    // routes Qt's message output to AllData::messageHandler.
    AllData::setLogPath(QStringLiteral("./log/")
                        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh_mm_ss"))
                        + QStringLiteral("_KEMR406T.log"));
    qInstallMessageHandler(AllData::messageHandler);
    DLOG << "软件版本：" << SoftwareVersion;

    WindowMaximized = false;
    // The load button's height at construction becomes the global base for font sizes; WaitDialog
    // sizes its label at 0.6 of it.
    FontBaseHeight = ui->toolButton_Load->height();

    logoPixmap = QPixmap(QStringLiteral(":/prefix/image/Logo.png"));
    ui->label_Logo->setScaledContents(true);
    ui->label_Logo->setPixmap(logoPixmap);

    ui->lineEdit_H_Vol->EditValueType = 3;
    ui->lineEdit_L_Vol->EditValueType = 3;
    ui->lineEdit_Main_Vol->EditValueType = 5;

    flashTimer = new QTimer(this);

    ui->verticalSlider_Vol->scaleStyle = 0;
    ui->verticalSlider_Vol->scaleTextVisible = false;
    // Volume positions 0 to 66. Position 0 is labelled OFF, 60 is 0 dB and 66 is +6 dB, matching
    // index = dB + 60 in on_lineEdit_Main_Vol_editingFinished.
    ui->verticalSlider_Vol->setScale({0, 10, 20, 30, 40, 50, 60, 66},
                                     {QStringLiteral("OFF"), QStringLiteral("-50"),
                                      QStringLiteral("-40"), QStringLiteral("-30"),
                                      QStringLiteral("-20"), QStringLiteral("-10"),
                                      QStringLiteral(" 0"), QStringLiteral("+6")});
    for (int b = 0; b < BandCount; ++b) {
        CS_Slider *slider = getQSliderObj(b);
        slider->scaleStyle = 0;
        slider->scaleTextVisible = false;
        // Band gain positions 0 to 240, with 120 at 0 dB and 60 positions per 6 dB, so one
        // position is 0.1 dB; gain 120 is the flat value tested throughout.
        slider->setScale({240, 180, 120, 60, 0},
                         {QStringLiteral("+12"), QStringLiteral("+6"), QStringLiteral(" 0"),
                          QStringLiteral("-6"), QStringLiteral("-12")});
    }

    currentOutput = 0;
    dragging = false;

    // The wait dialog has no parent; the unique_ptr owns it, as it owns the other dialogs and
    // windows below.
    waitDialog.reset(new WaitDialog);
    connect(this, &MainWindow::sigSetLoad, waitDialog.get(), &WaitDialog::setLoad);
    connect(this, &MainWindow::sigSetText, waitDialog.get(), &WaitDialog::setText);
    // Dialogs that disabled the window for a preset, clear or reset enable it again here.
    connect(waitDialog.get(), &WaitDialog::sigHide, waitDialog.get(), [this] { setEnabled(true); });

    updateDialog.reset(new UpdateDialog);
    tipDialog.reset(new TipDialog);
    connect(this, &MainWindow::sigTipSetText, tipDialog.get(), &TipDialog::onTipSetText);

    // Each sub-window is created hidden and most get their texts at once. Their sigSenderData
    // signals are joined to SenderData in initConnect, which needs them to exist first.
    remixedWindows.reset(new RemixedWindows);
    remixedWindows->setTextUI();
    remixedWindows->hide();
    delayWindows.reset(new DelayWindows);
    delayWindows->setTextUI();
    delayWindows->hide();
    gateWindows.reset(new GateWindows);
    gateWindows->setTextUI();
    gateWindows->hide();
    inputVolumeWindows.reset(new InputVolumeWindows);
    inputVolumeWindows->setTextUI();
    inputVolumeWindows->hide();
    sourceRatioWindows.reset(new SourceRatioWindows);
    sourceRatioWindows->setTextUI();
    sourceRatioWindows->hide();
    onOffWindows.reset(new OnOffWindows);
    onOffWindows->setTextUI();
    onOffWindows->hide();
    powerWindows.reset(new PowerWindows);
    powerWindows->setTextUI();
    powerWindows->hide();
    aboutWindows.reset(new AboutWindows);
    aboutWindows->setTextUI();
    aboutWindows->hide();
    sceneWindows.reset(new SceneWindows);
    sceneWindows->hide();
    linkWindows.reset(new LinkWindows);
    linkWindows->setTextUI();
    linkWindows->hide();
    encryptionWindows.reset(new EncryptionWindows);
    encryptionWindows->setTextUI();
    encryptionWindows->hide();

    // A large centred label over the central widget. setTextUI gives it its text, and it starts
    // hidden.
    lockOverlay = new QLabel(ui->centralWidget);
    QFont overlayFont = lockOverlay->font();
    overlayFont.setPointSize(50);
    overlayFont.setWeight(75);
    lockOverlay->setFont(overlayFont);
    lockOverlay->setAlignment(Qt::AlignCenter);
    lockOverlay->hide();

    steerControlWindows.reset(new SteerControlWindows);
    steerControlWindows->hide();
    sensitivityWindows.reset(new SensitivityWindows);
    sensitivityWindows->hide();

    // The strip and sub-window connections exist before initData refreshes the strips, and
    // initData runs under a SendSuppressor through onOutPut.
    initConnect();
    initCommunication();
    initData();

    // The colours are set through static setters of CTouchViewPEQ.
    CTouchViewPEQ::setBgColor(QColor(41, 44, 51));
    CTouchViewPEQ::setGridColor(QColor(115, 117, 119));
    CTouchViewPEQ::setTextColor(QColor(115, 117, 119));
    CTouchViewPEQ::setMainGridColor(QColor(115, 117, 119));
    CTouchViewPEQ::setFillColor(QColor(2, 136, 255, 50));

    const auto ports = QSerialPortInfo::availablePorts();
    // Each port found at start is recorded as "name#description".
    for (const QSerialPortInfo &port : ports)
        knownSerialPorts << QStringLiteral("%1#%2").arg(port.portName(), port.description());
    serialPortTimer = new QTimer(this);

    // The mapper turns each band slider's valueChanged into all_Slider_DB_slot(band). The
    // non-exclusive group lets every bypass box toggle independently, with its band as id.
    gainSliderMapper = new QSignalMapper(this);
    bypassGroup = new QButtonGroup(this);
    bypassGroup->setExclusive(false);
    for (int b = 0; b < BandCount; ++b) {
        CS_Slider *slider = getQSliderObj(b);
        gainSliderMapper->setMapping(slider, b);
        connect(slider, &QSlider::valueChanged, gainSliderMapper, QOverload<>::of(&QSignalMapper::map));
        bypassGroup->addButton(getCheckBox_Obj(b), b);
    }
    connect(gainSliderMapper, &QSignalMapper::mappedInt, this, &MainWindow::all_Slider_DB_slot);
    connect(bypassGroup, &QButtonGroup::idClicked, this, &MainWindow::all_EqNumBypass_slot);

    curveGroup = new QButtonGroup(this);
    // The curve buttons toggle independently; the id passed to all_Switch_Curve_slot is the strip
    // index.
    curveGroup->setExclusive(false);
    for (int ch = 0; ch < StripCount; ++ch)
        curveGroup->addButton(getButton_EqCurve_Obj(ch), ch);
    connect(curveGroup, &QButtonGroup::idClicked, this,
            &MainWindow::all_Switch_Curve_slot);

    // One validator object of each kind is shared by all 31 columns. Gain takes one decimal and Q
    // three. The ranges are wide, and the real limits are applied in the edit slots.
    auto *gainValidator = new QDoubleValidator(-99999, 99999, 1, this);
    gainValidator->setNotation(QDoubleValidator::StandardNotation);
    auto *qValidator = new QDoubleValidator(-99999, 99999, 3, this);
    qValidator->setNotation(QDoubleValidator::StandardNotation);
    auto *freqValidator = new QIntValidator(0, 99999, this);
    auto *volumeValidator = new QIntValidator(-99, 99, this);
    for (int b = 0; b < BandCount; ++b) {
        getEdit_G_Obj(b)->setValidator(gainValidator);
        getEdit_Q_Obj(b)->setValidator(qValidator);
        getEdit_F_Obj(b)->setValidator(freqValidator);
    }
    gainEditMapper = new QSignalMapper(this);
    qEditMapper = new QSignalMapper(this);
    freqEditMapper = new QSignalMapper(this);
    // Pairs each band getter with its mapper, so one loop routes editingFinished of the gain, Q
    // and frequency edits to onEditValue_G, onEditValue_Q or onEditValue_F with the band as
    // argument.
    const QPair<DLineEdit *(MainWindow::*)(int) const, QSignalMapper *> editMappers[] = {
        {&MainWindow::getEdit_G_Obj, gainEditMapper},
        {&MainWindow::getEdit_Q_Obj, qEditMapper},
        {&MainWindow::getEdit_F_Obj, freqEditMapper}};
    for (int b = 0; b < BandCount; ++b) {
        for (const auto &pair : editMappers) {
            DLineEdit *edit = (this->*pair.first)(b);
            pair.second->setMapping(edit, b);
            connect(edit, &QLineEdit::editingFinished, pair.second,
                    QOverload<>::of(&QSignalMapper::map));
        }
    }
    // The crossover edits reuse the 0..99999 integer validator; onValue_H/L and the
    // editingFinished slots narrow them to 20..40000.
    ui->lineEdit_H_Vol->setValidator(freqValidator);
    ui->lineEdit_L_Vol->setValidator(freqValidator);
    ui->lineEdit_Main_Vol->setValidator(volumeValidator);
    connect(gainEditMapper, &QSignalMapper::mappedInt, this, &MainWindow::onEditValue_G);
    connect(qEditMapper, &QSignalMapper::mappedInt, this, &MainWindow::onEditValue_Q);
    connect(freqEditMapper, &QSignalMapper::mappedInt, this, &MainWindow::onEditValue_F);
    for (int b = 0; b < BandCount; ++b) {
        // Only the Q edits step in the inverted direction.
        getEdit_Q_Obj(b)->stepInverted = true;
        getEdit_G_Obj(b)->EditValueType = 1;
        getEdit_Q_Obj(b)->EditValueType = 1;
        getEdit_F_Obj(b)->EditValueType = 1;
    }

    connWatchdogTimer = new QTimer(this);
    progressTimer = new QTimer(this);
    heartTimer = new QTimer(this);
    rebootTimer = new QTimer(this);
    initLink();

    // Press and release of the master slider are tracked apart from valueChanged; the release
    // resends the final value.
    connect(ui->verticalSlider_Vol, &CS_Slider::sigPressValue, this, &MainWindow::onMousePressValue);
    connect(ui->verticalSlider_Vol, &CS_Slider::sigReleaseValue, this,
            &MainWindow::onMouseReleaseValue);

    const int desktopHeight = QApplication::desktop()->height();
    // For example, a 1080-pixel desktop and a 720-pixel window give 1.5. A zero height gives 1.0
    // rather than a division by zero.
    MaximizeScale = height() > 0 ? float(desktopHeight) / float(height()) : 1.0f;
}

MainWindow::~MainWindow() = default;

int MainWindow::pendingReplyCount(int phase) const
{
    // Phases 0 to 2 map to the counters that SenderData sets for DataType 1 to 3; any other phase
    // gives -1.
    return phase >= 0 && phase < 3 ? pendingReplies[phase] : -1;
}

void MainWindow::initConnect()
{
    // Every strip reports to the same slots, and onSwitchFocus_CH tells the strips apart through
    // sender().
    for (int ch = 0; ch < StripCount; ++ch)
        connect(getCHnumWidObj(ch), &ChannelWindows::SigSwitchWid, this, &MainWindow::onSwitchWid);
    for (int ch = 0; ch < StripCount; ++ch)
        connect(getCHnumWidObj(ch), &ChannelWindows::SigOutPut, this,
                QOverload<int>::of(&MainWindow::onOutPut));
    for (int ch = 0; ch < StripCount; ++ch)
        connect(getCHnumWidObj(ch), &ChannelWindows::SigLinkData, this, &MainWindow::onLinkData);
    for (int ch = 0; ch < StripCount; ++ch)
        connect(getCHnumWidObj(ch), &ChannelWindows::sigSwitchFocus, this,
                &MainWindow::onSwitchFocus_CH);
    // Delay syncs reuse onLinkData, so they refresh one strip item just as a strip's own link
    // request does.
    connect(delayWindows.get(), &DelayWindows::SigSyncData, this, &MainWindow::onLinkData);

    // All strips and sub-windows send through SenderData, so sendEnabled and the DataType counters
    // apply to their commands as well.
    for (int ch = 0; ch < StripCount; ++ch)
        connect(getCHnumWidObj(ch), &ChannelWindows::sigSenderData, this, &MainWindow::SenderData);
    connect(remixedWindows.get(), &RemixedWindows::sigSenderData, this, &MainWindow::SenderData);
    connect(delayWindows.get(), &DelayWindows::sigSenderData, this, &MainWindow::SenderData);
    connect(encryptionWindows.get(), &EncryptionWindows::sigSenderData, this, &MainWindow::SenderData);
    connect(steerControlWindows.get(), &SteerControlWindows::sigSenderData, this,
            &MainWindow::SenderData);
    connect(sensitivityWindows.get(), &SensitivityWindows::sigSenderData, this,
            &MainWindow::SenderData);
    connect(gateWindows.get(), &GateWindows::sigSenderData, this, &MainWindow::SenderData);
    connect(inputVolumeWindows.get(), &InputVolumeWindows::sigSenderData, this,
            &MainWindow::SenderData);
    connect(sourceRatioWindows.get(), &SourceRatioWindows::sigSenderData, this,
            &MainWindow::SenderData);
    connect(onOffWindows.get(), &OnOffWindows::sigSenderData, this, &MainWindow::SenderData);
    connect(powerWindows.get(), &PowerWindows::sigSenderData, this, &MainWindow::SenderData);

    connect(ui->widget_EQ_View, &CTouchViewPEQ::sigDataChange, this, &MainWindow::onEQDataChange);
    for (int b = 0; b < BandCount; ++b) {
        connect(getEdit_G_Obj(b), &DLineEdit::RetValue, this, &MainWindow::onValue_G);
        connect(getEdit_Q_Obj(b), &DLineEdit::RetValue, this, &MainWindow::onValue_Q);
        connect(getEdit_F_Obj(b), &DLineEdit::RetValue, this, &MainWindow::onValue_F);
        connect(getEdit_G_Obj(b), &DLineEdit::SwitchLineEdit, this, &MainWindow::onSwitchFocus_G);
        connect(getEdit_Q_Obj(b), &DLineEdit::SwitchLineEdit, this, &MainWindow::onSwitchFocus_Q);
        connect(getEdit_F_Obj(b), &DLineEdit::SwitchLineEdit, this, &MainWindow::onSwitchFocus_F);
        // The type combos carry no band number; onSwitchEQ_T recovers it with getBoxNum(sender()).
        connect(getBox_T_Obj(b), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &MainWindow::onSwitchEQ_T);
    }
    connect(ui->lineEdit_Main_Vol, &DLineEdit::RetValue, this, &MainWindow::onValue_Vol);
    // The master volume edit joins the strips' focus ring, and onSwitchFocus_CH treats it as
    // position 0.
    connect(ui->lineEdit_Main_Vol, &DLineEdit::SwitchLineEdit, this, &MainWindow::onSwitchFocus_CH);
    connect(ui->lineEdit_H_Vol, &DLineEdit::RetValue, this, &MainWindow::onValue_H);
    connect(ui->lineEdit_L_Vol, &DLineEdit::RetValue, this, &MainWindow::onValue_L);
}

void MainWindow::initCommunication()
{
    // The first request creates the worker and starts its thread; every link to it is queued.
    CommunicationThread *worker = CommunicationThread::getInstance();
    // Queued connections make the worker's slots run in its own thread and MainWindow's slots run
    // in the GUI thread, whichever side emits.
    connect(worker, &CommunicationThread::ReadyRead, this, &MainWindow::CommunicationData,
            Qt::QueuedConnection);
    connect(worker, &CommunicationThread::ReadAllData, this, &MainWindow::CommunicationAllData,
            Qt::QueuedConnection);
    connect(worker, &CommunicationThread::CommunicationCheckout, this,
            &MainWindow::CommunicationCheckout, Qt::QueuedConnection);
    connect(this, &MainWindow::CommunicationWrite, worker, &CommunicationThread::WriteData,
            Qt::QueuedConnection);
    connect(this, &MainWindow::CommunicationWriteIO, worker, &CommunicationThread::IOWrite,
            Qt::QueuedConnection);
    connect(this, &MainWindow::ThreadClose, worker, &CommunicationThread::Close,
            Qt::QueuedConnection);
    // Two overloads of CommunicationStart: the USB form takes vendor and product ids, and the
    // other takes a port name and a number for ComInit.
    connect(this, QOverload<quint16, quint16>::of(&MainWindow::CommunicationStart), worker,
            &CommunicationThread::UsbInit, Qt::QueuedConnection);
    connect(this, QOverload<QString, int>::of(&MainWindow::CommunicationStart), worker,
            &CommunicationThread::ComInit, Qt::QueuedConnection);
    connect(this, &MainWindow::sigsetTime, worker, &CommunicationThread::setTime,
            Qt::QueuedConnection);
    // The update dialog reaches the worker's setTime directly, without passing through MainWindow.
    connect(updateDialog.get(), &UpdateDialog::sigsetTime, worker, &CommunicationThread::setTime,
            Qt::QueuedConnection);
}

// 1. Default device state.
void MainWindow::initData()
{
    ui->toolButton_Bridge->show();
    // The EQ view's frequency range is 40000 Hz, the same as MaxBandFreq and MaxCrossover.
    ui->widget_EQ_View->setMaxFreq(40000);

    // Defaults are restored before the strips are shown. Only the first OutputCount strips and
    // curve buttons are made visible, yet every strip gets its index.
    AllData::resetDeviceData();
    for (int ch = 0; ch < OutputCount; ++ch) {
        getCHnumWidObj(ch)->show();
        getButton_EqCurve_Obj(ch)->show();
    }

    for (int ch = 0; ch < StripCount; ++ch)
        getCHnumWidObj(ch)->setChannel(ch);
    // The defaults above are then overwritten by the per-type mix and crossover for every output.
    onOutPut();
}

void MainWindow::initAfterShow()
{
    // Set directly rather than through SendSuppressor, because sending has to stay on after the
    // load. The constructor's initData ran before main read the language and loaded the name
    // tables, so this run repeats it.
    sendEnabled = false;
    initData();
    setMain_Sound(MainSource);
    setMix_Sound(MixSource);
    init(currentOutput);
    sendEnabled = true;
    setFocus();

    // Called after show(), when the layout has given the buttons their real heights. For example,
    // a 30-pixel Max button gets 24-pixel title icons.
    const int titleSide = int(ui->pushButton_Max->height() * 0.8);
    const QSize titleIcon(titleSide, titleSide);
    ui->pushButton_Min->setIconSize(titleIcon);
    ui->pushButton_Max->setIconSize(titleIcon);
    ui->pushButton_Close->setIconSize(titleIcon);
    const int muteSide = int(ui->toolButton_Mute->height() * 0.8);
    ui->toolButton_Mute->setIconSize(QSize(muteSide, muteSide));

    // For example, a 1400-pixel curve area gives 100-pixel curve buttons, and a 1200-pixel strip
    // area gives 100-pixel strips.
    const int curveWidth = ui->scrollArea_EQ_Curve->width() / 14;
    const int stripWidth = ui->scrollArea_CH->width() / 12;
    for (int ch = 0; ch < StripCount; ++ch) {
        getButton_EqCurve_Obj(ch)->setFixedWidth(curveWidth);
        getCHnumWidObj(ch)->setFixedWidth(stripWidth);
        setCurveButton(ChannelData[ch].curveShown != 0, ch);
    }
    for (int ch = 0; ch < StripCount; ++ch)
        getCHnumWidObj(ch)->setFontSize();

    // The flag is set before the USB start request is queued to the worker, after a 100 ms wait.
    autoConnectPending = true;
    AllData::waitMs(100);
    emit CommunicationStart(protocol::UsbVendorId, protocol::UsbProductId);
}

// 2. Current output and strips.
void MainWindow::init(int CH)
{
    // A full redisplay of one output, run with sending off. CH becomes currentOutput before the
    // band displays read it.
    SendSuppressor quiet(this);
    setTextUI();
    currentOutput = CH;
    for (int i = 0; i < OutputCount; ++i) {
        initCH(i);
        SetStyleCH(i, false);
    }
    SetStyleCH(currentOutput, true);

    // The Link button's style is cleared first so that turning link mode off also removes the
    // highlight. In link mode the partner strip is highlighted too.
    ui->toolButton_Link->setStyleSheet(QString());
    if (LinkMode != 0) {
        const int partner = firstPartner(currentOutput);
        if (partner >= 0)
            SetStyleCH(partner, true);
        ui->toolButton_Link->setStyleSheet(QString::fromLatin1(ActiveButtonStyle));
    }

    // Only strip index 15 follows BridgeMode; index 14 is always cleared.
    getCHnumWidObj(14)->setBridge(false);
    getCHnumWidObj(15)->setBridge(BridgeMode != 0);

    // The slider and edit show the level stored in the MasterRecord entry; MasterVolume is not
    // read here.
    const int volume = ChannelData[MasterRecord].level;
    ui->verticalSlider_Vol->setValue(volume);
    ui->lineEdit_Main_Vol->setText(AllData::volumeToText(volume));
    ui->lineEdit_Main_Vol->setValue(volume, 0);

    showMasterMute();

    showEqMode(CH);
    for (int b = 0; b < BandCount; ++b) {
        showBandGain(b);
        showBandQ(b);
        showBandFreq(b);
        showBandType(b);
    }
    showCrossover();
    ui->widget_EQ_View->setCurrentEq(&ChannelData[CH].eq, BandCount, CH);
}

void MainWindow::initCH(int CH)
{
    ChannelWindows *strip = getCHnumWidObj(CH);
    if (!strip) {
        DLOG << "MainWindow::initCH Error:" << CH;
        return;
    }
    strip->setChannel(CH);
}

void MainWindow::SetStyleCH(int ch, bool selected)
{
    ChannelWindows *strip = getCHnumWidObj(ch);
    if (!strip) {
        DLOG << "MainWindow::SetStyleCH Error:" << ch;
        return;
    }
    strip->setSelected(selected);
}

void MainWindow::onSwitchWid(int CH)
{
    // Out-of-range indexes are dropped before anything changes.
    if (CH < 0 || CH >= StripCount)
        return;
    SendSuppressor quiet(this);
    currentOutput = CH;
    // Unlike init, this leaves texts, master volume and mute alone and refreshes only the strip
    // selection and the EQ panel.
    for (int i = 0; i < OutputCount; ++i)
        SetStyleCH(i, false);
    SetStyleCH(CH, true);
    if (LinkMode != 0) {
        const int partner = firstPartner(CH);
        if (partner >= 0)
            SetStyleCH(partner, true);
    }
    showEqMode(CH);
    for (int b = 0; b < BandCount; ++b) {
        showBandGain(b);
        showBandQ(b);
        showBandFreq(b);
        showBandType(b);
    }
    showCrossover();
    ui->widget_EQ_View->setCurrentEq(&ChannelData[CH].eq, BandCount, CH);
}

void MainWindow::onLinkData(int CTL, int CH)
{
    // Casting to unsigned turns a negative CH into a huge value, so one comparison rejects both
    // ends.
    ChannelWindows *strip = unsigned(CH) < unsigned(StripCount) ? getCHnumWidObj(CH) : nullptr;
    if (!strip) {
        DLOG << "MainWindow::onLinkData Error:" << CH;
        return;
    }
    strip->updateItem(CTL);
}

// Keyboard focus ring: row 0 the level edits (with the main volume), row 1 the phase-angle edits.
void MainWindow::onSwitchFocus_CH(int num, bool isSwitch)
{
    // A strip that does not take the phase row passes the request on; stop after one turn.
    if (focusHops > StripCount + 1)
        return;
    // enterStrip can make a strip emit sigSwitchFocus again before this call returns. The counter
    // stops that chain once it passes StripCount + 1 nested calls.
    ++focusHops;
    // ModelIndex 0 ends the ring at strip 10, 1 at strip 12, and anything else at strip 20.
    const int last = ModelIndex == 0 ? 10 : ModelIndex == 1 ? 12 : 20;
    QObject *from = sender();
    int strip = 0;   // 1..20, 0 for the main volume edit
    if (from != ui->lineEdit_Main_Vol) {
        for (int ch = 0; ch < StripCount && strip == 0; ++ch) {
            if (from == getCHnumWidObj(ch))
                strip = ch + 1;
        }
        // A sender that is neither the volume edit nor a strip undoes its hop and is ignored.
        if (strip == 0) {
            --focusHops;
            return;
        }
    }
    const bool bridged = BridgeMode != 0;
    if (strip == 0) {
        // From the volume edit, forward goes to strip 1 and backward to the last strip, keeping
        // the row.
        enterStrip(isSwitch ? 1 : last, num, isSwitch);
    } else if (!isSwitch) {
        // Backward from strip 1: row 0 lands on the volume edit and row 1 wraps to the last
        // strip's phase edit.
        if (strip == 1) {
            if (num == 0)
                focusMainVolume();
            else if (num == 1)
                enterStrip(last, 1, false);
        } else {
            // With the bridge on, strip 2 is skipped: backward from 3 lands on 1, and forward from
            // 1 on 3.
            enterStrip(strip == 3 && bridged ? 1 : strip - 1, num, false);
        }
    } else if (strip == last) {
        // Forward from the last strip: row 0 goes to the volume edit and row 1 wraps to strip 1.
        // For example, with ModelIndex 1, strip 12 forward on row 0 focuses the volume edit.
        if (num == 0)
            focusMainVolume();
        else if (num == 1)
            enterStrip(1, 1, true);
    } else if (strip < last) {
        enterStrip(strip == 1 && bridged ? 3 : strip + 1, num, true);
    }
    --focusHops;
}

void MainWindow::enterStrip(int strip, int num, bool right)
{
    // Strips are numbered from 1 here and from 0 in the table; an index outside the table gives
    // null and nothing gets focus.
    if (ChannelWindows *target = getCHnumWidObj(strip - 1))
        target->setEditFocus(num, right);
}

void MainWindow::focusMainVolume()
{
    ui->lineEdit_Main_Vol->setFocus(Qt::OtherFocusReason);
    ui->lineEdit_Main_Vol->selectAll();
}

int MainWindow::firstPartner(int ch) const
{
    if (ch < 0 || ch >= StripCount)
        return -1;
    for (int i = 0; i < OutputCount; ++i) {
        // Scans outputs from 0 and returns the first whose channel type pairs with ch's type
        // according to AllData::isStereoPair.
        if (AllData::isStereoPair(ChannelData[i].channelType, ChannelData[ch].channelType))
            return i;
    }
    return -1;
}

QString MainWindow::channelColor(int ch)
{
    // Each entry is an "r,g,b" text used inside rgb() in style sheets and split back into numbers
    // by setCurveButton.
    static const char *const colours[StripCount] = {
        "211,28,74",   "59,163,73",   "232,207,29",  "223,121,49",  "133,32,166",
        "66,195,226",  "218,50,212",  "175,219,67",  "228,172,195", "66,141,135",
        "143,92,40",   "233,229,185", "128,0,0",     "157,234,178", "118,120,7",
        "0,0,117",     "0,190,78",    "156,180,19",  "255,151,25",  "255,194,162"};
    if (ch < 0 || ch >= StripCount)
        return QStringLiteral("0, 0, 0");
    return QString::fromLatin1(colours[ch]);
}

// 3. Output roles: default mix and crossover.
void MainWindow::onOutPut()
{
    // Gives every output the default mix and crossover for its channel type, with sending off.
    // setDefaultCrossover points the view at each output in turn, so the view is reset to
    // currentOutput afterwards.
    SendSuppressor quiet(this);
    for (int ch = 0; ch < OutputCount; ++ch) {
        setDefaultMix(ch);
        setDefaultCrossover(ch);
        initCH(ch);
    }
    showCrossover();
    ui->widget_EQ_View->setCurrentEq(&ChannelData[currentOutput].eq, BandCount, currentOutput);
}

void MainWindow::onOutPut(int TCH)
{
    if (TCH < 0 || TCH >= StripCount)
        return;
    SendSuppressor quiet(this);
    // Only output TCH gets new defaults, but every strip is re-initialised, since any of them may
    // show that output's data.
    setDefaultMix(TCH);
    setDefaultCrossover(TCH);
    for (int ch = 0; ch < OutputCount; ++ch)
        initCH(ch);
    showCrossover();
    ui->widget_EQ_View->setCurrentEq(&ChannelData[currentOutput].eq, BandCount, currentOutput);
}

void MainWindow::setDefaultMix(int ch)
{
    auto &record = ChannelData[ch];
    // All mix levels are cleared first, so a type outside every group below, such as 0, ends with
    // no inputs.
    for (auto &level : record.mix)
        level = 0;
    const int type = record.channelType;
    auto setInputs = [&record](std::initializer_list<int> inputs, int level) {
        for (int input : inputs)
            record.mix[input] = quint8(level);
    };
    // For example, type 3 sets inputs 0, 16, 18 and 20 to 100. Types 19 to 21 take eight inputs at
    // 50, and type 24 takes the same eight at 100.
    if ((type >= 1 && type <= 6) || type == 22 || type == 35)
        setInputs({0, 16, 18, 20}, 100);
    else if ((type >= 7 && type <= 12) || type == 23)
        setInputs({1, 17, 19, 21}, 100);
    else if ((type >= 13 && type <= 15) || type == 25 || (type >= 27 && type <= 30))
        setInputs({2, 16, 18, 20}, 100);
    else if ((type >= 16 && type <= 18) || type == 26 || (type >= 31 && type <= 34))
        setInputs({3, 17, 19, 21}, 100);
    else if (type >= 19 && type <= 21)
        setInputs({0, 1, 16, 17, 18, 19, 20, 21}, 50);
    else if (type == 24)
        setInputs({0, 1, 16, 17, 18, 19, 20, 21}, 100);
}

void MainWindow::setDefaultCrossover(int ch)
{
    EqData &eq = ChannelData[ch].eq;
    const int type = ChannelData[ch].channelType;
    // hpf stays -1 for any unlisted type, and then the stored crossover is left as it was.
    int hpf = -1;
    int lpf = -1;
    switch (type) {
    case 0: case 35: hpf = 20; lpf = 20000; break;
    case 1: case 7: case 13: case 16: case 19: case 27: case 31: hpf = 3400; lpf = 20000; break;
    case 2: case 8: case 25: case 26: case 28: case 32: hpf = 600; lpf = 1900; break;
    // For example, type 3 becomes a 70 to 320 Hz band, with slope and type code 2 on both filters.
    case 3: case 9: case 14: case 17: case 20: case 29: case 33: hpf = 70; lpf = 320; break;
    case 4: case 10: hpf = 600; lpf = 20000; break;
    case 5: case 11: hpf = 70; lpf = 1900; break;
    case 6: case 12: case 21: hpf = 70; lpf = 20000; break;
    case 15: case 18: case 30: case 34: hpf = 80; lpf = 20000; break;
    case 22: case 23: case 24: hpf = 27; lpf = 55; break;
    default: break;
    }
    if (hpf > 0) {
        eq.hpfFreq = hpf;
        eq.lpfFreq = lpf;
        eq.hpfSlope = 2;
        eq.lpfSlope = 2;
        eq.hpfType = 2;
        eq.lpfType = 2;
    }
    ui->widget_EQ_View->setCurrentEq(&eq, BandCount, ch);
}

// Crossover widgets of the current output; callers suppress sending.
void MainWindow::showCrossover()
{
    const EqData &eq = ChannelData[currentOutput].eq;
    ui->comboBox_LT->setCurrentIndex(eq.lpfType);
    ui->comboBox_HT->setCurrentIndex(eq.hpfType);
    ui->comboBox_LS->setCurrentIndex(eq.lpfSlope);
    ui->comboBox_HS->setCurrentIndex(eq.hpfSlope);
    // A slope code of 1 disables that filter's type combo, the same rule that
    // crossoverComboChanged applies when the slope changes.
    ui->comboBox_HT->setEnabled(eq.hpfSlope != 1);
    ui->comboBox_LT->setEnabled(eq.lpfSlope != 1);
    ui->lineEdit_H_Vol->setText(QStringLiteral("%1Hz").arg(eq.hpfFreq));
    ui->lineEdit_H_Vol->setValue(eq.hpfFreq, 0);
    ui->lineEdit_L_Vol->setText(QStringLiteral("%1Hz").arg(eq.lpfFreq));
    ui->lineEdit_L_Vol->setValue(eq.lpfFreq, 0);
}

void MainWindow::showEqMode(int ch)
{
    const int mode = ChannelData[ch].eqMode;
    if (mode == 0 || mode == 1) {
        const bool peq = mode == 0;
        // Only modes 0 and 1 restyle the button and the columns. Any other mode reaches the view
        // alone.
        ui->toolButton_PEQ_GEQ->setStyleSheet(peq ? QString()
                                                  : QString::fromLatin1(ActiveButtonStyle));
        ui->toolButton_PEQ_GEQ->setText(peq ? NameTables[Name::PEQ] : NameTables[Name::GEQ]);
        for (int b = 0; b < BandCount; ++b) {
            // GEQ mode leaves only gain editable; the Q, frequency and type fields are disabled
            // and greyed.
            getEdit_Q_Obj(b)->setEnabled(peq);
            getEdit_F_Obj(b)->setEnabled(peq);
            getBox_T_Obj(b)->setEnabled(peq);
            getEdit_Q_Obj(b)->setStyleSheet(peq ? QString() : QString::fromLatin1(GreyEditStyle));
            getEdit_F_Obj(b)->setStyleSheet(peq ? QString() : QString::fromLatin1(GreyEditStyle));
            getBox_T_Obj(b)->setStyleSheet(peq ? QString() : QString::fromLatin1(GreyComboStyle));
        }
    }
    ui->widget_EQ_View->setGeqMode(mode);
}

// 4. Band columns. Each display also mirrors the band to the linked partner output.
void MainWindow::showBandFreq(int band)
{
    const EqData &eq = ChannelData[currentOutput].eq;
    DLineEdit *edit = getEdit_F_Obj(band);
    edit->setText(QString::number(eq.freq[band]));
    edit->setValue(eq.freq[band], band);
    // This runs on every redisplay, so init and onSwitchWid also copy each displayed band of
    // currentOutput onto its partner's data.
    const int partner = LinkMode != 0 ? firstPartner(currentOutput) : -1;
    if (partner >= 0) {
        ChannelData[partner].eq.freq[band] = eq.freq[band];
        ui->widget_EQ_View->setEqData(&ChannelData[partner].eq, partner);
    }
}

void MainWindow::showBandGain(int band)
{
    const EqData &eq = ChannelData[currentOutput].eq;
    const int gain = eq.gain[band];
    getQSliderObj(band)->setValue(gain);
    getEdit_G_Obj(band)->setText(QString::number(double(AllData::gainToDB(gain)), 'f', 1));
    // Checked means the band is not at the flat value 120; clicking the box runs
    // all_EqNumBypass_slot.
    getCheckBox_Obj(band)->setChecked(gain != 120);
    getEdit_G_Obj(band)->setValue(gain, band);
    const int partner = LinkMode != 0 ? firstPartner(currentOutput) : -1;
    if (partner >= 0) {
        ChannelData[partner].eq.gain[band] = eq.gain[band];
        ui->widget_EQ_View->setEqData(&ChannelData[partner].eq, partner);
    }
    // While every band is flat, the button reads Restore in plain style. Once any band departs, it
    // reads Bypass with the active style.
    if (allGainsFlat(currentOutput)) {
        ui->toolButton_PEQ_Recover->setText(pick("恢复", "恢復", "Restore"));
        ui->toolButton_PEQ_Recover->setStyleSheet(QString());
    } else {
        ui->toolButton_PEQ_Recover->setText(pick("直通", "直通", "Bypass"));
        ui->toolButton_PEQ_Recover->setStyleSheet(QString::fromLatin1(ActiveButtonStyle));
    }
}

void MainWindow::showBandQ(int band)
{
    const EqData &eq = ChannelData[currentOutput].eq;
    getEdit_Q_Obj(band)->setText(AllData::qIndexToText(eq.qIndex[band]));
    getEdit_Q_Obj(band)->setValue(eq.qIndex[band], band);
    const int partner = LinkMode != 0 ? firstPartner(currentOutput) : -1;
    if (partner >= 0) {
        ChannelData[partner].eq.qIndex[band] = eq.qIndex[band];
        ui->widget_EQ_View->setEqData(&ChannelData[partner].eq, partner);
    }
}

void MainWindow::showBandType(int band)
{
    const EqData &eq = ChannelData[currentOutput].eq;
    const int type = eq.bandType[band];
    getBox_T_Obj(band)->setCurrentIndex(type);
    const int partner = LinkMode != 0 ? firstPartner(currentOutput) : -1;
    if (partner >= 0) {
        ChannelData[partner].eq.bandType[band] = eq.bandType[band];
        ui->widget_EQ_View->setEqData(&ChannelData[partner].eq, partner);
    }
    // Types 1 and 2 are the all-pass kinds, whose gain stays fixed, so the slider and gain edit
    // are disabled for them.
    const bool allPass = type == 1 || type == 2;
    getQSliderObj(band)->setEnabled(!allPass);
    getEdit_G_Obj(band)->setEnabled(!allPass);
    getEdit_G_Obj(band)->setStyleSheet(allPass ? QString::fromLatin1(GreyEditStyle) : QString());
}

bool MainWindow::allGainsFlat(int ch) const
{
    for (int b = 0; b < BandCount; ++b) {
        if (ChannelData[ch].eq.gain[b] != 120)
            return false;
    }
    return true;
}

// 5. Band editing of the current output.
namespace {
// Control codes passed to SenderData as CTL for the band group.
const int CtlBandGain = 0x08;
const int CtlBandQ = 0x09;
const int CtlBandFreq = 0x0A;
const int CtlBandType = 0x0B;
// Stored band limits: frequency in Hz, gain in slider positions (0..240, with 120 flat), and Q as
// an index for AllData::textToQIndex/qIndexToText.
const int MinBandFreq = 20;
const int MaxBandFreq = 40000;
const int MaxGain = 240;
const int MaxQIndex = 295;
} // namespace

void MainWindow::markBand(int band)
{
    QLabel *const labels[BandCount] = {BAND_MEMBERS(label_num_)};
    for (QLabel *label : labels)
        label->setStyleSheet(QString());
    // Every label is cleared first, so an out-of-range band leaves no label red.
    if (band >= 0 && band < BandCount)
        labels[band]->setStyleSheet(QStringLiteral("QLabel{color: rgb(255,0,0);}"));
}

int MainWindow::getBoxNum(QWidget *box) const
{
    for (int b = 0; b < BandCount; ++b) {
        if (getBox_T_Obj(b) == box)
            return b;
    }
    // An unknown widget falls back to band 0, so the change is applied to band 0.
    DLOG << "MainWindow::getBoxNum Error";
    return 0;
}

// The curve view, the red mark and the command that follow a stored band value.
void MainWindow::bandEdited(int band, int ctl)
{
    const EqData &eq = ChannelData[currentOutput].eq;
    // The view, the red mark and one command per edit, with the band number as the value.
    ui->widget_EQ_View->setBandData(band, currentOutput, eq.freq[band], eq.qIndex[band], eq.gain[band]);
    markBand(band);
    SenderData(0, protocol::NoReply, protocol::GroupEqBand, ctl, currentOutput, band);
}

void MainWindow::onEditValue_F(int num)
{
    DLineEdit *edit = getEdit_F_Obj(num);
    if (!sendEnabled || !edit)
        return;
    // editingFinished also fires when the edit loses focus, and by then hasFocus() is false. Only
    // Return or Enter pressed while the edit is focused stores the text.
    if (!edit->hasFocus()) {
        DLOG << "焦点不存在";
        return;
    }
    const float typed = edit->text().toFloat();
    // For example, 50000 is stored as 40000, 5 as 20, and 1234.7 as 1234. Text that does not parse
    // reads as 0 and so becomes 20.
    ChannelData[currentOutput].eq.freq[num] =
        typed > MaxBandFreq ? MaxBandFreq : typed < MinBandFreq ? MinBandFreq : int(typed);
    showBandFreq(num);
    bandEdited(num, CtlBandFreq);
    edit->selectAll();
}

void MainWindow::onEditValue_G(int num)
{
    DLineEdit *edit = getEdit_G_Obj(num);
    if (!sendEnabled || !edit)
        return;
    if (!edit->hasFocus()) {
        DLOG << "焦点不存在";
        return;
    }
    // Clamped to ±12 dB before conversion. Unparsable text reads as 0 dB, so the band goes flat.
    const float dB = qBound(-12.0f, edit->text().toFloat(), 12.0f);
    ChannelData[currentOutput].eq.gain[num] = quint8(AllData::dBToGain(dB));
    showBandGain(num);
    bandEdited(num, CtlBandGain);
    edit->selectAll();
}

void MainWindow::onEditValue_Q(int num)
{
    DLineEdit *edit = getEdit_Q_Obj(num);
    if (!sendEnabled || !edit)
        return;
    if (!edit->hasFocus()) {
        DLOG << "焦点不存在";
        return;
    }
    ChannelData[currentOutput].eq.qIndex[num] = AllData::textToQIndex(edit->text().toDouble());
    showBandQ(num);
    bandEdited(num, CtlBandQ);
    edit->selectAll();
}

void MainWindow::onValue_F(int num, int V, bool isUpData)
{
    if (num < 0 || num >= BandCount)
        return;
    // An out-of-range value only redisplays the stored one. With isUpData false the value is
    // stored and shown but not sent.
    if (!(V >= MinBandFreq && V <= MaxBandFreq)) {
        showBandFreq(num);
        return;
    }
    ChannelData[currentOutput].eq.freq[num] = V;
    showBandFreq(num);
    getEdit_F_Obj(num)->selectAll();
    if (isUpData)
        bandEdited(num, CtlBandFreq);
}

void MainWindow::onValue_G(int num, int V, bool isUpData)
{
    if (num < 0 || num >= BandCount)
        return;
    if (!(V >= 0 && V <= MaxGain)) {
        showBandGain(num);
        return;
    }
    ChannelData[currentOutput].eq.gain[num] = quint8(V);
    showBandGain(num);
    getEdit_G_Obj(num)->selectAll();
    if (isUpData)
        bandEdited(num, CtlBandGain);
}

void MainWindow::onValue_Q(int num, int V, bool isUpData)
{
    if (num < 0 || num >= BandCount)
        return;
    if (!(V >= 0 && V <= MaxQIndex)) {
        showBandQ(num);
        return;
    }
    ChannelData[currentOutput].eq.qIndex[num] = V;
    showBandQ(num);
    getEdit_Q_Obj(num)->selectAll();
    if (isUpData)
        bandEdited(num, CtlBandQ);
}

void MainWindow::all_Slider_DB_slot(int num)
{
    EqData &eq = ChannelData[currentOutput].eq;
    const int value = getQSliderObj(num)->value();
    // Besides the send gate, an equal value returns early. That covers the valueChanged that
    // showBandGain raises from onValue_G or onEditValue_G after the new gain is already stored.
    if (!sendEnabled || value == eq.gain[num])
        return;
    eq.gain[num] = quint8(value);
    ui->widget_EQ_View->setBandData(num, currentOutput, eq.freq[num], eq.qIndex[num], eq.gain[num]);
    showBandGain(num);
    markBand(num);
    SenderData(0, protocol::NoReply, protocol::GroupEqBand, CtlBandGain, currentOutput, num);
}

void MainWindow::all_EqNumBypass_slot(int num)
{
    DLOG << "EQ序号直通切换" << num;
    EqData &eq = ChannelData[currentOutput].eq;
    // Bypass swaps gain and savedGain. For example, gain 150 becomes 120 with 150 saved, and a
    // second click restores 150 and leaves 120 saved.
    if (eq.gain[num] == 120) {
        eq.gain[num] = eq.savedGain[num];
        eq.savedGain[num] = 120;
    } else {
        eq.savedGain[num] = eq.gain[num];
        eq.gain[num] = 120;
    }
    showBandGain(num);
    ui->widget_EQ_View->setBandData(num, currentOutput, eq.freq[num], eq.qIndex[num], eq.gain[num]);
    SenderData(0, protocol::NoReply, protocol::GroupEqBand, CtlBandGain, currentOutput, num);
}

void MainWindow::onSwitchEQ_T(int index)
{
    if (!sendEnabled)
        return;
    const int band = getBoxNum(qobject_cast<QWidget *>(sender()));
    EqData &eq = ChannelData[currentOutput].eq;
    eq.bandType[band] = index;
    // The flat gain goes out first as a gain command, then the type command follows at the end.
    if (index == 1 || index == 2) {
        // All-pass bands always have 0 dB.
        eq.gain[band] = 120;
        eq.savedGain[band] = 120;
        showBandGain(band);
        SenderData(0, protocol::NoReply, protocol::GroupEqBand, CtlBandGain, currentOutput, band);
    }
    {
        // The redisplay runs with sending off. The combo already holds index, so only the enabled
        // state and greying change.
        SendSuppressor quiet(this);
        showBandType(band);
        ui->widget_EQ_View->setCurrentEq(&eq, BandCount, currentOutput);
    }
    SenderData(0, protocol::NoReply, protocol::GroupEqBandType, CtlBandType, currentOutput, band);
}

void MainWindow::moveBandFocus(DLineEdit *(MainWindow::*edit)(int) const, int num, bool isSwitch,
                               bool skipAllPass)
{
    if (num < 0 || num >= BandCount)
        return;
    // Backward is a step of BandCount - 1. With 31 bands, (0 + 30) % 31 moves from band 0 to band
    // 30.
    const int step = isSwitch ? 1 : BandCount - 1;
    int target = (num + step) % BandCount;
    // The band that had the focus is not all-pass, so this ends at the latest there.
    while (skipAllPass && target != num) {
        const int type = ChannelData[currentOutput].eq.bandType[target];
        if (type != 1 && type != 2)
            break;
        target = (target + step) % BandCount;
    }
    DLineEdit *next = (this->*edit)(target);
    next->setFocus(Qt::OtherFocusReason);
    next->selectAll();
}

void MainWindow::onSwitchFocus_F(int num, bool isSwitch)
{
    moveBandFocus(&MainWindow::getEdit_F_Obj, num, isSwitch, false);
}

void MainWindow::onSwitchFocus_Q(int num, bool isSwitch)
{
    moveBandFocus(&MainWindow::getEdit_Q_Obj, num, isSwitch, false);
}

void MainWindow::onSwitchFocus_G(int num, bool isSwitch)
{
    // Only the gain row skips all-pass bands, whose gain edits are disabled.
    moveBandFocus(&MainWindow::getEdit_G_Obj, num, isSwitch, true);
}

// 6. Curve buttons.
void MainWindow::setCurveButton(bool shown, int ch)
{
    QToolButton *button = getButton_EqCurve_Obj(ch);
    if (!button)
        return;
    // The icon side is 60 % of the curve area's height; for example, a 50-pixel area gives
    // 30-pixel icons.
    const int side = int(ui->scrollArea_EQ_Curve->height() * 0.6);
    QPixmap picture(shown ? QStringLiteral(":/prefix/image/Switch_Show.png")
                          : QStringLiteral(":/prefix/image/Switch_Hide.png"));
    // A missing image or zero side skips tinting and uses the image as loaded.
    if (!picture.isNull() && side > 0) {
        picture = picture.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QStringList parts = channelColor(ch).split(QLatin1Char(','));
        QColor tint(Qt::black);
        if (parts.size() == 3)
            tint = QColor(parts[0].trimmed().toInt(), parts[1].trimmed().toInt(),
                          parts[2].trimmed().toInt());
        QPainter painter(&picture);
        // SourceIn keeps the image's alpha and replaces its colour with the channel colour, so one
        // image serves every strip.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(picture.rect(), tint);
        painter.end();
    }
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(side, side));
    // The text takes the channel colour while the curve is shown, and white while it is hidden.
    button->setStyleSheet(shown ? QStringLiteral("color: rgb(%1);").arg(channelColor(ch))
                                : QStringLiteral("color: rgb(255,255,255);"));
    ui->widget_EQ_View->setCurveVisible(shown ? 1 : 0, ch);
}

void MainWindow::all_Switch_Curve_slot(int CH)
{
    if (CH < 0 || CH >= StripCount)
        return;
    // The stored flag flips between 0 and 1; the view is redrawn after the button and curve
    // visibility are set.
    ChannelData[CH].curveShown = ChannelData[CH].curveShown == 0 ? 1 : 0;
    setCurveButton(ChannelData[CH].curveShown != 0, CH);
    ui->widget_EQ_View->upData();
}

// 7. Sources.
void MainWindow::setMain_Sound(int num)
{
    ui->comboBox_Mix_Sound->setStyleSheet(QString());
    for (int i = 0; i < 8; ++i)
        ui->comboBox_Mix_Sound->setItemGray(i, false);
    // Only these source codes count as a clash. When both pickers hold the same one, the mix combo
    // turns red.
    const bool sameAllowed = num == 0 || num == 2 || num == 4 || num == 5 || num == 6 || num == 7
                             || num == 8;
    if (sameAllowed && MixSource == num)
        ui->comboBox_Mix_Sound->setStyleSheet(QString::fromLatin1(CollisionComboStyle));

    // Mix items: 0 H-Level, 1 L-Level, 2 BT, 3 Optical, 4 Coaxial, 5 OTG, 6 External, 7 OFF.
    int index = -1;
    QList<int> greyed;
    // num is a source code, not a combo index. For example, code 6 selects main item 4 and greys
    // mix items 4 and 6. This is the inverse of the table in
    // on_comboBox_Main_Sound_currentIndexChanged.
    switch (num) {
    case 5: index = 0; break;
    case 4: index = 1; break;
    case 1: index = 2; greyed = {2, 5}; break;
    case 2: index = 3; greyed = {5}; break;
    case 6: index = 4; greyed = {4, 6}; break;
    case 8: index = 5; greyed = {3, 6}; break;
    case 7: index = 6; greyed = {2}; break;
    case 0: index = 7; greyed = {3, 4}; break;
    default: break;
    }
    if (index >= 0)
        ui->comboBox_Main_Sound->setCurrentIndex(index);
    for (int item : greyed)
        ui->comboBox_Mix_Sound->setItemGray(item, true);
}

void MainWindow::setMix_Sound(int num)
{
    ui->comboBox_Mix_Sound->setStyleSheet(QString());
    for (int i = 0; i < 8; ++i)
        ui->comboBox_Main_Sound->setItemGray(i, false);
    const bool sameAllowed = num == 0 || num == 2 || num == 4 || num == 5 || num == 6 || num == 7
                             || num == 8;
    if (sameAllowed && MainSource == num)
        ui->comboBox_Mix_Sound->setStyleSheet(QString::fromLatin1(CollisionComboStyle));

    // Main items: 0 H-Level, 1 L-Level, 2 Player, 3 BT, 4 Optical, 5 Coaxial, 6 OTG, 7 External.
    int index = -1;
    QList<int> greyed;
    // The mix counterpart: for example, code 2 selects mix item 2 and greys main items 2 and 6.
    // Code 254 selects item 7 with nothing greyed, and it is not in the clash list.
    switch (num) {
    case 5: index = 0; break;
    case 4: index = 1; break;
    case 2: index = 2; greyed = {2, 6}; break;
    case 6: index = 3; greyed = {5, 7}; break;
    case 8: index = 4; greyed = {4, 7}; break;
    case 7: index = 5; greyed = {2, 3}; break;
    case 0: index = 6; greyed = {4, 5}; break;
    case 254: index = 7; break;
    default: break;
    }
    if (index >= 0)
        ui->comboBox_Mix_Sound->setCurrentIndex(index);
    for (int item : greyed)
        ui->comboBox_Main_Sound->setItemGray(item, true);
}

// 8. Master volume, mute and the source picks.
void MainWindow::showMasterVolume(int index)
{
    ui->lineEdit_Main_Vol->setText(AllData::volumeToText(index));
    ui->lineEdit_Main_Vol->setValue(index, 0);
}

void MainWindow::showMasterMute()
{
    // Mute state lives in the MasterRecord entry. The button changes both style and icon.
    const bool muted = ChannelData[MasterRecord].mute != 0;
    ui->toolButton_Mute->setStyleSheet(muted ? QString::fromLatin1(MuteOnStyle) : QString());
    ui->toolButton_Mute->setIcon(QIcon(muted ? QStringLiteral(":/prefix/image/mute_ON.png")
                                             : QStringLiteral(":/prefix/image/mute_OFF.png")));
}

void MainWindow::unmute()
{
    // Returns at once when already unmuted, so moving the volume sends no mute command in that
    // case.
    if (ChannelData[MasterRecord].mute == 0)
        return;
    ChannelData[MasterRecord].mute = 0;
    showMasterMute();
    SenderData(0, protocol::NoReply, protocol::GroupOutput, 0x01, MasterRecord, 0);
}

void MainWindow::sendMasterVolume()
{
    // Sent as ten times the slider position; for example, position 48 goes out as 480.
    SenderData(0, protocol::NoReply, protocol::GroupOutput, 0x00, MasterRecord, MasterVolume * 10);
}

void MainWindow::on_verticalSlider_Vol_valueChanged(int value)
{
    if (!sendEnabled)
        return;
    // Unmute goes out before the new volume.
    unmute();
    MasterVolume = value;
    {
        SendSuppressor quiet(this);
        showMasterVolume(value);
    }
    sendMasterVolume();
}

void MainWindow::onMousePressValue()
{
    volumeSliderHeld = true;
}

void MainWindow::onMouseReleaseValue(int Value)
{
    volumeSliderHeld = false;
    // Waits 200 ms after release, then resends the release position so that the last command
    // carries where the slider came to rest.
    AllData::waitMs(200);
    MasterVolume = Value;
    {
        SendSuppressor quiet(this);
        showMasterVolume(Value);
    }
    sendMasterVolume();
}

void MainWindow::onValue_Vol(int num, int V, bool isUpData)
{
    Q_UNUSED(num)
    if (unsigned(V) > 66) {
        SendSuppressor quiet(this);
        ui->lineEdit_Main_Vol->setValue(MasterVolume, 0);
        return;
    }
    MasterVolume = V;
    // Without isUpData the value is only remembered in MasterVolume.
    if (!isUpData)
        return;
    {
        SendSuppressor quiet(this);
        ui->lineEdit_Main_Vol->setValue(V, 0);
        ui->verticalSlider_Vol->setValue(V);
    }
    const QString text = AllData::volumeToText(V);
    // Only non-zero volumes have their last two characters cut from the converted text. Here the
    // volume goes out before the unmute.
    ui->lineEdit_Main_Vol->setText(V == 0 ? text : text.chopped(2));
    sendMasterVolume();
    unmute();
}

void MainWindow::on_lineEdit_Main_Vol_editingFinished()
{
    if (!sendEnabled)
        return;
    if (!ui->lineEdit_Main_Vol->hasFocus()) {
        DLOG << "焦点不存在";
        return;
    }
    // For example, "-12.5" truncates to -12 and gives index 48, "10" is clamped to 6 and gives 66,
    // and unparsable text gives 0 dB, index 60.
    const int dB = qBound(-60, int(ui->lineEdit_Main_Vol->text().toDouble()), 6);
    const int index = dB + 60;
    MasterVolume = index;
    {
        SendSuppressor quiet(this);
        ui->verticalSlider_Vol->setValue(index);
        showMasterVolume(index);
        ui->lineEdit_Main_Vol->clearFocus();
    }
    // Unmute only with sending allowed, so the device hears of it too.
    unmute();
    sendMasterVolume();
}

void MainWindow::on_toolButton_Mute_clicked()
{
    // Toggles between 0 and 1; the command carries the state times 64.
    ChannelData[MasterRecord].mute = ChannelData[MasterRecord].mute ? 0 : 1;
    showMasterMute();
    SenderData(0, protocol::NoReply, protocol::GroupOutput, 0x01, MasterRecord,
               ChannelData[MasterRecord].mute * 64);
}

void MainWindow::on_comboBox_Main_Sound_currentIndexChanged(int index)
{
    if (!sendEnabled)
        return;
    static const int codes[8] = {5, 4, 1, 2, 6, 8, 7, 0};
    // An index outside 0..7, such as -1 from a cleared combo, keeps the previous MainSource.
    if (index >= 0 && index < 8)
        MainSource = codes[index];
    setMain_Sound(MainSource);
    // The channel is -1 here, and the last value tells main (0) from mix (1).
    SenderData(0, protocol::NoReply, protocol::GroupMixer, 0x15, -1, 0);
}

void MainWindow::on_comboBox_Mix_Sound_currentIndexChanged(int index)
{
    if (!sendEnabled)
        return;
    // The last mix item maps to code 254.
    static const int codes[8] = {5, 4, 2, 6, 8, 7, 0, 254};
    if (index >= 0 && index < 8)
        MixSource = codes[index];
    setMix_Sound(MixSource);
    SenderData(0, protocol::NoReply, protocol::GroupMixer, 0x15, -1, 1);
}

// 9. Crossover of the current output (which: 0 high-pass, 1 low-pass).
namespace {
const int CtlLpfSlope = 0x0F;
const int CtlHpfSlope = 0x10;
const int CtlLpfFreq = 0x11;
const int CtlHpfFreq = 0x12;
const int CtlHpfType = 0x13;
const int CtlLpfType = 0x14;
const int CurveHpfId = 100;
const int CurveLpfId = 200;
const int MinCrossover = 20;
const int MaxCrossover = 40000;
} // namespace

void MainWindow::crossoverComboChanged(int which, bool slope, int index)
{
    if (!sendEnabled)
        return;
    // Picks a reference to one of four fields, so the same store applies to the current output and
    // to its partner.
    auto store = [which, slope, index](EqData &eq) {
        quint8 &field = which == 0 ? (slope ? eq.hpfSlope : eq.hpfType)
                                   : (slope ? eq.lpfSlope : eq.lpfType);
        field = quint8(index);
    };
    EqData &eq = ChannelData[currentOutput].eq;
    store(eq);
    const int partner = LinkMode != 0 ? firstPartner(currentOutput) : -1;
    if (partner >= 0) {
        store(ChannelData[partner].eq);
        ui->widget_EQ_View->setEqData(&ChannelData[partner].eq, partner);
    }
    const int type = which == 0 ? eq.hpfType : eq.lpfType;
    const int slopeCode = which == 0 ? eq.hpfSlope : eq.lpfSlope;
    ui->widget_EQ_View->setFilter(which, type, slopeCode);
    // After a slope change, the type combo is enabled unless the slope code is 1 and is set back
    // to the stored type. This runs with sending off so the type combo does not send a command of
    // its own.
    if (slope) {
        SendSuppressor quiet(this);
        DComboBox *typeBox = which == 0 ? ui->comboBox_HT : ui->comboBox_LT;
        typeBox->setEnabled(slopeCode != 1);
        if (slopeCode != 1)
            typeBox->setCurrentIndex(type);
    }
    // The command carries the combo index just chosen, for the current output only; the partner's
    // copy is not sent.
    const int ctl = which == 0 ? (slope ? CtlHpfSlope : CtlHpfType)
                               : (slope ? CtlLpfSlope : CtlLpfType);
    SenderData(0, protocol::NoReply, protocol::GroupOutput, ctl, currentOutput, index);
}

void MainWindow::on_comboBox_HT_currentIndexChanged(int index)
{
    crossoverComboChanged(0, false, index);
}

void MainWindow::on_comboBox_HS_currentIndexChanged(int index)
{
    crossoverComboChanged(0, true, index);
}

void MainWindow::on_comboBox_LT_currentIndexChanged(int index)
{
    crossoverComboChanged(1, false, index);
}

void MainWindow::on_comboBox_LS_currentIndexChanged(int index)
{
    crossoverComboChanged(1, true, index);
}

// Stores a crossover frequency in the current output and its linked partner.
void MainWindow::storeCrossoverFreq(int which, int freq)
{
    (which == 0 ? ChannelData[currentOutput].eq.hpfFreq : ChannelData[currentOutput].eq.lpfFreq) = freq;
    // No clamping is done here. onValue_H/L and the editingFinished slots limit the value first,
    // and a curve drag passes it as given.
    const int partner = LinkMode != 0 ? firstPartner(currentOutput) : -1;
    if (partner >= 0) {
        EqData &other = ChannelData[partner].eq;
        (which == 0 ? other.hpfFreq : other.lpfFreq) = freq;
        ui->widget_EQ_View->setEqData(&other, partner);
    }
}

void MainWindow::sendCrossoverFreq(int which)
{
    const EqData &eq = ChannelData[currentOutput].eq;
    const int freq = which == 0 ? eq.hpfFreq : eq.lpfFreq;
    // The frequency goes out as high and low byte; for example, 3400 goes out as 13 and 72.
    SenderData(0, protocol::NoReply, protocol::GroupOutput, which == 0 ? CtlHpfFreq : CtlLpfFreq,
               currentOutput, freq / 256, freq % 256);
}

void MainWindow::onValue_H(int num, int V, bool isUpData)
{
    Q_UNUSED(num)
    const EqData &eq = ChannelData[currentOutput].eq;
    // Outside 20..40000 the edit is only reset to the stored frequency.
    if (V < MinCrossover || V > MaxCrossover) {
        ui->lineEdit_H_Vol->setValue(eq.hpfFreq, 0);
        return;
    }
    // The high-pass is held at or below the low-pass. For example, with a 1900 Hz low-pass, 2500
    // is stored as 1900.
    storeCrossoverFreq(0, std::min(V, int(eq.lpfFreq)));
    ui->lineEdit_H_Vol->setValue(eq.hpfFreq, 0);
    if (!isUpData)
        return;
    {
        SendSuppressor quiet(this);
        ui->lineEdit_H_Vol->setText(QString::number(eq.hpfFreq));
        ui->widget_EQ_View->setBandData(CurveHpfId, currentOutput, eq.hpfFreq, 0, 0);
    }
    sendCrossoverFreq(0);
}

void MainWindow::onValue_L(int num, int V, bool isUpData)
{
    Q_UNUSED(num)
    const EqData &eq = ChannelData[currentOutput].eq;
    if (V < MinCrossover || V > MaxCrossover) {
        ui->lineEdit_L_Vol->setValue(eq.lpfFreq, 0);
        return;
    }
    // The low-pass is held at or above the high-pass. For example, with a 70 Hz high-pass, 50 is
    // stored as 70.
    storeCrossoverFreq(1, std::max(V, int(eq.hpfFreq)));
    ui->lineEdit_L_Vol->setValue(eq.lpfFreq, 0);
    if (!isUpData)
        return;
    {
        SendSuppressor quiet(this);
        ui->lineEdit_L_Vol->setText(QString::number(eq.lpfFreq));
        ui->widget_EQ_View->setBandData(CurveLpfId, currentOutput, eq.lpfFreq, 0, 0);
    }
    sendCrossoverFreq(1);
}

// A drag in the curve view: a band (0..30), the high-pass (100) or the low-pass (200) marker.
void MainWindow::onEQDataChange(int num, int F, int Q, int G)
{
    // A non-empty DataLock or num -1 ignores the drag entirely.
    if (!DataLock.isEmpty() || num == -1)
        return;
    if (num >= 0 && num < BandCount) {
        EqData &eq = ChannelData[currentOutput].eq;
        eq.gain[num] = quint8(G);
        eq.qIndex[num] = Q;
        eq.freq[num] = F;
        showBandGain(num);
        showBandQ(num);
        showBandFreq(num);
        markBand(num);
        // A band drag sends one command (control 0x07) covering the gain, Q and frequency just
        // stored, rather than three single-field commands.
        SenderData(0, protocol::NoReply, protocol::GroupEqBand, 0x07, currentOutput, num);
        return;
    }
    if (num != CurveHpfId && num != CurveLpfId)
        return;
    const int which = num == CurveHpfId ? 0 : 1;
    {
        SendSuppressor quiet(this);
        // A dragged marker is stored as given, without the high-pass ≤ low-pass clamp that the
        // edits apply.
        storeCrossoverFreq(which, F);
        DLineEdit *edit = which == 0 ? ui->lineEdit_H_Vol : ui->lineEdit_L_Vol;
        edit->setText(QStringLiteral("%1Hz").arg(F));
        edit->setValue(F, 0);
    }
    sendCrossoverFreq(which);
}

void MainWindow::on_lineEdit_H_Vol_editingFinished()
{
    if (!sendEnabled)
        return;
    if (!ui->lineEdit_H_Vol->hasFocus()) {
        DLOG << "焦点不存在";
        return;
    }
    const EqData &eq = ChannelData[currentOutput].eq;
    const int typed = int(ui->lineEdit_H_Vol->text().toDouble());
    // Limited to 20..min(low-pass, 40000). For example, with a 1900 Hz low-pass, 5000 becomes 1900
    // and 10 becomes 20.
    storeCrossoverFreq(0, std::max(MinCrossover, std::min(typed, std::min(int(eq.lpfFreq), MaxCrossover))));
    ui->widget_EQ_View->setBandData(CurveHpfId, currentOutput, eq.hpfFreq, 0, 0);
    ui->lineEdit_H_Vol->setText(QStringLiteral("%1Hz").arg(eq.hpfFreq));
    ui->lineEdit_H_Vol->setValue(eq.hpfFreq, 0);
    ui->lineEdit_H_Vol->clearFocus();
    sendCrossoverFreq(0);
}

void MainWindow::on_lineEdit_L_Vol_editingFinished()
{
    if (!sendEnabled)
        return;
    if (!ui->lineEdit_L_Vol->hasFocus()) {
        DLOG << "焦点不存在";
        return;
    }
    const EqData &eq = ChannelData[currentOutput].eq;
    const int typed = int(ui->lineEdit_L_Vol->text().toDouble());
    // First limited to 20..40000, then raised to at least the high-pass. For example, with a 70 Hz
    // high-pass, 50 becomes 70.
    storeCrossoverFreq(1, std::max(std::min(std::max(typed, MinCrossover), MaxCrossover), int(eq.hpfFreq)));
    ui->widget_EQ_View->setBandData(CurveLpfId, currentOutput, eq.lpfFreq, 0, 0);
    ui->lineEdit_L_Vol->setText(QStringLiteral("%1Hz").arg(eq.lpfFreq));
    ui->lineEdit_L_Vol->setValue(eq.lpfFreq, 0);
    ui->lineEdit_L_Vol->clearFocus();
    sendCrossoverFreq(1);
}

// 10. Texts.
void MainWindow::setTextUI()
{
    ui->toolButton_Bridge->setText(BridgeMode != 0 ? NameTables[Name::Bridging]
                                                   : NameTables[Name::Stereo]);
    // An eqMode other than 0 or 1 leaves the PEQ/GEQ text as it was.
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
            const QString value = pick(text.s, text.t, text.e);
            // Labels and buttons both take plain text. A widget of any other class in the table
            // would be skipped.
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
            // Writes no more items than the combo holds, so a shorter combo is not overrun.
            for (int i = 0; i < count && i < box->count(); ++i)
                box->setItemText(i, pick(items[i][0], items[i][1], items[i][2]));
        };
        setItems(ui->comboBox_Main_Sound, mainItems, 8);
        setItems(ui->comboBox_Mix_Sound, mixItems, 8);
        setItems(ui->comboBox_HT, filterItems, 3);
        setItems(ui->comboBox_LT, filterItems, 3);

        if (allGainsFlat(currentOutput))
            ui->toolButton_PEQ_Recover->setText(pick("恢复", "恢復", "Restore"));
        else
            ui->toolButton_PEQ_Recover->setText(pick("直通", "直通", "Bypass"));
    }

    for (int ch = 0; ch < StripCount; ++ch)
        getCHnumWidObj(ch)->setTextUI();

    // Reads the worker's static connected flag: green "connected" while it is set, plain style
    // otherwise.
    if (CommunicationThread::isConnected) {
        ui->toolButton_Connect->setStyleSheet(
            QStringLiteral("QToolButton{background-color: rgb(66, 196, 35);}"));
        ui->toolButton_Connect->setText(pick("已连接", "已連接", "Connected"));
    } else {
        ui->toolButton_Connect->setStyleSheet(QString());
        ui->toolButton_Connect->setText(pick("未连接", "未連接", "Not Connect"));
    }
}

// 11. Command sending.
void MainWindow::SenderData(int DataType, int RID, int SID, int CTL, int CH, int num1, int num2,
                            int num3)
{
    if (!sendEnabled)
        return;
    switch (DataType) {
    // DataType 1, 2 or 3 sets the expected-reply counter of phase 0, 1 or 2, read through
    // pendingReplyCount, before the frame goes out. Other values leave the counters alone.
    case 1: pendingReplies[0] = 17; break;
    case 2: pendingReplies[1] = 33; break;
    case 3: pendingReplies[2] = 496; break;
    default: break;
    }
    const QByteArray frame = AllData::buildCommandFrame(SID, CTL, CH, num1, num2, num3);
    // RID 255 goes to the worker's IOWrite without a reply key; any other RID is turned into a key
    // for WriteData.
    if (RID == 255)
        emit CommunicationWriteIO(frame);
    else
        emit CommunicationWrite(AllData::replyKey(RID), frame);
}

void MainWindow::SenderUpData(int RID, int SID, int num1, int num2, int num3, int num4, int num5,
                              int num6, int num7)
{
    // Unlike SenderData, this is not gated by sendEnabled.
    QByteArray payload;
    payload.append(char(SID & 0xFF));
    // -1 marks an absent argument. For example, SID 0x21 with num1 5 and the rest -1 gives the
    // payload 0x21 0x05. Each value is cut to its low byte, so 300 goes out as 44.
    for (int value : {num1, num2, num3, num4, num5, num6, num7}) {
        if (value != -1)
            payload.append(char(value & 0xFF));
    }
    const QByteArray frame = AllData::commandFrame(payload);
    if (RID == 255)
        emit CommunicationWriteIO(frame);
    else
        emit CommunicationWrite(AllData::replyKey(RID), frame);
}

// 12. Device replies and connection codes: mainwindow_link.cpp.

// 13. Slots bound by name. Those without a body here get theirs with the editing they belong to.
void MainWindow::on_toolButton_PEQ_Reset_clicked() {}
void MainWindow::on_toolButton_PEQ_Recover_clicked() {}
void MainWindow::on_toolButton_PEQ_GEQ_clicked() {}
void MainWindow::on_toolButton_Mode_clicked() {}
void MainWindow::on_toolButton_Bridge_clicked() {}
void MainWindow::on_toolButton_ReOutPut_clicked() {}
void MainWindow::on_toolButton_Link_clicked() {}
void MainWindow::on_pushButton_Mode_clicked() {}
void MainWindow::on_toolButton_Load_clicked() {}
void MainWindow::on_toolButton_Save_clicked() {}

void MainWindow::on_pushButton_Min_clicked()
{
    showMinimized();
}

void MainWindow::on_pushButton_Max_clicked()
{
    // The same toggle that Ctrl+M triggers.
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void MainWindow::on_pushButton_Close_clicked()
{
    close();
}

// 14. Lookups by index.
namespace {
// Entry n of a widget table; a bad index is logged with who asked and gives null.
template <typename W, std::size_t N>
W *pickWidget(W *const (&widgets)[N], int n, const char *who)
{
    // N is deduced from the table, so the bound always matches the table's length. A bad index
    // logs the caller's text and gives null.
    if (n < 0 || n >= int(N)) {
        DLOG << who << n;
        return nullptr;
    }
    return widgets[n];
}
} // namespace

ChannelWindows *MainWindow::getCHnumWidObj(int n) const
{
    // The pointer table is rebuilt on each call from the form's members; index n is strip n + 1.
    ChannelWindows *const strips[StripCount] = {
        ui->widget_CH1,  ui->widget_CH2,  ui->widget_CH3,  ui->widget_CH4,  ui->widget_CH5,
        ui->widget_CH6,  ui->widget_CH7,  ui->widget_CH8,  ui->widget_CH9,  ui->widget_CH10,
        ui->widget_CH11, ui->widget_CH12, ui->widget_CH13, ui->widget_CH14, ui->widget_CH15,
        ui->widget_CH16, ui->widget_CH17, ui->widget_CH18, ui->widget_CH19, ui->widget_CH20};
    return pickWidget(strips, n, "MainWindow::getCHnumWidObj Error:");
}

QToolButton *MainWindow::getButton_EqCurve_Obj(int n) const
{
    QToolButton *const buttons[StripCount] = {
        ui->TB_Curve_1,  ui->TB_Curve_2,  ui->TB_Curve_3,  ui->TB_Curve_4,  ui->TB_Curve_5,
        ui->TB_Curve_6,  ui->TB_Curve_7,  ui->TB_Curve_8,  ui->TB_Curve_9,  ui->TB_Curve_10,
        ui->TB_Curve_11, ui->TB_Curve_12, ui->TB_Curve_13, ui->TB_Curve_14, ui->TB_Curve_15,
        ui->TB_Curve_16, ui->TB_Curve_17, ui->TB_Curve_18, ui->TB_Curve_19, ui->TB_Curve_20};
    return pickWidget(buttons, n, "MainWindow::getButton_EqCurve_Obj Error:");
}

DLineEdit *MainWindow::getEdit_F_Obj(int n) const
{
    // Tables built from BAND_MEMBERS are in band order, so index 0 is the form's member numbered
    // 1.
    DLineEdit *const widgets[BandCount] = {BAND_MEMBERS(lineEdit_Freq)};
    return pickWidget(widgets, n, "MainWindow::getEdit_F_Obj Error:");
}

DLineEdit *MainWindow::getEdit_G_Obj(int n) const
{
    DLineEdit *const widgets[BandCount] = {BAND_MEMBERS(lineEdit_Gain)};
    return pickWidget(widgets, n, "MainWindow::getEdit_G_Obj Error:");
}

DLineEdit *MainWindow::getEdit_Q_Obj(int n) const
{
    DLineEdit *const widgets[BandCount] = {BAND_MEMBERS(lineEdit_Q)};
    return pickWidget(widgets, n, "MainWindow::getEdit_Q_Obj Error:");
}

CS_Slider *MainWindow::getQSliderObj(int n) const
{
    CS_Slider *const widgets[BandCount] = {BAND_MEMBERS(verticalSlider_DB)};
    return pickWidget(widgets, n, "MainWindow::getQSliderObj Error:");
}

QWidget *MainWindow::getEQnumWidObj(int n) const
{
    QWidget *const widgets[BandCount] = {BAND_MEMBERS(widget_num_)};
    return pickWidget(widgets, n, "MainWindow::getEQnumWidObj Error:");
}

QCheckBox *MainWindow::getCheckBox_Obj(int n) const
{
    QCheckBox *const widgets[BandCount] = {BAND_MEMBERS(checkBox_num_)};
    return pickWidget(widgets, n, "MainWindow::getCheckBox_Obj Error:");
}

DComboBox *MainWindow::getBox_T_Obj(int n) const
{
    DComboBox *const widgets[BandCount] = {BAND_MEMBERS(comboBox_Type_)};
    return pickWidget(widgets, n, "MainWindow::getBox_T_Obj Error:");
}

#undef BAND_MEMBERS
