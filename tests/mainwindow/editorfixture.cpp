/*
 * Provides what the main-window editor tests share. describe turns expected commands into "frame /
 * key" hex texts using the model's own frame builder. SentFrames records the frames the window
 * emits in the same text form, so the two lists compare directly. EditorWindow keeps one
 * MainWindow per test function and, on every prepare call, puts the model and the widgets back to
 * their defaults without sending anything.
 */
#include "editorfixture.h"

#include "alldata.h"
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QTest>
#include <QToolButton>

namespace editortest {

// The 31 third-octave centres from 20 Hz to 20 kHz, in ascending order.
const int IsoFreqs[31] = {20,   25,   31,   40,   50,   63,   80,    100,   125,   160,   200,
                          250,  315,  400,  500,  630,  800,  1000,  1250,  1600,  2000,  2500,
                          3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

namespace {
// Both parts are hex with spaces between bytes. An empty key gives a text that ends in " / ",
// which is how frames without a reply are recorded.
QString text(const QByteArray &frame, const QByteArray &key)
{
    return QString::fromLatin1(frame.toHex(' ') + " / " + key.toHex(' '));
}
} // namespace

// A reply id of 255 means no reply is awaited, so the key part is left empty. This matches
// SentFrames, which records CommunicationWriteIO frames with an empty key.
QStringList describe(const Commands &commands)
{
    QStringList out;
    for (const Command &c : commands) {
        const QByteArray frame = AllData::buildCommandFrame(c.sid, c.ctl, c.ch, c.num1, c.num2);
        out << text(frame, c.rid == 255 ? QByteArray() : AllData::replyKey(c.rid));
    }
    return out;
}

SentFrames::SentFrames(MainWindow *window)
{
    connect(window, &MainWindow::CommunicationWriteIO, this,
            [this](const QByteArray &frame) { sent << text(frame, QByteArray()); });
    connect(window, &MainWindow::CommunicationWrite, this,
            [this](const QByteArray &key, const QByteArray &frame) { sent << text(frame, key); });
}

// The window is rebuilt when there is none, when a new one is asked for, or when the running test
// function differs from builtFor. The name tables are reloaded only if the language or the OK text
// has changed. Sending is switched off around init and the source setters, so resetting the
// widgets emits no frames, and then switched back on.
MainWindow *EditorWindow::prepare(bool newWindow)
{
    const QByteArray function = QTest::currentTestFunction();
    if (!window || newWindow || function != builtFor) {
        window.reset();
        window = std::make_unique<MainWindow>();
        builtFor = function;
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the main window did not become active");
    }
    window->form()->toolButton_Load->setFocus();
    if (LanguageIndex != Language::English || NameTables[Name::OK] != QLatin1String("OK")) {
        LanguageIndex = Language::English;
        AllData::loadNameTables();
    }
    // The data model's defaults: what the window's own data reset gives, roles and all.
    AllData::resetDeviceData();
    DataLock.clear();
    MainSource = SourceCode::HighLevel;
    MixSource = SourceCode::HighLevel;
    window->setSendEnabled(false);
    window->init(0);
    window->setMain_Sound(MainSource);
    window->setMix_Sound(MixSource);
    window->setSendEnabled(true);
    return window.get();
}

// Destroys the window and forgets the function it was built for, so the next prepare builds a new
// one.
void EditorWindow::release()
{
    window.reset();
    builtFor.clear();
}

} // namespace editortest
