#ifndef SENSITIVITYWINDOWS_H
#define SENSITIVITYWINDOWS_H

#include "dialogframe.h"

#include <memory>

class QComboBox;

namespace Ui {
class SensitivityWindows;
}

// Sensitivity of the sixteen high-level inputs, one level list each; every pick is sent.
class SensitivityWindows : public DialogFrame
{
    Q_OBJECT

public:
    explicit SensitivityWindows(QWidget *parent = nullptr);
    ~SensitivityWindows() override;

    void setTextUI();
    // The combo box of input index + 1; null for an index outside 0..15.
    QComboBox *getComboBox_Obj(int index) const;
    // The input index 0..15 of a combo box; -1 when it is none of them.
    int getBoxNum(const QComboBox *box) const;

signals:
    void sigSenderData(int DataType, int RID, int SID, int CTL = -1, int CH = -1, int num1 = 255,
                       int num2 = 255, int num3 = 255);

public slots:
    // A pick in the combo box that sent the signal.
    void onSelectHL(int index);

protected:
    QSize targetSize() const override;
    void applyFonts() override;

private:
    std::unique_ptr<Ui::SensitivityWindows> ui;
    // Clear while the dialog writes its own widgets.
    bool ready = false;
};

#endif // SENSITIVITYWINDOWS_H
