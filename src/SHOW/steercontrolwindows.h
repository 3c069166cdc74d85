#ifndef STEERCONTROLWINDOWS_H
#define STEERCONTROLWINDOWS_H

#include "dialogframe.h"

#include <QTimer>

#include <array>
#include <memory>

class QButtonGroup;
class QLabel;
class QToolButton;
class TipDialog;

namespace Ui {
class SteerControlWindows;
}

// Teaches the device which steering-wheel key triggers which of six functions: switches
// learning on, names the function of the next key, shows and acknowledges the keys the
// device reports, marks keys of one line that lie too close together, and on closing
// saves (after a confirmed save) or leaves learning mode.
class SteerControlWindows : public DialogFrame
{
    Q_OBJECT

public:
    // Function indexes (SteerKeyFunction), the ids of the function buttons.
    enum Function { VolumeUp = 0, VolumeDown, Mute, Previous, Next, PlayPause, FunctionCount };
    // Key lines with a display: Key1 and Key2.
    static constexpr int ShownLines = 2;
    // Slots of a line that an opening shows and the conflict check compares.
    static constexpr int CheckedSlots = 6;

    explicit SteerControlWindows(QWidget *parent = nullptr);
    ~SteerControlWindows() override;

    void setTextUI();
    bool isSaveConfirmed() const { return saveConfirmed; }
    bool hasConflict() const { return conflictFound; }
    // The corner labels of a function's field: the key's voltage and its line.
    QLabel *voltageLabel(int line, int function) const;
    QLabel *keyLabel(int line, int function) const;
    // A key level as volts: 0..4095 stand for 0 to 3.3 V ("1.65V").
    static QString voltageText(int level);

signals:
    void sigSenderData(int DataType, int RID, int SID, int CTL = -1, int CH = -1, int num1 = 255,
                       int num2 = 255, int num3 = 255);

public slots:
    // A learning reply passed on by the main window: 0x34 learning on, 0x35 save
    // confirmed, 0x32 a key stored in SteerKeys[line][slot].
    void onDeviceReply(int code, int line, int slot);
    // Marks the keys of one line whose levels lie within 60 steps of each other.
    void checkConflict();
    // Every way of closing the open dialog goes through here and tells the device.
    void done(int result) override;

private slots:
    void onSelectButton(int num);
    void on_pushButton_clear_clicked();
    void on_pushButton_default_clicked();
    void on_pushButton_save_clicked();
    void on_pushButton_enter_clicked();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void applyFonts() override;

private:
    enum class Prompt { None, Select, Press, Conflict };

    QWidget *getWidgetObj(int index) const;
    QToolButton *getButtontObj(int index) const;
    int getButtontNum(QObject *button) const;
    QString getWidgetName(int index) const;
    QString getImageName(int index) const;
    void setLearningEnabled(bool on);
    void clearLearnedKeys();
    void learnedKey(int line, int slot);
    void showKey(int line, int function, int level);
    void hideKeyLabels();
    void placeKeyLabels();
    void showPrompt(Prompt prompt);
    void plainIcons();
    QPixmap tintedIcon(int function, int side, const QColor &colour) const;
    void sendAction(int field);

    std::unique_ptr<Ui::SteerControlWindows> ui;
    QButtonGroup *buttonGroup = nullptr;
    std::array<std::array<QLabel *, FunctionCount>, ShownLines> voltageLabels{};
    std::array<std::array<QLabel *, FunctionCount>, ShownLines> keyLabels{};
    std::unique_ptr<TipDialog> tipDialog;
    QTimer conflictTimer;
    bool saveConfirmed = false;
    bool conflictFound = false;
};

#endif // STEERCONTROLWINDOWS_H
