#ifndef LINKWINDOWS_H
#define LINKWINDOWS_H

#include <QDialog>

// Left/right link direction dialog. Minimal until its form is built: it only carries its interface.
class LinkWindows : public QDialog
{
    Q_OBJECT

public:
    explicit LinkWindows(QWidget *parent = nullptr);

    void setTextUI();
};

#endif // LINKWINDOWS_H
