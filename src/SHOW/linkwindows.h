#ifndef LINKWINDOWS_H
#define LINKWINDOWS_H

#include "dialogframe.h"

#include <memory>

namespace Ui {
class LinkWindows;
}

// Asks in which direction linked left and right outputs are made equal; OK leaves it in
// LinkMode and ends with 1, Cancel clears LinkMode. It copies and sends nothing itself.
class LinkWindows : public DialogFrame
{
    Q_OBJECT

public:
    explicit LinkWindows(QWidget *parent = nullptr);
    ~LinkWindows() override;

    void setTextUI();
    // 1: copy left to right, 2: right to left.
    int selectedDirection() const { return direction; }

private slots:
    void on_toolButton_ToR_clicked();
    void on_toolButton_ToL_clicked();
    void on_pushButton_1_clicked();
    void on_pushButton_2_clicked();

protected:
    void applyFonts() override;

private:
    void selectDirection(int newDirection);

    std::unique_ptr<Ui::LinkWindows> ui;
    int direction = 1;
};

#endif // LINKWINDOWS_H
