#ifndef DTOOLBUTTON_H
#define DTOOLBUTTON_H

#include <QToolButton>

// Tool button that reports the pointer entering and leaving it.
class DToolButton : public QToolButton
{
    Q_OBJECT

public:
    explicit DToolButton(QWidget *parent = nullptr);
    ~DToolButton() override;

signals:
    void hovered();
    void left();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

#endif // DTOOLBUTTON_H
