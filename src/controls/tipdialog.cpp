/*
 * Implements the frameless message box. The constructor builds the generated form, lets the title
 * widget drag the window and records the form's size as the design size. setTipData() fills
 * buttons, texts and icon before each showing, and showEvent() sizes, places and sets fonts every
 * time the box appears. Every way out calls done() with 0, 1 or -1, which ends exec() with that
 * code; the single-shot hide timer closes with -1.
 */
#include "tipdialog.h"

#include "framelessframe.h"
#include "ui_tipdialog.h"

#include "alldata.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPixmap>

namespace {
const int IconSide = 60;
}

TipDialog::TipDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TipDialog)
    , hideTimer(this)
{
    ui->setupUi(this);
    // Without the system frame, the TitleBarDrag on widget_T provides moving; the dialog owns it
    // as its QObject parent.
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    new TitleBarDrag(this, ui->widget_T);
    ui->label_T->setPixmap(QPixmap(QStringLiteral(":/prefix/image/Logo_T.png")));
    ui->label_T->setScaledContents(true);
    // Taken right after setupUi() and before any showing, so showEvent() always scales from the
    // form's own size and never from an already scaled one.
    designSize = size();
    hideTimer.setObjectName(QStringLiteral("hideTimer"));
    hideTimer.setSingleShot(true);
    connect(&hideTimer, &QTimer::timeout, this, &TipDialog::onTimeoutHide);
}

TipDialog::~TipDialog() = default;

void TipDialog::setTipData(int mode, const QString &iconPath, const QString &title, const QString &text,
                           const QString &button1Text, const QString &button2Text,
                           const QString &button3Text)
{
    // 1. Buttons by mode; any other mode leaves them as they were.
    if (mode >= 0 && mode <= 3) {
        // The mode counts visible buttons: 0 hides all, 1 shows button 1, 2 buttons 1 and 2, 3 all
        // three; texts are set even on hidden buttons.
        ui->pushButton_1->setVisible(mode >= 1);
        ui->pushButton_2->setVisible(mode >= 2);
        ui->pushButton_3->setVisible(mode >= 3);
    }

    // 2. Texts.
    ui->pushButton_3->setText(button3Text);
    ui->pushButton_2->setText(button2Text);
    ui->pushButton_1->setText(button1Text);
    setWindowTitle(title);
    ui->label_tip->setText(title);
    ui->label_text->setText(text);

    // 3. Icon; a path that does not load leaves an empty pixmap.
    const QPixmap icon(iconPath);
    // Scaled to 60 by 60 whatever its aspect ratio.
    ui->label_icon->setPixmap(icon.isNull() ? QPixmap()
                                            : icon.scaled(IconSide, IconSide, Qt::IgnoreAspectRatio,
                                                          Qt::SmoothTransformation));
    ui->label_icon->setAlignment(Qt::AlignCenter);

    // 4. A button under the pointer when the box last closed must not stay highlighted.
    for (QPushButton *button : {ui->pushButton_1, ui->pushButton_2, ui->pushButton_3}) {
        // Clearing the under-mouse flag and sending a HoverLeave makes the button paint as not
        // hovered.
        button->setAttribute(Qt::WA_UnderMouse, false);
        QHoverEvent leave(QEvent::HoverLeave, QPointF(100, 50), QPointF(0, 0));
        QApplication::sendEvent(button, &leave);
    }
}

void TipDialog::onTipSetText(const QString &text)
{
    ui->label_text->setText(text);
}

void TipDialog::onTimeoutHide()
{
    done(-1);
}

void TipDialog::startHideTimer(int msec)
{
    // Starting a running timer restarts it with the new interval.
    hideTimer.start(msec);
}

void TipDialog::on_pushButton_1_clicked()
{
    done(0);
}

void TipDialog::on_pushButton_2_clicked()
{
    done(1);
}

void TipDialog::on_pushButton_3_clicked()
{
    done(-1);
}

void TipDialog::on_toolButton_Close_clicked()
{
    done(-1);
}

void TipDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // These keys give 0 even in mode 0, when button 1 is hidden; the base handler is never
        // called, so other keys do nothing.
        done(0);
        break;
    case Qt::Key_Escape:
        done(-1);
        break;
    default:
        break;
    }
}

void TipDialog::closeEvent(QCloseEvent *event)
{
    // Every close, the system's included, reports -1; accepting lets the close go ahead.
    done(-1);
    event->accept();
}

void TipDialog::showEvent(QShowEvent *)
{
    // 1. The design size, scaled while the main window is maximised, centred on the primary screen.
    FramelessFrame::fixAndCentre(this, FramelessFrame::scaledSize(designSize));

    // 2. Fonts from the current heights; no font while a height is still unknown.
    for (QPushButton *button : {ui->pushButton_1, ui->pushButton_2, ui->pushButton_3}) {
        // Half the button's height: a 40-pixel button gets 20-pixel text; a zero height keeps the
        // current font.
        const int pixels = int(button->height() * 0.5);
        if (pixels > 0) {
            QFont font(QStringLiteral("Microsoft YaHei"));
            font.setPixelSize(pixels);
            button->setFont(font);
        }
    }
    // The text font is 0.6 of FontBaseHeight, truncated: 30 gives 18 pixels.
    const int textPixels = int(FontBaseHeight * 0.6);
    if (textPixels > 0) {
        QFont font(QStringLiteral("Microsoft YaHei"));
        font.setPixelSize(textPixels);
        ui->label_text->setFont(font);
    }
}
