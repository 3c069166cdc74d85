// Scene files: the format, saving scenes to files and loading them into the device.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "mainwindowshared.h"

using namespace mainwindow;

void MainWindow::onCallPC() {}
void MainWindow::onSavePC() {}
void MainWindow::onCallLocal() {}
void MainWindow::onSaveLocal() {}
void MainWindow::openFile(QString, bool) {}
