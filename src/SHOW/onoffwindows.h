#ifndef ONOFFWINDOWS_H
#define ONOFFWINDOWS_H

#include "dialogframe.h"

#include <memory>

namespace Ui {
class OnOffWindows;
}

// Power-on and power-off delays, each picked from a list of seconds; every pick is sent.
class OnOffWindows : public DialogFrame
{
    Q_OBJECT

public:
    explicit OnOffWindows(QWidget *parent = nullptr);
    ~OnOffWindows() override;

    void setTextUI();

signals:
    void sigSenderData(int DataType, int RID, int SID, int CTL = -1, int CH = -1, int num1 = 255,
                       int num2 = 255, int num3 = 255);

private slots:
    void on_comboBox_on_currentIndexChanged(int index);
    void on_comboBox_off_currentIndexChanged(int index);

protected:
    void applyFonts() override;

private:
    std::unique_ptr<Ui::OnOffWindows> ui;
    // Clear while the dialog writes its own widgets.
    bool ready = false;
};

#endif // ONOFFWINDOWS_H
