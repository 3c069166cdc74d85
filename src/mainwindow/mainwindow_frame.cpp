// The frameless window: title-bar buttons.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "mainwindowshared.h"


using namespace mainwindow;

void MainWindow::on_pushButton_Min_clicked()
{
    showMinimized();
}

void MainWindow::on_pushButton_Max_clicked()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void MainWindow::on_pushButton_Close_clicked()
{
    close();
}
