/*
 * Sets or removes the data-lock password held in DataLock. The same dialog encrypts when DataLock
 * is empty and decrypts otherwise. setTextUI resets it before use and records in shownLocked which
 * of the two states it showed. OK checks, in order, the entry length, that the lock has not
 * changed since, the device link, the password and whether the passwords can be sent. It then
 * flips DataLock, reports the change with sigPassword, closes the dialog and asks for the password
 * send. The other button cancels, or in decryption asks before emitting sigClearData.
 */
#include "encryptionwindows.h"
#include "ui_encryptionwindows.h"

#include "alldata.h"
#include "communicationthread.h"
#include "oneshottimer.h"
#include "protocol.h"
#include "tipdialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHoverEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// How long the wrong-password text stays on the error label.
const int ErrorShownMs = 2000;

QString notConnectedText()
{
    return AllData::byLanguage("设备未连接!", "設備未連接!", "Device not connected!");
}

} // namespace

EncryptionWindows::EncryptionWindows(QWidget *parent)
    : DialogFrame(parent)
    , ui(new Ui::EncryptionWindows)
{
    ui->setupUi(this);
    setupFrame(TitleBar::System);
    tipDialog.reset(new TipDialog);
    ui->lineEdit->keysOff = true;
    // Each character must be one GBK byte on the wire: printable ASCII only.
    ui->lineEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[\\x20-\\x7E]*")), ui->lineEdit));
}

EncryptionWindows::~EncryptionWindows() = default;

void EncryptionWindows::setTextUI()
{
    // 1. No button keeps its hover look from the last showing.
    for (QPushButton *button : {ui->pushButton_1, ui->pushButton_2}) {
        // Clearing WA_UnderMouse and sending a leave event drops any hover look left from the last
        // showing.
        button->setAttribute(Qt::WA_UnderMouse, false);
        QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1));
        QCoreApplication::sendEvent(button, &leave);
    }

    // 2., 3. An empty entry with the focus, OK disabled.
    ui->lineEdit->clear();
    ui->lineEdit->setFocus(Qt::OtherFocusReason);
    ui->pushButton_2->setEnabled(false);

    // 4. Texts by language and lock state; the error line keeps its text until its timer ends.
    shownLocked = !DataLock.isEmpty();
    // shownLocked is set before this language check, so OK compares against the right state even
    // when the texts stay unchanged.
    if (!knownLanguage())
        return;
    if (shownLocked) {
        setTitleText(AllData::byLanguage("解密", "解密", "Decryption"));
        ui->pushButton_1->setText(AllData::byLanguage("清除数据", "清除數據", "clear data"));
        ui->pushButton_2->setText(AllData::byLanguage("解密", "解密", "Decrypt"));
    } else {
        setTitleText(AllData::byLanguage("加密", "加密", "Encryption"));
        ui->pushButton_1->setText(AllData::byLanguage("取消", "取消", "Cancel"));
        ui->pushButton_2->setText(AllData::byLanguage("加密", "加密", "Encrypt"));
    }
    ui->lineEdit->setPlaceholderText(
        AllData::byLanguage("请输入6位密码", "請輸入6位密碼", "Please enter a 6-digit password"));
}

void EncryptionWindows::on_lineEdit_textChanged(const QString &text)
{
    // OK becomes usable once the entry reaches PasswordLength characters.
    ui->pushButton_2->setEnabled(text.size() >= PasswordLength);
}

bool EncryptionWindows::deviceConnected()
{
    if (communication::CommunicationThread::isConnected)
        return true;
    tipDialog->setTipData(1, QStringLiteral(":/prefix/image/error.png"), NameTables[Name::Prompted],
                          notConnectedText(), NameTables[Name::OK], QString(), QString());
    tipDialog->exec();
    return false;
}

void EncryptionWindows::on_pushButton_2_clicked()
{
    const QString entry = ui->lineEdit->text();
    if (entry.size() < PasswordLength)
        return;
    // A device load may have changed the lock while the dialog was open: show the new state.
    if (DataLock.isEmpty() == shownLocked) {
        // Redrawing the dialog for the new state is all that happens here; the user must press OK
        // again.
        setTextUI();
        return;
    }
    if (!deviceConnected())
        return;
    if (!DataLock.isEmpty() && entry != DataLock) {
        ui->label->setText(AllData::byLanguage("密码错误", "密碼錯誤", "Password error"));
        // A named one-shot timer clears the error text after ErrorShownMs.
        startOneShot(this, ErrorShownMs, QStringLiteral("passwordErrorTimer"),
                     [this] { ui->label->clear(); });
        return;
    }
    // A lock that the device cannot be told of is not shown either.
    if (!AllData::passwordsFitWith(DataLockEntry, DataLock.isEmpty() ? entry : QString())) {
        tipDialog->setTipData(1, QStringLiteral(":/prefix/image/error.png"), NameTables[Name::Error],
                              AllData::operationFailedText(), NameTables[Name::OK], QString(),
                              QString());
        tipDialog->exec();
        return;
    }

    // Decryption clears the lock and encryption stores the entry. Listeners learn the new state
    // before the dialog closes and before the send request goes out.
    if (!DataLock.isEmpty()) {
        DataLock.clear();
        emit sigPassword(false);
    } else {
        DataLock = entry;
        emit sigPassword(true);
    }
    done(-1);
    emit sigSenderData(0, protocol::NoReply, protocol::GroupPasswords, protocol::FieldPasswords, -1,
                       255, 255, 255);
}

void EncryptionWindows::on_pushButton_1_clicked()
{
    // With no lock this button is Cancel.
    if (DataLock.isEmpty()) {
        done(-1);
        return;
    }
    if (!deviceConnected())
        return;
    tipDialog->setTipData(2, QStringLiteral(":/prefix/image/warn.png"), NameTables[Name::Warning],
                          AllData::byLanguage("是否清除所有数据?", "是否清除所有數據?",
                                              "Do you want to clear all data?"),
                          NameTables[Name::Cancel], NameTables[Name::OK], QString());
    // The link may have ended while the question was open.
    if (tipDialog->exec() != 1 || !deviceConnected())
        return;
    // Clearing is only requested here; the dialog closes right after.
    emit sigClearData();
    done(-1);
}

void EncryptionWindows::closeEvent(QCloseEvent *event)
{
    // A close from the system title bar ends the dialog with -1, the same as the buttons.
    done(-1);
    event->accept();
}

void EncryptionWindows::applyFonts()
{
    // Each font is half a widget's height: the entry's for the entry, and the first button's for
    // both buttons.
    ui->lineEdit->setFont(frameFont(heightFontPixels(ui->lineEdit, 0.5)));
    const QFont buttonFont = frameFont(heightFontPixels(ui->pushButton_1, 0.5));
    ui->pushButton_1->setFont(buttonFont);
    ui->pushButton_2->setFont(buttonFont);
}
