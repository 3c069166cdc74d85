#ifndef ABOUTWINDOWS_H
#define ABOUTWINDOWS_H

#include <QDialog>

// About box: software and device versions. Minimal until its form is built: it only carries its interface.
class AboutWindows : public QDialog
{
    Q_OBJECT

public:
    explicit AboutWindows(QWidget *parent = nullptr);

    void setTextUI();
};

#endif // ABOUTWINDOWS_H
