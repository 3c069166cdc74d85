/*
 * Implements the shared base of the settings dialogs. setupFrame runs after the form is built: it
 * picks the window flags and, for the own title bar, finds widget_T, toolButton_Close and label_T
 * by object name, then records the design size. The event filter drags the dialog by that title
 * bar. Each showing sizes and centres the dialog from targetSize before calling the subclass's
 * applyFonts.
 */
#include "dialogframe.h"

#include "alldata.h"
#include "framelessframe.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

DialogFrame::DialogFrame(QWidget *parent)
    : QDialog(parent)
{
}

void DialogFrame::setupFrame(TitleBar bar)
{
    switch (bar) {
    case TitleBar::Own:
        setWindowFlags(Qt::CustomizeWindowHint | Qt::FramelessWindowHint);
        // Any of the three named widgets that the form lacks is skipped.
        titleBar = findChild<QWidget *>(QStringLiteral("widget_T"));
        if (titleBar)
            titleBar->installEventFilter(this);
        // The close button ends the dialog with -1.
        if (auto *close = findChild<QAbstractButton *>(QStringLiteral("toolButton_Close")))
            connect(close, &QAbstractButton::clicked, this, [this] { done(-1); });
        if (auto *logo = findChild<QLabel *>(QStringLiteral("label_T"))) {
            logo->setPixmap(QPixmap(QStringLiteral(":/prefix/image/Logo_T.png")));
            logo->setScaledContents(true);
        }
        break;
    case TitleBar::System:
        setWindowFlags(Qt::WindowCloseButtonHint);
        break;
    case TitleBar::SystemWithMinimise:
        setWindowFlags(Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
        break;
    }
    // Taken after the flags change. targetSize scales this size.
    design = size();
}

void DialogFrame::setTitleText(const QString &text)
{
    setWindowTitle(text);
    if (auto *tip = findChild<QLabel *>(QStringLiteral("label_tip")))
        tip->setText(text);
}

bool DialogFrame::knownLanguage()
{
    // This range test relies on the three languages having consecutive values in Language.
    return LanguageIndex >= Language::SimplifiedChinese && LanguageIndex <= Language::English;
}

QFont DialogFrame::frameFont(int pixelSize)
{
    QFont font(QStringLiteral("Microsoft YaHei"));
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    return font;
}

int DialogFrame::baseFontPixels(double factor)
{
    return int(FontBaseHeight * factor);
}

int DialogFrame::heightFontPixels(const QWidget *widget, double factor)
{
    // With no widget the result is 0, and frameFont then leaves the font size as it is.
    return widget ? int(widget->height() * factor) : 0;
}

QSize DialogFrame::targetSize() const
{
    return FramelessFrame::scaledSize(design);
}

bool DialogFrame::startsDrag(const QMouseEvent *) const
{
    return true;
}

bool DialogFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != titleBar)
        return false;
    // Only the three mouse events are mouse events: the title bar sees every other kind too.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (startsDrag(mouse)) {
            dragFlag = true;
            // The press point in title-bar coordinates is kept so that the grabbed spot stays
            // under the cursor. Pressing at (40, 10) and moving to screen (500, 300) puts the
            // dialog at (460, 290).
            pressPoint = QPoint(qRound(mouse->localPos().x()), qRound(mouse->localPos().y()));
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        dragFlag = false;
        break;
    case QEvent::MouseMove:
        if (dragFlag) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            move(qRound(mouse->screenPos().x()) - pressPoint.x(), qRound(mouse->screenPos().y()) - pressPoint.y());
        }
        break;
    default:
        break;
    }
    // Returning false lets the title bar handle every event as usual.
    return false;
}

// The dialog places itself, so the base class's placement does not run.
void DialogFrame::showEvent(QShowEvent *)
{
    FramelessFrame::fixAndCentre(this, targetSize());
    applyFonts();
}
