// Scene files: saving the device's scenes to files and loading files into the device.

#include "mainwindow.h"

#include "communicationthread.h"
#include "mainwindowshared.h"
#include "protocol.h"
#include "scenefile.h"
#include "tipdialog.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QSaveFile>
#include <QSettings>
#include <QTimer>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

using communication::CommunicationThread;
using namespace mainwindow;
using scenefile::Kind;

namespace {

const int UploadWatchdogMs = 120000;
const int SaveEndMs = 2000;
const int UploadEndMs = 10000;
const int TransferPeriodMs = 10;
const int NormalWritePeriodMs = 100;
const int MarkerWaitMs = 200;
const int FullBarWaitMs = 500;

Kind kindOf(bool all)
{
    return all ? Kind::All : Kind::Single;
}

QString filterText(Kind kind)
{
    return kind == Kind::All
               ? AllData::byLanguage("场景文件(*.znas)", "場景文件(*.znas)", "scenne file(*.znas)")
               : AllData::byLanguage("场景文件(*.znss)", "場景文件(*.znss)", "scenne file(*.znss)");
}

QString saveFailedText()
{
    return AllData::byLanguage("保存失败!", "保存失敗!", "Save failed!");
}

QString formatText()
{
    return AllData::byLanguage("数据格式不对", "數據格式不對", "The data format is incorrect");
}

QString lastFilePath()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromLatin1(SettingsOrganisation),
                       QString::fromLatin1(SettingsApplication));
    return settings.value(QString::fromLatin1(LastFilePathKey)).toString();
}

void storeLastFilePath(const QString &path)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromLatin1(SettingsOrganisation),
                       QString::fromLatin1(SettingsApplication));
    settings.setValue(QString::fromLatin1(LastFilePathKey), path);
}

// The stored path when it names an existing file of this kind, else the bare suffix.
QString startPath(Kind kind)
{
    const QString stored = lastFilePath();
    const QFileInfo info(stored);
    if (!stored.isEmpty() && info.isFile() && info.suffix() == scenefile::suffix(kind))
        return stored;
    return QLatin1Char('.') + scenefile::suffix(kind);
}

// The file dialog of a save or an open; empty when the user cancels.
QString askScenePath(QWidget *parent, bool save, Kind kind)
{
    const QString caption =
        save ? AllData::byLanguage("保存场景文件", "保存场景文件", "Save scene file")
             : AllData::byLanguage("选择打开的场景文件", "選擇打開的場景文件", "Select the open scene file");
    QFileDialog dialog(parent, caption, startPath(kind), filterText(kind));
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // A typed name without suffix gets the kind's suffix.
        dialog.setDefaultSuffix(scenefile::suffix(kind));
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

void tell(TipDialog *tip, const char *icon, int title, const QString &text)
{
    tip->setTipData(1, QString::fromLatin1(icon), NameTables[title], text, NameTables[Name::OK],
                    QString(), QString());
    tip->exec();
}

void tellNotConnected(TipDialog *tip)
{
    tell(tip, ":/prefix/image/remind.png", Name::Prompted,
         AllData::byLanguage("设备未连接!", "設備未連接!", "Device not connected!"));
}

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    // Written beside the target and renamed over it: an old file survives any failure.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        DLOG << "打开文件" << path << "失败" << file.errorString();
        return false;
    }
    // commit() renames even when its own last flush fails (a full disk), so the buffered
    // rest is flushed and synced here first and the rename happens only after both worked.
    bool written = file.write(bytes) == bytes.size() && file.flush();
#ifdef Q_OS_UNIX
    written = written && (::fsync(file.handle()) == 0 || errno == EINVAL);
#endif
    if (!written || !file.commit()) {
        DLOG << "写入文件" << path << "失败" << file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace

void MainWindow::onSavePC()
{
    startSceneSave(false);
}

void MainWindow::onSaveLocal()
{
    startSceneSave(true);
}

void MainWindow::startSceneSave(bool all)
{
    const Kind kind = kindOf(all);

    // 1. A password longer than its slot would shift the file: refused before anything runs.
    if (!scenefile::passwordsFit(kind, ScenePasswords)) {
        DLOG << "密码长度错误，不保存场景文件";
        tell(tipDialog.get(), ":/prefix/image/error.png", Name::Error,
             AllData::byLanguage("锁定密码超过6个字节，无法保存!", "鎖定密碼超過6個字節，無法保存!",
                                 "A lock password is longer than 6 bytes, the file cannot be saved!"));
        return;
    }

    // 2. The file: chosen, named with the device tag and remembered for this run.
    const QString chosen = askScenePath(this, true, kind);
    if (chosen.isEmpty())
        return;
    // The link may have ended while the file dialog was open.
    if (!CommunicationThread::isConnected) {
        tellNotConnected(tipDialog.get());
        return;
    }
    const QFileInfo info(chosen);
    savePath = info.absolutePath() + QLatin1Char('/') + scenefile::withDeviceTag(info.fileName());
    storeLastFilePath(savePath);

    // 3. The transfer: batch 0 first, each reply asks for the next one.
    saveBuffer.clear();
    connWatchdogTimer->start(WatchdogMs);
    heartTimer->stop();
    ++sceneSerial;
    sceneUploading = false;
    sceneSaving = true;
    allScenes = all;
    if (all)
        emit sigsetTime(TransferPeriodMs, TransferPeriodMs);
    sceneBatch = 0;
    SenderData(0, protocol::ReplySceneBatch, protocol::GroupSceneDownload, -1, -1, sceneBatch);
    progressValue = 0;
    progressTarget = 0;
    execWaitDialog(AllData::byLanguage("保存数据中", "保存數據中", "Saving data"));

    // 4. The box went away before the last batch: it gave up after a long stall.
    if (sceneSaving && sceneBatch >= 0) {
        abandonSceneTransfer();
        tell(tipDialog.get(), ":/prefix/image/error.png", Name::Error, saveFailedText());
    }
}

void MainWindow::replySceneBatch(const QByteArray &buf)
{
    const Kind kind = kindOf(allScenes);
    if (sceneBatch < 0) {
        DLOG << "保存已结束，丢弃批数据" << buf.left(4).toHex(' ');
        return;
    }

    // 1. Only the batch requested, and whole.
    const int n = buf.size() >= 4 ? scenefile::batchNumber(at(buf, 1), at(buf, 2), at(buf, 3)) : -1;
    DLOG << "保存批数" << n;
    if (buf.size() != 4 + scenefile::BatchBytes || n != sceneBatch) {
        DLOG << "批数据不对，等待" << sceneBatch << "收到" << n << "长度" << buf.size();
        failSceneSave("wrong batch");
        return;
    }
    connWatchdogTimer->start();
    saveBuffer.append(buf.mid(4));

    // 2. Not the last batch: progress and the next request.
    const int count = scenefile::batchCount(kind);
    if (n + 1 < count) {
        const int p = AllData::scaleValue(n, count, 100);
        if (p <= 99) {
            progressValue = p;
            progressTarget = p;
        }
        sceneBatch = n + 1;
        SenderData(0, protocol::ReplySceneBatch, protocol::GroupSceneDownload, -1, -1, sceneBatch);
        return;
    }

    // 3. The last batch: the file is written whole, or not at all.
    sceneBatch = -1;
    const QByteArray file =
        scenefile::compose(kind, saveBuffer, ScenePasswords, AllData::sceneFileKey());
    saveBuffer.clear();
    if (file.isEmpty() || !writeWhole(savePath, file)) {
        failSceneSave("file not written");
        return;
    }

    // 4. Back to normal, whether or not the box is still shown.
    progressValue = 100;
    progressTarget = 100;
    const int session = linkSession;
    AllData::waitMs(FullBarWaitMs);
    emit sigsetTime(TransferPeriodMs, NormalWritePeriodMs);
    // A link that ended meanwhile has closed the box; a new link's load keeps its own.
    if (!loadGoesOn(session))
        return;
    hideDialogs();
    connWatchdogTimer->stop();
    heartTimer->start(HeartbeatMs);
    const int serial = sceneSerial;
    QTimer::singleShot(SaveEndMs, this, [this, serial] {
        if (serial == sceneSerial)
            endSceneSave();
    });
}

void MainWindow::failSceneSave(const char *why)
{
    DLOG << "场景文件保存失败:" << why;
    sceneSaving = false;
    sceneBatch = -1;
    saveBuffer.clear();
    emit sigsetTime(TransferPeriodMs, NormalWritePeriodMs);
    connWatchdogTimer->stop();
    if (CommunicationThread::isConnected)
        heartTimer->start(HeartbeatMs);
    hideDialogs();
    tell(tipDialog.get(), ":/prefix/image/error.png", Name::Error, saveFailedText());
}

// A transfer left behind by its progress box: no batch is taken any more. The
// watchdog keeps running, so a device that stays silent ends in its message.
void MainWindow::abandonSceneTransfer()
{
    DLOG << "场景传输中断，批数" << sceneBatch;
    sceneSaving = false;
    sceneUploading = false;
    sceneBatch = -1;
    saveBuffer.clear();
    FileBuffer.clear();
    emit sigsetTime(TransferPeriodMs, NormalWritePeriodMs);
}

void MainWindow::endSceneSave()
{
    // A device gone meanwhile has cleared the transfer with the link.
    if (!CommunicationThread::isConnected || sceneBatch >= 0)
        return;
    sceneSaving = false;
}

void MainWindow::onCallPC()
{
    const QString path = askScenePath(this, false, Kind::Single);
    if (path.isEmpty())
        return;
    openFile(path, false);
    storeLastFilePath(path);
}

void MainWindow::onCallLocal()
{
    const QString path = askScenePath(this, false, Kind::All);
    if (path.isEmpty())
        return;
    openFile(path, true);
    storeLastFilePath(path);
}

void MainWindow::openFile(QString Path, bool isType)
{
    const Kind kind = kindOf(isType);
    FileBuffer.clear();

    // 1. Connection, then the file: a readable regular file of the kind's size, with the kind's head.
    if (!CommunicationThread::isConnected) {
        tellNotConnected(tipDialog.get());
        return;
    }
    // Only a regular file: opening a pipe or a device would wait for a writer for good.
    QFile file(Path);
    if (!QFileInfo(Path).isFile() || !file.open(QIODevice::ReadOnly)) {
        DLOG << "打开文件" << Path << "失败";
        tell(tipDialog.get(), ":/prefix/image/error.png", Name::Prompted,
             AllData::byLanguage("打开数据错误", "打開數據錯誤", "Error in opening data"));
        return;
    }
    DLOG << "打开的数据大小" << file.size();
    QByteArray bytes;
    if (file.size() == scenefile::fileBytes(kind))
        bytes = file.readAll();
    file.close();
    scenefile::Contents contents;
    const scenefile::ReadResult result =
        scenefile::read(kind, bytes, AllData::sceneFileKey(), &contents);
    if (result != scenefile::ReadResult::Ok) {
        if (result == scenefile::ReadResult::WrongHead)
            DLOG << "数据格式型号不对";
        tell(tipDialog.get(), ":/prefix/image/error.png", Name::Error, formatText());
        return;
    }

    // 2. The file is taken: its passwords go first, then the start marker.
    std::array<QString, ScenePasswordCount> passwords = ScenePasswords;
    for (int i = scenefile::firstPasswordEntry(kind); i < ScenePasswordCount; ++i)
        passwords[i] = contents.passwords[i];
    if (!passwordsSendable(tipDialog.get(), passwords))
        return;
    LoadedFileName = QFileInfo(Path).fileName();
    CurrentPreset = NoPreset;
    ++sceneSerial;
    sceneSaving = false;
    sceneUploading = true;
    sceneBatch = -1;
    heartTimer->stop();
    allScenes = isType;
    ScenePasswords = passwords;
    FileBuffer = contents.images;
    SenderData(0, protocol::NoReply, protocol::GroupPasswords, protocol::FieldPasswords, -1);
    emit sigsetTime(TransferPeriodMs, TransferPeriodMs);
    SenderData(0, protocol::NoReply, protocol::GroupSceneBracket, -1, -1,
               isType ? protocol::SceneAllStart : protocol::SceneOneStart);
    AllData::waitMs(MarkerWaitMs);
    if (!sceneUploading || !CommunicationThread::isConnected) {
        DLOG << "设备已断开，不再上传";
        return;
    }

    // 3. Batch 0; each acknowledgement sends the next one.
    sceneBatch = 0;
    SenderData(0, protocol::ReplySceneAck, protocol::GroupSceneUpload, -1, -1, sceneBatch);
    connWatchdogTimer->start(UploadWatchdogMs);
    progressValue = 0;
    progressTarget = 0;
    execWaitDialog(AllData::byLanguage("更新数据中", "更新數據中", "Updating data"));

    // 4. The box went away before the last acknowledgement: it gave up after a long stall.
    if (sceneUploading && sceneBatch >= 0)
        abandonSceneTransfer();
}

void MainWindow::replySceneAck(const QByteArray &buf)
{
    if (!fits(buf, 6, "scene ack"))
        return;
    const int n = scenefile::batchNumber(at(buf, 1), at(buf, 2) << 8 | at(buf, 3),
                                         at(buf, 4) << 8 | at(buf, 5));
    DLOG << "加载批数" << n << "  剩余数据：" << FileBuffer.size();

    // 1. Only the acknowledgement of the batch last sent moves the upload on.
    if (sceneBatch < 0 || n != sceneBatch) {
        DLOG << "应答批数不对，等待" << sceneBatch << "收到" << n;
        return;
    }
    connWatchdogTimer->start();
    const int p = AllData::scaleValue(n, scenefile::batchCount(kindOf(allScenes)), 80);
    if (p <= 80) {
        progressValue = p;
        progressTarget = p;
    }
    if (!FileBuffer.isEmpty()) {
        sceneBatch = n + 1;
        SenderData(0, protocol::ReplySceneAck, protocol::GroupSceneUpload, -1, -1, sceneBatch);
        return;
    }

    // 2. All sent: the end marker, and the reload after the device has taken the scenes.
    sceneBatch = -1;
    emit sigsetTime(TransferPeriodMs, NormalWritePeriodMs);
    SenderData(0, protocol::NoReply, protocol::GroupSceneBracket, -1, -1,
               allScenes ? protocol::SceneAllEnd : protocol::SceneOneEnd);
    progressValue = 80;
    progressTarget = 80;
    const int serial = sceneSerial;
    QTimer::singleShot(UploadEndMs, this, [this, serial] {
        if (serial == sceneSerial)
            endSceneUpload();
    });
}

void MainWindow::endSceneUpload()
{
    // A device gone meanwhile gets no identify and no watchdog.
    if (!CommunicationThread::isConnected || !sceneUploading || sceneBatch >= 0)
        return;
    SenderData(0, protocol::ReplyIdentify, protocol::GroupLoad, -1, -1, protocol::LoadIdentify);
    sceneUploading = false;
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data && data->hasUrls() && !data->urls().isEmpty()) {
        const QString name = data->urls().first().fileName(QUrl::FullyDecoded);
        const QString suffix = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
        if (name.contains(QLatin1Char('.'))
            && (suffix == QLatin1String(scenefile::SingleSuffix)
                || suffix == QLatin1String(scenefile::AllSuffix))) {
            event->acceptProposedAction();
            return;
        }
    }
    event->ignore();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data || data->urls().isEmpty())
        return;
    const QUrl url = data->urls().first();
    event->acceptProposedAction();
    const QString path = url.toLocalFile();
    const QString suffix = path.right(4);
    if (suffix != QLatin1String(scenefile::SingleSuffix) && suffix != QLatin1String(scenefile::AllSuffix)) {
        tell(tipDialog.get(), ":/prefix/image/error.png", Name::Error,
             AllData::byLanguage("请导入后缀为（.znss）与（.znas）的文件！",
                                 "請導入後綴為（.znss）與（.znas）的文件！",
                                 "Please import files with suffixes (. znss) and (. znas)!"));
        return;
    }
    tipDialog->setTipData(2, QStringLiteral(":/prefix/image/warn.png"), NameTables[Name::Warning],
                          AllData::byLanguage("是否加载 %1?", "是否加載 %1?", "Whether to load %1?")
                              .arg(url.fileName(QUrl::FullyDecoded)),
                          NameTables[Name::Cancel], NameTables[Name::OK], QString());
    if (tipDialog->exec() != 1)
        return;
    openFile(path, suffix == QLatin1String(scenefile::AllSuffix));
}
