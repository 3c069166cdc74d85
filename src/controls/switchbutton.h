/*
 * Declares SwitchButton, a QWidget that keeps a checked state and paints it in one of four styles.
 * The public slots set the state and the look; each look setter stores its values, and all but
 * setRectRadius repaint at once. The animation state is the pair startX (where the knob is drawn
 * now) and endX (where it is heading), advanced by animationTimer through updateValue().
 */
#ifndef SWITCHBUTTON_H
#define SWITCHBUTTON_H

#include <QColor>
#include <QString>
#include <QTimer>
#include <QWidget>

// Hand-painted on/off switch with a sliding knob; a click toggles it.
class SwitchButton : public QWidget
{
    Q_OBJECT

public:
    enum ButtonStyle {
        ButtonStyle_Rect = 0,        // rounded rectangle with a rectangular knob
        ButtonStyle_CircleIn = 1,    // pill with a round knob
        ButtonStyle_CircleOut = 2,   // inset rounded rectangle with a smaller round knob
        ButtonStyle_Image = 3        // one image per state
    };
    Q_ENUM(ButtonStyle)

    explicit SwitchButton(QWidget *parent = nullptr);
    ~SwitchButton() override;

    bool isChecked() const { return checked; }
    // The knob's current x offset in pixels; it lags isChecked() while the animation runs.
    int knobOffset() const { return startX; }

signals:
    void checkedChanged(bool checked);

public slots:
    void onPress();
    void setChecked(bool checked);
    void setButtonStyle(SwitchButton::ButtonStyle buttonStyle);
    void setBgColor(const QColor &bgColorOff, const QColor &bgColorOn);
    void setSliderColor(const QColor &sliderColorOff, const QColor &sliderColorOn);
    void setTextColor(const QColor &textColorOff, const QColor &textColorOn);
    void setText(const QString &textOff, const QString &textOn);
    void setImage(const QString &imageOff, const QString &imageOn);
    void setSpace(int space);
    void setRectRadius(int rectRadius);
    void setFontSize(const QFont &font);
    // The timer's tick; each call moves the knob one step toward its target and repaints.
    void updateValue();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int checkedEnd() const;
    void animate();
    void drawBackground(QPainter &painter);
    void drawSlider(QPainter &painter);
    void drawText(QPainter &painter);
    void drawImage(QPainter &painter);

    bool checked = false;
    ButtonStyle buttonStyle = ButtonStyle_Rect;
    QColor bgColorOff = QColor(190, 190, 190);
    QColor bgColorOn = QColor(209, 233, 255);
    QColor sliderColorOff = QColor(80, 80, 80);
    QColor sliderColorOn = QColor(100, 184, 255);
    QColor textColorOff = QColor(255, 255, 255);
    QColor textColorOn = QColor(10, 10, 10);
    QString textOff;
    QString textOn;
    QString imageOff = QStringLiteral(":/prefix/image/Logo.png");
    // Both states start with the same resource image, so the image style shows no change until
    // setImage() is called.
    QString imageOn = QStringLiteral(":/prefix/image/Logo.png");
    // Margin in pixels between the track's edge and the knob; the text rectangles use it too.
    int space = 2;
    int rectRadius = 5;
    // Pixels per animation tick, recomputed as half the width at every tick.
    int step = 0;
    int startX = 0;
    int endX = 0;
    QTimer animationTimer;
};

#endif // SWITCHBUTTON_H
