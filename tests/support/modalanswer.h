#ifndef MODALANSWER_H
#define MODALANSWER_H

// Answers the modal boxes a test triggers (TipDialog questions, WaitDialog
// runs, any QDialog run with exec()).
//
// Schedule the answer first, then run the code that opens the box:
//
//     auto answer = kemrtest::answerTip(1);          // "yes" on a two-button question
//     window.on_toolButton_Reset_clicked();          // runs TipDialog::exec() inside
//     QVERIFY2(answer->answered, qPrintable(answer->error));
//     QCOMPARE(answer->text, QStringLiteral("..."));
//
// From a zero-timer the helper looks for the active modal QDialog
// (QApplication::activeModalWidget()) and, while none is shown, looks again
// every RetryMs milliseconds, at most maxTries times. When it finds one it
// records the box's class, title and message text and runs the action once.
// An action that cannot be carried out (no such button, button hidden or
// disabled) records the reason in `error` and rejects the box, so a test never
// hangs in exec(). Polling stops as soon as the test drops the returned
// pointer, so a forgotten answer never answers a later box.

#include <QString>

#include <functional>
#include <memory>

class QDialog;

namespace kemrtest {

// What one scheduled answer did.
struct ModalAnswer {
    bool answered = false;   // a modal box was found and the action ran without error
    bool finished = false;   // the helper is done: answered, failed or out of tries
    int tries = 0;           // polls made
    QString className;       // class of the box, e.g. "TipDialog"
    QString title;           // its window title
    QString text;            // its message text (the QLabel "label_text"), empty when it has none
    QString error;           // why it was not answered; empty on success
};
using ModalAnswerPtr = std::shared_ptr<ModalAnswer>;

constexpr int DefaultTries = 250;
constexpr int RetryMs = 20;

// Runs action on the next modal box. The action may return a non-empty text to
// report a failure; the helper then stores it in `error` and rejects the box.
ModalAnswerPtr answerModal(std::function<QString(QDialog *)> action, int maxTries = DefaultTries);

// Like answerModal, for the next modal box that inherits className; other
// modal boxes shown meanwhile (a progress box) are left alone.
ModalAnswerPtr answerModalOf(const char *className, std::function<QString(QDialog *)> action,
                             int maxTries = DefaultTries);

// Clicks the visible, enabled button with this object name ("pushButton_2").
ModalAnswerPtr clickModalButton(const QString &buttonName, int maxTries = DefaultTries);

// Sends a key press and release to the box's focus widget, or to the box itself.
ModalAnswerPtr pressModalKey(int key, int maxTries = DefaultTries);

// Asks the box to close, as the window manager's close button does.
ModalAnswerPtr closeModal(int maxTries = DefaultTries);

// Leaves a TipDialog with the given result code: 0 clicks pushButton_1,
// 1 pushButton_2, -1 the title bar's close button.
ModalAnswerPtr answerTip(int result, int maxTries = DefaultTries);

// Spins the event loop until the answer is finished or timeoutMs has passed;
// for boxes opened later by a timer or a queued signal.
bool waitFinished(const ModalAnswerPtr &answer, int timeoutMs = 5000);

} // namespace kemrtest

#endif // MODALANSWER_H
