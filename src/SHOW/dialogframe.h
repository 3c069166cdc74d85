#ifndef DIALOGFRAME_H
#define DIALOGFRAME_H

#include <QDialog>
#include <QFont>
#include <QPoint>
#include <QSize>

class QMouseEvent;

// The frame every settings dialog stands on: its own title bar (widget_T) that drags the
// dialog, a fixed size that follows the main window's maximised state, centring on the
// screen, fonts sized from the main window's button height and a close button.
class DialogFrame : public QDialog
{
    Q_OBJECT

public:
    explicit DialogFrame(QWidget *parent = nullptr);

    // The size the form gave the dialog; -1 x -1 until the frame is set up.
    QSize designSize() const { return design; }
    bool isDragging() const { return dragFlag; }

    // The font of every dialog: "Microsoft YaHei" at the given pixel size.
    static QFont frameFont(int pixelSize);
    // FontBaseHeight times the factor, truncated.
    static int baseFontPixels(double factor);
    // A widget's height times the factor, truncated.
    static int heightFontPixels(const QWidget *widget, double factor);
    // Whether LanguageIndex names one of the three languages; texts stay as they are otherwise.
    static bool knownLanguage();

protected:
    enum class TitleBar { Own, System, SystemWithMinimise };

    // After the form is set up: window flags, the title-bar filter, the logo and the design size.
    void setupFrame(TitleBar titleBar = TitleBar::Own);
    // The window title and the title bar's text (label_tip).
    void setTitleText(const QString &text);
    // The size showEvent fixes: the design size, scaled while the main window is maximised.
    virtual QSize targetSize() const;
    // The dialog's font rule, run at every showing after it is sized and centred.
    virtual void applyFonts() {}
    // Whether a press on the title bar starts a drag.
    virtual bool startsDrag(const QMouseEvent *event) const;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // Every descendant of type W gets the font of the given pixel size.
    template <typename W>
    void setDescendantFonts(int pixelSize, bool namedOnly = false)
    {
        const QFont font = frameFont(pixelSize);
        for (W *widget : findChildren<W *>()) {
            if (!namedOnly || !widget->objectName().isEmpty())
                widget->setFont(font);
        }
    }

private:
    QWidget *titleBar = nullptr;
    QSize design{-1, -1};
    QPoint pressPoint{0, 0};
    bool dragFlag = false;
};

#endif // DIALOGFRAME_H
