// The current output, the output strips and the keyboard focus ring across them.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "channelwindows.h"
#include "cs_slider.h"
#include "ctouchviewpeq.h"
#include "dlineedit.h"
#include "mainwindowshared.h"

#include <QToolButton>

using namespace mainwindow;

// Sets currentOutput, clears the selected style on every output strip and then marks CH, so only
// CH (and, when linking is on, its first stereo partner) stays marked; the master volume and the
// editors are filled afterwards from the data model.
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

    // The Link button style is first emptied so that it shows the active style only while LinkMode
    // is non-zero.
    ui->toolButton_Link->setStyleSheet(QString());
    if (LinkMode != 0) {
        const int partner = firstPartner(currentOutput);
        if (partner >= 0)
            SetStyleCH(partner, true);
        ui->toolButton_Link->setStyleSheet(QString::fromLatin1(ActiveButtonStyle));
    }

    // The strip at index 14 is never shown bridged; the one at index 15 follows BridgeMode.
    getCHnumWidObj(14)->setBridge(false);
    getCHnumWidObj(15)->setBridge(BridgeMode != 0);

    // The slider, the text and the numeric value of the main volume edit all come from the level
    // of the MasterRecord record.
    const int volume = ChannelData[MasterRecord].level;
    ui->verticalSlider_Vol->setValue(volume);
    ui->lineEdit_Main_Vol->setText(AllData::volumeToText(volume));
    ui->lineEdit_Main_Vol->setValue(volume, 0);
    showMasterMute();

    showEditor(CH);

    selectReverse();
    selectEnhancement();
    selectPowerSource();
}

// Equaliser mode, bands, crossover and curve of output ch in the editors.
void MainWindow::showEditor(int ch)
{
    showEqMode(ch);
    for (int b = 0; b < BandCount; ++b) {
        showBandGain(b);
        showBandQ(b);
        showBandFreq(b);
        showBandType(b);
    }
    showCrossover();
    // The curve view gets a pointer to the record's own eq data, not a snapshot, together with the
    // band count and output.
    ui->widget_EQ_View->setCurrentEq(&ChannelData[ch].eq, BandCount, ch);
}

void MainWindow::initCH(int CH)
{
    // Strip indices are checked against StripCount, not OutputCount.
    if (CH < 0 || CH >= StripCount) {
        DLOG << "MainWindow::initCH Error:" << CH;
        return;
    }
    getCHnumWidObj(CH)->setChannel(CH);
}

void MainWindow::SetStyleCH(int ch, bool selected)
{
    if (ch < 0 || ch >= StripCount) {
        DLOG << "MainWindow::SetStyleCH Error:" << ch;
        return;
    }
    getCHnumWidObj(ch)->setSelected(selected);
}

// Same selection rules as init, but the strips are not set up again and the master volume is left
// as it is.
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
    showEditor(CH);
}

void MainWindow::onLinkData(int CTL, int CH)
{
    if (CH < 0 || CH >= StripCount) {
        DLOG << "MainWindow::onLinkData Error:" << CH;
        return;
    }
    getCHnumWidObj(CH)->updateItem(CTL);
}

// Keyboard focus ring: row 0 the level edits (with the main volume), row 1 the phase-angle edits.
void MainWindow::onSwitchFocus_CH(int num, bool isSwitch)
{
    // A strip that does not take the row passes the request on by the same signal;
    // after one turn through every strip the request ends and the focus stays.
    if (focusHops >= StripCount)
        return;
    // The last strip of the ring depends on ModelIndex: 0 gives 10, 1 gives 12, any other value
    // gives 20.
    const int last = ModelIndex == 0 ? 10 : ModelIndex == 1 ? 12 : 20;
    QObject *from = sender();
    int strip = 0;   // 1..20, 0 for the main volume edit
    // The sender tells where the request came from: the main volume edit is strip 0, a strip
    // widget is its index plus one, and any other sender is ignored.
    if (from != ui->lineEdit_Main_Vol) {
        for (int ch = 0; ch < StripCount && strip == 0; ++ch) {
            if (from == getCHnumWidObj(ch))
                strip = ch + 1;
        }
        if (strip == 0)
            return;
    }
    // The count rises before the request is passed on and falls after it, so a chain of strips
    // passing it along ends after StripCount nested calls.
    ++focusHops;
    const bool bridged = BridgeMode != 0;
    if (strip == 0) {
        // From the main volume edit, forward goes to strip 1 and backward to the last strip.
        enterStrip(isSwitch ? 1 : last, num, isSwitch);
    } else if (!isSwitch) {
        // Backward from strip 1, row 0 goes to the main volume and row 1 wraps to the last strip;
        // any other row stops here.
        if (strip == 1) {
            if (num == 0)
                focusMainVolume();
            else if (num == 1)
                enterStrip(last, 1, false);
        } else {
            // With bridging on, strip 2 is skipped: backward from strip 3 lands on strip 1.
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
    // strip is 1-based while getCHnumWidObj takes a 0-based index; a null widget is skipped.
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
    // Returns the lowest output index whose type forms a stereo pair with the type of ch, or -1
    // when there is none or ch is out of range.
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
    // Comma-separated number triples as text, one per strip index.
    static const char *const colours[StripCount] = {
        "211,28,74",   "59,163,73",   "232,207,29",  "223,121,49",  "133,32,166",
        "66,195,226",  "218,50,212",  "175,219,67",  "228,172,195", "66,141,135",
        "143,92,40",   "233,229,185", "128,0,0",     "157,234,178", "118,120,7",
        "0,0,117",     "0,190,78",    "156,180,19",  "255,151,25",  "255,194,162"};
    if (ch < 0 || ch >= StripCount)
        return QStringLiteral("0, 0, 0");
    return QString::fromLatin1(colours[ch]);
}

void MainWindow::on_pushButton_Mode_clicked() {}
