// The data-lock dialog on its own: its texts, and what OK and the left button do in every
// lock state, with the device there or not.

#include "alldata.h"
#include "communicationthread.h"
#include "encryptionwindows.h"
#include "locktests.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

using communication::CommunicationThread;
using locktests::TipAnswers;

namespace {

// Marker for the lockMeanwhile column meaning the lock is left as it is after typing; any other
// value in that column is written into DataLock between typing and the click.
const QString NoChange = QStringLiteral("-");

// Types each character as a key press with that text, also characters without a key.
void typeText(QWidget *widget, const QString &text)
{
    // Each character is sent as a click with Qt::Key_unknown and the character as the event text.
    // Characters that have no Qt key code, such as 'ä' or a Chinese character, therefore still
    // reach the line edit through its key handling, so the dialog's input filtering sees them as
    // typed input.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

} // namespace

// Each test row gets a fresh dialog from init(). The four widget pointers are children of that
// dialog, found by object name. They dangle once cleanup() resets the dialog, so only init() may
// set them.
class LockDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openingTexts_data();
    void openingTexts();
    void states_data();
    void states();
    void errorLineClearedByItsTimer();

private:
    std::unique_ptr<EncryptionWindows> dialog;
    QLineEdit *edit = nullptr;
    QPushButton *left = nullptr;
    QPushButton *ok = nullptr;
    QLabel *errorLine = nullptr;
};

// Runs before every row. It resets the shared model, marks the device as connected so rows start
// with it present, and builds a new dialog. The QVERIFY fails the row at once if any widget name
// is missing, because every later step dereferences these pointers.
void LockDialogTest::init()
{
    locktests::resetModel();
    CommunicationThread::isConnected = true;
    dialog = std::make_unique<EncryptionWindows>();
    edit = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
    left = dialog->findChild<QPushButton *>(QStringLiteral("pushButton_1"));
    ok = dialog->findChild<QPushButton *>(QStringLiteral("pushButton_2"));
    errorLine = dialog->findChild<QLabel *>(QStringLiteral("label"));
    QVERIFY(edit && left && ok && errorLine);
}

// The connection flag is static and outlives the dialog, so it is put back to false after each
// row.
void LockDialogTest::cleanup()
{
    dialog.reset();
    CommunicationThread::isConnected = false;
}

// The language column uses the indices 0, 1 and 2 for the zh-CN, zh-TW and English rows. The
// locked column decides whether DataLock holds a value when setTextUI runs, which turns the dialog
// from encrypt into decrypt and the left button from cancel into clear data.
void LockDialogTest::openingTexts_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QStringList>("texts");   // title, left button, OK button, placeholder

    QTest::newRow("zh-CN open") << 0 << false
        << QStringList{"加密", "取消", "加密", "请输入6位密码"};
    QTest::newRow("zh-TW open") << 1 << false
        << QStringList{"加密", "取消", "加密", "請輸入6位密碼"};
    QTest::newRow("en open") << 2 << false
        << QStringList{"Encryption", "Cancel", "Encrypt", "Please enter a 6-digit password"};
    QTest::newRow("zh-CN locked") << 0 << true
        << QStringList{"解密", "清除数据", "解密", "请输入6位密码"};
    QTest::newRow("zh-TW locked") << 1 << true
        << QStringList{"解密", "清除數據", "解密", "請輸入6位密碼"};
    QTest::newRow("en locked") << 2 << true
        << QStringList{"Decryption", "clear data", "Decrypt", "Please enter a 6-digit password"};
}

// The edit is given text and OK is enabled before setTextUI and show. This proves that opening
// clears the edit and disables OK, rather than both just starting that way. The value "abcdef"
// only makes the lock non-empty; its content is not checked here.
void LockDialogTest::openingTexts()
{
    QFETCH(int, language);
    QFETCH(bool, locked);
    QFETCH(QStringList, texts);
    LanguageIndex = language;
    DataLock = locked ? QStringLiteral("abcdef") : QString();
    edit->setText(QStringLiteral("123"));
    ok->setEnabled(true);

    dialog->setTextUI();
    dialog->show();
    // The focus, flag and size checks need the window on screen, so the test waits until it is
    // exposed.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QCOMPARE(QStringList({dialog->windowTitle(), left->text(), ok->text(), edit->placeholderText()}),
             texts);
    QVERIFY(edit->text().isEmpty());
    QVERIFY(!ok->isEnabled());
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    // The system title bar with a close button only, at the form's fixed size.
    QCOMPARE(dialog->windowFlags() & (Qt::FramelessWindowHint | Qt::WindowCloseButtonHint
                                      | Qt::WindowMinimizeButtonHint),
             Qt::WindowFlags(Qt::WindowCloseButtonHint));
    QCOMPARE(dialog->size(), QSize(340, 200));
}

// Each row gives the stored lock, the typed text, the device link, an optional lock change, the
// clicked button and the answers to any message boxes, followed by the expected results. In the
// "lock" row, nothing is stored, "123456" is typed and OK is clicked. DataLock becomes "123456",
// one command with sent("123456") goes out, sigPassword carries true, the dialog closes, and no
// label or box appears.
void LockDialogTest::states_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("lockMeanwhile");   // a load changes the lock while the dialog is open
    QTest::addColumn<int>("button");               // 1 left, 2 OK
    QTest::addColumn<QList<int>>("answers");       // to the message boxes, in order
    QTest::addColumn<QString>("lockAfter");
    QTest::addColumn<QByteArray>("command");       // payload sent, empty for none
    QTest::addColumn<int>("passwordSignal");       // -1 none, 0 unlocked, 1 locked
    QTest::addColumn<bool>("clearSignal");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("boxes");        // texts of the message boxes shown

    const QByteArray none;
    const QStringList noBox;
    const QString question = QStringLiteral("Do you want to clear all data?");
    const QString absent = QStringLiteral("Device not connected!");
    // Presets 1..6 keep their passwords in every command.
    const QString p2 = QStringLiteral("p2p2p2");
    // Builds the expected payload from seven password entries. Entry 1 is the "p2p2p2" that
    // states() puts in ScenePasswords[1], so every expected frame proves the other presets are
    // resent unchanged. The last entry is the new lock, and it is empty for an unlock.
    auto sent = [&p2](const QString &current) {
        return locktests::passwordPayload({QString(), p2, QString(), QString(), QString(), QString(), current});
    };

    QTest::newRow("lock") << "" << "123456" << true << NoChange << 2 << QList<int>()
        << "123456" << sent("123456") << 1 << false << false << "" << noBox;
    QTest::newRow("lock with letters, signs and a space") << "" << "aB3 ~!" << true << NoChange << 2
        << QList<int>() << "aB3 ~!" << sent("aB3 ~!") << 1 << false << false << "" << noBox;
    QTest::newRow("five characters") << "" << "12345" << true << NoChange << 2 << QList<int>()
        << "" << none << -1 << false << true << "" << noBox;
    // The edit takes at most six characters. Typing "1234567" leaves "123456", which becomes the
    // lock.
    QTest::newRow("a seventh character is not taken") << "" << "1234567" << true << NoChange << 2
        << QList<int>() << "123456" << sent("123456") << 1 << false << false << "" << noBox;
    // A non-ASCII character makes OK do nothing. No lock is set, no command goes out and the
    // dialog stays open.
    QTest::newRow("a character outside ASCII is refused") << "" << "12\u00e4456" << true << NoChange
        << 2 << QList<int>() << "" << none << -1 << false << true << "" << noBox;
    QTest::newRow("a Chinese character is refused") << "" << "123\u5bc645" << true << NoChange
        << 2 << QList<int>() << "" << none << -1 << false << true << "" << noBox;
    QTest::newRow("cancel while open") << "" << "123456" << true << NoChange << 1 << QList<int>()
        << "" << none << -1 << false << false << "" << noBox;
    // When the typed text matches the stored lock, the lock is cleared and the password payload is
    // sent with an empty current entry. sigPassword then carries false.
    QTest::newRow("unlock") << "654321" << "654321" << true << NoChange << 2 << QList<int>()
        << "" << sent(QString()) << 0 << false << false << "" << noBox;
    // The comparison is case-sensitive. "ABCDEF" against "abcdef" shows "Password error" and keeps
    // both the lock and the dialog.
    QTest::newRow("wrong letter case") << "abcdef" << "ABCDEF" << true << NoChange << 2
        << QList<int>() << "abcdef" << none << -1 << false << true << "Password error" << noBox;
    // With a lock stored, the left button asks the clear-data question. Only answer 1 emits
    // sigClearData and closes the dialog. Answer 0, a closed box (-1) and Return all keep the
    // dialog open. In every case, including answer 1, DataLock is left as it was.
    QTest::newRow("clear, cancel") << "abcdef" << "" << true << NoChange << 1 << QList<int>{0}
        << "abcdef" << none << -1 << false << true << "" << QStringList{question};
    QTest::newRow("clear, box closed") << "abcdef" << "" << true << NoChange << 1 << QList<int>{-1}
        << "abcdef" << none << -1 << false << true << "" << QStringList{question};
    QTest::newRow("clear, Return") << "abcdef" << "" << true << NoChange << 1
        << QList<int>{TipAnswers::Return} << "abcdef" << none << -1 << false << true << ""
        << QStringList{question};
    QTest::newRow("clear, OK") << "abcdef" << "" << true << NoChange << 1 << QList<int>{1}
        << "abcdef" << none << -1 << true << false << "" << QStringList{question};
    // Without the device, each action shows only the "not connected" box and changes nothing else,
    // and the dialog stays open.
    QTest::newRow("lock without device") << "" << "123456" << false << NoChange << 2 << QList<int>()
        << "" << none << -1 << false << true << "" << QStringList{absent};
    QTest::newRow("unlock without device") << "654321" << "654321" << false << NoChange << 2
        << QList<int>() << "654321" << none << -1 << false << true << "" << QStringList{absent};
    QTest::newRow("clear without device") << "abcdef" << "" << false << NoChange << 1 << QList<int>()
        << "abcdef" << none << -1 << false << true << "" << QStringList{absent};
    // The lock changes after typing but before OK. OK then leaves the new lock in place, sends
    // nothing and keeps the dialog open, now drawn for the new state.
    QTest::newRow("locked by a load meanwhile") << "" << "123456" << true << "999999" << 2
        << QList<int>() << "999999" << none << -1 << false << true << "" << noBox;
    QTest::newRow("unlocked by a load meanwhile") << "654321" << "654321" << true << "" << 2
        << QList<int>() << "" << none << -1 << false << true << "" << noBox;
}

// The spies are attached before setTextUI and show, so anything emitted while opening is counted
// as well. The lock change happens only after typing, which models a load arriving while the user
// types.
void LockDialogTest::states()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, connected);
    QFETCH(QString, lockMeanwhile);
    QFETCH(int, button);
    QFETCH(QList<int>, answers);
    QFETCH(QString, lockAfter);
    QFETCH(QByteArray, command);
    QFETCH(int, passwordSignal);
    QFETCH(bool, clearSignal);
    QFETCH(bool, visible);
    QFETCH(QString, label);
    QFETCH(QStringList, boxes);

    ScenePasswords[1] = QStringLiteral("p2p2p2");
    DataLock = stored;
    CommunicationThread::isConnected = connected;
    QSignalSpy commands(dialog.get(), &EncryptionWindows::sigSenderData);
    QSignalSpy passwords(dialog.get(), &EncryptionWindows::sigPassword);
    QSignalSpy clears(dialog.get(), &EncryptionWindows::sigClearData);
    dialog->setTextUI();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    typeText(edit, typed);
    if (lockMeanwhile != NoChange)
        DataLock = lockMeanwhile;

    // TipAnswers must exist before the click, because the message boxes open modally inside
    // click(). It answers them in the order given by answers and records their texts.
    TipAnswers tips(answers);
    (button == 1 ? left : ok)->click();

    QCOMPARE(tips.texts, boxes);
    QCOMPARE(DataLock, lockAfter);
    // No path through the dialog may overwrite another preset's stored password.
    QCOMPARE(ScenePasswords[1], QStringLiteral("p2p2p2"));
    QCOMPARE(dialog->isVisible(), visible);
    QCOMPARE(errorLine->text(), label);
    QCOMPARE(clears.count(), clearSignal ? 1 : 0);
    QCOMPARE(passwords.count(), passwordSignal < 0 ? 0 : 1);
    if (passwordSignal >= 0)
        QCOMPARE(passwords.first().first().toBool(), passwordSignal == 1);
    if (command.isEmpty()) {
        QCOMPARE(commands.count(), 0);
    } else {
        QCOMPARE(commands.count(), 1);
        // The eight arguments of sigSenderData are converted to ints and compared as a whole.
        // Arguments 2 to 7 are then rebuilt into a frame. mid(3, size - 4) drops the first three
        // bytes and the last byte. For a 12-byte frame it keeps bytes 3 to 10, which must equal
        // the expected payload.
        QVector<int> a;
        for (const QVariant &v : commands.first())
            a << v.toInt();
        QCOMPARE(a, QVector<int>({0, 255, 0xC0, 0x28, -1, 255, 255, 255}));
        QByteArray frame = AllData::buildCommandFrame(a[2], a[3], a[4], a[5], a[6], a[7]);
        QCOMPARE(frame.mid(3, frame.size() - 4), command);
    }
    // A dialog redrawn for a lock that changed meanwhile shows the new state.
    if (lockMeanwhile != NoChange)
        QCOMPARE(dialog->windowTitle(), lockMeanwhile.isEmpty() ? QStringLiteral("Encryption")
                                                                : QStringLiteral("Decryption"));
}

// Two wrong attempts start two single-shot 2000 ms timers named "passwordErrorTimer". Closing and
// reopening the dialog within that time keeps the error text. The first timer to run out clears it
// without closing the dialog or changing the lock.
void LockDialogTest::errorLineClearedByItsTimer()
{
    DataLock = QStringLiteral("abcdef");
    dialog->setTextUI();
    dialog->show();
    // Both attempts differ from the stored "abcdef", one by a letter and one only by case. The
    // edit is cleared before each attempt so that the second does not append to the first.
    for (const char *attempt : {"abcdeg", "ABCDEF"}) {
        edit->clear();
        typeText(edit, QString::fromLatin1(attempt));
        ok->click();
    }
    QCOMPARE(errorLine->text(), QStringLiteral("Password error"));
    const QList<QTimer *> timers = dialog->findChildren<QTimer *>(QStringLiteral("passwordErrorTimer"));
    QCOMPARE(timers.size(), 2);
    for (QTimer *timer : timers) {
        QVERIFY(timer->isActive() && timer->isSingleShot());
        QCOMPARE(timer->interval(), 2000);
    }
    // Reopened within the time, the line still shows the error.
    dialog->close();
    dialog->setTextUI();
    dialog->show();
    QCOMPARE(errorLine->text(), QStringLiteral("Password error"));
    // The first timer to run out clears it.
    locktests::fire(timers.first());
    QVERIFY(errorLine->text().isEmpty());
    QVERIFY(dialog->isVisible());
    QCOMPARE(DataLock, QStringLiteral("abcdef"));
}

// Entry point for a runner that runs several test objects in one process. It returns qExec's
// result, which is zero when every row passed.
int runLockDialogTests(int argc, char **argv)
{
    LockDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lockdialog.moc"
