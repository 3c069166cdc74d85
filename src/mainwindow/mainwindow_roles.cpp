// Output roles with their default mix and crossover, and the output-wide commands:
// output reset, left/right link, bridge and amplifier mode.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "channelwindows.h"
#include "ctouchviewpeq.h"
#include "linkwindows.h"
#include "mainwindowshared.h"
#include "protocol.h"
#include "tipdialog.h"

#include <QToolButton>

#include <initializer_list>

using namespace mainwindow;

namespace {
const int OutputResetDefault = 1;
const int OutputResetClear = 2;

int outputsInUse()
{
    return qBound(0, OutputCount, OutputMax);
}
} // namespace

void MainWindow::onOutPut()
{
    SendSuppressor quiet(this);
    for (int ch = 0; ch < outputsInUse(); ++ch) {
        setDefaultMix(ch);
        setDefaultCrossover(ch);
        initCH(ch);
    }
    showCrossover();
    ui->widget_EQ_View->setCurrentEq(&ChannelData[currentOutput].eq, BandCount, currentOutput);
}

// A strip stored a new role for output TCH; it sends the role itself afterwards.
void MainWindow::onOutPut(int TCH)
{
    if (TCH < 0 || TCH >= StripCount)
        return;
    SendSuppressor quiet(this);
    setDefaultMix(TCH);
    setDefaultCrossover(TCH);
    for (int ch = 0; ch < outputsInUse(); ++ch)
        initCH(ch);
    showCrossover();
    ui->widget_EQ_View->setCurrentEq(&ChannelData[currentOutput].eq, BandCount, currentOutput);
}

void MainWindow::setDefaultMix(int ch)
{
    auto &record = ChannelData[ch];
    for (auto &level : record.mix)
        level = 0;
    const int type = record.channelType;
    auto setInputs = [&record](std::initializer_list<int> inputs, int level) {
        for (int input : inputs)
            record.mix[input] = quint8(level);
    };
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

bool MainWindow::refuseWhileLocked()
{
    if (DataLock.isEmpty())
        return false;
    tipDialog->setTipData(1, QStringLiteral(":/prefix/image/remind.png"), NameTables[Name::Prompted],
                          AllData::byLanguage("数据已加密", "數據已加密", "Data encrypted"),
                          NameTables[Name::OK], QString(), QString());
    tipDialog->exec();
    return true;
}

void MainWindow::sendOption(int ctl, int num1)
{
    SenderData(0, protocol::NoReply, protocol::GroupOptionA, ctl, -1, num1);
}

void MainWindow::copyOutputSettings(int from, int to)
{
    ChannelData[to].eq = ChannelData[from].eq;
    ChannelData[to].level = ChannelData[from].level;
    ChannelData[to].eqMode = ChannelData[from].eqMode;
}

void MainWindow::on_toolButton_ReOutPut_clicked()
{
    if (refuseWhileLocked())
        return;
    tipDialog->setTipData(
        3, QStringLiteral(":/prefix/image/remind.png"),
        AllData::byLanguage("重置输出", "重置輸出", "Output Reset"),
        AllData::byLanguage("输出配置清空或恢复默认", "輸出配置清空或恢復默認",
                            "The output configuration is \ncleared or restored to the default"),
        AllData::byLanguage("清空", "清空", "Clear"), AllData::byLanguage("默认", "默認", "Default"),
        AllData::byLanguage("取消", "取消", "cancel"));
    const int answer = tipDialog->exec();
    if (answer == 0) {
        for (int ch = 0; ch < outputsInUse(); ++ch)
            ChannelData[ch].channelType = ChannelType::Off;
        onOutPut();
        sendOption(protocol::FieldOutputReset, OutputResetClear);
    } else if (answer == 1) {
        for (int ch = 0; ch < OutputMax; ++ch)
            ChannelData[ch].channelType = DefaultRoles[ch];
        onOutPut();
        sendOption(protocol::FieldOutputReset, OutputResetDefault);
    }
    // Whatever the answer, new roles end the left/right link.
    if (LinkMode != 0) {
        LinkMode = 0;
        ui->toolButton_Link->setStyleSheet(QString());
        sendOption(protocol::FieldLinkMode, 0);
        init(currentOutput);
    }
}

// Copies every left/right pair of outputs in the link direction: mode 1 from the output
// with the smaller role code (the left one), mode 2 from the larger. Pairs go by the first
// output, then the second, so a later pair overwrites an earlier copy. False: no pair.
bool MainWindow::copyLinkedPairs(int mode)
{
    bool paired = false;
    for (int i = 0; i < outputsInUse(); ++i) {
        for (int j = i + 1; j < outputsInUse(); ++j) {
            const int typeI = ChannelData[i].channelType;
            const int typeJ = ChannelData[j].channelType;
            if (!AllData::isStereoPair(typeI, typeJ))
                continue;
            paired = true;
            const bool fromI = (typeI < typeJ) == (mode == 1);
            copyOutputSettings(fromI ? i : j, fromI ? j : i);
        }
    }
    return paired;
}

void MainWindow::on_toolButton_Link_clicked()
{
    // 1. Refused while the data is locked.
    if (refuseWhileLocked())
        return;
    if (LinkMode != 0) {
        // 2. Linked: unlink without asking.
        LinkMode = 0;
        ui->toolButton_Link->setStyleSheet(QString());
        sendOption(protocol::FieldLinkMode, 0);
    } else {
        // 3. The dialog leaves the chosen direction in LinkMode when it ends with 1.
        linkWindows->setTextUI();
        if (linkWindows->exec() == 1) {
            // 4. Copy each pair in that direction; only the link mode is sent.
            ui->toolButton_Link->setStyleSheet(QString::fromLatin1(ActiveButtonStyle));
            if (LinkMode == 1 || LinkMode == 2) {
                if (!copyLinkedPairs(LinkMode)) {
                    // 5. Nothing to link: no command and no refresh.
                    tipDialog->setTipData(
                        1, QStringLiteral(":/prefix/image/warn.png"), NameTables[Name::Warning],
                        AllData::byLanguage("没有可以联调的通道!", "沒有可以聯調的通道!", "No Link L/R Output!"),
                        NameTables[Name::OK], QString(), QString());
                    tipDialog->exec();
                    ui->toolButton_Link->setStyleSheet(QString());
                    LinkMode = 0;
                    return;
                }
                sendOption(protocol::FieldLinkMode, LinkMode);
            }
        }
    }
    // 6. The view holds every output's copy, then the editor shows the current one.
    for (int ch = 0; ch < outputsInUse(); ++ch)
        ui->widget_EQ_View->setCurrentEq(&ChannelData[ch].eq, BandCount, ch);
    init(currentOutput);
}

void MainWindow::on_toolButton_Bridge_clicked()
{
    if (refuseWhileLocked())
        return;
    if (BridgeMode == 0) {
        BridgeMode = 1;
        ui->toolButton_Bridge->setText(NameTables[Name::Bridging]);
        getCHnumWidObj(14)->setBridge(false);
        getCHnumWidObj(15)->setBridge(true);
    } else {
        tipDialog->setTipData(
            1, QStringLiteral(":/prefix/image/warn.png"), NameTables[Name::Warning],
            AllData::byLanguage(
                "立体声模式下请不要桥接连接机器,否则机器可能出现工作不正常!",
                "立體聲模式下請不要橋接連接機器,否則機器可能出現工作不正常!",
                "Please do not bridge the connected machine in stereo mode, otherwise the machine "
                "may not work properly!"),
            NameTables[Name::OK], QString(), QString());
        if (tipDialog->exec() != 0)
            return;
        BridgeMode = 0;
        ui->toolButton_Bridge->setText(NameTables[Name::Stereo]);
        getCHnumWidObj(14)->setBridge(false);
        getCHnumWidObj(15)->setBridge(false);
    }
    sendOption(protocol::FieldBridge, 255);
}

void MainWindow::on_toolButton_Mode_clicked()
{
    AmpMode = AmpMode == 0 ? 1 : 0;
    ui->toolButton_Mode->setText(AmpMode != 0 ? NameTables[Name::Processor]
                                              : NameTables[Name::AmpProcessor]);
    sendOption(protocol::FieldAmpMode, 255);
}
