#ifndef ABOUTWINDOWS_H
#define ABOUTWINDOWS_H

#include "dialogframe.h"

#include <memory>

namespace Ui {
class AboutWindows;
}

// About box: the program's version, the connected device's versions and its model.
class AboutWindows : public DialogFrame
{
    Q_OBJECT

public:
    explicit AboutWindows(QWidget *parent = nullptr);
    ~AboutWindows() override;

    void setTextUI();

protected:
    void applyFonts() override;

private:
    std::unique_ptr<Ui::AboutWindows> ui;
};

#endif // ABOUTWINDOWS_H
