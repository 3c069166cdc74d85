#ifndef DLINEEDIT_H
#define DLINEEDIT_H

#include <QLineEdit>

class QMenu;
class QPushButton;

// How a DLineEdit formats its value (owners set it once after the form is built).
enum EditValueType : int {
    EditNone = 0,     // plain text, never rewritten
    EditNumber = 1,   // bare number, framed while focused
    EditPercent = 2,  // "%1%"
    EditHertz = 3,    // "%1Hz"
    EditLevel = 4,    // output level, AllData::levelToText
    EditVolume = 5,   // master volume, AllData::volumeToText
    EditGate = 6,     // noise gate, AllData::gateToText
    EditPhase = 7,    // phase angle, AllData::phaseToText
    EditStep = 8      // 0.375 dB steps, AllData::stepToText
};

// Numeric entry field: keeps an int value and the owner's index, steps the
// value with the wheel and Up/Down, asks for focus moves with Left/Right and
// shows the value with its unit while it does not have the focus.
class DLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit DLineEdit(QWidget *parent = nullptr);
    ~DLineEdit() override;

    void setValue(int value, int index);
    int currentValue() const { return value; }
    int currentIndex() const { return index; }

    void setUnitText(const QString &text);
    void setUnitVisible(bool visible);
    void setUnitFont(const QFont &font);
    QString unitText() const;

    // The standard context menu relabelled in the current language; the caller owns it.
    QMenu *createContextMenu();

    // Set by owners after the form is built.
    int valueType = EditNone;
    int &EditValueType = valueType;   // older name of the same field
    bool inverted = false;            // wheel and Up/Down step the other way
    bool &stepInverted = inverted;    // older name of the same flag
    bool keysOff = false;             // Up, Down, Left and Right get no special handling

signals:
    void RetValue(int index, int value, bool stepped);
    void SwitchLineEdit(int index, bool right);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void step(int delta);
    QPushButton *unitLabel();

    int value = 0;
    int index = 0;
    bool selectAllDone = false;
    QPushButton *unitButton = nullptr;
};

#endif // DLINEEDIT_H
