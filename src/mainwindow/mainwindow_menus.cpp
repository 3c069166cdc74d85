// Menus, option commands and dialog openers.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "mainwindowshared.h"

using namespace mainwindow;

void MainWindow::selectReverse() {}
void MainWindow::selectEnhancement() {}
void MainWindow::selectPowerSource() {}
void MainWindow::selectDBass() {}
void MainWindow::onGate() {}
void MainWindow::onInputVolume() {}
void MainWindow::onSourceRatio() {}
void MainWindow::onOnOff() {}
void MainWindow::onPower() {}
void MainWindow::onEncryption() {}
void MainWindow::onSteerControl() {}
void MainWindow::onSensitivity() {}
void MainWindow::onUpdata() {}
void MainWindow::onAbout() {}
void MainWindow::onRemixed() {}
void MainWindow::onDelay() {}
void MainWindow::onReverse_Mute() {}
void MainWindow::onReverse_OneFourth() {}
void MainWindow::onReverse_Third() {}
void MainWindow::onReverse_AHalf() {}
void MainWindow::onReverse_ThreeQuarter() {}
void MainWindow::onEnhancement_0() {}
void MainWindow::onEnhancement_1() {}
void MainWindow::onEnhancement_2() {}
void MainWindow::onEnhancement_3() {}
void MainWindow::onEnhancement_4() {}
void MainWindow::onEnhancement_5() {}
void MainWindow::onEnhancement_6() {}
void MainWindow::onEnhancement_7() {}
void MainWindow::onEnhancement_8() {}
void MainWindow::onEnhancement_9() {}
void MainWindow::onEnhancement_10() {}
void MainWindow::onDBass_ON() {}
void MainWindow::onDBass_OFF() {}
void MainWindow::onHighLevel() {}
void MainWindow::onLowLevel() {}
void MainWindow::onPlayer() {}
void MainWindow::onBluetooth() {}
void MainWindow::onOptical() {}
void MainWindow::onCoaxial() {}
void MainWindow::onOTG() {}
void MainWindow::onExternal() {}
void MainWindow::onOffSource() {}
void MainWindow::onSelectChang(int) {}
