/*
 * Drives the delay window through its rows, slider, edits, group buttons and timer, and checks the
 * shared ChannelData records and the commands emitted through sigSenderData. Each case gets a
 * freshly reset model and a new DelayWindows from init. It fills the records it needs, then calls
 * setTextUI, or openWindow where focus and keys matter, before touching a row. Commands are
 * compared as integer vectors whose index 4 names the output and whose indexes 5 and 6 carry the
 * delay's high and low byte; some cases also compare the byte frame built from them. Group cases
 * set delaySync on several outputs and check that moving one row reaches the others at once in the
 * records, and later, once, in the sent commands.
 */
#include "viewtests.h"

#include "alldata.h"
#include "cs_slider.h"
#include "delayview.h"
#include "delaywindows.h"
#include "dlineedit.h"
#include "modalanswer.h"
#include "testwidgets.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

using viewtests::args;
using viewtests::lastArgs;

// Finds a row's edit by object name, so unit must be "ms", "cm" or "inch"; any other unit makes
// findChild return a null pointer.
DLineEdit *edit(DelayView *row, const QString &unit)
{
    return row->findChild<DLineEdit *>("lineEdit_" + unit);
}

CS_Slider *slider(DelayView *row)
{
    return row->findChild<CS_Slider *>("horizontalSlider");
}

// Expected delay command for one output: index 4 holds the output, and indexes 5 and 6 split the
// delay into high and low byte, so a delay of 2000 gives 7 and 208.
QVector<int> delayCommand(int output, int delay)
{
    return {0, 255, 0x01, 0x05, output, delay >> 8, delay & 0xFF, 255};
}

// Puts the outputs, each with its delay, into one delay group.
void groupDelays(int group, const QList<QPair<int, int>> &members)
{
    for (const auto &member : members) {
        ChannelData[member.first].delay = quint16(member.second);
        ChannelData[member.first].delaySync = quint8(group);
    }
}

// How often the delay command of one output went out.
int sentFor(const QSignalSpy &spy, int output)
{
    int n = 0;
    // Counts only entries whose index 2 is 0x01, as delayCommand builds them, and whose index 4 is
    // the output, so group commands and other outputs are not counted.
    for (const QList<QVariant> &e : spy)
        n += e.at(2).toInt() == 0x01 && e.at(4).toInt() == output ? 1 : 0;
    return n;
}

} // namespace

class DelayTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowShowsRecord();
    void typedDelay_data();
    void typedDelay();
    void sliderMovesGroup();
    void steppedEditSendsGroupOnce();
    void earlyStopSendsGroup_data();
    void earlyStopSendsGroup();
    void focusLossKeepsRecordsAndSent_data();
    void focusLossKeepsRecordsAndSent();
    void membersHeldAtBounds();
    void sendsTheMembersItMoved_data();
    void sendsTheMembersItMoved();
    void joiningGroup();
    void windowRefreshesMovedRows();
    void windowOpensScaledWithRowsInUse();

private:
    DelayView *row(int output) const { return window->getChWidObj(output); }
    void openWindow();

    // Created in init and destroyed in cleanup, so no row or running timer carries over from one
    // case to the next.
    std::unique_ptr<DelayWindows> window;
};

void DelayTest::init()
{
    // The model is reset before the window is built, so the new rows start from default records.
    viewtests::resetModel();
    window = std::make_unique<DelayWindows>();
    kemrtest::setKineticScrolling(window.get(), false);
}

void DelayTest::cleanup()
{
    window.reset();
}

void DelayTest::openWindow()
{
    // setTextUI fills the rows from the records, so it runs after a case has set them and before
    // the window is shown.
    window->setTextUI();
    QVERIFY(viewtests::showActive(window.get()));
}

void DelayTest::rowShowsRecord()
{
    // Output 17 is labelled OUT B. Its delay of 25000 lies above the cap and is shown as the
    // capped 20.000 ms, 273.00 inch and slider value 960.
    ChannelData[17].channelType = ChannelType::Bypass;
    ChannelData[17].delay = 25000;
    ChannelData[17].delaySync = 3;
    ChannelData[3].channelType = ChannelType::SWL;
    ChannelData[3].delaySync = 9;
    window->setTextUI();

    DelayView *b = row(17);
    QCOMPARE(b->findChild<QLabel *>("label_CH")->text(), QString("OUT B"));
    QCOMPARE(b->findChild<QLabel *>("label_OutPut")->text(), QString("Bypass"));
    QCOMPARE(b->findChild<QLabel *>("label_cm")->text(), QString("cm"));
    QCOMPARE(edit(b, "ms")->text(), QString("20.000"));
    QCOMPARE(edit(b, "inch")->text(), QString("273.00"));
    QCOMPARE(edit(b, "cm")->styleSheet(), QString("color: rgb(220, 0, 0);"));
    QCOMPARE(slider(b)->value(), 960);
    // Only the button of the row's group, 3, carries a style sheet; the other five are empty.
    for (int id = 0; id <= 5; ++id)
        QCOMPARE(b->getButtonObj(id)->styleSheet().isEmpty(), id != 3);

    // Group 9 has no button among ids 0 to 5, so output 3 shows none of them marked.
    DelayView *d = row(3);
    QCOMPARE(d->findChild<QLabel *>("label_OutPut")->text(), QString("SWL"));
    for (int id = 0; id <= 5; ++id)
        QVERIFY(d->getButtonObj(id)->styleSheet().isEmpty());

    // Switching the language and calling setTextUI again relabels the window title and the unit
    // labels.
    LanguageIndex = Language::TraditionalChinese;
    window->setTextUI();
    QCOMPARE(row(0)->findChild<QLabel *>("label_CH")->text(), QString("OUT1"));
    QCOMPARE(row(0)->findChild<QLabel *>("label_cm")->text(), QString("釐米"));
    QCOMPARE(window->windowTitle(), QString("延時"));
}

void DelayTest::typedDelay_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("delay");
    QTest::addColumn<QStringList>("texts");
    // Each row types a value into one unit's edit, and all three edits then show the same stored
    // delay. For example, 34.6 cm and 13.65 inch both give 1000 and 1.000 ms, while 25 ms is held
    // at 20000.
    QTest::newRow("ms above the cap") << "ms" << "25" << 20000 << QStringList{"20.000", "692.00", "273.00"};
    QTest::newRow("ms 1") << "ms" << "1" << 1000 << QStringList{"1.000", "34.60", "13.65"};
    QTest::newRow("cm 34.6") << "cm" << "34.6" << 1000 << QStringList{"1.000", "34.60", "13.65"};
    QTest::newRow("cm at the cap") << "cm" << "692" << 20000 << QStringList{"20.000", "692.00", "273.00"};
    QTest::newRow("inch 13.65") << "inch" << "13.65" << 1000 << QStringList{"1.000", "34.60", "13.65"};
    QTest::newRow("inch 0") << "inch" << "0" << 0 << QStringList{"0.000", "0.00", "0.00"};
}

void DelayTest::typedDelay()
{
    QFETCH(QString, unit);
    QFETCH(QString, typed);
    QFETCH(int, delay);
    QFETCH(QStringList, texts);
    ChannelData[6].delay = 5000;
    openWindow();
    DelayView *r = row(6);
    // The spy starts after the window is open, so only commands caused by the typing are counted.
    QSignalSpy sent(window.get(), &DelayWindows::sigSenderData);

    DLineEdit *e = edit(r, unit);
    e->setFocus(Qt::OtherFocusReason);
    e->setText(typed);
    QTest::keyClick(e, Qt::Key_Return);

    QCOMPARE(int(ChannelData[6].delay), delay);
    // A confirmed entry sends exactly one command.
    QCOMPARE(sent.count(), 1);
    QCOMPARE(lastArgs(sent), delayCommand(6, delay));
    // The frame carries the delay as two zero-padded hex bytes after "0106ffff"; 1000 becomes 03
    // and e8.
    QCOMPARE(viewtests::frameFor(lastArgs(sent)),
             viewtests::expectedFrame(QByteArray("0106ffff" + QByteArray::number(delay >> 8, 16).rightJustified(2, '0') +
                                                 QByteArray::number(delay & 0xFF, 16).rightJustified(2, '0') +
                                                 "ffffffffffffffffffff")
                                          .constData()));
    QCOMPARE(edit(r, "ms")->text(), texts.at(0));
    QCOMPARE(edit(r, "cm")->text(), texts.at(1));
    QCOMPARE(edit(r, "inch")->text(), texts.at(2));
    // The slider is set to the step of the stored, possibly capped delay.
    QCOMPARE(slider(r)->value(), AllData::delayToSteps(delay));
}

void DelayTest::sliderMovesGroup()
{
    // Outputs 0 and 2 form group 2. Output 4 has a delay but no group and must not move.
    ChannelData[0].delay = 1000;
    ChannelData[2].delay = 5000;
    ChannelData[0].delaySync = 2;
    ChannelData[2].delaySync = 2;
    ChannelData[4].delay = 3000;
    window->setTextUI();
    QSignalSpy sent(window.get(), &DelayWindows::sigSenderData);

    // Moving output 0's slider to 96 sets it to 2000, and the member moves by the same amount,
    // from 5000 to 6000. Only output 0's command goes out now: 2000 as bytes 7 and 208.
    slider(row(0))->setValue(96);
    QCOMPARE(int(ChannelData[0].delay), 2000);
    QCOMPARE(int(ChannelData[2].delay), 6000);
    QCOMPARE(sent.count(), 1);
    QCOMPARE(lastArgs(sent), (QVector<int>{0, 255, 1, 5, 0, 7, 208, 255}));

    // Releasing the slider sends the moved member exactly once, 6000 as bytes 23 and 112, and
    // clears the pending send.
    emit slider(row(0))->sigReleaseValue(96);
    QCOMPARE(lastArgs(sent), (QVector<int>{0, 255, 1, 5, 2, 23, 112, 255}));
    QCOMPARE(sentFor(sent, 2), 1);
    QVERIFY(!row(0)->isSendPending());
    QCOMPARE(int(ChannelData[4].delay), 3000);
    // Output 1, which this case never sets, is expected at 20000 from the reset model.
    QCOMPARE(int(ChannelData[1].delay), 20000);
    QCOMPARE(edit(row(2), "ms")->text(), QString("6.000"));
}

void DelayTest::steppedEditSendsGroupOnce()
{
    ChannelData[0].delay = 1000;
    ChannelData[2].delay = 5000;
    ChannelData[0].delaySync = 2;
    ChannelData[2].delaySync = 2;
    window->setTextUI();
    DelayView *r = row(0);
    QSignalSpy sent(window.get(), &DelayWindows::sigSenderData);
    // The row's own timer defers the member's command.
    QTimer *timer = r->findChild<QTimer *>();
    QVERIFY(timer);

    // Two steps, to 49 and then 50, each send output 0 at once. The member follows by the same two
    // steps to 242 but is not sent yet, and a 1000 ms single-shot timer is left running.
    r->onValue_Delay_ms(1, 49, true);
    r->onValue_Delay_ms(1, 50, true);
    QCOMPARE(int(ChannelData[0].delay), AllData::stepsToDelay(50));
    QCOMPARE(int(ChannelData[2].delay), AllData::stepsToDelay(242));
    QCOMPARE(sentFor(sent, 0), 2);
    QCOMPARE(sentFor(sent, 2), 0);
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 1000);

    // Its timeout sends the moved member once and leaves nothing running.
    r->onTimeoutSend();
    QCOMPARE(sentFor(sent, 2), 1);
    QCOMPARE(lastArgs(sent), delayCommand(2, AllData::stepsToDelay(242)));
    QVERIFY(!timer->isActive());
    QVERIFY(!r->isSendPending());
}

void DelayTest::earlyStopSendsGroup_data()
{
    QTest::addColumn<bool>("focusLost");
    QTest::addColumn<int>("ownSends");
    // A step followed by focus loss sends output 0 a second time. A refused step, -1 here, sends
    // only the pending member, so output 0 goes out once.
    QTest::newRow("focus lost") << true << 2;
    QTest::newRow("refused step") << false << 1;
}

void DelayTest::earlyStopSendsGroup()
{
    QFETCH(bool, focusLost);
    QFETCH(int, ownSends);
    ChannelData[0].delay = 1000;
    ChannelData[2].delay = 5000;
    ChannelData[0].delaySync = 2;
    ChannelData[2].delaySync = 2;
    openWindow();
    DelayView *r = row(0);
    QSignalSpy sent(window.get(), &DelayWindows::sigSenderData);

    DLineEdit *ms = edit(r, "ms");
    ms->setFocus(Qt::OtherFocusReason);
    // One Up key in the focused ms edit steps output 0 to 49 and the member to 241, leaving the
    // member's command pending.
    QTest::keyClick(ms, Qt::Key_Up);
    QVERIFY(r->isSendPending());
    QCOMPARE(sentFor(sent, 2), 0);

    // Either path ends the stepping early, so the pending member is sent at once instead of
    // waiting for the timer.
    if (focusLost)
        edit(r, "cm")->setFocus(Qt::OtherFocusReason);
    else
        r->onValue_Delay_ms(1, -1, true);

    QVERIFY(!r->isSendPending());
    QCOMPARE(sentFor(sent, 2), 1);
    QCOMPARE(sentFor(sent, 0), ownSends);
    QCOMPARE(int(ChannelData[0].delay), AllData::stepsToDelay(49));
    QCOMPARE(int(ChannelData[2].delay), AllData::stepsToDelay(241));
    // The ms edit shows the stored delay as formatted by delayToText.
    QCOMPARE(ms->text(), AllData::delayToText(ChannelData[0].delay, 0));
}

void DelayTest::focusLossKeepsRecordsAndSent_data()
{
    // The record of output 3 changes while its ms edit has the focus (a device reply), to
    // this delay; 0: it does not.
    QTest::addColumn<int>("changedTo");
    QTest::newRow("focus in and out") << 0;
    QTest::newRow("record changed meanwhile") << 625;
}

// Outputs 3 and 10 share a group with delays off the step grid, as a device may report them.
// Clicking into the ms edit of output 3 and then into its cm edit, typing nothing, changes no
// delay; whatever the rows move is sent, so records and sent commands agree.
void DelayTest::focusLossKeepsRecordsAndSent()
{
    QFETCH(int, changedTo);
    groupDelays(4, {{3, 384}, {10, 1056}});
    openWindow();
    QSignalSpy sent(window.get(), &DelayWindows::sigSenderData);
    // Snapshot of every record before any click; commands sent afterwards overwrite the entries
    // they name.
    quint16 expected[OutputMax];
    for (int ch = 0; ch < OutputMax; ++ch)
        expected[ch] = ChannelData[ch].delay;

    QTest::mouseClick(edit(row(3), "ms"), Qt::LeftButton);
    QVERIFY(edit(row(3), "ms")->hasFocus());
    if (changedTo > 0)
        ChannelData[3].delay = quint16(changedTo);
    QTest::mouseClick(edit(row(3), "cm"), Qt::LeftButton);
    QVERIFY(edit(row(3), "cm")->hasFocus());

    // The last command sent for an output holds its record's delay; an output not sent keeps
    // the delay it had.
    for (const QList<QVariant> &e : sent) {
        // Only delay commands count. Their delay is rebuilt from the high and low byte, so 7 and
        // 208 give 2000.
        if (e.at(2).toInt() == 0x01 && e.at(3).toInt() == 0x05)
            expected[e.at(4).toInt()] = quint16(e.at(5).toInt() << 8 | e.at(6).toInt());
    }
    for (int ch = 0; ch < OutputMax; ++ch)
        QCOMPARE(int(ChannelData[ch].delay), int(expected[ch]));
    // With no device change, neither group member moves.
    if (changedTo == 0) {
        QCOMPARE(int(ChannelData[3].delay), 384);
        QCOMPARE(int(ChannelData[10].delay), 1056);
    } else {
        // The stored step count of 384 is applied again and the group moves with it.
        QVERIFY(ChannelData[3].delay != changedTo);
        QVERIFY(ChannelData[10].delay != 1056);
    }
    QCOMPARE(edit(row(3), "ms")->text(), AllData::delayToText(ChannelData[3].delay, 0));
    QVERIFY(!row(3)->isSendPending());
}

void DelayTest::membersHeldAtBounds()
{
    // Output 0 starts at step 100 and its group member at step 950.
    ChannelData[0].delay = quint16(AllData::stepsToDelay(100));
    ChannelData[1].delay = quint16(AllData::stepsToDelay(950));
    ChannelData[0].delaySync = 1;
    ChannelData[1].delaySync = 1;
    window->setTextUI();
    // Twenty steps up would put the member at step 970, beyond the 960 steps of the 20000 cap, so
    // it is held at 20000.
    slider(row(0))->setValue(120);
    QCOMPARE(int(ChannelData[1].delay), 20000);
    // Twenty steps back down lead from the held 960 to 940, not back to 950, because the excess
    // lost at the cap is not restored. Output 0 itself returns exactly to step 100.
    slider(row(0))->setValue(100);
    QCOMPARE(int(ChannelData[1].delay), AllData::stepsToDelay(940));
    QCOMPARE(int(ChannelData[0].delay), AllData::stepsToDelay(100));
}

void DelayTest::sendsTheMembersItMoved_data()
{
    // Before the timer fires, output `output` clicks its group button `button`.
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("button");
    QTest::addColumn<QList<int>>("sent");   // outputs the timer sends
    // In every row the timer sends only output 2, the member the step moved, whether it left the
    // group, changed group or another output joined.
    QTest::newRow("OUT3 leaves the group") << 2 << 0 << QList<int>{2};
    QTest::newRow("OUT3 moves to group 5") << 2 << 5 << QList<int>{2};
    QTest::newRow("OUT5 joins the group") << 4 << 2 << QList<int>{2};
}

// A step of OUT1 moves OUT3; the timer sends what the step moved, whoever is in the group then.
void DelayTest::sendsTheMembersItMoved()
{
    QFETCH(int, output);
    QFETCH(int, button);
    QFETCH(QList<int>, sent);
    ChannelData[0].delay = 1000;
    ChannelData[2].delay = 5000;
    ChannelData[4].delay = 3000;
    ChannelData[0].delaySync = 2;
    ChannelData[2].delaySync = 2;
    window->setTextUI();
    DelayView *r = row(0);

    // The step moves output 2 to step 241 and leaves its command to the timer.
    r->onValue_Delay_ms(1, 49, true);
    QCOMPARE(int(ChannelData[2].delay), AllData::stepsToDelay(241));
    row(output)->getButtonObj(button)->click();

    // The spy starts after the click, so the group-button command is not counted and only the
    // timer's commands are checked.
    QSignalSpy spy(window.get(), &DelayWindows::sigSenderData);
    r->onTimeoutSend();
    QList<int> outputs;
    for (const QList<QVariant> &e : spy) {
        QCOMPARE(e.at(2).toInt(), 0x01);
        outputs << e.at(4).toInt();
    }
    QCOMPARE(outputs, sent);
    QCOMPARE(lastArgs(spy), delayCommand(2, AllData::stepsToDelay(241)));
}

void DelayTest::joiningGroup()
{
    ChannelData[4].delay = 4000;
    window->setTextUI();
    DelayView *r = row(4);
    QSignalSpy sent(window.get(), &DelayWindows::sigSenderData);
    // Button 0 is marked while output 4 has no group.
    QVERIFY(!r->getButtonObj(0)->styleSheet().isEmpty());

    // Clicking button 3 stores group 3 and sends a group command: index 2 is 0x16, output 4 sits
    // at indexes 3 and 4, and the group at index 5.
    r->getButtonObj(3)->click();
    QCOMPARE(int(ChannelData[4].delaySync), 3);
    QCOMPARE(lastArgs(sent), (QVector<int>{0, 255, 0x16, 4, 4, 3, 255, 255}));
    QCOMPARE(viewtests::frameFor(lastArgs(sent)), viewtests::expectedFrame("160403ffffff"));
    QVERIFY(r->getButtonObj(0)->styleSheet().isEmpty());
    QCOMPARE(r->getButtonObj(3)->styleSheet(), QString("QToolButton{border: 1px solid rgb(252, 67, 65);}"));

    // Button 0 returns the output to group 0. Leaving a group keeps its delay at 4000.
    r->getButtonObj(0)->click();
    QCOMPARE(int(ChannelData[4].delaySync), 0);
    QCOMPARE(lastArgs(sent), (QVector<int>{0, 255, 0x16, 4, 4, 0, 255, 255}));
    QVERIFY(r->getButtonObj(3)->styleSheet().isEmpty());
    QCOMPARE(int(ChannelData[4].delay), 4000);
}

void DelayTest::windowRefreshesMovedRows()
{
    // Three outputs share group 4 at 2000.
    for (int ch : {2, 6, 16}) {
        ChannelData[ch].delaySync = 4;
        ChannelData[ch].delay = 2000;
    }
    window->setTextUI();
    QSignalSpy synced(window.get(), &DelayWindows::SigSyncData);
    QSignalSpy relayed(window.get(), &DelayWindows::sigSenderData);
    QSignalSpy fromRow(row(2), &DelayView::sigSenderData);

    // Twenty-four steps up give 2.500 ms to every member. SigSyncData is emitted once per member,
    // the moved row included, in output order, each time with 5 first.
    slider(row(2))->setValue(AllData::delayToSteps(2000) + 24);
    QCOMPARE(synced.count(), 3);
    QCOMPARE(args(synced.at(0)), (QVector<int>{5, 2}));
    QCOMPARE(args(synced.at(1)), (QVector<int>{5, 6}));
    QCOMPARE(args(synced.at(2)), (QVector<int>{5, 16}));
    QCOMPARE(edit(row(6), "ms")->text(), QString("2.500"));
    QCOMPARE(edit(row(16), "ms")->text(), QString("2.500"));
    QCOMPARE(slider(row(16))->value(), AllData::delayToSteps(2000) + 24);
    // The window forwards each command from the row unchanged, one for one.
    QCOMPARE(relayed.count(), fromRow.count());
    QCOMPARE(lastArgs(relayed), lastArgs(fromRow));
}

void DelayTest::windowOpensScaledWithRowsInUse()
{
    // Ten outputs in use, with the window maximised and scaled by 0.8.
    OutputCount = 10;
    WindowMaximized = true;
    MaximizeScale = 0.8f;
    window->setTextUI();
    QSize size;
    QPoint pos;
    QVector<bool> shown;
    int rowHeight = 0;
    // The handler runs while exec shows the dialog. It records the geometry, row visibility and
    // row height, then closes the dialog; its empty string reports no error.
    auto answer = kemrtest::answerModal([&](QDialog *dialog) {
        size = dialog->size();
        pos = dialog->pos();
        for (int ch = 0; ch < OutputMax; ++ch)
            shown << row(ch)->isVisible();
        rowHeight = row(0)->height();
        dialog->findChild<QToolButton *>("toolButton_Close")->click();
        return QString();
    });
    const int result = window->exec();
    QVERIFY2(answer->answered, qPrintable(answer->error));
    // Closing with the close button makes exec return -1.
    QCOMPARE(result, -1);
    QCOMPARE(size, QSize(800, 520));
    QCOMPARE(pos, QPoint(0, 40));
    // Only the ten rows in use, outputs 0 to 9, are visible.
    QCOMPARE(shown.count(true), 10);
    QVERIFY(shown.at(9) && !shown.at(10));
    // Each row takes a quarter of the scroll area's height.
    QCOMPARE(rowHeight, window->findChild<QWidget *>("scrollArea")->height() / 4);
}

int runDelayTests(int argc, char **argv)
{
    // Runs every DelayTest slot with the given command line and returns QTest::qExec's result.
    DelayTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_delay.moc"
