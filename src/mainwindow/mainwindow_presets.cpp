// Device presets: recall, store and delete, their progress replies and the current-scene label.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "communicationthread.h"
#include "mainwindowshared.h"
#include "protocol.h"
#include "scenewindows.h"
#include "tipdialog.h"
#include "waitdialog.h"

#include <QTimer>

using communication::CommunicationThread;
using namespace mainwindow;

namespace {

constexpr int DeleteCodeFirst = 0x50;

bool isPreset(int preset)
{
    return preset >= 0 && preset < PresetCount;
}

} // namespace

bool mainwindow::passwordsSendable(TipDialog *tip,
                                   const std::array<QString, ScenePasswordCount> &passwords)
{
    if (AllData::passwordsFit(passwords))
        return true;
    DLOG << "密码无法发送，操作取消";
    tip->setTipData(1, QStringLiteral(":/prefix/image/error.png"), NameTables[Name::Error],
                    AllData::operationFailedText(), NameTables[Name::OK], QString(), QString());
    tip->exec();
    return false;
}

void MainWindow::on_toolButton_Load_clicked()
{
    sceneWindows->setSceneUI(0);
    sceneWindows->exec();
}

void MainWindow::on_toolButton_Save_clicked()
{
    sceneWindows->setSceneUI(1);
    sceneWindows->exec();
}

void MainWindow::onLoadMode(int num)
{
    if (!isPreset(num)) {
        DLOG << "MainWindow::onLoadMode Error:" << num;
        return;
    }
    // 1. The recalled preset's lock becomes the current lock.
    std::array<QString, ScenePasswordCount> passwords = ScenePasswords;
    passwords[DataLockEntry] = ScenePasswords[num];
    if (!passwordsSendable(tipDialog.get(), passwords))
        return;
    // A link that ends during a wait has said so and put the window right: nothing goes on.
    const int session = linkSession;
    const auto goesOn = [this, session] {
        if (loadGoesOn(session))
            return true;
        if (!linkUp)
            setEnabled(true);
        return false;
    };
    setEnabled(false);
    ScenePasswords = passwords;
    SenderData(0, protocol::NoReply, protocol::GroupPasswords, protocol::FieldPasswords);
    AllData::waitMs(100);
    if (!goesOn())
        return;

    // 2. Recall, then a whole load of what the device now holds.
    SenderData(0, protocol::NoReply, protocol::GroupPreset, protocol::FieldPresetRecall, -1, num);
    CurrentPreset = num;
    AllData::waitMs(1000);
    if (!goesOn())
        return;
    SenderData(0, protocol::ReplyIdentify, protocol::GroupLoad, -1, -1, protocol::LoadIdentify);
    connWatchdogTimer->start(WatchdogMs);
    heartTimer->stop();
    if (progressValue == 0)
        progressTarget = 20;
    execWaitDialog(AllData::byLanguage("正在加载场景", "正在加載場景", "Loading scene"));
}

void MainWindow::onSaveMode(int num, QString name)
{
    if (!isPreset(num)) {
        DLOG << "MainWindow::onSaveMode Error:" << num;
        return;
    }
    std::array<QString, ScenePasswordCount> passwords = ScenePasswords;
    passwords[num] = ScenePasswords[DataLockEntry];
    if (!passwordsSendable(tipDialog.get(), passwords))
        return;
    setEnabled(false);
    heartTimer->stop();
    // 1. The new name is already in PresetNames.
    if (!name.isEmpty())
        SenderData(0, protocol::NoReply, protocol::GroupPresetName, -1, -1, num);

    // 2. The stored preset takes the current lock.
    ScenePasswords = passwords;
    SenderData(0, protocol::NoReply, protocol::GroupPasswords, protocol::FieldPasswords);
    CurrentPreset = num;
    setSceneLabel(num);

    // 3. Store; the device's progress replies move the bar and end the box.
    SenderData(0, protocol::ReplyProgress, protocol::GroupPreset, protocol::FieldPresetStore, -1, num);
    runPresetProgress(AllData::byLanguage("保存进度", "保存進度", "Save progress"));
}

void MainWindow::onDeleteMode(int num)
{
    const int preset = num - DeleteCodeFirst;
    if (!isPreset(preset)) {
        DLOG << "MainWindow::onDeleteMode Error:" << num;
        return;
    }
    std::array<QString, ScenePasswordCount> passwords = ScenePasswords;
    passwords[preset].clear();
    if (!passwordsSendable(tipDialog.get(), passwords))
        return;
    setEnabled(false);
    SenderData(0, protocol::NoReply, protocol::GroupOptionA, protocol::FieldPresetDelete, -1, num);
    ScenePasswords = passwords;
    SenderData(0, protocol::NoReply, protocol::GroupPasswords, protocol::FieldPasswords);
    runPresetProgress(AllData::byLanguage("删除进度", "删除進度", "Deletion progress"));
}

// The progress box of a store or delete: only the device's replies move it, so the
// progress step does not run. Progress replies count only while the operation runs.
void MainWindow::runPresetProgress(const QString &text)
{
    presetRunning = true;
    waitDialog->setText(text);
    // A box already open (the device asked for a store during another operation)
    // carries this one too.
    if (waitDialog->isVisible())
        return;
    progressTimer->stop();
    waitDialog->exec();
    presetRunning = false;
}

void MainWindow::replyProgress(const QByteArray &buf)
{
    if (!fits(buf, 3, "progress"))
        return;
    const int kind = at(buf, 1);
    if (kind != 0 && kind != 1)
        return;
    // A progress reply without a store or delete running (a stray or second end) is dropped.
    if (!presetRunning || !waitDialog->isVisible()) {
        DLOG << "progress reply without a preset operation:" << buf.toHex(' ');
        return;
    }
    const int percent = at(buf, 2);
    emit sigSetLoad(percent);
    if (percent < 100)
        return;

    // The end: whatever arrives during the wait below finds the operation over.
    presetRunning = false;
    if (kind == 0) {
        if (sceneWindows && sceneWindows->isVisible())
            sceneWindows->setSceneUI(0);
        setSceneLabel(CurrentPreset);
    }
    const int session = linkSession;
    AllData::waitMs(500);
    // A link that ended meanwhile has closed the box; a new link's load keeps its own.
    if (!loadGoesOn(session))
        return;
    setEnabled(true);
    if (waitDialog->isVisible())
        waitDialog->dialogHide();
    if (kind == 0)
        onPassword(!ScenePasswords[DataLockEntry].isEmpty());
    // The store stopped the heartbeat; both kinds start it again while the link is up.
    if (CommunicationThread::isConnected)
        heartTimer->start(HeartbeatMs);
}

void MainWindow::setSceneLabel(int)
{
    QString text;
    if (isPreset(CurrentPreset)) {
        text = PresetNames[CurrentPreset];
        if (text.isEmpty())
            text = AllData::byLanguage("预置%1", "預置%1", "Preset%1").arg(CurrentPreset + 1);
        LoadedFileName.clear();
    } else {
        text = LoadedFileName.isEmpty() ? AllData::byLanguage("自定义", "自定義", "user-defined")
                                        : LoadedFileName;
    }
    ui->label_Sound_V->setText(text);
}
