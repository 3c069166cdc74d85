#ifndef LOCKTESTS_H
#define LOCKTESTS_H

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class QTimer;

// Each file runs its own test class with QTest::qExec.
int runLockDialogTests(int argc, char **argv);
int runDataLockTests(int argc, char **argv);

namespace locktests {

// Once per run: working files in a temporary folder, English texts, tables built.
void prepare();
// The data model's reset state, no passwords, English texts.
void resetModel();

// The record of group 0xC0 for seven passwords (GBK; empty: six 0xFF), eight 0xFF bytes after them.
QByteArray passwordPayload(const QStringList &passwords);

// Fires a single-shot timer now, as if its time had run out.
void fire(QTimer *timer);

// Answers the message boxes (TipDialog) that open while it lives, one after the other, and
// keeps what each showed. Per box: 0 first button, 1 second button, -1 its close button,
// Answer::Return the Return key; when the list is used up, the first button. Polls on fresh
// single-shot timers, so it also answers boxes opened inside another box's answer.
class TipAnswers : public QObject
{
public:
    enum Answer { Return = 100 };
    explicit TipAnswers(QList<int> answers = {}, std::function<void()> everyPoll = {});
    ~TipAnswers() override;

    QStringList texts;    // message text of each box, in order
    QStringList titles;   // title of each box
    QStringList buttons;  // first-button text of each box

private:
    void poll();
    QList<int> answers;
    std::function<void()> everyPoll;
    bool stopped = false;
};

} // namespace locktests

#endif // LOCKTESTS_H
