/*
 * Schedules a one-shot answer to the next modal dialog. schedule creates a shared ModalAnswer,
 * keeps only a weak pointer in a zero-timer, and returns the shared pointer to the test. poll then
 * re-arms itself every RetryMs until a visible modal QDialog that passes the optional class filter
 * appears, or until maxTries polls are spent. On a match it records the class, title and
 * label_text, marks the answer finished, and runs the action. A non-empty result becomes error and
 * rejects the dialog. The public helpers differ only in the action they pass and, for
 * answerModalOf, the class filter.
 */
#include "modalanswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace kemrtest {

namespace {

// Yields the active modal widget only when it is a visible QDialog and, if className is given,
// inherits it. A modal widget that is not a QDialog, or one of another class, gives null, so
// polling goes on.
QDialog *activeModalDialog(const char *className)
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (dialog && className && !dialog->inherits(className))
        return nullptr;
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

void poll(std::weak_ptr<ModalAnswer> weak, std::function<QString(QDialog *)> action, int maxTries,
          const char *className)
{
    // Only a weak pointer travels with the timers: once the test drops its ModalAnswerPtr, lock()
    // fails and the chain of polls ends without touching any later dialog.
    const ModalAnswerPtr answer = weak.lock();
    if (!answer || answer->finished)
        return;
    ++answer->tries;
    QDialog *dialog = activeModalDialog(className);
    if (!dialog) {
        // tries is counted before this check. With the defaults 250 and 20, the last poll runs
        // about 249 × 20 = 4980 ms after the first, which runs at once from the zero-timer.
        if (answer->tries >= maxTries) {
            answer->error = QStringLiteral("no modal dialog appeared after %1 tries").arg(answer->tries);
            answer->finished = true;
            return;
        }
        QTimer::singleShot(RetryMs, [weak, action, maxTries, className] {
            poll(weak, action, maxTries, className);
        });
        return;
    }

    answer->className = QString::fromLatin1(dialog->metaObject()->className());
    answer->title = dialog->windowTitle();
    if (const auto *label = dialog->findChild<QLabel *>(QStringLiteral("label_text")))
        answer->text = label->text();
    // finished is set before the action runs, so a waitFinished or a nested poll during the action
    // already sees the answer as done; answered becomes true only after the action returns an
    // empty text.
    answer->finished = true;

    // The action may close or delete the dialog; the QPointer turns null if the dialog is deleted,
    // so the reject below only touches a dialog that still exists.
    QPointer<QDialog> guard(dialog);
    const QString failure = action(dialog);
    if (failure.isEmpty()) {
        answer->answered = true;
        return;
    }
    answer->error = failure;
    // Rejecting a dialog that is still shown makes its exec() return, so a failed action cannot
    // leave the test blocked.
    if (guard && guard->isVisible())
        guard->reject();
}

ModalAnswerPtr schedule(std::function<QString(QDialog *)> action, int maxTries,
                        const char *className = nullptr)
{
    auto answer = std::make_shared<ModalAnswer>();
    std::weak_ptr<ModalAnswer> weak = answer;
    // A zero-timer fires only once an event loop runs, which is typically the exec() that the code
    // under test enters after the helper is scheduled.
    QTimer::singleShot(0, [weak, action, maxTries, className] {
        poll(weak, action, maxTries, className);
    });
    return answer;
}

} // namespace

ModalAnswerPtr answerModal(std::function<QString(QDialog *)> action, int maxTries)
{
    return schedule(std::move(action), maxTries);
}

ModalAnswerPtr answerModalOf(const char *className, std::function<QString(QDialog *)> action,
                             int maxTries)
{
    return schedule(std::move(action), maxTries, className);
}

ModalAnswerPtr clickModalButton(const QString &buttonName, int maxTries)
{
    return schedule(
        [buttonName](QDialog *dialog) -> QString {
            // findChild searches all descendants, so the button may sit in any nested layout
            // widget of the dialog.
            auto *button = dialog->findChild<QAbstractButton *>(buttonName);
            if (!button)
                return QStringLiteral("no button %1 in %2").arg(buttonName, dialog->objectName());
            if (!button->isVisible() || !button->isEnabled())
                return QStringLiteral("button %1 is hidden or disabled").arg(buttonName);
            button->click();
            return QString();
        },
        maxTries);
}

ModalAnswerPtr pressModalKey(int key, int maxTries)
{
    return schedule(
        [key](QDialog *dialog) -> QString {
            // Keys go to the widget that holds the focus inside the dialog; without one, the
            // dialog itself takes the key.
            QWidget *target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
            QTest::keyClick(target, Qt::Key(key));
            return QString();
        },
        maxTries);
}

ModalAnswerPtr closeModal(int maxTries)
{
    return schedule(
        [](QDialog *dialog) -> QString {
            dialog->close();
            return QString();
        },
        maxTries);
}

ModalAnswerPtr answerTip(int result, int maxTries)
{
    // Any result other than 0 or 1, not only -1, clicks toolButton_Close.
    switch (result) {
    case 0:
        return clickModalButton(QStringLiteral("pushButton_1"), maxTries);
    case 1:
        return clickModalButton(QStringLiteral("pushButton_2"), maxTries);
    default:
        return clickModalButton(QStringLiteral("toolButton_Close"), maxTries);
    }
}

bool waitFinished(const ModalAnswerPtr &answer, int timeoutMs)
{
    // Returns true as soon as finished is set, false if timeoutMs passes first. answer must not be
    // null.
    return QTest::qWaitFor([&answer] { return answer->finished; }, timeoutMs);
}

} // namespace kemrtest
