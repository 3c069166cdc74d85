/*
 * Shared setup and helpers for the lock tests. prepare moves the process into a temporary working
 * folder before the data tables are built, and resetModel puts the global data model back between
 * tests. passwordPayload builds the device's password record, and fire triggers a timer on the
 * spot. TipAnswers answers modal TipDialog boxes by checking the active modal widget on a chain of
 * single-shot timers, recording what each box showed.
 */
#include "locktests.h"

#include "alldata.h"
#include "tipdialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>
#include <QTimer>

namespace locktests {

namespace {
const int PollMs = 10;
}

void prepare()
{
    // Loading the name tables writes the language file below the working folder.
    static QTemporaryDir workDir;
    // The folder is static, so it outlives every test and stays the working folder until the run
    // ends.
    QDir::setCurrent(workDir.path());
    AllData::initPhaseTable();
    resetModel();
}

void resetModel()
{
    LanguageIndex = Language::English;
    AllData::loadNameTables();
    AllData::resetDeviceData();
    for (QString &password : ScenePasswords)
        password.clear();
    CurrentPreset = 40;
    LoadedFileName.clear();
    WindowMaximized = false;
    MaximizeScale = 1.0f;
}

QByteArray passwordPayload(const QStringList &passwords)
{
    QByteArray payload(1, char(0xC0));
    for (int i = 0; i < 7; ++i) {
        // value() gives an empty string past the list's end, so short lists fill up with empty
        // passwords. All empty gives 1 + 42 + 8 = 51 bytes.
        const QString password = passwords.value(i);
        payload += password.isEmpty() ? QByteArray(6, char(0xFF))
                                      : QTextCodec::codecForName("GBK")->fromUnicode(password);
    }
    return payload + QByteArray(8, char(0xFF));
}

void fire(QTimer *timer)
{
    // Stopped first, so it cannot fire a second time on its own later.
    timer->stop();
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

TipAnswers::TipAnswers(QList<int> list, std::function<void()> hook)
    : answers(std::move(list))
    , everyPoll(std::move(hook))
{
    // The first poll runs once the event loop turns, after the constructor returns.
    QTimer::singleShot(0, this, [this] { poll(); });
}

TipAnswers::~TipAnswers()
{
    stopped = true;
}

void TipAnswers::poll()
{
    if (stopped)
        return;
    // A fresh timer first: the answer below may run a nested event loop for a long time.
    QTimer::singleShot(PollMs, this, [this] { poll(); });
    if (everyPoll)
        everyPoll();
    QPointer<TipDialog> box = qobject_cast<TipDialog *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    const auto *text = box->findChild<QLabel *>(QStringLiteral("label_text"));
    const auto *first = box->findChild<QAbstractButton *>(QStringLiteral("pushButton_1"));
    // Recorded before answering; a missing label or button gives an empty string.
    texts << (text ? text->text() : QString());
    titles << box->windowTitle();
    buttons << (first ? first->text() : QString());
    // An exhausted list answers with 0, the first button.
    const int answer = answers.isEmpty() ? 0 : answers.takeFirst();
    if (answer == Return) {
        QTest::keyClick(box, Qt::Key_Return);
        return;
    }
    // Any value other than 1, -1 or Return picks the first button.
    const char *name = answer == 1 ? "pushButton_2" : answer == -1 ? "toolButton_Close" : "pushButton_1";
    auto *button = box->findChild<QAbstractButton *>(QString::fromLatin1(name));
    // A box with one button gets that one.
    if (!button || button->isHidden())
        button = box->findChild<QAbstractButton *>(QStringLiteral("pushButton_1"));
    if (button)
        button->click();
    else
        box->reject();
}

} // namespace locktests
