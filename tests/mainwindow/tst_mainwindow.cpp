/*
 * Exercises the main window of a multi-channel audio device tool against its generated form, its
 * data model and a device emulator. One MainWindow is built in initTestCase and shared by the
 * tests, so the send flag, visibility and the global model variables (ChannelData, MainSource,
 * LanguageIndex and the rest) carry over from one test to the next. Most tests therefore set the
 * send flag themselves before acting. Frames leave the window by one of two signals,
 * CommunicationWriteIO or CommunicationWrite, and QSignalSpy captures both. Qt Test runs the slots
 * in declaration order, and startShowAndClose destroys the shared window and stops the worker
 * thread, so only lazyWindowBuiltOnFirstUse, which never touches the window, may follow it.
 */
#include "alldata.h"
#include "channelwindows.h"
#include "communicationthread.h"
#include "cs_slider.h"
#include "ctouchviewpeq.h"
#include "dcombobox.h"
#include "dlineedit.h"
#include "deviceemulator.h"
#include "dscrollarea.h"
#include "lazywindow.h"
#include "mainwindow.h"
#include "testwidgets.h"
#include "ui_mainwindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using communication::CommunicationThread;

namespace {

// A bare window with the main window's by-name slots; it records every call.
class FormProbe : public QMainWindow
{
    Q_OBJECT

public:
    // Names are appended in the order the slots fire, so slotsByName can require exactly one
    // entry, naming the widget it triggered.
    QStringList calls;

public slots:
    // Each signature here must match a MainWindow slot exactly, because
    // mainWindowBindsEveryNamedSlot compares them through the meta-object by signature string.
    void on_lineEdit_H_Vol_editingFinished() { calls << QStringLiteral("lineEdit_H_Vol"); }
    void on_lineEdit_L_Vol_editingFinished() { calls << QStringLiteral("lineEdit_L_Vol"); }
    void on_lineEdit_Main_Vol_editingFinished() { calls << QStringLiteral("lineEdit_Main_Vol"); }
    void on_verticalSlider_Vol_valueChanged(int) { calls << QStringLiteral("verticalSlider_Vol"); }
    void on_toolButton_Mute_clicked() { calls << QStringLiteral("toolButton_Mute"); }
    void on_comboBox_Main_Sound_currentIndexChanged(int) { calls << QStringLiteral("comboBox_Main_Sound"); }
    void on_comboBox_Mix_Sound_currentIndexChanged(int) { calls << QStringLiteral("comboBox_Mix_Sound"); }
    void on_comboBox_HT_currentIndexChanged(int) { calls << QStringLiteral("comboBox_HT"); }
    void on_comboBox_HS_currentIndexChanged(int) { calls << QStringLiteral("comboBox_HS"); }
    void on_comboBox_LT_currentIndexChanged(int) { calls << QStringLiteral("comboBox_LT"); }
    void on_comboBox_LS_currentIndexChanged(int) { calls << QStringLiteral("comboBox_LS"); }
    void on_toolButton_PEQ_Reset_clicked() { calls << QStringLiteral("toolButton_PEQ_Reset"); }
    void on_toolButton_PEQ_Recover_clicked() { calls << QStringLiteral("toolButton_PEQ_Recover"); }
    void on_toolButton_PEQ_GEQ_clicked() { calls << QStringLiteral("toolButton_PEQ_GEQ"); }
    void on_toolButton_Mode_clicked() { calls << QStringLiteral("toolButton_Mode"); }
    void on_toolButton_Bridge_clicked() { calls << QStringLiteral("toolButton_Bridge"); }
    void on_toolButton_ReOutPut_clicked() { calls << QStringLiteral("toolButton_ReOutPut"); }
    void on_toolButton_Link_clicked() { calls << QStringLiteral("toolButton_Link"); }
    void on_toolButton_Connect_clicked() { calls << QStringLiteral("toolButton_Connect"); }
    void on_pushButton_Min_clicked() { calls << QStringLiteral("pushButton_Min"); }
    void on_pushButton_Max_clicked() { calls << QStringLiteral("pushButton_Max"); }
    void on_pushButton_Close_clicked() { calls << QStringLiteral("pushButton_Close"); }
    void on_pushButton_Mode_clicked() { calls << QStringLiteral("pushButton_Mode"); }
    void on_toolButton_Load_clicked() { calls << QStringLiteral("toolButton_Load"); }
    void on_toolButton_Save_clicked() { calls << QStringLiteral("toolButton_Save"); }
};

// Objects of the form with this name, strips' own children left out.
QList<QObject *> formObjects(QObject *root, const QString &name)
{
    // A match counts only if no ancestor between it and root is a ChannelWindows strip, so a form
    // name that is reused inside a strip is still found exactly once.
    QList<QObject *> found;
    const auto all = root->findChildren<QObject *>(name);
    for (QObject *object : all) {
        bool insideStrip = false;
        // The walk goes all the way up to root without stopping early; a strip anywhere in the
        // chain marks the object as inside a strip.
        for (QObject *up = object->parent(); up && up != root; up = up->parent()) {
            if (qobject_cast<ChannelWindows *>(up))
                insideStrip = true;
        }
        if (!insideStrip)
            found << object;
    }
    return found;
}

// Each int is converted to char, so a value above 127 such as 0xFA is stored as that same byte,
// which lets the tables below list frame bytes as plain int literals.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

using Reader = std::function<QVector<int>()>;
using Refresh = std::function<void(MainWindow *)>;
using Frames = std::function<QList<QByteArray>()>;

// Every record's field (record 0..20), or one value per band of every record.
QVector<int> perRecord(const std::function<int(const ChannelRecord &)> &field)
{
    // One entry per record, in ChannelData order.
    QVector<int> out;
    for (const ChannelRecord &record : ChannelData)
        out << field(record);
    return out;
}

// The result is ordered record by record: all BandCount bands of record 0 first, then all bands of
// record 1. For that reason the expected freq vector is the band list repeated once per record.
QVector<int> perBand(const std::function<int(const EqData &, int)> &field)
{
    QVector<int> out;
    for (const ChannelRecord &record : ChannelData) {
        for (int b = 0; b < BandCount; ++b)
            out << field(record.eq, b);
    }
    return out;
}

// For example, repeat(0, 3) gives {0, 0, 0}. The expected vectors use this for fields that reset
// to one value in every record.
QVector<int> repeat(int value, int count)
{
    return QVector<int>(count, value);
}

} // namespace

// These declarations let the std::function aliases be stored in QTest data columns and read back
// with QFETCH.
Q_DECLARE_METATYPE(Reader)
Q_DECLARE_METATYPE(Refresh)
Q_DECLARE_METATYPE(Frames)

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void formObjectClasses_data();
    void formObjectClasses();
    void slotsByName_data();
    void slotsByName();
    void mainWindowBindsEveryNamedSlot();

    void defaultState_data();
    void defaultState();
    void viewsShowDefaultState();

    void refreshRestoresSendFlag_data();
    void refreshRestoresSendFlag();

    void senderDroppedWhileSuppressed();
    void senderSetsAwaitedCounts_data();
    void senderSetsAwaitedCounts();
    void senderFrames_data();
    void senderFrames();
    void senderDefaultsByName();
    void senderUpDataFrames_data();
    void senderUpDataFrames();

    void englishTexts();
    void startShowAndClose();
    void lazyWindowBuiltOnFirstUse();

private:
    // The window is shared by every test. startShowAndClose resets it early, and cleanupTestCase
    // resets it again.
    std::unique_ptr<MainWindow> window;
    // This pointer does not own the form; it points into the window's form and is only valid while
    // window exists.
    Ui::MainWindow *ui = nullptr;
};

void TestMainWindow::initTestCase()
{
    // form() exposes the generated Ui object, so the tests can reach widgets by their form names.
    window = std::make_unique<MainWindow>();
    ui = window->form();
}

void TestMainWindow::cleanupTestCase()
{
    // The window goes first, before the worker thread is shut down.
    window.reset();
    CommunicationThread::shutdown();
}

void TestMainWindow::formObjectClasses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");

    // Each pair gives a form object name and the exact class it must have. Each name must occur
    // once outside the channel strips.
    const char *const fixed[][2] = {
        {"centralWidget", "QWidget"}, {"verticalLayout_38", "QVBoxLayout"},
        {"TitleWidget", "QWidget"}, {"horizontalLayout_9", "QHBoxLayout"},
        {"label_Logo", "QLabel"}, {"pushButton_Mode", "QPushButton"}, {"menuBar", "QWidget"},
        {"label_Sound_N", "QLabel"}, {"label_Sound_V", "QLabel"},
        {"pushButton_Min", "QPushButton"}, {"pushButton_Max", "QPushButton"},
        {"pushButton_Close", "QPushButton"},
        {"widget_T", "QWidget"}, {"horizontalLayout_58", "QHBoxLayout"},
        {"label_scene", "QLabel"}, {"toolButton_Load", "QToolButton"},
        {"toolButton_Save", "QToolButton"}, {"label_Mian_Sound", "QLabel"},
        {"comboBox_Main_Sound", "DComboBox"}, {"label_Mix_Sound", "QLabel"},
        {"comboBox_Mix_Sound", "DComboBox"}, {"label_Mode", "QLabel"},
        {"toolButton_Mode", "QToolButton"}, {"toolButton_Bridge", "QToolButton"},
        {"toolButton_ReOutPut", "QToolButton"}, {"toolButton_Link", "QToolButton"},
        {"toolButton_Connect", "QToolButton"},
        {"scrollArea_EQ_Curve", "QScrollArea"}, {"scrollAreaWidgetContents_4", "QWidget"},
        {"horizontalLayout_10", "QHBoxLayout"},
        {"widget_EQ_View", "CTouchViewPEQ"},
        {"horizontalLayout_7", "QHBoxLayout"},
        {"widget_eqName", "QWidget"}, {"verticalLayout_2", "QVBoxLayout"},
        {"label_Bypass", "QLabel"}, {"label_F", "QLabel"}, {"label_Q", "QLabel"},
        {"label_G", "QLabel"}, {"label_T", "QLabel"}, {"label_EQ_num", "QLabel"},
        {"widget_eqParam", "QWidget"}, {"horizontalLayout_2", "QHBoxLayout"},
        {"widget_Bypass", "QWidget"}, {"verticalLayout_17", "QVBoxLayout"},
        {"toolButton_PEQ_Reset", "QToolButton"}, {"toolButton_PEQ_Recover", "QToolButton"},
        {"toolButton_PEQ_GEQ", "QToolButton"},
        {"widget_LCut", "QWidget"}, {"verticalLayout_34", "QVBoxLayout"},
        {"verticalLayout_33", "QVBoxLayout"}, {"verticalLayout_35", "QVBoxLayout"},
        {"label_Hcut", "QLabel"}, {"label_Lcut", "QLabel"},
        {"horizontalLayout_8", "QHBoxLayout"}, {"horizontalLayout_42", "QHBoxLayout"},
        {"horizontalLayout_11", "QHBoxLayout"}, {"horizontalLayout_43", "QHBoxLayout"},
        {"horizontalLayout_45", "QHBoxLayout"}, {"horizontalLayout_44", "QHBoxLayout"},
        {"label_HT", "QLabel"}, {"label_HF", "QLabel"}, {"label_HS", "QLabel"},
        {"label_LT", "QLabel"}, {"label_LF", "QLabel"}, {"label_LS", "QLabel"},
        {"comboBox_HT", "DComboBox"}, {"comboBox_HS", "DComboBox"},
        {"comboBox_LT", "DComboBox"}, {"comboBox_LS", "DComboBox"},
        {"lineEdit_H_Vol", "DLineEdit"}, {"lineEdit_L_Vol", "DLineEdit"},
        {"horizontalLayout_5", "QHBoxLayout"},
        {"widget_M_Vol", "QWidget"}, {"verticalLayout_37", "QVBoxLayout"},
        {"label_MainV", "QLabel"}, {"horizontalLayout_4", "QHBoxLayout"},
        {"verticalLayout_36", "QVBoxLayout"}, {"lineEdit_Main_Vol", "DLineEdit"},
        {"toolButton_Mute", "QToolButton"}, {"verticalSlider_Vol", "CS_Slider"},
        {"scrollArea_CH", "DScrollArea"}, {"scrollAreaWidgetContents_2", "QWidget"},
        {"horizontalLayout_29", "QHBoxLayout"},
    };
    for (const auto &row : fixed)
        QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);

    // The form has curve buttons and strips numbered 1 to 20 with no gaps.
    for (int n = 1; n <= 20; ++n) {
        const QString curve = QStringLiteral("TB_Curve_%1").arg(n);
        const QString strip = QStringLiteral("widget_CH%1").arg(n);
        QTest::newRow(qPrintable(curve)) << curve << QStringLiteral("QToolButton");
        QTest::newRow(qPrintable(strip)) << strip << QStringLiteral("ChannelWindows");
    }

    // Column and inner row layouts of each band column do not follow the band number.
    const int columnLayout[31] = {3,  5,  8,  7,  6,  9,  10, 11, 12, 13, 14, 15, 16, 18, 19, 20,
                                  21, 22, 23, 24, 25, 41, 26, 27, 28, 29, 30, 31, 32, 39, 40};
    const int rowLayout[31] = {3,  6,  12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                               26, 27, 28, 30, 31, 32, 34, 35, 37, 38, 39, 41, 46, 48, 49};
    // There are 31 band columns, and each one contributes ten objects. The layout numbers are
    // looked up by band, so band 3 uses verticalLayout_8 and horizontalLayout_12.
    for (int n = 1; n <= 31; ++n) {
        const QPair<QString, QString> band[] = {
            {QStringLiteral("widget_num_%1").arg(n), QStringLiteral("QWidget")},
            {QStringLiteral("verticalLayout_%1").arg(columnLayout[n - 1]), QStringLiteral("QVBoxLayout")},
            {QStringLiteral("horizontalLayout_%1").arg(rowLayout[n - 1]), QStringLiteral("QHBoxLayout")},
            {QStringLiteral("checkBox_num_%1").arg(n), QStringLiteral("QCheckBox")},
            {QStringLiteral("lineEdit_Freq%1").arg(n), QStringLiteral("DLineEdit")},
            {QStringLiteral("lineEdit_Q%1").arg(n), QStringLiteral("DLineEdit")},
            {QStringLiteral("lineEdit_Gain%1").arg(n), QStringLiteral("DLineEdit")},
            {QStringLiteral("comboBox_Type_%1").arg(n), QStringLiteral("DComboBox")},
            {QStringLiteral("verticalSlider_DB%1").arg(n), QStringLiteral("CS_Slider")},
            {QStringLiteral("label_num_%1").arg(n), QStringLiteral("QLabel")},
        };
        for (const auto &object : band)
            QTest::newRow(qPrintable(object.first)) << object.first << object.second;
    }
}

// The form is searched on the live MainWindow, not on a fresh form.
void TestMainWindow::formObjectClasses()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    const QList<QObject *> found = formObjects(window.get(), name);
    // Exactly one match is required, so a duplicate name outside the strips fails here as well as
    // a missing one.
    QCOMPARE(found.size(), 1);
    // metaObject() reports the most derived class, so a DComboBox placed where a plain QComboBox
    // is expected, or the other way round, fails.
    QCOMPARE(QString::fromLatin1(found.first()->metaObject()->className()), className);
    QCOMPARE(window->objectName(), QStringLiteral("MainWindow"));
}

void TestMainWindow::slotsByName_data()
{
    // The trigger column selects how the widget is made to emit: click for buttons, index for
    // combo boxes, finish for line edits, and anything else sets the slider value.
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("trigger");
    const char *const rows[][2] = {
        {"pushButton_Min", "click"}, {"pushButton_Max", "click"}, {"pushButton_Close", "click"},
        {"pushButton_Mode", "click"}, {"toolButton_Load", "click"}, {"toolButton_Save", "click"},
        {"comboBox_Main_Sound", "index"}, {"comboBox_Mix_Sound", "index"},
        {"toolButton_Mode", "click"}, {"toolButton_Bridge", "click"},
        {"toolButton_ReOutPut", "click"}, {"toolButton_Link", "click"},
        {"toolButton_Connect", "click"}, {"toolButton_PEQ_Reset", "click"},
        {"toolButton_PEQ_Recover", "click"}, {"toolButton_PEQ_GEQ", "click"},
        {"comboBox_HT", "index"}, {"comboBox_HS", "index"}, {"comboBox_LT", "index"},
        {"comboBox_LS", "index"}, {"lineEdit_H_Vol", "finish"}, {"lineEdit_L_Vol", "finish"},
        {"lineEdit_Main_Vol", "finish"}, {"verticalSlider_Vol", "value"},
        {"toolButton_Mute", "click"},
    };
    for (const auto &row : rows)
        QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
}

// The form is set up on a FormProbe rather than a MainWindow, so the by-name connections land on
// slots that only record their call.
void TestMainWindow::slotsByName()
{
    QFETCH(QString, widget);
    QFETCH(QString, trigger);

    FormProbe probe;
    Ui::MainWindow form;
    {
        // The catcher is scoped to setupUi, so only warnings from the by-name connecting are
        // checked. A "No matching signal" warning means some slot name fits no widget signal.
        kemrtest::MessageCatcher catcher;
        form.setupUi(&probe);
        QVERIFY2(!catcher.hasWarning(QStringLiteral("No matching signal")),
                 qPrintable(catcher.warnings().join(QLatin1Char('\n'))));
    }
    // setupUi itself must not fire any of the recorded slots.
    QVERIFY2(probe.calls.isEmpty(), qPrintable(probe.calls.join(QLatin1Char(' '))));

    QWidget *target = probe.findChild<QWidget *>(widget);
    QVERIFY(target);
    // qobject_cast returns null for the wrong class, so the trigger kind in the data must match
    // the widget's real class.
    if (trigger == QLatin1String("click"))
        qobject_cast<QAbstractButton *>(target)->click();
    else if (trigger == QLatin1String("index"))
        qobject_cast<QComboBox *>(target)->setCurrentIndex(1);
    else if (trigger == QLatin1String("finish"))
        QVERIFY(QMetaObject::invokeMethod(target, "editingFinished"));
    else
        qobject_cast<QSlider *>(target)->setValue(5);
    // The result must be exactly one call, naming this widget; a second connection or a slot fired
    // by a neighbour would add entries.
    QCOMPARE(probe.calls, QStringList{widget});
}

// Constructing a MainWindow runs its own setupUi, so a slot whose name fits no widget shows up as
// a warning during construction.
void TestMainWindow::mainWindowBindsEveryNamedSlot()
{
    kemrtest::MessageCatcher catcher;
    MainWindow other;
    QVERIFY2(!catcher.hasWarning(QStringLiteral("No matching signal")),
             qPrintable(catcher.warnings().join(QLatin1Char('\n'))));
    const QMetaObject &probeMeta = FormProbe::staticMetaObject;
    // Starting at methodOffset skips the methods inherited from QMainWindow, so only the probe's
    // own slots are checked against MainWindow.
    for (int i = probeMeta.methodOffset(); i < probeMeta.methodCount(); ++i) {
        const QByteArray signature = probeMeta.method(i).methodSignature();
        QVERIFY2(MainWindow::staticMetaObject.indexOfSlot(signature.constData()) >= 0,
                 signature.constData());
    }
}

// Each row pairs a Reader, run after the reset, with the vector the reset must produce.
void TestMainWindow::defaultState_data()
{
    QTest::addColumn<Reader>("actual");
    QTest::addColumn<QVector<int>>("expected");

    const int records = ChannelRecordCount;
    const int bands = ChannelRecordCount * BandCount;
    // The field lambdas capture nothing, so each one converts to a plain function pointer, which
    // the Reader copies by value.
    auto field = [](int (*get)(const ChannelRecord &)) { return Reader([get] { return perRecord(get); }); };
    QTest::newRow("level") << field([](const ChannelRecord &r) { return int(r.level); }) << repeat(0, records);
    QTest::newRow("syncMax") << field([](const ChannelRecord &r) { return int(r.syncMax); }) << repeat(600, records);
    QTest::newRow("syncMin") << field([](const ChannelRecord &r) { return int(r.syncMin); }) << repeat(0, records);
    QTest::newRow("mute") << field([](const ChannelRecord &r) { return int(r.mute); }) << repeat(0, records);
    QTest::newRow("phase") << field([](const ChannelRecord &r) { return int(r.phase); }) << repeat(0, records);
    QTest::newRow("delay") << field([](const ChannelRecord &r) { return int(r.delay); }) << repeat(20000, records);
    QTest::newRow("sync") << field([](const ChannelRecord &r) { return int(r.sync); }) << repeat(0, records);
    QTest::newRow("delaySync") << field([](const ChannelRecord &r) { return int(r.delaySync); }) << repeat(0, records);
    QTest::newRow("channelType") << field([](const ChannelRecord &r) { return int(r.channelType); }) << repeat(0, records);
    QTest::newRow("mix") << Reader([] {
        QVector<int> out;
        for (const ChannelRecord &r : ChannelData)
            for (quint8 level : r.mix)
                out << level;
        return out;
    }) << repeat(0, records * MixInputCount);
    // initData leaves savedMix alone, so every byte keeps the 0x5A that defaultState writes with
    // memset. The expected values are therefore 0x5A, not 0.
    QTest::newRow("savedMix untouched") << Reader([] {
        QVector<int> out;
        for (const ChannelRecord &r : ChannelData)
            for (quint8 level : r.savedMix)
                out << level;
        return out;
    }) << repeat(0x5A, records * MixInputCount);
    QTest::newRow("hpfFreq") << field([](const ChannelRecord &r) { return int(r.eq.hpfFreq); }) << repeat(20, records);
    QTest::newRow("lpfFreq") << field([](const ChannelRecord &r) { return int(r.eq.lpfFreq); }) << repeat(20000, records);
    QTest::newRow("hpfSlope") << field([](const ChannelRecord &r) { return int(r.eq.hpfSlope); }) << repeat(2, records);
    QTest::newRow("lpfSlope") << field([](const ChannelRecord &r) { return int(r.eq.lpfSlope); }) << repeat(2, records);
    QTest::newRow("hpfType") << field([](const ChannelRecord &r) { return int(r.eq.hpfType); }) << repeat(2, records);
    QTest::newRow("lpfType") << field([](const ChannelRecord &r) { return int(r.eq.lpfType); }) << repeat(2, records);
    QTest::newRow("bypass") << field([](const ChannelRecord &r) { return int(r.eq.bypass); }) << repeat(0, records);
    QTest::newRow("bandCount") << field([](const ChannelRecord &r) { return int(r.eq.bandCount); }) << repeat(31, records);
    QTest::newRow("curveShown") << field([](const ChannelRecord &r) { return int(r.curveShown); }) << repeat(0, records);
    QTest::newRow("recoverState") << field([](const ChannelRecord &r) { return int(r.recoverState); }) << repeat(2, records);
    QTest::newRow("eqMode") << field([](const ChannelRecord &r) { return int(r.eqMode); }) << repeat(0, records);
    QTest::newRow("gain") << Reader([] { return perBand([](const EqData &e, int b) { return int(e.gain[b]); }); }) << repeat(120, bands);
    QTest::newRow("savedGain") << Reader([] { return perBand([](const EqData &e, int b) { return int(e.savedGain[b]); }); }) << repeat(120, bands);
    QTest::newRow("qIndex") << Reader([] { return perBand([](const EqData &e, int b) { return int(e.qIndex[b]); }); }) << repeat(60, bands);
    QTest::newRow("bandType") << Reader([] { return perBand([](const EqData &e, int b) { return int(e.bandType[b]); }); }) << repeat(0, bands);
    // These are the band frequencies per record. Multiplied by the record count, the list is
    // compared against perBand's record-major order.
    const QVector<int> thirdOctave = {20,   25,   31,   40,   50,   63,    80,    100,   125,  160, 200,
                                      250,  315,  400,  500,  630,  800,   1000,  1250,  1600, 2000, 2500,
                                      3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
    QVector<int> freqs;
    for (int r = 0; r < records; ++r)
        freqs << thirdOctave;
    QTest::newRow("freq") << Reader([] { return perBand([](const EqData &e, int b) { return int(e.freq[b]); }); }) << freqs;

    // The scribble sets OutputCount to 10, so 20 can only come from the reset.
    QTest::newRow("OutputCount") << Reader([] { return QVector<int>{OutputCount}; }) << QVector<int>{20};
    QTest::newRow("InputVolumes") << Reader([] {
        const InputVolumeSet &v = InputVolumes;
        return QVector<int>{v.highLevel, v.lowLevel, v.player, v.bluetooth, v.optical, v.coaxial};
    }) << repeat(50, 6);
    QTest::newRow("SensitivityCodes") << Reader([] {
        return QVector<int>(SensitivityCodes.begin(), SensitivityCodes.end());
    }) << repeat(118, HighLevelInputCount);
    QTest::newRow("options") << Reader([] {
        return QVector<int>{GateLevel, SavedGateLevel, DBassOn, SourceRatio, BridgeMode, LinkMode,
                            AmpMode, ReverseVolume, VocalEnhancement, BootSource, PowerOnDelay,
                            PowerOffDelay, PowerSavingTime, SavedPowerSavingTime};
    }) << QVector<int>{60, 60, 0, 0, 0, 0, 1, 0, 0, 5, 0, 0, 10, 10};
    QTest::newRow("PhaseAngle") << Reader([] {
        return QVector<int>(PhaseAngle.begin(), PhaseAngle.end());
    }) << repeat(0, OutputMax);
    // Rows 0 and 1 are reset to keyCode 0xFFFF and keyFunction -1 for every slot.
    QTest::newRow("SteerKeys rows 0-1") << Reader([] {
        QVector<int> out;
        for (int row = 0; row < 2; ++row)
            for (const SteerKeyRecord &key : SteerKeys[row])
                out << key.keyCode << key.keyFunction;
        return out;
    }) << [] {
        QVector<int> out;
        for (int i = 0; i < 2 * SteerKeySlots; ++i)
            out << 0xFFFF << -1;
        return out;
    }();
    // Rows from 2 up keep the 0x1234 and 3 written by the scribble, which shows that initData
    // stops after row 1.
    QTest::newRow("SteerKeys rows 2-3 untouched") << Reader([] {
        QVector<int> out;
        for (int row = 2; row < SteerKeyRows; ++row)
            for (const SteerKeyRecord &key : SteerKeys[row])
                out << key.keyCode << key.keyFunction;
        return out;
    }) << [] {
        QVector<int> out;
        for (int i = 0; i < 2 * SteerKeySlots; ++i)
            out << 0x1234 << 3;
        return out;
    }();
    // These values come straight from the scribble: "Night" has 5 characters and "123456" has 6.
    // Matching them shows the reset leaves sources, preset, names and passwords unchanged.
    QTest::newRow("sources and preset untouched") << Reader([] {
        return QVector<int>{MainSource, MixSource, CurrentPreset, int(PresetNames[2].size()),
                            int(ScenePasswords[6].size())};
    }) << QVector<int>{6, 8, 3, 5, 6};
}

// The scribble runs again for every data row, so each Reader sees a model that initData has just
// reset from the same known garbage.
void TestMainWindow::defaultState()
{
    QFETCH(Reader, actual);
    QFETCH(QVector<int>, expected);

    // Scribble over the whole model, then reset it.
    for (ChannelRecord &record : ChannelData)
        memset(&record, 0x5A, sizeof record);
    InputVolumes = {1, 2, 3, 4, 5, 6};
    SensitivityCodes.fill(99);
    GateLevel = SavedGateLevel = 7;
    DBassOn = SourceRatio = BridgeMode = LinkMode = 1;
    AmpMode = 0;
    ReverseVolume = VocalEnhancement = 3;
    BootSource = 2;
    PowerOnDelay = PowerOffDelay = 9;
    PowerSavingTime = SavedPowerSavingTime = 0;
    PhaseAngle.fill(33);
    for (auto &row : SteerKeys) {
        for (SteerKeyRecord &key : row) {
            key.keyCode = 0x1234;
            key.keyFunction = 3;
        }
    }
    MainSource = 6;
    MixSource = 8;
    CurrentPreset = 3;
    PresetNames[2] = QStringLiteral("Night");
    ScenePasswords[6] = QStringLiteral("123456");
    OutputCount = 10;

    // The send flag is turned off for the reset, so any send attempted during initData is dropped,
    // as senderDroppedWhileSuppressed checks.
    window->setSendEnabled(false);
    window->initData();
    const QVector<int> values = actual();
    // The password is cleared before QCOMPARE, because a failing QCOMPARE returns at once and
    // would otherwise leave it set for later tests.
    ScenePasswords[6].clear();
    QCOMPARE(values, expected);
}

// The sources are set before showing, so the two source combo boxes can be checked against known
// values.
void TestMainWindow::viewsShowDefaultState()
{
    MainSource = SourceCode::HighLevel;
    MixSource = SourceCode::Off;
    window->setSendEnabled(false);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The fixture stays without a device: a link left open would carry the later tests'
    // awaited requests to the emulator and end, on a slow run, in a link error box that
    // nobody answers.
    emulator::DeviceEmulator::instance().setOpenFails(true);
    // initAfterShow turns the send flag back on, even though it was off just before.
    window->initAfterShow();
    QVERIFY(window->isSendEnabled());

    const int thirdOctave[BandCount] = {20,   25,   31,   40,   50,   63,    80,    100,   125,  160, 200,
                                        250,  315,  400,  500,  630,  800,   1000,  1250,  1600, 2000, 2500,
                                        3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
    for (int b = 0; b < BandCount; ++b) {
        // A stored gain of 120 shows as slider value 120 and gain text "0.0".
        QCOMPARE(window->getQSliderObj(b)->value(), 120);
        QCOMPARE(window->getEdit_G_Obj(b)->text(), QStringLiteral("0.0"));
        // The expected Q text comes from the same AllData converter the window uses, applied to
        // the default qIndex of 60.
        QCOMPARE(window->getEdit_Q_Obj(b)->text(), AllData::qIndexToText(60));
        QCOMPARE(window->getEdit_F_Obj(b)->text(), QString::number(thirdOctave[b]));
        QCOMPARE(window->getEdit_F_Obj(b)->currentValue(), thirdOctave[b]);
        QVERIFY(!window->getCheckBox_Obj(b)->isChecked());
        QCOMPARE(window->getBox_T_Obj(b)->currentIndex(), 0);
        QVERIFY(window->getQSliderObj(b)->isEnabled());
    }
    QCOMPARE(ui->lineEdit_H_Vol->text(), QStringLiteral("20Hz"));
    QCOMPARE(ui->lineEdit_L_Vol->text(), QStringLiteral("20000Hz"));
    // The slope and type combo boxes sit at index 2, the default hpf/lpf slope and type value from
    // initData.
    QCOMPARE(ui->comboBox_HS->currentIndex(), 2);
    QCOMPARE(ui->comboBox_LS->currentIndex(), 2);
    QCOMPARE(ui->comboBox_HT->currentIndex(), 2);
    QCOMPARE(ui->comboBox_LT->currentIndex(), 2);
    QVERIFY(ui->comboBox_HT->isEnabled());
    QCOMPARE(ui->verticalSlider_Vol->value(), 0);
    QCOMPARE(ui->lineEdit_Main_Vol->text(), AllData::volumeToText(0));
    QCOMPARE(ui->comboBox_Main_Sound->currentIndex(), 0);
    // MixSource Off shows as item 7, which englishTexts checks reads "Close" in English.
    QCOMPARE(ui->comboBox_Mix_Sound->currentIndex(), 7);

    QCOMPARE(ui->widget_EQ_View->maxFrequency(), 40000);
    QCOMPARE(ui->widget_EQ_View->currentOutput(), 0);

    // Each strip takes a twelfth of the scroll area. A 1200-pixel-wide area, for example, gives
    // strips 100 pixels wide.
    const int stripWidth = ui->scrollArea_CH->width() / 12;
    for (int ch = 0; ch < OutputMax; ++ch) {
        ChannelWindows *strip = window->getCHnumWidObj(ch);
        QVERIFY(strip->isVisible());
        QCOMPARE(strip->width(), stripWidth);
        QVERIFY(window->getButton_EqCurve_Obj(ch)->isVisible());
        // lineEdit_Vol is looked up inside each strip. formObjects deliberately skips such strip
        // children.
        auto *level = strip->findChild<DLineEdit *>(QStringLiteral("lineEdit_Vol"));
        QVERIFY(level);
        QCOMPARE(level->currentValue(), 0);
    }
}

void TestMainWindow::refreshRestoresSendFlag_data()
{
    // Each refresh is run twice, once with the send flag on and once with it off, giving eight
    // rows.
    QTest::addColumn<Refresh>("refresh");
    QTest::addColumn<bool>("before");
    const QPair<const char *, Refresh> refreshes[] = {
        {"onOutPut()", [](MainWindow *w) { w->onOutPut(); }},
        {"onOutPut(int)", [](MainWindow *w) { w->onOutPut(3); }},
        {"init", [](MainWindow *w) { w->init(0); }},
        {"onSwitchWid", [](MainWindow *w) { w->onSwitchWid(2); }},
    };
    for (const auto &r : refreshes) {
        QTest::newRow(qPrintable(QStringLiteral("%1 enabled").arg(QLatin1String(r.first)))) << r.second << true;
        QTest::newRow(qPrintable(QStringLiteral("%1 suppressed").arg(QLatin1String(r.first)))) << r.second << false;
    }
}

// Whatever the starting flag, a refresh must put it back and emit no frame on either signal, even
// when sending was allowed before.
void TestMainWindow::refreshRestoresSendFlag()
{
    QFETCH(Refresh, refresh);
    QFETCH(bool, before);
    window->setSendEnabled(before);
    QSignalSpy io(window.get(), &MainWindow::CommunicationWriteIO);
    QSignalSpy write(window.get(), &MainWindow::CommunicationWrite);
    refresh(window.get());
    QCOMPARE(window->isSendEnabled(), before);
    QCOMPARE(io.count() + write.count(), 0);
}

void TestMainWindow::senderDroppedWhileSuppressed()
{
    // With sending suppressed, neither a reply-awaiting request nor a plain command emits
    // anything.
    window->setSendEnabled(false);
    QSignalSpy io(window.get(), &MainWindow::CommunicationWriteIO);
    QSignalSpy write(window.get(), &MainWindow::CommunicationWrite);
    // The awaited reply count for phase 0 is sampled first, so the check shows the dropped request
    // also left it unchanged.
    const int before = window->pendingReplyCount(0);
    window->SenderData(1, 0xF0, 0xF0, -1, -1, 1);
    window->SenderData(0, 255, 0x01, 0x00, 20, 10);
    QCOMPARE(io.count(), 0);
    QCOMPARE(write.count(), 0);
    QCOMPARE(window->pendingReplyCount(0), before);
}

void TestMainWindow::senderSetsAwaitedCounts_data()
{
    QTest::addColumn<int>("dataType");
    QTest::addColumn<int>("phase");
    QTest::addColumn<int>("count");
    // Data types 1, 2 and 3 map to phases 0, 1 and 2, each with its own awaited reply count.
    QTest::newRow("channels") << 1 << 0 << 17;
    QTest::newRow("mixer") << 2 << 1 << 33;
    QTest::newRow("equaliser") << 3 << 2 << 496;
}

void TestMainWindow::senderSetsAwaitedCounts()
{
    QFETCH(int, dataType);
    QFETCH(int, phase);
    QFETCH(int, count);
    window->setSendEnabled(true);
    window->SenderData(dataType, 0xF0, 0xF0, -1, -1, dataType);
    QCOMPARE(window->pendingReplyCount(phase), count);
    // A second call with data type 0 and the same last argument leaves the awaited count
    // unchanged; only a non-zero data type sets it.
    window->SenderData(0, 0xF0, 0xF0, -1, -1, dataType);
    QCOMPARE(window->pendingReplyCount(phase), count);
}

void TestMainWindow::senderFrames_data()
{
    QTest::addColumn<QVector<int>>("args");
    QTest::addColumn<QByteArray>("frame");
    // A non-empty key means the frame goes out on CommunicationWrite paired with that key. An
    // empty key means it goes out alone on CommunicationWriteIO.
    QTest::addColumn<QByteArray>("key");   // empty: no reply awaited

    // Each args vector holds the eight SenderData arguments in order. Each key's last byte equals
    // the second argument, for example 0x41 for the heartbeat and 0x70 for identify.
    QTest::newRow("heartbeat") << QVector<int>{0, 0x41, 0x40, -1, -1, 255, 255, 255}
                               << bytes({0xFA, 0xA8, 0x02, 0x40, 0x02, 0x44}) << bytes({0xF5, 0xA8, 0x41});
    QTest::newRow("identify") << QVector<int>{0, 0x70, 0xF0, -1, -1, 0, 255, 255}
                              << bytes({0xFA, 0xA8, 0x04, 0xF0, 0x00, 0xFF, 0xFF, 0xF2}) << bytes({0xF5, 0xA8, 0x70});
    QTest::newRow("channel data") << QVector<int>{1, 0xF0, 0xF0, -1, -1, 1, 255, 255}
                                  << bytes({0xFA, 0xA8, 0x04, 0xF0, 0x01, 0xF1, 0xFF, 0xE5}) << bytes({0xF5, 0xA8, 0xF0});
    QTest::newRow("mixer data") << QVector<int>{2, 0xF0, 0xF0, -1, -1, 2, 255, 255}
                                << bytes({0xFA, 0xA8, 0x04, 0xF0, 0x02, 0xFF, 0xFF, 0xF4}) << bytes({0xF5, 0xA8, 0xF0});
    QTest::newRow("equaliser data") << QVector<int>{3, 0x20, 0xF0, -1, -1, 3, 255, 255}
                                    << bytes({0xFA, 0xA8, 0x04, 0xF0, 0x03, 0xF1, 0xA0, 0x88}) << bytes({0xF5, 0xA8, 0x20});
    // The second argument -1 is carried into the key as the byte 0xFF. The frame matches the
    // heartbeat row, so only the key differs.
    QTest::newRow("RID -1 awaits 0xFF") << QVector<int>{0, -1, 0x40, -1, -1, 255, 255, 255}
                                        << bytes({0xFA, 0xA8, 0x02, 0x40, 0x02, 0x44}) << bytes({0xF5, 0xA8, 0xFF});
    // The expected frame is built by the same AllData builder, so the row checks routing and
    // arguments rather than the frame's byte layout.
    QTest::newRow("master volume, no reply") << QVector<int>{0, 255, 0x01, 0x00, 20, 10, 255, 255}
                                             << AllData::buildCommandFrame(0x01, 0x00, 20, 10, 255, 255)
                                             << QByteArray();
}

// Exactly one of the two signals may fire for each call, as selected by the key column.
void TestMainWindow::senderFrames()
{
    QFETCH(QVector<int>, args);
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, key);
    window->setSendEnabled(true);
    QSignalSpy io(window.get(), &MainWindow::CommunicationWriteIO);
    QSignalSpy write(window.get(), &MainWindow::CommunicationWrite);
    window->SenderData(args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7]);
    // Unawaited frames carry only the frame on CommunicationWriteIO. Awaited ones carry the key
    // first and the frame second on CommunicationWrite.
    if (key.isEmpty()) {
        QCOMPARE(write.count(), 0);
        QCOMPARE(io.count(), 1);
        QCOMPARE(io.at(0).at(0).toByteArray(), frame);
    } else {
        QCOMPARE(io.count(), 0);
        QCOMPARE(write.count(), 1);
        QCOMPARE(write.at(0).at(0).toByteArray(), key);
        QCOMPARE(write.at(0).at(1).toByteArray(), frame);
    }
}

void TestMainWindow::senderDefaultsByName()
{
    window->setSendEnabled(true);
    QSignalSpy write(window.get(), &MainWindow::CommunicationWrite);
    // Calling by name with three arguments works only if SenderData is invokable and the rest of
    // its parameters have defaults. Those defaults yield the same frame as the heartbeat row's
    // explicit -1, -1, 255, 255, 255.
    QVERIFY(QMetaObject::invokeMethod(window.get(), "SenderData", Q_ARG(int, 0), Q_ARG(int, 0x41),
                                      Q_ARG(int, 0x40)));
    QCOMPARE(write.count(), 1);
    QCOMPARE(write.at(0).at(1).toByteArray(), bytes({0xFA, 0xA8, 0x02, 0x40, 0x02, 0x44}));
}

void TestMainWindow::senderUpDataFrames_data()
{
    // Each args vector holds the nine SenderUpData arguments. A first argument of 255 means no
    // reply is awaited; otherwise it becomes the key's last byte.
    QTest::addColumn<QVector<int>>("args");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("key");

    QTest::newRow("update start") << QVector<int>{0x23, 0x23, 1, 0, 1, -1, -1, -1, -1}
                                  << bytes({0xFA, 0xA8, 0x04, 0x23, 0x01, 0x00, 0x01, 0x29}) << bytes({0xF5, 0xA8, 0x23});
    // The -1 among the values is left out of the frame. With the same number of arguments, this
    // frame is one byte shorter than the update-start frame.
    QTest::newRow("gap skips one byte") << QVector<int>{0x23, 0x24, 7, -1, 5, -1, -1, -1, -1}
                                        << bytes({0xFA, 0xA8, 0x03, 0x24, 0x07, 0x05, 0x33}) << bytes({0xF5, 0xA8, 0x23});
    QTest::newRow("no values, no reply") << QVector<int>{255, 0x30, -1, -1, -1, -1, -1, -1, -1}
                                         << bytes({0xFA, 0xA8, 0x01, 0x30, 0x31}) << QByteArray();
    // Only the low byte of each value is sent: 0x123 becomes 0x23, 0x1FF becomes 0xFF and -2
    // becomes 0xFE.
    QTest::newRow("low bytes only") << QVector<int>{255, 0x123, 0x1FF, -2, -1, -1, -1, -1, -1}
                                    << bytes({0xFA, 0xA8, 0x03, 0x23, 0xFF, 0xFE, 0x23}) << QByteArray();
}

void TestMainWindow::senderUpDataFrames()
{
    QFETCH(QVector<int>, args);
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, key);
    // The flag is turned off on purpose; frames must still be emitted, unlike with SenderData.
    window->setSendEnabled(false);   // this path ignores the flag
    QSignalSpy io(window.get(), &MainWindow::CommunicationWriteIO);
    QSignalSpy write(window.get(), &MainWindow::CommunicationWrite);
    window->SenderUpData(args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7],
                         args[8]);
    if (key.isEmpty()) {
        QCOMPARE(io.count(), 1);
        QCOMPARE(io.at(0).at(0).toByteArray(), frame);
    } else {
        QCOMPARE(write.count(), 1);
        QCOMPARE(write.at(0).at(0).toByteArray(), key);
        QCOMPARE(write.at(0).at(1).toByteArray(), frame);
    }
}

// LanguageIndex 2 selects the English texts and 0 the other set, and setTextUI reads it each time
// it runs.
void TestMainWindow::englishTexts()
{
    LanguageIndex = 2;
    window->setTextUI();
    // The index is saved right after setTextUI, so the final check proves setTextUI does not
    // change LanguageIndex.
    const int saved = LanguageIndex;
    QCOMPARE(ui->label_Mix_Sound->text(), QStringLiteral("Mix Source:"));
    QCOMPARE(ui->label_Mian_Sound->text(), QStringLiteral("Main Source:"));
    QCOMPARE(ui->comboBox_Mix_Sound->itemText(7), QStringLiteral("Close"));
    // The Connect button text follows the live connection flag, so the expected text is chosen
    // from that flag rather than fixed.
    QCOMPARE(ui->toolButton_Connect->text(), CommunicationThread::isConnected
                                                  ? QStringLiteral("Connected")
                                                  : QStringLiteral("Not Connect"));
    // The index is set back to 0 before the last check, so later tests see the default language.
    LanguageIndex = 0;
    window->setTextUI();
    QCOMPARE(ui->label_Mix_Sound->text(), QStringLiteral("混音音源:"));
    QCOMPARE(saved, 2);
}

void TestMainWindow::startShowAndClose()
{
    // The QPointer becomes null once the QThread object is deleted, which the final check uses to
    // prove that shutdown removes the worker thread.
    QPointer<QThread> workerThread = CommunicationThread::getInstance()->thread();
    QVERIFY(workerThread);
    QVERIFY(workerThread->isRunning());

    // viewsShowDefaultState made opening fail; allowing it again lets this second window actually
    // connect.
    emulator::DeviceEmulator::instance().setOpenFails(false);
    auto started = std::make_unique<MainWindow>();
    // The spy uses the string-based SIGNAL form, so the two quint16 arguments are read back
    // through QVariant.
    QSignalSpy start(started.get(), SIGNAL(CommunicationStart(quint16,quint16)));
    started->show();
    QVERIFY(QTest::qWaitForWindowExposed(started.get()));
    started->initAfterShow();
    QVERIFY(started->isSendEnabled());
    QCOMPARE(start.count(), 1);
    // The two ids passed to CommunicationStart are checked exactly as the window sends them.
    QCOMPARE(start.at(0).at(0).value<quint16>(), quint16(0x28E9));
    QCOMPARE(start.at(0).at(1).value<quint16>(), quint16(0x128A));

    // A command leaves through the worker and reaches the device.
    QTRY_VERIFY(CommunicationThread::isConnected);
    // Earlier traffic is cleared so that only frames sent from here on are searched.
    emulator::DeviceEmulator::instance().clearTraffic();
    started->SenderData(0, 255, 0x01, 0x00, 20, 10);
    // This builder call uses four arguments where senderFrames used six; it must give the same
    // bytes SenderData produces for this volume command.
    const QByteArray volume = AllData::buildCommandFrame(0x01, 0x00, 20, 10);
    QTRY_VERIFY(emulator::DeviceEmulator::instance().receivedFrames().contains(volume));

    // The close button must hide the window; QTRY_VERIFY waits for that in case the hide is
    // queued.
    started->form()->pushButton_Close->click();
    QTRY_VERIFY(!started->isVisible());
    started.reset();

    // The shared window is destroyed here, before the worker thread, which leaves ui pointing at
    // freed memory; no later test uses either.
    window.reset();
    CommunicationThread::shutdown();
    QVERIFY(workerThread.isNull());
}

// A dialog owned lazily is built by its first use, runs its set-up steps once and in order,
// and a visibility check alone never builds it.
void TestMainWindow::lazyWindowBuiltOnFirstUse()
{
    // No QLabel exists yet. Registering steps with afterBuild only stores them.
    LazyWindow<QLabel> label;
    QStringList steps;
    label.afterBuild([&steps](QLabel *l) {
        steps << QStringLiteral("text");
        l->setText(QStringLiteral("built"));
    });
    label.afterBuild([&steps](QLabel *l) {
        steps << QStringLiteral("hide");
        l->hide();
    });
    // The bool test only reports whether the label has been built, and never builds it.
    QVERIFY(!label);
    // The && short-circuits on an unbuilt label, so isVisible is never called and the label stays
    // unbuilt.
    QVERIFY(!(label && label->isVisible()));
    QVERIFY(!label);
    QVERIFY(steps.isEmpty());

    // The first use through operator-> builds the label and runs both stored steps in the order
    // they were added.
    QCOMPARE(label->text(), QStringLiteral("built"));
    QVERIFY(label);
    QCOMPARE(steps, (QStringList{QStringLiteral("text"), QStringLiteral("hide")}));
    // Later uses return the same object and do not run the steps again, so the edited text
    // survives.
    QLabel *first = label.get();
    label->setText(QStringLiteral("edited"));
    QCOMPARE(label.get(), first);
    QCOMPARE(steps.size(), 2);

    // A step added to a built window runs at once.
    label.afterBuild([&steps](QLabel *) { steps << QStringLiteral("late"); });
    // The late step runs at once on the existing label, without rebuilding it, which is why the
    // text stays "edited".
    QCOMPARE(steps.last(), QStringLiteral("late"));
    QCOMPARE(label->text(), QStringLiteral("edited"));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
