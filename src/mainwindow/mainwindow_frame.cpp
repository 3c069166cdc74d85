// The frameless window: title-bar drag, minimise, maximise and restore, centring, fade-out
// close and fonts that follow the window size.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "channelwindows.h"
#include "dcombobox.h"
#include "dlineedit.h"
#include "framelessframe.h"
#include "mainwindowshared.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QResizeEvent>
#include <QSet>
#include <QToolButton>
#include <QToolTip>

using namespace mainwindow;

namespace {

constexpr int CloseFadeMs = 1200;
constexpr int MaximiseSettleMs = 100;

// Border and inner text margin of a band edit, on each side.
constexpr int BandEditPadding = 1 + 2;

QFont windowFont(int pixels)
{
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(qMax(1, pixels));
    return font;
}

// Gives the widget the window font at the pixel size, rounded; never below one pixel.
void setPixelFont(QWidget *widget, double pixels)
{
    widget->setFont(windowFont(qRound(pixels)));
}

// The largest pixel size, at most `pixels`, at which every Q text fits `room` pixels.
int fittingQPixels(int pixels, int room)
{
    for (; pixels > 1; --pixels) {
        const QFontMetrics metrics(windowFont(pixels));
        int widest = 0;
        for (const QString &text : QTable)
            widest = qMax(widest, metrics.horizontalAdvance(text));
        if (widest <= room)
            break;
    }
    return pixels;
}

// Descendants of the given class that carry an object name.
template <typename W>
QList<W *> namedDescendants(const QObject *root)
{
    QList<W *> found;
    const QList<W *> all = root->findChildren<W *>();
    for (W *widget : all) {
        if (!widget->objectName().isEmpty())
            found << widget;
    }
    return found;
}

} // namespace

bool MainWindow::eventFilter(QObject *obj, QEvent *event)
{
    // 1. The shortcut of the maximise button as a tooltip while the cursor is over it.
    if (obj == ui->pushButton_Max
        && ui->pushButton_Max->geometry().contains(mapFromGlobal(QCursor::pos()))) {
        QToolTip::showText(QCursor::pos(), AllData::byLanguage("快捷键: Ctrl+M", "快捷鍵: Ctrl+M",
                                                               "Shortcut keys: Ctrl+M"));
    }

    const auto type = event->type();
    const bool onTitle = obj == ui->TitleWidget;
    if (type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonPress
        || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // 2. Double click on the title bar toggles maximised and normal size.
        if (onTitle && type == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
            on_pushButton_Max_clicked();
            return true;
        }
        // 3. A press on the title bar of a normal window starts a drag.
        if (onTitle && type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton
            && !isMaximized()) {
            dragging = true;
            dragOffset = QPoint(qRound(mouse->localPos().x()), qRound(mouse->localPos().y()));
        }
        // 4.
        if (type == QEvent::MouseButtonRelease)
            dragging = false;
        // 5.
        if (type == QEvent::MouseMove && dragging)
            move(qRound(mouse->screenPos().x()) - dragOffset.x(),
                 qRound(mouse->screenPos().y()) - dragOffset.y());
    }
    // 6.
    return QMainWindow::eventFilter(obj, event);
}

void MainWindow::on_pushButton_Min_clicked()
{
    showMinimized();
}

void MainWindow::on_pushButton_Max_clicked()
{
    // 1. and 2. State, icon and the band widgets' sizes of the other state.
    if (isMaximized()) {
        ui->pushButton_Max->setIcon(QIcon(QStringLiteral(":/prefix/image/Max.png")));
        showNormal();
        ui->verticalSlider_Vol->setStyleSheet(QString());
        for (int b = 0; b < BandCount; ++b) {
            getQSliderObj(b)->setStyleSheet(QString());
            getCheckBox_Obj(b)->setFixedSize(18, 18);
            getEQnumWidObj(b)->setStyleSheet(QString());
        }
    } else {
        ui->pushButton_Max->setIcon(QIcon(QStringLiteral(":/prefix/image/RMax.png")));
        showMaximized();
        for (int b = 0; b < BandCount; ++b) {
            getCheckBox_Obj(b)->setFixedSize(22, 22);
            getEQnumWidObj(b)->setStyleSheet(QStringLiteral("QToolButton{border-radius:11px;}"));
        }
    }

    // 3. The new size takes effect while events run.
    AllData::waitMs(MaximiseSettleMs);

    // 4. The data-lock overlay covers the editor area between the tool row and the strips.
    const int top = ui->TitleWidget->height() + ui->widget_T->height();
    lockOverlay->setGeometry(QRect(QPoint(0, top),
                                   QPoint(ui->centralWidget->width() - 1,
                                          ui->centralWidget->height() - ui->scrollArea_CH->height() - 1)));

    // 5. Icons, curve buttons and strips.
    fitIconsAndRows();

    // 6.
    setFontSize();
}

// Title and mute icons at 0.8 of their buttons; curve buttons and strips fourteen and twelve
// to a row of their scroll areas.
void MainWindow::fitIconsAndRows()
{
    const int titleSide = int(ui->pushButton_Max->height() * 0.8);
    const QSize titleIcon(titleSide, titleSide);
    ui->pushButton_Min->setIconSize(titleIcon);
    ui->pushButton_Max->setIconSize(titleIcon);
    ui->pushButton_Close->setIconSize(titleIcon);
    const int muteSide = int(ui->toolButton_Mute->height() * 0.8);
    ui->toolButton_Mute->setIconSize(QSize(muteSide, muteSide));
    const int curveWidth = ui->scrollArea_EQ_Curve->width() / 14;
    const int stripWidth = ui->scrollArea_CH->width() / 12;
    for (int ch = 0; ch < StripCount; ++ch) {
        getButton_EqCurve_Obj(ch)->setFixedWidth(curveWidth);
        getCHnumWidObj(ch)->setFixedWidth(stripWidth);
        setCurveButton(ChannelData[ch].curveShown != 0, ch);
    }
}

void MainWindow::on_pushButton_Close_clicked()
{
    auto *fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(CloseFadeMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, this, &MainWindow::onCloseFinished);
    fade->start(QAbstractAnimation::KeepWhenStopped);
}

void MainWindow::onCloseFinished()
{
    emit LogClose();
    close();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (!isMaximized()) {
        FramelessFrame::placeOnScreen(this);
        WindowMaximized = false;
    } else {
        WindowMaximized = true;
    }
    for (int ch = 0; ch < StripCount; ++ch)
        getCHnumWidObj(ch)->resizeCover(true);
}

void MainWindow::setFontSize()
{
    // 2. Dialogs size their fonts from this height too.
    FontBaseHeight = ui->toolButton_Load->height();
    const double base = FontBaseHeight;

    // 3. By widget class. The widgets that step 4 gives their own size are left to it: a
    //    font set here would only be replaced (and a type box passes each one on to its
    //    popup list).
    QSet<const QWidget *> sizedLater{ui->pushButton_Mode, ui->label_Sound_N, ui->label_Sound_V};
    for (int b = 0; b < BandCount; ++b)
        sizedLater << getEdit_G_Obj(b) << getEdit_Q_Obj(b) << getEdit_F_Obj(b) << getBox_T_Obj(b);
    for (int ch = 0; ch < StripCount; ++ch)
        sizedLater << getButton_EqCurve_Obj(ch);
    const auto byClass = [&sizedLater](QWidget *widget, double pixels) {
        if (!sizedLater.contains(widget))
            setPixelFont(widget, pixels);
    };
    for (QLabel *label : namedDescendants<QLabel>(this)) {
        if (label != lockOverlay)
            byClass(label, base * 0.6);
    }
    for (QPushButton *button : namedDescendants<QPushButton>(this))
        byClass(button, button->height() * 0.7);
    for (QToolButton *button : namedDescendants<QToolButton>(this))
        byClass(button, base * 0.6);
    for (QCheckBox *box : namedDescendants<QCheckBox>(this))
        byClass(box, box->height() * 0.6);
    for (QComboBox *box : namedDescendants<QComboBox>(this))
        byClass(box, base * 0.6);
    for (QLineEdit *edit : namedDescendants<QLineEdit>(this)) {
        const bool crossover = edit == ui->lineEdit_H_Vol || edit == ui->lineEdit_L_Vol;
        byClass(edit, base * (crossover ? 0.6 : 0.5));
    }

    // 4. Band columns, curve buttons and the title bar. The band font follows the edits'
    //    height, but on a maximised window the columns widen less than they grow taller:
    //    the size is kept down so that the widest Q text still fits the narrowest column.
    int narrowest = ui->lineEdit_Q1->width();
    for (int b = 0; b < BandCount; ++b)
        narrowest = qMin(narrowest, getEdit_Q_Obj(b)->width());
    const int bandPixels = fittingQPixels(qRound(ui->lineEdit_Gain1->height() * 0.6),
                                          narrowest - 2 * BandEditPadding);
    for (int b = 0; b < BandCount; ++b) {
        setPixelFont(getEdit_G_Obj(b), bandPixels);
        setPixelFont(getEdit_Q_Obj(b), bandPixels);
        setPixelFont(getEdit_F_Obj(b), bandPixels);
        setPixelFont(getBox_T_Obj(b), bandPixels);
    }
    const double curvePixels = ui->scrollArea_EQ_Curve->height() * 0.4;
    for (int ch = 0; ch < StripCount; ++ch)
        setPixelFont(getButton_EqCurve_Obj(ch), curvePixels);
    const double titlePixels = ui->pushButton_Mode->height() * 0.5;
    for (QWidget *widget : std::initializer_list<QWidget *>{
             ui->pushButton_Mode, ui->label_Sound_N, ui->label_Sound_V, mainMenuBar, fileMenu,
             optionMenu, languageMenu})
        setPixelFont(widget, titlePixels);

    // 5.
    for (int ch = 0; ch < StripCount; ++ch)
        getCHnumWidObj(ch)->setFontSize();
}
