/*
 * Runs the preset-rename dialog. setTextUI resets the buttons' hover look, loads the name selected
 * for overtyping and sets the texts. Each edit then passes through nameFits, and OK is enabled
 * only while the name encodes in GBK within PresetNameBytes bytes. OK, or Return, Enter or Space
 * while OK is enabled, closes with -1 and then emits sigEnterName with the edited text. Cancel,
 * Escape and the close box also close with -1 but emit nothing, so callers learn the name only
 * from the signal.
 */
#include "enterdialog.h"

#include "ui_enterdialog.h"

#include "alldata.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QTextCodec>

EnterDialog::EnterDialog(QWidget *parent)
    : DialogFrame(parent)
    , ui(new Ui::EnterDialog)
{
    ui->setupUi(this);
    setupFrame(TitleBar::System);
}

EnterDialog::~EnterDialog() = default;

bool EnterDialog::nameFits(const QString &name)
{
    // Without a GBK codec no name fits, and OK stays disabled.
    const QTextCodec *gbk = QTextCodec::codecForName("GBK");
    // A character without a GBK code would reach the device as '?'.
    return gbk && gbk->canEncode(name) && gbk->fromUnicode(name).size() <= PresetNameBytes;
}

void EnterDialog::setTextUI(const QString &name)
{
    // 1. No button keeps the hover look of the last opening.
    for (QPushButton *button : {ui->pushButton_1, ui->pushButton_2}) {
        button->setAttribute(Qt::WA_UnderMouse, false);
        QHoverEvent leave(QEvent::HoverLeave, QPointF(100, 50), QPointF(0, 0));
        QApplication::sendEvent(button, &leave);
    }

    // 2. The name, selected for overtyping; every change re-checks it.
    ui->lineEdit->clear();
    ui->lineEdit->setText(name);
    ui->lineEdit->setFocus();
    ui->lineEdit->selectAll();

    // 3. Texts.
    if (!knownLanguage())
        return;
    setWindowTitle(AllData::byLanguage("预设重命名", "預設重命名", "Preset rename"));
    ui->pushButton_1->setText(AllData::byLanguage("取消", "取消", "Cancel"));
    ui->pushButton_2->setText(AllData::byLanguage("确认", "確認", "Yes"));
}

void EnterDialog::on_lineEdit_textChanged(const QString &text)
{
    if (nameFits(text)) {
        ui->label->clear();
        ui->pushButton_2->setEnabled(true);
        return;
    }
    if (knownLanguage())
        ui->label->setText(AllData::byLanguage("名字过长", "名字過長", "Name too long"));
    ui->pushButton_2->setEnabled(false);
}

void EnterDialog::on_pushButton_1_clicked()
{
    done(-1);
}

void EnterDialog::on_pushButton_2_clicked()
{
    done(-1);
    emit sigEnterName(ui->lineEdit->text());
}

void EnterDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // These keys confirm only while the name fits; otherwise they are ignored.
        if (ui->pushButton_2->isEnabled())
            on_pushButton_2_clicked();
        break;
    case Qt::Key_Escape:
        done(-1);
        break;
    default:
        break;
    }
}

void EnterDialog::closeEvent(QCloseEvent *event)
{
    done(-1);
    event->accept();
}

void EnterDialog::applyFonts()
{
    ui->lineEdit->setFont(frameFont(heightFontPixels(ui->lineEdit, 0.6)));
    const QFont buttons = frameFont(heightFontPixels(ui->pushButton_1, 0.5));
    ui->pushButton_1->setFont(buttons);
    ui->pushButton_2->setFont(buttons);
}
