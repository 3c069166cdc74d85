// Master volume, mute and the main and mix sources.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "cs_slider.h"
#include "dcombobox.h"
#include "dlineedit.h"
#include "mainwindowshared.h"
#include "protocol.h"

#include <QIcon>
#include <QPixmap>
#include <QToolButton>

using namespace mainwindow;

// Called after the main source changes. It clears the collision style and the grey marks on the
// mix combo, then sets them again from num. Codes 0, 2, 4, 5, 6, 7 and 8 mark the mix combo when
// MixSource equals num; code 1 never does. For example, num 1 selects main item 2 and greys mix
// items 2 and 5. A code outside the switch leaves the main selection as it was and greys nothing.
void MainWindow::setMain_Sound(int num)
{
    ui->comboBox_Mix_Sound->setStyleSheet(QString());
    for (int i = 0; i < 8; ++i)
        ui->comboBox_Mix_Sound->setItemGray(i, false);
    const bool sameAllowed = num == 0 || num == 2 || num == 4 || num == 5 || num == 6 || num == 7
                             || num == 8;
    if (sameAllowed && MixSource == num)
        ui->comboBox_Mix_Sound->setStyleSheet(QString::fromLatin1(CollisionComboStyle));

    // Mix items: 0 H-Level, 1 L-Level, 2 BT, 3 Optical, 4 Coaxial, 5 OTG, 6 External, 7 OFF.
    int index = -1;
    QList<int> greyed;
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

// The mirror of setMain_Sound: it selects the mix item and greys main items. The collision style
// is again written to the mix combo, so whichever of the two runs last decides it; finishLoad
// calls this one second. Code 254 selects mix item 7 and greys nothing.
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

void MainWindow::showMasterVolume(int index)
{
    ui->lineEdit_Main_Vol->setText(AllData::volumeToText(index));
    ui->lineEdit_Main_Vol->setValue(index, 0);
}

void MainWindow::showMasterMute()
{
    const bool muted = ChannelData[MasterRecord].mute != 0;
    ui->toolButton_Mute->setStyleSheet(muted ? QString::fromLatin1(MuteOnStyle) : QString());
    // From the pixmap cache: the strips' mute buttons have decoded the same images.
    ui->toolButton_Mute->setIcon(QIcon(QPixmap(muted ? QStringLiteral(":/prefix/image/mute_ON.png")
                                                     : QStringLiteral(":/prefix/image/mute_OFF.png"))));
}

void MainWindow::unmute()
{
    if (ChannelData[MasterRecord].mute == 0)
        return;
    ChannelData[MasterRecord].mute = 0;
    showMasterMute();
    SenderData(0, protocol::NoReply, protocol::GroupOutput, 0x01, MasterRecord, 0);
}

void MainWindow::sendMasterVolume()
{
    // The device gets the index times ten: index 60 goes out as 600.
    SenderData(0, protocol::NoReply, protocol::GroupOutput, 0x00, MasterRecord, MasterVolume * 10);
}

void MainWindow::on_verticalSlider_Vol_valueChanged(int value)
{
    // With sending held back, a slider move stores nothing and sends nothing, not even an unmute.
    if (!sendEnabled)
        return;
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

// There is no sendEnabled check here. After a 200 ms pause the released position is stored, shown
// and sent even while sending is held back.
void MainWindow::onMouseReleaseValue(int Value)
{
    volumeSliderHeld = false;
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
    // Without isUpData the value is only stored: nothing is shown, sent or unmuted.
    if (!isUpData)
        return;
    {
        SendSuppressor quiet(this);
        ui->lineEdit_Main_Vol->setValue(V, 0);
        ui->verticalSlider_Vol->setValue(V);
    }
    const QString text = AllData::volumeToText(V);
    ui->lineEdit_Main_Vol->setText(V == 0 ? text : text.chopped(2));
    // Here the volume goes out before the unmute, the reverse of the slider path.
    sendMasterVolume();
    unmute();
}

void MainWindow::on_lineEdit_Main_Vol_editingFinished()
{
    if (!typedInto(ui->lineEdit_Main_Vol))
        return;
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
    // There is no sendEnabled check: each click toggles the mute and sends at once, 64 for muted
    // and 0 for unmuted.
    ChannelData[MasterRecord].mute = ChannelData[MasterRecord].mute ? 0 : 1;
    showMasterMute();
    SenderData(0, protocol::NoReply, protocol::GroupOutput, 0x01, MasterRecord,
               ChannelData[MasterRecord].mute * 64);
}

void MainWindow::on_comboBox_Main_Sound_currentIndexChanged(int index)
{
    if (!sendEnabled)
        return;
    // Main combo items in order, as source codes; the switch in setMain_Sound maps them back to
    // indices.
    static const int codes[8] = {5, 4, 1, 2, 6, 8, 7, 0};
    // An index outside 0 to 7, such as -1 from an emptied combo, keeps the old source, but the
    // record is still sent.
    if (index >= 0 && index < 8)
        MainSource = codes[index];
    setMain_Sound(MainSource);
    SenderData(0, protocol::NoReply, protocol::GroupMixer, 0x15, -1, 0);
}

void MainWindow::on_comboBox_Mix_Sound_currentIndexChanged(int index)
{
    if (!sendEnabled)
        return;
    // Mix combo items in order, as source codes; the switch in setMix_Sound maps them back.
    static const int codes[8] = {5, 4, 2, 6, 8, 7, 0, 254};
    if (index >= 0 && index < 8)
        MixSource = codes[index];
    setMix_Sound(MixSource);
    SenderData(0, protocol::NoReply, protocol::GroupMixer, 0x15, -1, 1);
}
