// Data lock, data clear and factory reset.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "mainwindowshared.h"

using namespace mainwindow;

void MainWindow::onPassword(bool) {}
void MainWindow::onClearData() {}
void MainWindow::onReset() {}
