// Construction and wiring of the main window, its first refresh and the widget lookups.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "aboutwindows.h"
#include "channelwindows.h"
#include "communicationthread.h"
#include "cs_slider.h"
#include "ctouchviewpeq.h"
#include "dcombobox.h"
#include "delaywindows.h"
#include "dlineedit.h"
#include "encryptionwindows.h"
#include "gatewindows.h"
#include "inputhold.h"
#include "inputvolumewindows.h"
#include "linkwindows.h"
#include "mainwindowshared.h"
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
#include <QPixmap>
#include <QSettings>
#include <QShortcut>
#include <QSignalMapper>
#include <QTimer>
#include <QToolButton>

#include <array>
#include <type_traits>

using communication::CommunicationThread;
using namespace mainwindow;

namespace {

// Linux stand-in for the Windows font the style sheets name.
void substituteWindowsFonts()
{
    // The substitution applies to the whole process, so the flag makes later calls return at once,
    // even if more than one MainWindow is constructed.
    static bool done = false;
    if (done)
        return;
    done = true;
    const QStringList installed = QFontDatabase().families();
    // The candidates are tried in this order and the first one installed wins; if none of them is
    // installed, no substitution is made and the style-sheet font is resolved as Qt normally
    // would.
    const char *const candidates[] = {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Droid Sans Fallback"};
    for (const char *name : candidates) {
        if (installed.contains(QString::fromLatin1(name))) {
            // Both the Chinese and the English family names are mapped, since a style sheet may
            // use either one.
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
    // Runs before setupUi, so the substitution is already in place when the form's widgets and
    // their style sheets are created.
    substituteWindowsFonts();
    ui->setupUi(this);
    // These filters route the title bar's and the maximise button's events through eventFilter;
    // with the frameless flag below, there is no system title bar to use instead.
    ui->TitleWidget->installEventFilter(this);
    ui->pushButton_Max->installEventFilter(this);

    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setAcceptDrops(true);

    // The same string is the window title and the first line written to the log.
    SoftwareVersion = QStringLiteral("KEMR406T V1.7.43");
    setWindowTitle(SoftwareVersion);

    {
        // The settings object is scoped to this block and is gone before anything else runs.
        // clear() erases whatever is stored under this organisation and application name on every
        // construction, so values from an earlier run are never read back.
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromLatin1(SettingsOrganisation),
                           QString::fromLatin1(SettingsApplication));
        settings.clear();
    }

    // The shortcut is a child of the maximise button and is destroyed with it; Ctrl+M works by
    // clicking that button.
    new QShortcut(QKeySequence(QStringLiteral("Ctrl+M")), ui->pushButton_Max,
                  SLOT(click()));

    // The file name comes from the start time, with underscores in place of colons, because a
    // colon is not allowed in Windows file names. The path is set before the handler is installed,
    // so the first message already has a file.
    AllData::setLogPath(QStringLiteral("./log/")
                        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh_mm_ss"))
                        + QStringLiteral("_KEMR406T.log"));
    qInstallMessageHandler(AllData::messageHandler);
    // This is the first message to pass through AllData::messageHandler.
    DLOG << "软件版本：" << SoftwareVersion;

    WindowMaximized = false;
    // Read right after setupUi and before any resize, so it holds the load button's height as the
    // form lays it out.
    FontBaseHeight = ui->toolButton_Load->height();

    logoPixmap = QPixmap(QStringLiteral(":/prefix/image/Logo.png"));
    // Scaled contents make the logo stretch to the label's size rather than keep the pixmap's
    // size.
    ui->label_Logo->setScaledContents(true);
    ui->label_Logo->setPixmap(logoPixmap);

    ui->lineEdit_H_Vol->EditValueType = 3;
    ui->lineEdit_L_Vol->EditValueType = 3;
    ui->lineEdit_Main_Vol->EditValueType = 5;

    flashTimer = new QTimer(this);

    ui->verticalSlider_Vol->scaleStyle = 0;
    ui->verticalSlider_Vol->scaleTextVisible = false;
    // Positions and labels pair by index: position 0 shows "OFF", 60 shows " 0" and 66 shows "+6",
    // so there are 6 steps above the 0 mark.
    ui->verticalSlider_Vol->setScale({0, 10, 20, 30, 40, 50, 60, 66},
                                     {QStringLiteral("OFF"), QStringLiteral("-50"),
                                      QStringLiteral("-40"), QStringLiteral("-30"),
                                      QStringLiteral("-20"), QStringLiteral("-10"),
                                      QStringLiteral(" 0"), QStringLiteral("+6")});
    for (int b = 0; b < BandCount; ++b) {
        CS_Slider *slider = getQSliderObj(b);
        slider->scaleStyle = 0;
        slider->scaleTextVisible = false;
        // Each band slider is labelled from 240 down to 0, so position 120 carries " 0", and each
        // step of 60 carries one 6-step label.
        slider->setScale({240, 180, 120, 60, 0},
                         {QStringLiteral("+12"), QStringLiteral("+6"), QStringLiteral(" 0"),
                          QStringLiteral("-6"), QStringLiteral("-12")});
    }

    currentOutput = 0;
    dragging = false;

    // The wait dialog has no parent widget; the unique_ptr owns it, so it is deleted with this
    // window rather than through Qt's parent tree.
    waitDialog.reset(new WaitDialog);
    connect(this, &MainWindow::sigSetLoad, waitDialog.get(), &WaitDialog::setLoad);
    connect(this, &MainWindow::sigSetText, waitDialog.get(), &WaitDialog::setText);
    // Dialogs that disabled the window for a preset, clear or reset enable it again here.
    connect(waitDialog.get(), &WaitDialog::sigHide, waitDialog.get(), [this] { onWaitHidden(); },
            Qt::DirectConnection);

    updateDialog.reset(new UpdateDialog);
    tipDialog.reset(new TipDialog);
    connect(this, &MainWindow::sigTipSetText, tipDialog.get(), &TipDialog::onTipSetText);
    // While a load finishes, a message box must stay answerable; the progress box, when it
    // shows, keeps the other windows out by itself.
    inputHold = std::make_unique<InputHold>();
    // Exempted windows stay usable while inputHold keeps the user's input out of the others.
    inputHold->exempt(tipDialog.get());
    inputHold->exempt(waitDialog.get());

    // The windows and dialogs hidden at start-up are built when first used (the firmware
    // and steering dialogs excepted: they follow device replies at any time); the set-up
    // each would get here (texts, hide, connections) runs then, in the order given here.
    const auto textAndHide = [](auto *dialog) {
        // Registered before initConnect runs, so on first build a dialog gets its texts and is
        // hidden before its signal connections are made.
        dialog->setTextUI();
        dialog->hide();
    };
    // The scene and sensitivity dialogs get only hide(); setTextUI is not called for them here.
    const auto hideOnly = [](auto *dialog) { dialog->hide(); };
    remixedWindows.afterBuild(textAndHide);
    delayWindows.afterBuild(textAndHide);
    gateWindows.afterBuild(textAndHide);
    inputVolumeWindows.afterBuild(textAndHide);
    sourceRatioWindows.afterBuild(textAndHide);
    onOffWindows.afterBuild(textAndHide);
    powerWindows.afterBuild(textAndHide);
    aboutWindows.afterBuild(textAndHide);
    sceneWindows.afterBuild(hideOnly);
    linkWindows.afterBuild(textAndHide);
    encryptionWindows.afterBuild(textAndHide);

    // The overlay is a child of the central widget and starts hidden; weight 75 is bold on Qt's
    // 0–99 weight scale.
    lockOverlay = new QLabel(ui->centralWidget);
    lockOverlay->setObjectName(QStringLiteral("lockOverlay"));
    QFont overlayFont = lockOverlay->font();
    overlayFont.setPointSize(50);
    overlayFont.setWeight(75);
    lockOverlay->setFont(overlayFont);
    lockOverlay->setAlignment(Qt::AlignCenter);
    lockOverlay->hide();

    // Built eagerly, and before initConnect, which connects this pointer directly rather than
    // through afterBuild.
    steerControlWindows.reset(new SteerControlWindows);
    steerControlWindows->hide();
    sensitivityWindows.afterBuild(hideOnly);

    // Order matters: initConnect needs steerControlWindows, initCommunication needs updateDialog,
    // and both already exist at this point.
    initMenu();
    initConnect();
    initCommunication();
    initData();

    // These are static setters, so the colours are set on the class, not just on widget_EQ_View.
    CTouchViewPEQ::setBgColor(QColor(41, 44, 51));
    CTouchViewPEQ::setGridColor(QColor(115, 117, 119));
    CTouchViewPEQ::setTextColor(QColor(115, 117, 119));
    CTouchViewPEQ::setMainGridColor(QColor(115, 117, 119));
    CTouchViewPEQ::setFillColor(QColor(2, 136, 255, 50));

    serialPortTimer = new QTimer(this);

    // Each band slider is mapped to its band index. For example, moving band 2's slider calls
    // all_Slider_DB_slot(2).
    gainSliderMapper = new QSignalMapper(this);
    bypassGroup = new QButtonGroup(this);
    // Non-exclusive, so each band's bypass box toggles on its own; the id given to each box is its
    // band index, and idClicked passes that index on.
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
    // The curve buttons are independent toggles, one per strip, with the strip index as the id.
    curveGroup->setExclusive(false);
    for (int ch = 0; ch < StripCount; ++ch)
        curveGroup->addButton(getButton_EqCurve_Obj(ch), ch);
    connect(curveGroup, &QButtonGroup::idClicked, this,
            &MainWindow::all_Switch_Curve_slot);

    // A single validator of each kind is shared by all the edits that use it and is owned by this
    // window. Gain allows 1 decimal and Q allows 3; frequency is a whole number from 0 to 99999.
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
    // Each entry pairs an edit getter with its mapper, so a single loop wires all three edit
    // kinds. For example, finishing band 3's Q edit calls onEditValue_Q(3).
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
    // The crossover edits reuse the frequency validator, so they accept whole numbers from 0 to
    // 99999; the main volume accepts −99 to 99.
    ui->lineEdit_H_Vol->setValidator(freqValidator);
    ui->lineEdit_L_Vol->setValidator(freqValidator);
    ui->lineEdit_Main_Vol->setValidator(volumeValidator);
    connect(gainEditMapper, &QSignalMapper::mappedInt, this, &MainWindow::onEditValue_G);
    connect(qEditMapper, &QSignalMapper::mappedInt, this, &MainWindow::onEditValue_Q);
    connect(freqEditMapper, &QSignalMapper::mappedInt, this, &MainWindow::onEditValue_F);
    for (int b = 0; b < BandCount; ++b) {
        getEdit_Q_Obj(b)->stepInverted = true;
        getEdit_G_Obj(b)->EditValueType = 1;
        getEdit_Q_Obj(b)->EditValueType = 1;
        getEdit_F_Obj(b)->EditValueType = 1;
    }

    // Of these four timers, only rebootTimer gets its timeout connected here. initLink runs after
    // all four exist.
    connWatchdogTimer = new QTimer(this);
    progressTimer = new QTimer(this);
    heartTimer = new QTimer(this);
    rebootTimer = new QTimer(this);
    connect(rebootTimer, &QTimer::timeout, this, &MainWindow::timeReboot);
    initLink();

    // Press and release are reported separately, so a drag on the volume slider has a start and an
    // end.
    connect(ui->verticalSlider_Vol, &CS_Slider::sigPressValue, this, &MainWindow::onMousePressValue);
    connect(ui->verticalSlider_Vol, &CS_Slider::sigReleaseValue, this,
            &MainWindow::onMouseReleaseValue);

    const int desktopHeight = QApplication::desktop()->height();
    // This is the ratio of the desktop height to the window's height. For example, a 1080-pixel
    // desktop with a 720-pixel window gives 1.5. A zero height falls back to 1.0, which avoids
    // dividing by zero.
    MaximizeScale = height() > 0 ? float(desktopHeight) / float(height()) : 1.0f;
}

MainWindow::~MainWindow()
{
    // Hidden while still whole: hiding hands the keyboard focus on, and a band, crossover or
    // volume edit that loses it reports its value to this window's slots.
    hide();
}

int MainWindow::pendingReplyCount(int phase) const
{
    // Only phases 0, 1 and 2 index the three-entry array; any other phase, such as 3 or −1,
    // returns −1 without reading it.
    return phase >= 0 && phase < 3 ? pendingReplies[phase] : -1;
}

void MainWindow::initConnect()
{
    // Every one of the StripCount strips is connected, including strips that initData does not
    // show.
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
    // A dialog built on first use is connected then (LazyWindow::afterBuild).
    delayWindows.afterBuild([this](DelayWindows *w) {
        connect(w, &DelayWindows::SigSyncData, this, &MainWindow::onLinkData);
    });

    for (int ch = 0; ch < StripCount; ++ch)
        connect(getCHnumWidObj(ch), &ChannelWindows::sigSenderData, this, &MainWindow::SenderData);
    // The dialog type is deduced from the pointer, so any dialog that declares sigSenderData can
    // share this step, and all their commands reach SenderData.
    const auto sends = [this](auto *dialog) {
        using Dialog = std::remove_pointer_t<decltype(dialog)>;
        connect(dialog, &Dialog::sigSenderData, this, &MainWindow::SenderData);
    };
    remixedWindows.afterBuild(sends);
    delayWindows.afterBuild(sends);
    encryptionWindows.afterBuild(sends);
    encryptionWindows.afterBuild([this](EncryptionWindows *w) {
        connect(w, &EncryptionWindows::sigPassword, this, &MainWindow::onPassword);
        connect(w, &EncryptionWindows::sigClearData, this, &MainWindow::onClearData);
    });
    // This is a plain connect, because steerControlWindows is not lazily built.
    connect(steerControlWindows.get(), &SteerControlWindows::sigSenderData, this,
            &MainWindow::SenderData);
    sensitivityWindows.afterBuild(sends);
    gateWindows.afterBuild(sends);
    inputVolumeWindows.afterBuild(sends);
    sourceRatioWindows.afterBuild(sends);
    onOffWindows.afterBuild(sends);
    powerWindows.afterBuild(sends);
    sceneWindows.afterBuild([this](SceneWindows *w) {
        connect(w, &SceneWindows::sigLoadMode, this, &MainWindow::onLoadMode);
        connect(w, &SceneWindows::sigSaveMode, this, &MainWindow::onSaveMode);
        connect(w, &SceneWindows::sigDeleteMode, this, &MainWindow::onDeleteMode);
    });
    connectMenus();

    connect(ui->widget_EQ_View, &CTouchViewPEQ::sigDataChange, this, &MainWindow::onEQDataChange);
    for (int b = 0; b < BandCount; ++b) {
        connect(getEdit_G_Obj(b), &DLineEdit::RetValue, this, &MainWindow::onValue_G);
        connect(getEdit_Q_Obj(b), &DLineEdit::RetValue, this, &MainWindow::onValue_Q);
        connect(getEdit_F_Obj(b), &DLineEdit::RetValue, this, &MainWindow::onValue_F);
        connect(getEdit_G_Obj(b), &DLineEdit::SwitchLineEdit, this, &MainWindow::onSwitchFocus_G);
        connect(getEdit_Q_Obj(b), &DLineEdit::SwitchLineEdit, this, &MainWindow::onSwitchFocus_Q);
        connect(getEdit_F_Obj(b), &DLineEdit::SwitchLineEdit, this, &MainWindow::onSwitchFocus_F);
        // currentIndexChanged carries only the new index, so onSwitchEQ_T is not told which band's
        // combo box changed.
        connect(getBox_T_Obj(b), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &MainWindow::onSwitchEQ_T);
    }
    connect(ui->lineEdit_Main_Vol, &DLineEdit::RetValue, this, &MainWindow::onValue_Vol);
    // The main volume edit hands focus moves to the same slot the strips use.
    connect(ui->lineEdit_Main_Vol, &DLineEdit::SwitchLineEdit, this, &MainWindow::onSwitchFocus_CH);
    connect(ui->lineEdit_H_Vol, &DLineEdit::RetValue, this, &MainWindow::onValue_H);
    connect(ui->lineEdit_L_Vol, &DLineEdit::RetValue, this, &MainWindow::onValue_L);
}

void MainWindow::initCommunication()
{
    // The first request creates the worker and starts its thread; every link to it is queued.
    CommunicationThread *worker = CommunicationThread::getInstance();
    // The queued connections make these slots run in the receiver's thread, with the arguments
    // copied into the event.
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
    // The two CommunicationStart overloads pick the link: the vendor and product IDs go to
    // UsbInit, and a port name with an int goes to ComInit.
    connect(this, QOverload<quint16, quint16>::of(&MainWindow::CommunicationStart), worker,
            &CommunicationThread::UsbInit, Qt::QueuedConnection);
    connect(this, QOverload<QString, int>::of(&MainWindow::CommunicationStart), worker,
            &CommunicationThread::ComInit, Qt::QueuedConnection);
    connect(this, &MainWindow::sigsetTime, worker, &CommunicationThread::setTime,
            Qt::QueuedConnection);
    connect(updateDialog.get(), &UpdateDialog::sigsetTime, worker, &CommunicationThread::setTime,
            Qt::QueuedConnection);
    // The update dialog lives in this thread, so this connection is direct.
    connect(updateDialog.get(), &UpdateDialog::UpDate_Start, this, &MainWindow::onUpDate_Start);
}

void MainWindow::initData()
{
    ui->toolButton_Bridge->show();
    // This sets the upper frequency limit of the curve view's frequency range.
    ui->widget_EQ_View->setMaxFreq(40000);

    AllData::resetDeviceData();
    // Only the first OutputCount strips and curve buttons are shown here; every strip still gets
    // its index below.
    for (int ch = 0; ch < OutputCount; ++ch) {
        getCHnumWidObj(ch)->show();
        getButton_EqCurve_Obj(ch)->show();
    }

    for (int ch = 0; ch < StripCount; ++ch)
        getCHnumWidObj(ch)->setChannel(ch);
    // With no argument, the overload of onOutPut is chosen rather than the one that takes a
    // channel.
    onOutPut();
}

void MainWindow::holdChartUntilRefresh()
{
    ui->widget_EQ_View->holdRedraws(true);
}

void MainWindow::initAfterShow()
{
    // sendEnabled stays false while initData, the two sources and init(currentOutput) refill the
    // widgets, and becomes true again before focus returns to the window.
    sendEnabled = false;
    // Nothing is painted during the refresh: the chart draws once, at its end.
    ui->widget_EQ_View->holdRedraws(true);
    initData();
    setMain_Sound(MainSource);
    setMix_Sound(MixSource);
    init(currentOutput);
    // Redraws are released only after the whole refresh, so the chart paints once with the final
    // values.
    ui->widget_EQ_View->holdRedraws(false);
    sendEnabled = true;
    setFocus();

    fitIconsAndRows();
    setFontSize();
    SelectLanguage();
    selectReverse();
    selectEnhancement();
    selectPowerSource();

    // The pending flag is set before the start request is emitted. The request is queued, so the
    // worker's UsbInit runs later in its own thread.
    autoConnectPending = true;
    AllData::waitMs(100);
    emit CommunicationStart(protocol::UsbVendorId, protocol::UsbProductId);
}

namespace {
// Entry n of a widget table; a bad index is logged with who asked and gives null.
template <typename W, std::size_t N>
W *pickWidget(W *const (&widgets)[N], int n, const char *who)
{
    // N is deduced from the array, so the check always matches the table's size. For example, n =
    // 20 on a 20-entry table logs the caller's text and 20, and returns null.
    if (n < 0 || n >= int(N)) {
        DLOG << who << n;
        return nullptr;
    }
    return widgets[n];
}
} // namespace

ChannelWindows *MainWindow::getCHnumWidObj(int n) const
{
    // The table is rebuilt on each call from the form's members, and index n names widget_CH(n+1);
    // for example, n = 0 gives widget_CH1.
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
    // pickWidget checks n against BandCount, the size of this table.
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
