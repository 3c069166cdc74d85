// Device presets.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "mainwindowshared.h"

using namespace mainwindow;

void MainWindow::on_toolButton_Load_clicked() {}
void MainWindow::on_toolButton_Save_clicked() {}

void MainWindow::onSaveMode(int, QString) {}
void MainWindow::onLoadMode(int) {}
void MainWindow::onDeleteMode(int) {}
