/*
 * Checks the mixer window against the ChannelData mix and savedMix levels and against the commands
 * it emits; each output has one column of level edits and on/off buttons. One RemixedWindows lives
 * for the whole run. init resets the model, hides the window and clears the highlight style sheets
 * a hover case may leave, so each case starts closed and unhighlighted. Cases fill levels, call
 * setTextUI or openWindow, act through clicks, keys, events or onValue_Vol, then compare records,
 * edit texts, button looks and spied signals.
 */
#include "viewtests.h"

#include "alldata.h"
#include "dlineedit.h"
#include "modalanswer.h"
#include "remixedview.h"
#include "remixedwindows.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using viewtests::lastArgs;

// Treats a button as on when its style sheet contains a gradient.
bool looksOn(const QToolButton *button)
{
    return button->styleSheet().contains("qlineargradient");
}

} // namespace

class MixerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void columnShowsInputLevels();
    void levelCommands_data();
    void levelCommands();
    void switchKeepsSavedLevel();
    void typedLevels_data();
    void typedLevels();
    void rowHighlightFollowsHover();
    void focusMovesBetweenColumns_data();
    void focusMovesBetweenColumns();
    void windowOpensWithColumnsInUse();

private:
    RemixedView *column(int k) const { return window->getViewObj(k); }
    void openWindow();

    std::unique_ptr<RemixedWindows> window;
};

// The window with its 440 cells is built once; each case starts with it closed.
void MixerTest::initTestCase()
{
    window = std::make_unique<RemixedWindows>();
}

void MixerTest::cleanupTestCase()
{
    window.reset();
}

void MixerTest::init()
{
    // Highlight style sheets are cleared by hand because the window is shared and a hover case
    // leaves them set.
    viewtests::resetModel();
    window->hide();
    for (int k = 0; k < OutputMax; ++k)
        window->getViewObj(k)->findChild<QLabel *>("label_CH")->setStyleSheet(QString());
    for (int i = 0; i < MixInput::Count; ++i)
        window->getLabelObj(i)->setStyleSheet(QString());
}

void MixerTest::openWindow()
{
    window->setTextUI();
    QVERIFY(viewtests::showActive(window.get()));
}

void MixerTest::columnShowsInputLevels()
{
    // Input i of output 5 gets level 4·i, so input 0 is at 0 with its button off, while every
    // other input is on.
    for (int i = 0; i < MixInput::Count; ++i)
        ChannelData[5].mix[i] = quint8(i * 4);
    window->setTextUI();

    RemixedView *c = column(5);
    QCOMPARE(c->findChild<QLabel *>("label_CH")->text(), QString("OUT6"));
    for (int i = 0; i < MixInput::Count; ++i) {
        DLineEdit *e = c->getLineEditObj(i);
        QCOMPARE(e->text(), QString::number(i * 4));
        QCOMPARE(e->currentValue(), i * 4);
        QCOMPARE(e->currentIndex(), i);
        QCOMPARE(looksOn(c->getButtonObj(i)), i > 0);
    }
    QVERIFY(!c->getButtonObj(22));
    QCOMPARE(column(16)->findChild<QLabel *>("label_CH")->text(), QString("OUT A"));
    QCOMPARE(window->windowTitle(), QString("Mixer Setup"));
    QCOMPARE(window->getLabelObj(0)->text(), QString("HL Input 1"));
    QCOMPARE(window->getLabelObj(21)->text(), QString("Opt/Coax/External R"));
}

void MixerTest::levelCommands_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("click");
    QTest::addColumn<int>("level");
    QTest::addColumn<QVector<int>>("command");
    QTest::addColumn<QByteArray>("payload");
    // Each row gives the output, the input, the start level, whether the button is clicked instead
    // of stepped, the expected level, and the command and payload. The payload carries the level
    // as one hex byte: 80 as 50, 11 as 0b, 0 as 00.
    QTest::newRow("input 20 of OUT6 stepped to 80")
        << 5 << 20 << 79 << false << 80 << QVector<int>{0, 255, 0x10, 0x17, 5, 20, 255, 255}
        << QByteArray("100105" "ffff50ffffff");
    QTest::newRow("input 3 of OUT1 stepped to 11")
        << 0 << 3 << 10 << false << 11 << QVector<int>{0, 255, 0x10, 0x18, 0, 3, 255, 255}
        << QByteArray("100000" "ffffff0b" "ffffffffffffffffffffffff");
    QTest::newRow("input 17 of OUT3 switched off")
        << 2 << 17 << 37 << true << 0 << QVector<int>{0, 255, 0x10, 0x17, 2, 17, 255, 255}
        << QByteArray("100102" "ffffffffff00");
}

void MixerTest::levelCommands()
{
    QFETCH(int, output);
    QFETCH(int, input);
    QFETCH(int, start);
    QFETCH(bool, click);
    QFETCH(int, level);
    QFETCH(QVector<int>, command);
    QFETCH(QByteArray, payload);
    ChannelData[output].mix[input] = quint8(start);
    window->setTextUI();
    QSignalSpy sent(window.get(), &RemixedWindows::sigSenderData);

    // A click on an input that is on switches it off to 0; otherwise onValue_Vol sets the level
    // directly.
    if (click)
        column(output)->getButtonObj(input)->click();
    else
        column(output)->onValue_Vol(input, level, true);

    QCOMPARE(int(ChannelData[output].mix[input]), level);
    QCOMPARE(column(output)->getLineEditObj(input)->text(), QString::number(level));
    QCOMPARE(looksOn(column(output)->getButtonObj(input)), level > 0);
    // Each change sends exactly one command.
    QCOMPARE(sent.count(), 1);
    QCOMPARE(lastArgs(sent), command);
    QCOMPARE(viewtests::frameFor(command), viewtests::expectedFrame(payload.constData()));
}

void MixerTest::switchKeepsSavedLevel()
{
    ChannelData[7].mix[4] = 37;
    window->setTextUI();
    RemixedView *c = column(7);
    // Spies on the column itself rather than on the window.
    QSignalSpy sent(c, &RemixedView::sigSenderData);

    // Switching off stores 37 in savedMix and sets the level to 0; switching on again restores 37.
    c->getButtonObj(4)->click();
    QCOMPARE(int(ChannelData[7].mix[4]), 0);
    QCOMPARE(int(ChannelData[7].savedMix[4]), 37);
    QCOMPARE(c->getLineEditObj(4)->text(), QString("0"));
    QVERIFY(!looksOn(c->getButtonObj(4)));
    c->getButtonObj(4)->click();
    QCOMPARE(int(ChannelData[7].mix[4]), 37);
    QVERIFY(looksOn(c->getButtonObj(4)));

    // Nothing saved: switching on gives full level.
    c->getButtonObj(9)->click();
    QCOMPARE(int(ChannelData[7].mix[9]), 100);
    // Three switches so far, one command each.
    QCOMPARE(sent.count(), 3);

    // Steps past the ends are refused.
    c->onValue_Vol(9, 101, true);
    c->onValue_Vol(4, -1, true);
    QCOMPARE(int(ChannelData[7].mix[9]), 100);
    QCOMPARE(int(ChannelData[7].mix[4]), 37);
    // The edit also keeps 100 after the refused 101, and the refused steps send nothing.
    QCOMPARE(c->getLineEditObj(9)->currentValue(), 100);
    QCOMPARE(sent.count(), 3);
}

void MixerTest::typedLevels_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("sends");
    // Typing 250 is held at 100, and typing 0 switches the input off. Typing 55 without Return is
    // dropped when focus moves to another column, which restores 20 and sends nothing.
    QTest::newRow("250 gives 100") << "250" << true << 100 << 1;
    QTest::newRow("0 switches off") << "0" << true << 0 << 1;
    QTest::newRow("not confirmed") << "55" << false << 20 << 0;
}

void MixerTest::typedLevels()
{
    QFETCH(QString, typed);
    QFETCH(bool, confirm);
    QFETCH(int, level);
    QFETCH(int, sends);
    ChannelData[1].mix[16] = 20;
    // A saved level of 66 lets the case check that typing never changes savedMix.
    ChannelData[1].savedMix[16] = 66;
    openWindow();
    RemixedView *c = column(1);
    QSignalSpy sent(c, &RemixedView::sigSenderData);

    DLineEdit *e = c->getLineEditObj(16);
    e->setFocus(Qt::OtherFocusReason);
    e->setText(typed);
    if (confirm)
        QTest::keyClick(e, Qt::Key_Return);
    else
        column(2)->setEditFocus(0);

    QCOMPARE(int(ChannelData[1].mix[16]), level);
    QCOMPARE(e->text(), QString::number(level));
    QCOMPARE(sent.count(), sends);
    QCOMPARE(int(ChannelData[1].savedMix[16]), 66);
    // After typing 0 the input is off, and clicking it on restores the saved 66.
    if (level == 0) {
        QVERIFY(!looksOn(c->getButtonObj(16)));
        c->getButtonObj(16)->click();
        QCOMPARE(int(ChannelData[1].mix[16]), 66);
    }
}

void MixerTest::rowHighlightFollowsHover()
{
    LanguageIndex = Language::English;
    window->setTextUI();
    QToolButton *button = column(2)->getButtonObj(3);
    QSignalSpy hovered(column(2), &RemixedView::sigHoverButton);

    // Enter on input 3's button emits sigHoverButton with 3. It marks that input's row label,
    // label_HL_4, and the column header with the 252, 67, 65 colour, while other row labels stay
    // plain.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    QCOMPARE(hovered.count(), 1);
    QCOMPARE(hovered.at(0).at(0).toInt(), 3);
    QLabel *row = window->getLabelObj(3);
    QCOMPARE(row->objectName(), QString("label_HL_4"));
    QVERIFY(row->styleSheet().contains("252, 67, 65"));
    QVERIFY(column(2)->findChild<QLabel *>("label_CH")->styleSheet().contains("252, 67, 65"));
    QVERIFY(window->getLabelObj(4)->styleSheet().isEmpty());

    // Leave clears both highlights.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    QVERIFY(row->styleSheet().isEmpty());
    QVERIFY(column(2)->findChild<QLabel *>("label_CH")->styleSheet().isEmpty());
}

void MixerTest::focusMovesBetweenColumns_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("input");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("to");
    // Columns wrap at each model's count: 16 columns for model 2 and 10 for model 0, and model 1
    // goes back to column 0 after column 12. Column 16, OUT A, keeps the focus.
    QTest::newRow("right from OUT16 wraps") << 2 << 15 << 0 << true << 0;
    QTest::newRow("left from OUT1 wraps") << 2 << 0 << 0 << false << 15;
    QTest::newRow("right in OUT5, input 18") << 2 << 4 << 18 << true << 5;
    QTest::newRow("left in OUT9") << 2 << 8 << 21 << false << 7;
    QTest::newRow("model 0 closes after OUT10") << 0 << 9 << 2 << true << 0;
    QTest::newRow("model 0 left from OUT1") << 0 << 0 << 2 << false << 9;
    QTest::newRow("model 1 closes after OUT12") << 1 << 11 << 5 << true << 0;
    QTest::newRow("OUT A takes no part") << 2 << 16 << 1 << true << -1;
}

void MixerTest::focusMovesBetweenColumns()
{
    QFETCH(int, model);
    QFETCH(int, from);
    QFETCH(int, input);
    QFETCH(bool, right);
    QFETCH(int, to);
    ModelIndex = model;
    // Output k holds level k+1 at this input, so the focused edit's selected text shows which
    // column took the focus and that its whole text is selected.
    for (int k = 0; k < OutputMax; ++k)
        ChannelData[k].mix[input] = quint8(k + 1);
    openWindow();

    DLineEdit *source = column(from)->getLineEditObj(input);
    source->setFocus(Qt::OtherFocusReason);
    QVERIFY(source->hasFocus());
    QTest::keyClick(source, right ? Qt::Key_Right : Qt::Key_Left);

    // A target of -1 means the key leaves the focus where it was.
    if (to < 0) {
        QVERIFY(source->hasFocus());
        return;
    }
    DLineEdit *target = column(to)->getLineEditObj(input);
    QVERIFY(target->hasFocus());
    QCOMPARE(target->selectedText(), QString::number(to + 1));
}

void MixerTest::windowOpensWithColumnsInUse()
{
    OutputCount = 10;
    window->setTextUI();
    QSize size;
    QVector<bool> shown;
    int columnWidth = 0;
    int areaWidth = 0;
    // Runs while exec shows the dialog: it records the size, column visibility and widths, then
    // closes the dialog.
    auto answer = kemrtest::answerModal([&](QDialog *dialog) {
        size = dialog->size();
        for (int k = 0; k < OutputMax; ++k)
            shown << column(k)->isVisible();
        columnWidth = column(0)->width();
        areaWidth = dialog->findChild<QWidget *>("scrollArea")->width();
        dialog->findChild<QToolButton *>("toolButton_Close")->click();
        return QString();
    });
    QCOMPARE(window->exec(), -1);
    QVERIFY2(answer->answered, qPrintable(answer->error));
    // The dialog opens at 1000 by 620, with only columns 0 to 9 shown.
    QCOMPARE(size, QSize(1000, 620));
    QCOMPARE(shown.count(true), 10);
    QVERIFY(shown.at(9) && !shown.at(10));
    // Each column is a ninth of the scroll area's width.
    QCOMPARE(columnWidth, areaWidth / 9);
}

int runMixerTests(int argc, char **argv)
{
    // Runs every MixerTest slot with the given command line and returns QTest::qExec's result.
    MixerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mixer.moc"
