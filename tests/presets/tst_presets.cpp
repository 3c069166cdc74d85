// Device presets end to end through the emulator: store, recall, delete and the names the
// device reports; the progress box; progress replies that come twice or stray.

#include "presettests.h"

#include "alldata.h"
#include "deviceemulator.h"
#include "frames.h"
#include "loadreplies.h"
#include "mainwindow.h"
#include "testwidgets.h"
#include "waitdialog.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTextCodec>
#include <QToolButton>

#include <memory>

using emulator::DeviceEmulator;
using presettests::ModalStep;
using presettests::frame;
using presettests::framesOf;

namespace {

// Returns the first descendant of parent with that object name and type, or null when none
// matches; the tests below call methods on the result directly.
template <typename W>
W *child(QWidget *parent, const QString &name)
{
    return parent->findChild<W *>(name);
}

// Clicks the named button only when it exists, is visible and is enabled. An empty return means
// success, and any other text is what a script step hands back; the tests then require
// script->error to be empty.
QString click(QDialog *dialog, const QString &name)
{
    auto *button = child<QAbstractButton>(dialog, name);
    if (!button || !button->isVisible() || !button->isEnabled())
        return QStringLiteral("no usable %1").arg(name);
    button->click();
    return QString();
}

// The progress box's message line as a step records it.
ModalStep recordProgress(QString *text)
{
    // The step matches a dialog of class WaitDialog. It copies that dialog's label text into *text
    // and returns an empty string, so the script goes on to its next step.
    return {QStringLiteral("WaitDialog"), [text](QDialog *box) {
                *text = child<QLabel>(box, QStringLiteral("label"))->text();
                return QString();
            }};
}

// Reads the progress bar of the top-level WaitDialog. -1 stands for no such box, so a comparison
// with 100 fails instead of reading a missing widget.
int progressShown()
{
    auto *box = presettests::topLevel<WaitDialog>();
    return box ? child<QProgressBar>(box, QStringLiteral("progressBar"))->value() : -1;
}

QByteArray gbk(const QString &text)
{
    // Encodes as GBK, the encoding the device names are held in. Two Chinese characters such as
    // "音乐" give four bytes.
    return QTextCodec::codecForName("GBK")->fromUnicode(text);
}

// The passwords command: seven six-byte entries (0xFF when empty), then eight 0xFF.
QByteArray passwordsFrame(const QStringList &entries)
{
    // The payload starts with 0xC0, the byte framesOf(0xC0) selects. With seven entries that are
    // empty or six characters long, it is 1 + 42 + 8 = 51 bytes before hex encoding. A non-empty
    // entry goes in as its Latin-1 bytes, with no padding.
    QByteArray payload("\xC0", 1);
    for (const QString &entry : entries)
        payload += entry.isEmpty() ? QByteArray(6, char(0xFF)) : entry.toLatin1();
    payload += QByteArray(8, char(0xFF));
    return frame(payload.toHex().constData());
}

// A preset the device holds: the master record at the given volume index.
void storePreset(emulator::DeviceState &state, int preset, int volume, const QString &name)
{
    // Byte 2 of the master record is overwritten with the volume index. The record is filed under
    // its first two bytes, and the preset is also marked stored and given its GBK name.
    QByteArray master = emulator::startChannelRecord(MasterRecord);
    master[2] = char(volume);
    state.presets.stored[preset] = true;
    state.presets.records[preset].insert(master.left(2), master);
    state.presets.names[preset] = gbk(name);
}

bool masterVolumeReaches(int index)
{
    // Polls the emulator's current state until byte 2 of the record read by record(0x01, 0xF0)
    // equals index, within qWaitFor's default timeout. False means the change never reached the
    // device.
    return QTest::qWaitFor([index] {
        return DeviceEmulator::instance().state().record(0x01, QByteArray("\xF0", 1)).mid(2, 1)
               == QByteArray(1, char(index));
    });
}

} // namespace

// Each slot runs against a freshly reset model and emulator (init) and must leave the device
// disconnected (cleanup). window holds the main window that the test function connected.
class PresetTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void store_data();
    void store();
    void recall();
    void remove();
    void secondEnd();
    void strayProgress();

private:
    std::unique_ptr<MainWindow> window;
};

void PresetTest::init()
{
    // Both are reset before every test function, so nothing from an earlier function carries over.
    // Tests that need a device state set it after this.
    presettests::resetModel();
    DeviceEmulator::instance().reset();
}

void PresetTest::cleanup()
{
    // The disconnect is checked before the window is destroyed, so a failing disconnect fails the
    // test function that just ran.
    QVERIFY(presettests::disconnect(window.get()));
    window.reset();
}

void PresetTest::store_data()
{
    // typed goes into the name dialog, and label is what the main window shows afterwards. rename
    // is the name frame expected on the wire; an empty rename means none is sent.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QByteArray>("rename");

    QTest::newRow("new name") << "Night" << "Night"
                              << frame("4502" "4e69676874" "000000000000000000");
    // Typing the default name leaves the device's name alone, so neither a name frame nor a stored
    // name is expected.
    QTest::newRow("default name unchanged") << "Preset3" << "Preset3" << QByteArray();
}

void PresetTest::store()
{
    QFETCH(QString, typed);
    QFETCH(QString, label);
    QFETCH(QByteArray, rename);

    window = presettests::connectedWindow();
    QVERIFY(window);
    DeviceEmulator &device = DeviceEmulator::instance();

    // Save, preset 3, name typed in the name dialog.
    QString progressText;
    // The steps run in order as each modal dialog appears: pick the third preset button, type the
    // name, then read the progress box's text.
    auto script = presettests::runModalScript({
        {QStringLiteral("SceneWindows"), [](QDialog *d) {
             child<QToolButton>(d, QStringLiteral("toolButton_Mode3"))->click();
             return click(d, QStringLiteral("pushButton_OK"));
         }},
        {QStringLiteral("EnterDialog"), [typed](QDialog *d) {
             child<QLineEdit>(d, QStringLiteral("lineEdit"))->setText(typed);
             return click(d, QStringLiteral("pushButton_2"));
         }},
        recordProgress(&progressText),
    });
    // The slot is called directly; the modal dialogs it opens are driven by the script above.
    window->on_toolButton_Save_clicked();
    QVERIFY(presettests::waitScript(script));
    QVERIFY2(script->error.isEmpty(), qPrintable(script->error));

    // Name (only when new), passwords, store with its awaited progress.
    QList<QByteArray> sent = framesOf(0x45) + framesOf(0xC0) + framesOf(0x5A);
    QList<QByteArray> expected;
    if (!rename.isEmpty())
        expected << rename;
    expected << passwordsFrame(QStringList() << "" << "" << "" << "" << "" << "" << "") << frame("5a13");
    QCOMPARE(sent, expected);
    const emulator::DeviceState state = device.state();
    QCOMPARE(state.presets.stores, 1);
    QVERIFY(state.presets.stored[2]);
    // When no rename is expected, the emulator holds an empty name for the preset, since the store
    // alone writes none.
    QCOMPARE(state.presets.names[2], rename.isEmpty() ? QByteArray() : gbk(typed));

    // The box showed the device's progress and closed; the window works again.
    QCOMPARE(progressText, QStringLiteral("Save progress"));
    QCOMPARE(progressShown(), 100);
    QVERIFY(!presettests::topLevel<WaitDialog>()->isVisible());
    QVERIFY(window->isEnabled());
    // CurrentPreset is zero-based, so the third button gives 2.
    QCOMPARE(CurrentPreset, 2);
    QCOMPARE(child<QLabel>(window.get(), QStringLiteral("label_Sound_V"))->text(), label);
    QVERIFY(presettests::heartbeatRunning(window.get()));
    // Moving the slider after the store shows that commands flow again: 31 must reach byte 2 of
    // the master record.
    child<QSlider>(window.get(), QStringLiteral("verticalSlider_Vol"))->setValue(31);
    QVERIFY(masterVolumeReaches(31));
}

void PresetTest::recall()
{
    emulator::DeviceState state;
    // Index 3 is the fourth button; its master volume index is 33 and its name is Club. Preset 0
    // gets only a name.
    storePreset(state, 3, 33, QStringLiteral("Club"));
    state.presets.names[0] = gbk(QStringLiteral("音乐"));
    // Preset 4's lock password, held by the device and reported by the load.
    const QByteArray passwords = passwordsFrame({"", "", "", "123456", "", "", ""});
    // The frame's first three bytes and its last byte are dropped. The emulator holds the rest as
    // its 0xC0 record, which the load then reports.
    state.records[QByteArray("\xC0", 1)] = passwords.mid(3, passwords.size() - 4);
    DeviceEmulator::instance().setDeviceState(state);
    window = presettests::connectedWindow();
    QVERIFY(window);

    // The names the device reported, on the buttons.
    QCOMPARE(PresetNames[0], QStringLiteral("音乐"));
    QCOMPARE(PresetNames[3], QStringLiteral("Club"));
    QStringList buttons;
    QString progressText;
    auto script = presettests::runModalScript({
        {QStringLiteral("SceneWindows"), [&buttons](QDialog *d) {
             // Reads every button's text before clicking the fourth. Presets without a reported
             // name show PresetN, with N counted from 1.
             for (int i = 1; i <= PresetCount; ++i)
                 buttons << child<QToolButton>(d, QStringLiteral("toolButton_Mode%1").arg(i))->text();
             child<QToolButton>(d, QStringLiteral("toolButton_Mode4"))->click();
             return click(d, QStringLiteral("pushButton_OK"));
         }},
        recordProgress(&progressText),
    });
    window->on_toolButton_Load_clicked();
    QVERIFY(presettests::waitScript(script));
    QVERIFY2(script->error.isEmpty(), qPrintable(script->error));
    QCOMPARE(buttons, QStringList({"音乐", "Preset2", "Preset3", "Club", "Preset5", "Preset6"}));

    // Passwords with the preset's lock as the current one, recall, then a whole load.
    QCOMPARE(framesOf(0xC0),
             QList<QByteArray>() << passwordsFrame({"", "", "", "123456", "", "", "123456"}));
    QCOMPARE(framesOf(0x5A), QList<QByteArray>() << frame("5a03"));
    QCOMPARE(framesOf(0xF0).value(0), frame("f000ffff"));
    QCOMPARE(DeviceEmulator::instance().state().presets.recalls, 1);
    QCOMPARE(progressText, QStringLiteral("Loading scene"));
    // The volume index 33 stored in the preset's master record shows up in ChannelData and on the
    // slider.
    QCOMPARE(ChannelData[MasterRecord].level, 33);
    QCOMPARE(child<QSlider>(window.get(), QStringLiteral("verticalSlider_Vol"))->value(), 33);
    QCOMPARE(CurrentPreset, 3);
    // DataLock takes the recalled preset's password, the fourth entry of the reported passwords.
    QCOMPARE(DataLock, QStringLiteral("123456"));
    QCOMPARE(child<QLabel>(window.get(), QStringLiteral("label_Sound_V"))->text(), QStringLiteral("Club"));
    QVERIFY(window->isEnabled());
    QVERIFY(presettests::heartbeatRunning(window.get()));
}

void PresetTest::remove()
{
    emulator::DeviceState state;
    storePreset(state, 5, 20, QStringLiteral("Live"));
    DeviceEmulator::instance().setDeviceState(state);
    // The sixth button is preset index 5. Its password is also set here, so the delete can be seen
    // to clear it.
    ScenePasswords[5] = QStringLiteral("654321");
    window = presettests::connectedWindow();
    QVERIFY(window);

    QString question;
    QString progressText;
    bool stillOpen = false;
    // After the confirmation and the progress box, the scene dialog opens again. The last step
    // records that and closes it, so the script can finish.
    auto script = presettests::runModalScript({
        {QStringLiteral("SceneWindows"), [](QDialog *d) {
             child<QToolButton>(d, QStringLiteral("toolButton_Mode6"))->click();
             return click(d, QStringLiteral("pushButton_Delete"));
         }},
        {QStringLiteral("TipDialog"), [&question](QDialog *d) {
             question = child<QLabel>(d, QStringLiteral("label_text"))->text();
             return click(d, QStringLiteral("pushButton_2"));
         }},
        recordProgress(&progressText),
        {QStringLiteral("SceneWindows"), [&stillOpen](QDialog *d) {
             stillOpen = true;
             return click(d, QStringLiteral("toolButton_Close"));
         }},
    });
    window->on_toolButton_Load_clicked();
    QVERIFY(presettests::waitScript(script));
    QVERIFY2(script->error.isEmpty(), qPrintable(script->error));

    QCOMPARE(question, QStringLiteral("Are you sure to delete the built-in sound Live?"));
    QCOMPARE(progressText, QStringLiteral("Deletion progress"));
    QVERIFY(stillOpen);
    QCOMPARE(framesOf(0x42), QList<QByteArray>() << frame("4255ffffffffffffffffffff"));
    // The passwords frame sent after the delete carries all seven entries empty, the deleted
    // preset's entry included.
    QCOMPARE(framesOf(0xC0), QList<QByteArray>() << passwordsFrame({"", "", "", "", "", "", ""}));
    const emulator::DeviceState after = DeviceEmulator::instance().state();
    QCOMPARE(after.presets.deletes, 1);
    QVERIFY(!after.presets.stored[5]);
    QVERIFY(ScenePasswords[5].isEmpty());
    // The name stays until the device reports its names again.
    QCOMPARE(PresetNames[5], QStringLiteral("Live"));
    QVERIFY(window->isEnabled());
    QVERIFY(!presettests::topLevel<WaitDialog>()->isVisible());
}

void PresetTest::secondEnd()
{
    // The device asks for a store of preset 2 itself and ends it twice, the second
    // time with the other kind.
    emulator::DeviceState state;
    // Three store reports: 50, then 100, then 100 again with the other kind. The last one must
    // find no operation left.
    state.presets.storeProgress = {{0, 50}, {0, 100}, {1, 100}};
    DeviceEmulator::instance().setDeviceState(state);
    window = presettests::connectedWindow();
    QVERIFY(window);

    int boxes = 0;
    // Counts each hide of the progress box; exactly one hide shows that the second end neither
    // closed nor reopened it.
    connect(presettests::topLevel<WaitDialog>(), &WaitDialog::sigHide, this, [&boxes] { ++boxes; });
    kemrtest::MessageCatcher catcher;
    // The frame the device sends on its own to start the store.
    DeviceEmulator::instance().sendFrame(emulator::replyFrame(QByteArray::fromHex("4229ffffffffffffffffffff")));
    // The second end must be logged exactly once as arriving without a preset operation, and not
    // acted on.
    QVERIFY(QTest::qWaitFor([&catcher] {
        return catcher.debugLines().filter(QStringLiteral("without a preset operation")).size() == 1;
    }));
    QCOMPARE(boxes, 1);
    QCOMPARE(CurrentPreset, 1);
    QVERIFY(window->isEnabled());
    QVERIFY(presettests::heartbeatRunning(window.get()));
    // Only one 0x5A frame went out during the whole exchange.
    QCOMPARE(framesOf(0x5A), QList<QByteArray>() << frame("5a12"));
    child<QSlider>(window.get(), QStringLiteral("verticalSlider_Vol"))->setValue(29);
    QVERIFY(masterVolumeReaches(29));
}

void PresetTest::strayProgress()
{
    // A progress end in the middle of a recall's load leaves the load's box and the
    // disabled window alone.
    window = presettests::connectedWindow();
    QVERIFY(window);
    auto *box = presettests::topLevel<WaitDialog>();
    bool boxKept = false;
    bool windowKept = false;
    // The step runs while the recall's load box is up. It feeds a progress frame straight into
    // CommunicationData and records whether the box stayed visible and the window stayed disabled.
    auto script = presettests::runModalScript({{QStringLiteral("WaitDialog"), [&](QDialog *) {
        window->CommunicationData(QByteArray::fromHex("480164"));
        boxKept = box->isVisible();
        windowKept = !window->isEnabled();
        return QString();
    }}});
    window->onLoadMode(0);
    QVERIFY(presettests::waitScript(script));
    QVERIFY2(script->error.isEmpty(), qPrintable(script->error));
    QVERIFY(boxKept);
    QVERIFY(windowKept);
    // Once the load itself ends, the box hides, the window is enabled again and the preset stays
    // 0.
    QVERIFY(!box->isVisible());
    QVERIFY(window->isEnabled());
    QCOMPARE(CurrentPreset, 0);
    QVERIFY(presettests::heartbeatRunning(window.get()));
}

// Entry point called with the process arguments; qExec returns non-zero when any test function
// failed.
int runPresetTests(int argc, char **argv)
{
    PresetTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_presets.moc"
