/*
 * One mixer column for a single output, with a cell for each of the 22 inputs. Each cell holds an
 * on/off tool button and a level edit, and the three per-input arrays keep these widgets by the
 * same index. The window that owns the columns calls setOutput to bind a column to its output. It
 * connects the four signals to its own row highlighting, focus ring and device forwarding.
 */
#ifndef REMIXEDVIEW_H
#define REMIXEDVIEW_H

#include <QSize>
#include <QWidget>

#include <array>
#include <memory>

class DLineEdit;
class DToolButton;
class QButtonGroup;
class QIntValidator;
class QSignalMapper;
class QToolButton;

namespace Ui {
class RemixedView;
}

// One mixer column: the 22 input levels of one output, each an on/off button
// and a level edit 0..100.
class RemixedView : public QWidget
{
    Q_OBJECT

public:
    explicit RemixedView(QWidget *parent = nullptr);
    ~RemixedView() override;

    // RemixedWindows::RemixInit passes the column's own index 0..OutputMax-1, which output() then
    // returns.
    void setOutput(int out);
    void setFontSize();
    void setEditFocus(int num);

    QToolButton *getButtonObj(int num) const;
    DLineEdit *getLineEditObj(int num) const;
    QWidget *getWidgetObj(int num) const;
    int getButtonNum(const QObject *object) const;
    QString inputName(int num) const;
    void setButtonState(int num, int level);
    void setEditValue(int level, int num);

    int output() const { return outputIndex; }

signals:
    // RemixedWindows re-emits this unchanged, so the -1 and 255 defaults reach the device side as
    // they are.
    void sigSenderData(int DataType, int RID, int SID, int CTL = -1, int CH = -1, int num1 = 255,
                       int num2 = 255, int num3 = 255);
    // num is the row; RemixedWindows moves focus to the same row in the next column when isSwitch
    // is true, else the previous one.
    void sigSwitchFocus(int num, bool isSwitch);
    // num is the input row whose label RemixedWindows highlights until sigLeftButton arrives with
    // the same row.
    void sigHoverButton(int num);
    void sigLeftButton(int num);

public slots:
    void onValue_Vol(int num, int V, bool isUpData = false);
    void onButtonMixSW(int num);
    void onEditValue(int num);
    void onToolButtonHovered();
    void onToolButtonLeft();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void sendLevel(int num);
    QString outputName() const;

    std::unique_ptr<Ui::RemixedView> ui;
    std::unique_ptr<QSignalMapper> editMapper;
    std::unique_ptr<QButtonGroup> buttonGroup;
    int outputIndex = 0;
    QSize buttonSize{-1, -1};
    QIntValidator *validator = nullptr;
    // The widgets of the 22 cells, by MixInput.
    std::array<DToolButton *, 22> buttons{};
    std::array<DLineEdit *, 22> edits{};
    std::array<QWidget *, 22> cells{};
};

#endif // REMIXEDVIEW_H
