// Firmware update: the packet transfer and the restart countdown.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "mainwindowshared.h"

using namespace mainwindow;

void MainWindow::onUpDate_Start() {}
void MainWindow::timeReboot() {}
