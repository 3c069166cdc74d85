// The current output, the output strips and the output roles.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "channelwindows.h"
#include "cs_slider.h"
#include "ctouchviewpeq.h"
#include "dlineedit.h"
#include "mainwindowshared.h"

#include <QToolButton>

#include <initializer_list>

using namespace mainwindow;

void MainWindow::init(int CH)
{
    SendSuppressor quiet(this);
    setTextUI();
    currentOutput = CH;
    for (int i = 0; i < OutputCount; ++i) {
        initCH(i);
        SetStyleCH(i, false);
    }
    SetStyleCH(currentOutput, true);

    ui->toolButton_Link->setStyleSheet(QString());
    if (LinkMode != 0) {
        const int partner = firstPartner(currentOutput);
        if (partner >= 0)
            SetStyleCH(partner, true);
        ui->toolButton_Link->setStyleSheet(QString::fromLatin1(ActiveButtonStyle));
    }

    getCHnumWidObj(14)->setBridge(false);
    getCHnumWidObj(15)->setBridge(BridgeMode != 0);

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
    if (CH < 0 || CH >= StripCount)
        return;
    SendSuppressor quiet(this);
    currentOutput = CH;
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
    ++focusHops;
    const int last = ModelIndex == 0 ? 10 : ModelIndex == 1 ? 12 : 20;
    QObject *from = sender();
    int strip = 0;   // 1..20, 0 for the main volume edit
    if (from != ui->lineEdit_Main_Vol) {
        for (int ch = 0; ch < StripCount && strip == 0; ++ch) {
            if (from == getCHnumWidObj(ch))
                strip = ch + 1;
        }
        if (strip == 0) {
            --focusHops;
            return;
        }
    }
    const bool bridged = BridgeMode != 0;
    if (strip == 0) {
        enterStrip(isSwitch ? 1 : last, num, isSwitch);
    } else if (!isSwitch) {
        if (strip == 1) {
            if (num == 0)
                focusMainVolume();
            else if (num == 1)
                enterStrip(last, 1, false);
        } else {
            enterStrip(strip == 3 && bridged ? 1 : strip - 1, num, false);
        }
    } else if (strip == last) {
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
        if (AllData::isStereoPair(ChannelData[i].channelType, ChannelData[ch].channelType))
            return i;
    }
    return -1;
}

QString MainWindow::channelColor(int ch)
{
    static const char *const colours[StripCount] = {
        "211,28,74",   "59,163,73",   "232,207,29",  "223,121,49",  "133,32,166",
        "66,195,226",  "218,50,212",  "175,219,67",  "228,172,195", "66,141,135",
        "143,92,40",   "233,229,185", "128,0,0",     "157,234,178", "118,120,7",
        "0,0,117",     "0,190,78",    "156,180,19",  "255,151,25",  "255,194,162"};
    if (ch < 0 || ch >= StripCount)
        return QStringLiteral("0, 0, 0");
    return QString::fromLatin1(colours[ch]);
}

void MainWindow::onOutPut()
{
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

void MainWindow::setDefaultCrossover(int ch)
{
    EqData &eq = ChannelData[ch].eq;
    const int type = ChannelData[ch].channelType;
    int hpf = -1;
    int lpf = -1;
    switch (type) {
    case 0: case 35: hpf = 20; lpf = 20000; break;
    case 1: case 7: case 13: case 16: case 19: case 27: case 31: hpf = 3400; lpf = 20000; break;
    case 2: case 8: case 25: case 26: case 28: case 32: hpf = 600; lpf = 1900; break;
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

void MainWindow::on_toolButton_Mode_clicked() {}
void MainWindow::on_toolButton_Bridge_clicked() {}
void MainWindow::on_toolButton_ReOutPut_clicked() {}
void MainWindow::on_toolButton_Link_clicked() {}
void MainWindow::on_pushButton_Mode_clicked() {}
