/*
 * Shows a frameless progress box: setLoad drives the bar and setText the label. It closes only
 * through dialogHide, which sets the one-shot closeAllowed flag that closeEvent consumes. A
 * repeating stallTimer restarts on each changed percentage. Each timeout without progress turns
 * the bar chunk a fainter red, and the timeout after the eleventh such period hides the box and
 * emits sigHide.
 */
#include "waitdialog.h"

#include "framelessframe.h"
#include "ui_waitdialog.h"

#include "alldata.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace {
// 3000 ms per period. With LastStallPeriod 11, timeouts 1 to 11 fade the bar and the 12th, about
// 36 s after the last change, hides the box.
const int StallPeriodMs = 3000;
const int LastStallPeriod = 11;
}

WaitDialog::WaitDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::WaitDialog)
    , stallTimer(this)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint);
    ui->progressBar->setValue(0);
    stallTimer.setObjectName(QStringLiteral("stallTimer"));
    connect(&stallTimer, &QTimer::timeout, this, &WaitDialog::onTimeoutHide);
    designSize = size();
}

WaitDialog::~WaitDialog() = default;

void WaitDialog::setLoad(int percent)
{
    // A repeated percentage is ignored, so it neither clears the red tint nor restarts the stall
    // count.
    if (percent == ui->progressBar->value())
        return;
    stallTimer.stop();
    ui->progressBar->setValue(percent);
    ui->progressBar->setStyleSheet(QString());
    stallCount = 0;
    stallTimer.start(StallPeriodMs);
}

void WaitDialog::setText(const QString &text)
{
    ui->label->setText(text);
}

void WaitDialog::dialogHide()
{
    stallTimer.stop();
    stallCount = 0;
    closeAllowed = true;
    emit sigHide();
    close();
}

void WaitDialog::onTimeoutHide()
{
    // Only stallCount values 0 to 10 reach the tint below; the next timeout closes the box.
    if (stallCount >= LastStallPeriod) {
        dialogHide();
        return;
    }
    // The alpha falls from 200 to 150, then stays at 100 for every later period.
    const int alpha = stallCount == 0 ? 200 : (stallCount == 1 ? 150 : 100);
    ui->progressBar->setStyleSheet(
        QStringLiteral("QProgressBar::chunk{background-color: rgba(255, 107, 107, %1);}").arg(alpha));
    ++stallCount;
}

void WaitDialog::closeEvent(QCloseEvent *event)
{
    if (closeAllowed) {
        // Cleared again, so the next close also has to come through dialogHide.
        closeAllowed = false;
        stallTimer.stop();
        event->accept();
    } else {
        event->ignore();
    }
}

void WaitDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape would reject the dialog behind the owner's back: refused like any close.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WaitDialog::showEvent(QShowEvent *event)
{
    // 1. Title in the current language.
    switch (LanguageIndex) {
    case 1:
        setWindowTitle(QStringLiteral("進度"));
        break;
    case 2:
        setWindowTitle(QStringLiteral("Progress bar"));
        break;
    default:
        setWindowTitle(QStringLiteral("进度"));
        break;
    }

    // 2. A new run starts at 0 with the stall period running.
    stallTimer.start(StallPeriodMs);
    ui->progressBar->setValue(0);

    // 3. The design size, scaled while the main window is maximised, centred on the primary screen.
    FramelessFrame::fixAndCentre(this, FramelessFrame::scaledSize(designSize));

    // 4. Fonts; no font while a height is still unknown.
    const int labelPixels = int(FontBaseHeight * 0.6);
    if (labelPixels > 0) {
        QFont font(QStringLiteral("Microsoft YaHei"));
        font.setPixelSize(labelPixels);
        ui->label->setFont(font);
    }
    const int barPixels = int(ui->progressBar->height() * 0.5);
    if (barPixels > 0) {
        QFont font(QStringLiteral("Microsoft YaHei"));
        font.setPixelSize(barPixels);
        ui->progressBar->setFont(font);
    }

    QDialog::showEvent(event);
}
