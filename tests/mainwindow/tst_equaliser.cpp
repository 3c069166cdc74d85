// The main window's equaliser editors: the band columns, the curve view coupling
// and curve buttons, the equaliser mode and the whole-equaliser commands.

#include "alldata.h"
#include "cs_slider.h"
#include "ctouchviewpeq.h"
#include "dcombobox.h"
#include "dlineedit.h"
#include "editorfixture.h"
#include "mainwindow.h"
#include "mainwindowshared.h"
#include "modalanswer.h"
#include "testwidgets.h"
#include "ui_mainwindow.h"
#include "waitdialog.h"

#include "communicationthread.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using communication::CommunicationThread;
using namespace editortest;

namespace {

// Style sheets the editor is expected to set: red for the number label of the band that last sent,
// and grey for band edits and type combos that are disabled.
const char RedLabel[] = "QLabel{color: rgb(255,0,0);}";
const char GreyEdit[] = "QLineEdit{color: rgb(120, 120, 120);}";
const char GreyCombo[] = "QComboBox {color: rgb(120, 120, 120);}";
// Expected on the Recover button while it reads "Bypass", and on the PEQ/GEQ button while the
// output is in GEQ mode.
const char ActiveButton[] =
    "QToolButton{    border: 0px;    color: rgb(250, 250, 250);    background-color: "
    "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgba(243, 73, 73, 255),stop: 0.25 "
    "rgba(226, 63, 63, 255), stop: 0.5 rgba(213, 56, 56, 255), stop: 0.75 rgba(196, 46, 46, 255), "
    "stop: 1 rgba(179, 36, 36, 255));}";

// Band labels are numbered from 1, so band 0 is label_num_1. findChild returns null when no such
// label exists.
QLabel *bandLabel(MainWindow *w, int band)
{
    return w->findChild<QLabel *>(QStringLiteral("label_num_%1").arg(band + 1));
}

// A value typed into an edit and finished with Return, as the user does it.
void typeInto(QLineEdit *edit, const QString &text)
{
    // Focus comes first so that the key events reach this edit. selectAll makes the typed text
    // replace the shown value instead of being appended to it.
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Redraws the editor from the data model without sending.
void redraw(MainWindow *w)
{
    // Rows call this after writing ChannelData directly, so the widgets show the model before the
    // action runs.
    w->onSwitchWid(w->currentOutputIndex());
}

// Builds the expected command for one band field of output ch. Field 0x0B goes in group 0x21 and
// every other field goes in 0x20. For example, band(0x08, 4) gives {0x20, 0x08, 0, 4}. In the
// rows, gain changes pair with 0x08, Q with 0x09, frequency with 0x0A and type with 0x0B.
Command band(int ctl, int b, int ch = 0)
{
    return {ctl == 0x0B ? 0x21 : 0x20, ctl, ch, b};
}

// The order matches the "stored" column and flat(): gain, held gain, Q index, frequency, type.
QVector<int> bandFields(int ch, int b)
{
    const EqData &eq = ChannelData[ch].eq;
    return {eq.gain[b], eq.savedGain[b], eq.qIndex[b], eq.freq[b], eq.bandType[b]};
}

// Gain, held gain, Q index, frequency and type of a flat band b.
QVector<int> flat(int b)
{
    // Gain 120 shows as 0.0 dB and each step is 0.1 dB, as the rows show: 240 gives "12.0", 115
    // gives "-0.5" and 130 gives "1.0". The frequency is the band's entry in IsoFreqs.
    return {120, 120, 60, IsoFreqs[b], 0};
}

// Returns a modified copy. For example, with(flat(2), 3, 40000) gives {120, 120, 60, 40000, 0}.
QVector<int> with(QVector<int> fields, int index, int value)
{
    fields[index] = value;
    return fields;
}

// The frame of group 0x20 field 0x07 for band b of output ch with these values.
QString bandFrame(int ch, int b, int freq, int q, int gain)
{
    // Writes the values into the live model only so that describe() renders the frame from them.
    // The whole EqData is then put back, so the model leaves unchanged.
    EqData &eq = ChannelData[ch].eq;
    const EqData saved = eq;
    eq.freq[b] = freq;
    eq.qIndex[b] = q;
    eq.gain[b] = quint8(gain);
    // describe() gives one text line per command. Since only one command is passed, first() is
    // that frame.
    const QStringList text = describe({{0x20, 0x07, ch, b}});
    eq = saved;
    return text.first();
}

// Neutral means a 20 Hz high-pass and a 40000 Hz low-pass, both with slope and type 2, and every
// band flat as in flat(). The locked rows check the view's copy against this, not the model.
bool isNeutral(const EqData &eq)
{
    if (eq.hpfFreq != 20 || eq.lpfFreq != 40000 || eq.hpfSlope != 2 || eq.lpfSlope != 2
        || eq.hpfType != 2 || eq.lpfType != 2)
        return false;
    for (int b = 0; b < BandCount; ++b) {
        if (eq.gain[b] != 120 || eq.qIndex[b] != 60 || eq.freq[b] != IsoFreqs[b] || eq.bandType[b] != 0)
            return false;
    }
    return true;
}

} // namespace

// Data-driven tests of the equaliser editor. Each test takes a prepared window from one shared
// fixture, records the frames it sends, and checks the sent frames, ChannelData and the widgets.
class TestEqualiser : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase();

    void bandEdits_data();
    void bandEdits();
    void bandFocus_data();
    void bandFocus();

    void curveReports_data();
    void curveReports();
    void curveDrag();
    void curveButton();

    void modeAndReset_data();
    void modeAndReset();
    void bypassAndRestore_data();
    void bypassAndRestore();
    void clickWindow_data();
    void clickWindow();
    void closedWithFocusedEdit();

private:
    // Shared by every test. prepare() is called at the start of each test, and prepare(true) where
    // a test needs a window of its own.
    EditorWindow fixture;
};

void TestEqualiser::cleanupTestCase()
{
    // The window is released before the communication thread is shut down.
    fixture.release();
    CommunicationThread::shutdown();
}

void TestEqualiser::bandEdits_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<Commands>("commands");
    QTest::addColumn<int>("band");
    // Compared against bandFields(0, band) after the action.
    QTest::addColumn<QVector<int>>("stored");   // gain, held gain, Q index, frequency, type
    QTest::addColumn<bool>("marked");           // the band's number turns red
    QTest::addColumn<QString>("gainText");      // "-": not looked at

    // The edit is chosen through a pointer to a MainWindow getter, so one helper serves the
    // frequency, Q and gain rows. The text is a string literal, so the captured pointer stays
    // valid.
    auto typed = [](DLineEdit *(MainWindow::*edit)(int) const, int b, const char *text) {
        return Action([edit, b, text](MainWindow *w) { typeInto((w->*edit)(b), QString::fromLatin1(text)); });
    };
    // Sends a single key with no Return, to test the arrow keys' own stepping.
    auto key = [](DLineEdit *(MainWindow::*edit)(int) const, int b, Qt::Key k) {
        return Action([edit, b, k](MainWindow *w) {
            (w->*edit)(b)->setFocus(Qt::OtherFocusReason);
            QTest::keyClick((w->*edit)(b), k);
        });
    };

    // Typed frequencies are clamped to 20..40000 Hz, and the clamped value is still sent and
    // marked.
    QTest::newRow("typed frequency 50000 gives 40000")
        << typed(&MainWindow::getEdit_F_Obj, 2, "50000") << Commands{band(0x0A, 2)} << 2
        << with(flat(2), 3, 40000) << true << QStringLiteral("0.0");
    QTest::newRow("typed frequency 7 gives 20")
        << typed(&MainWindow::getEdit_F_Obj, 2, "7") << Commands{band(0x0A, 2)} << 2
        << with(flat(2), 3, 20) << true << QStringLiteral("0.0");
    // 15 dB is clamped to +12 dB, which is gain 240 (120 + 12 × 10).
    QTest::newRow("typed gain 15 gives +12 dB")
        << typed(&MainWindow::getEdit_G_Obj, 4, "15") << Commands{band(0x08, 4)} << 4
        << with(flat(4), 0, 240) << true << QStringLiteral("12.0");
    QTest::newRow("typed gain -0.5")
        << typed(&MainWindow::getEdit_G_Obj, 4, "-0.5") << Commands{band(0x08, 4)} << 4
        << with(flat(4), 0, 115) << true << QStringLiteral("-0.5");
    // Q indexes run from 0 (narrowest, shown as 28.852) to 295 (widest, shown as 0.404).
    // Out-of-range text snaps to the nearest end, and the edit shows the snapped number.
    QTest::newRow("typed Q 0.3 gives the widest")
        << Action([](MainWindow *w) {
               typeInto(w->getEdit_Q_Obj(0), QStringLiteral("0.3"));
               QCOMPARE(w->getEdit_Q_Obj(0)->text(), QStringLiteral("0.404"));
           })
        << Commands{band(0x09, 0)} << 0 << with(flat(0), 2, 295) << true << QStringLiteral("0.0");
    QTest::newRow("typed Q 30 gives the narrowest")
        << Action([](MainWindow *w) {
               typeInto(w->getEdit_Q_Obj(0), QStringLiteral("30"));
               QCOMPARE(w->getEdit_Q_Obj(0)->text(), QStringLiteral("28.852"));
           })
        << Commands{band(0x09, 0)} << 0 << with(flat(0), 2, 0) << true << QStringLiteral("0.0");
    // Leaving the edit by moving focus, without Return, sends nothing and keeps the model. The
    // catcher expects the window's debug line about it.
    QTest::newRow("typed and left by a click is dropped")
        << Action([](MainWindow *w) {
               kemrtest::MessageCatcher catcher;
               DLineEdit *edit = w->getEdit_G_Obj(4);
               edit->setFocus(Qt::OtherFocusReason);
               edit->selectAll();
               QTest::keyClicks(edit, QStringLiteral("5"));
               w->form()->toolButton_Load->setFocus(Qt::OtherFocusReason);
               QVERIFY(catcher.debugLines().join(QLatin1Char('\n')).contains(QStringLiteral("焦点不存在")));
           })
        << Commands{} << 4 << flat(4) << false << QStringLiteral("0.0");
    // At the +12 dB limit, Up changes nothing, sends nothing and leaves the label unmarked.
    QTest::newRow("Up at +12 dB is refused")
        << Action([](MainWindow *w) {
               ChannelData[0].eq.gain[6] = 240;
               redraw(w);
               w->getEdit_G_Obj(6)->setFocus(Qt::OtherFocusReason);
               QTest::keyClick(w->getEdit_G_Obj(6), Qt::Key_Up);
           })
        << Commands{} << 6 << with(flat(6), 0, 240) << false << QStringLiteral("12.0");
    // Down steps one unit, 240 to 239, which shows as "11.9".
    QTest::newRow("Down from +12 dB")
        << Action([](MainWindow *w) {
               ChannelData[0].eq.gain[6] = 240;
               redraw(w);
               w->getEdit_G_Obj(6)->setFocus(Qt::OtherFocusReason);
               QTest::keyClick(w->getEdit_G_Obj(6), Qt::Key_Down);
           })
        << Commands{band(0x08, 6)} << 6 << with(flat(6), 0, 239) << true << QStringLiteral("11.9");
    // Up lowers the Q index by one (60 to 59), which raises the shown Q.
    QTest::newRow("Up on a Q widens the number")
        << key(&MainWindow::getEdit_Q_Obj, 1, Qt::Key_Up) << Commands{band(0x09, 1)} << 1
        << with(flat(1), 2, 59) << true << QStringLiteral("0.0");
    // Up on a frequency adds 1 Hz to this band's IsoFreqs value, giving 1001.
    QTest::newRow("Up on a frequency")
        << key(&MainWindow::getEdit_F_Obj, 17, Qt::Key_Up) << Commands{band(0x0A, 17)} << 17
        << with(flat(17), 3, 1001) << true << QStringLiteral("0.0");
    // Band 0 is already at the 20 Hz floor, so Down is refused.
    QTest::newRow("Down below 20 Hz is refused")
        << key(&MainWindow::getEdit_F_Obj, 0, Qt::Key_Down) << Commands{} << 0 << flat(0) << false
        << QStringLiteral("0.0");
    // A false last argument in RetValue stores the value without sending it or marking the band.
    QTest::newRow("focus-out value stored, not sent")
        << Action([](MainWindow *w) { emit w->getEdit_Q_Obj(1)->RetValue(1, 70, false); })
        << Commands{} << 1 << with(flat(1), 2, 70) << false << QStringLiteral("0.0");
    QTest::newRow("gain slider")
        << Action([](MainWindow *w) { w->getQSliderObj(3)->setValue(130); })
        << Commands{band(0x08, 3)} << 3 << with(flat(3), 0, 130) << true << QStringLiteral("1.0");
    // While sending is disabled, the slider's move neither sends nor reaches the model. "-" skips
    // the widget checks, since the slider now disagrees with the flat model.
    QTest::newRow("gain slider during a refresh")
        << Action([](MainWindow *w) {
               w->setSendEnabled(false);
               w->getQSliderObj(3)->setValue(130);
               w->setSendEnabled(true);
           })
        << Commands{} << 3 << flat(3) << false << QStringLiteral("-");
    // Switching to an all-pass type sets both the gain and the held gain to 120. It sends the gain
    // frame before the type frame, and disables and greys the band's gain controls.
    QTest::newRow("all-pass type flattens the band first")
        << Action([](MainWindow *w) {
               ChannelData[0].eq.gain[9] = 150;
               ChannelData[0].eq.savedGain[9] = 130;
               redraw(w);
               w->getBox_T_Obj(9)->setCurrentIndex(EqBandType::AP2);
               QVERIFY(!w->getQSliderObj(9)->isEnabled());
               QVERIFY(!w->getEdit_G_Obj(9)->isEnabled());
               QCOMPARE(w->getEdit_G_Obj(9)->styleSheet(), QString::fromLatin1(GreyEdit));
           })
        << Commands{band(0x08, 9), band(0x0B, 9)} << 9 << with(flat(9), 4, 2) << false
        << QStringLiteral("0.0");
    // Leaving all-pass sends only the type frame and re-enables the gain controls with no style.
    QTest::newRow("peak type again")
        << Action([](MainWindow *w) {
               ChannelData[0].eq.bandType[9] = EqBandType::AP2;
               redraw(w);
               w->getBox_T_Obj(9)->setCurrentIndex(EqBandType::Peak);
               QVERIFY(w->getQSliderObj(9)->isEnabled());
               QVERIFY(w->getEdit_G_Obj(9)->isEnabled());
               QCOMPARE(w->getEdit_G_Obj(9)->styleSheet(), QString());
           })
        << Commands{band(0x0B, 9)} << 9 << flat(9) << false << QStringLiteral("0.0");
    // Called directly rather than from a band's combo, the slot finds no band, so nothing changes
    // or is sent.
    QTest::newRow("type change from no band's combo")
        << Action([](MainWindow *w) { w->onSwitchEQ_T(EqBandType::HS1); })
        << Commands{} << 0 << flat(0) << false << QStringLiteral("-");
    // The box is checked while the gain is off flat. Unchecking it moves the gain (150) into the
    // held gain, sets the gain to 120 and sends one gain frame.
    QTest::newRow("bypass box holds +3 dB")
        << Action([](MainWindow *w) {
               ChannelData[0].eq.gain[5] = 150;
               redraw(w);
               QVERIFY(w->getCheckBox_Obj(5)->isChecked());
               w->getCheckBox_Obj(5)->click();
               QVERIFY(!w->getCheckBox_Obj(5)->isChecked());
           })
        << Commands{band(0x08, 5)} << 5 << with(flat(5), 1, 150) << false << QStringLiteral("0.0");
    // Checking the box again copies the held 150 back into the gain (shown "3.0") and sends it.
    // The held gain is expected back at 120.
    QTest::newRow("bypass box gives the held gain back")
        << Action([](MainWindow *w) {
               ChannelData[0].eq.savedGain[5] = 150;
               redraw(w);
               w->getCheckBox_Obj(5)->click();
               QVERIFY(w->getCheckBox_Obj(5)->isChecked());
           })
        << Commands{band(0x08, 5)} << 5 << with(flat(5), 0, 150) << false << QStringLiteral("3.0");
    // A flat band's box starts unchecked and stays unchecked after a click, yet a gain frame is
    // still sent.
    QTest::newRow("bypass box of a flat band")
        << Action([](MainWindow *w) {
               w->getCheckBox_Obj(5)->click();
               QVERIFY(!w->getCheckBox_Obj(5)->isChecked());
           })
        << Commands{band(0x08, 5)} << 5 << flat(5) << false << QStringLiteral("0.0");
    // The Recover button reads "Bypass" with the active style while any band is off flat.
    // Flattening the last such band turns it to "Restore" with no style.
    QTest::newRow("last gain made flat offers Restore")
        << Action([](MainWindow *w) {
               ChannelData[0].eq.gain[8] = 130;
               redraw(w);
               QCOMPARE(w->form()->toolButton_PEQ_Recover->text(), QStringLiteral("Bypass"));
               QCOMPARE(w->form()->toolButton_PEQ_Recover->styleSheet(), QString::fromLatin1(ActiveButton));
               typeInto(w->getEdit_G_Obj(8), QStringLiteral("0"));
               QCOMPARE(w->form()->toolButton_PEQ_Recover->text(), QStringLiteral("Restore"));
               QCOMPARE(w->form()->toolButton_PEQ_Recover->styleSheet(), QString());
           })
        << Commands{band(0x08, 8)} << 8 << flat(8) << true << QStringLiteral("0.0");
    QTest::newRow("first gain off flat offers Bypass")
        << Action([](MainWindow *w) {
               QCOMPARE(w->form()->toolButton_PEQ_Recover->text(), QStringLiteral("Restore"));
               w->getQSliderObj(8)->setValue(125);
               QCOMPARE(w->form()->toolButton_PEQ_Recover->text(), QStringLiteral("Bypass"));
               QCOMPARE(w->form()->toolButton_PEQ_Recover->styleSheet(), QString::fromLatin1(ActiveButton));
           })
        << Commands{band(0x08, 8)} << 8 << with(flat(8), 0, 125) << true << QStringLiteral("0.5");
    // With LinkMode 1, outputs 0 (FL_H) and 3 (FR_H) are partners. The partner takes only the
    // edited band's Q, both in the model and in the view's copy. No frame is sent for it.
    QTest::newRow("linked partner takes the band, unsent")
        << Action([](MainWindow *w) {
               ChannelData[0].channelType = ChannelType::FL_H;
               ChannelData[3].channelType = ChannelType::FR_H;
               LinkMode = 1;
               typeInto(w->getEdit_Q_Obj(5), QStringLiteral("2"));
               const int q = ChannelData[0].eq.qIndex[5];
               QCOMPARE(ChannelData[3].eq.qIndex[5], q);
               QCOMPARE(w->form()->widget_EQ_View->eqCopyOf(3).qIndex[5], q);
               QCOMPARE(ChannelData[3].eq.qIndex[4], 60);
           })
        << Commands{band(0x09, 5)} << 5 << with(flat(5), 2, AllData::textToQIndex(2.0)) << true
        << QStringLiteral("0.0");
    // LinkMode is left as prepare() sets it. The partner's band 5 keeps its flat 63 Hz.
    QTest::newRow("no partner while unlinked")
        << Action([](MainWindow *w) {
               ChannelData[0].channelType = ChannelType::FL_H;
               ChannelData[3].channelType = ChannelType::FR_H;
               typeInto(w->getEdit_F_Obj(5), QStringLiteral("70"));
               QCOMPARE(ChannelData[3].eq.freq[5], 63);
           })
        << Commands{band(0x0A, 5)} << 5 << with(flat(5), 3, 70) << true << QStringLiteral("0.0");
}

void TestEqualiser::bandEdits()
{
    QFETCH(Action, action);
    QFETCH(Commands, commands);
    QFETCH(int, band);
    QFETCH(QVector<int>, stored);
    QFETCH(bool, marked);
    QFETCH(QString, gainText);

    MainWindow *w = fixture.prepare();
    // Read before the action so that rows which do not mark the band can check its label is
    // untouched.
    const QString labelBefore = bandLabel(w, band)->styleSheet();
    // Created after prepare(), so only frames sent by the action are recorded.
    SentFrames sent(w);
    action(w);
    // A failed QCOMPARE inside the action returns only from the lambda, so the test stops here
    // instead of running on with bad state.
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(sent.described(), describe(commands));
    QCOMPARE(bandFields(0, band), stored);
    // Every row, including the one that disables sending, must leave sending enabled.
    QVERIFY(w->isSendEnabled());
    // A marked band is the only red label. Every other band's label has no style.
    if (marked) {
        for (int b = 0; b < BandCount; ++b)
            QCOMPARE(bandLabel(w, b)->styleSheet(), b == band ? QString::fromLatin1(RedLabel) : QString());
    } else {
        QCOMPARE(bandLabel(w, band)->styleSheet(), labelBefore);
    }
    if (gainText == QLatin1String("-"))
        return;
    QCOMPARE(w->getEdit_G_Obj(band)->text(), gainText);
    QCOMPARE(w->getQSliderObj(band)->value(), stored[0]);
    // The bypass box is checked exactly when the gain differs from 120.
    QCOMPARE(w->getCheckBox_Obj(band)->isChecked(), stored[0] != 120);
    QCOMPARE(w->getEdit_F_Obj(band)->text(), QString::number(stored[3]));
    QCOMPARE(w->getBox_T_Obj(band)->currentIndex(), stored[4]);
    // The view's copy is compared only for rows that send something.
    if (commands.isEmpty())
        return;
    const EqData &view = w->form()->widget_EQ_View->eqCopyOf(0);
    QCOMPARE((QVector<int>{view.gain[band], view.qIndex[band], view.freq[band]}),
             (QVector<int>{stored[0], stored[2], stored[3]}));
}

void TestEqualiser::bandFocus_data()
{
    // 0, 1 and 2 choose the frequency, Q and gain edits. Bands run from 0 to BandCount − 1, which
    // is 30 in these rows.
    QTest::addColumn<int>("row");        // 0 frequency, 1 Q, 2 gain edits
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QVector<int>>("allPass");
    QTest::addColumn<int>("to");         // -1: the focus stays where it was

    QVector<int> every;
    for (int b = 0; b < BandCount; ++b)
        every << b;
    QTest::newRow("Right in the last frequency wraps") << 0 << 30 << true << QVector<int>{} << 0;
    QTest::newRow("Left in the first frequency wraps") << 0 << 0 << false << QVector<int>{} << 30;
    QTest::newRow("Right in a Q") << 1 << 4 << true << QVector<int>{} << 5;
    // From gain band 1 going left, bands 0 and 30 are all-pass, so focus wraps past both and lands
    // on 29.
    QTest::newRow("Left in a gain skips all-pass bands") << 2 << 1 << false << QVector<int>{0, 30} << 29;
    // From 29 going right, bands 30, 0 and 1 are all-pass, so focus lands on 2.
    QTest::newRow("Right in a gain skips all-pass bands") << 2 << 29 << true << QVector<int>{30, 0, 1} << 2;
    QTest::newRow("Q row does not skip all-pass bands") << 1 << 29 << true << QVector<int>{30} << 30;
    // With no enabled gain edit to reach, focus stays put and no edit gains selected text.
    QTest::newRow("every band all-pass") << 2 << 5 << true << every << -1;
}

void TestEqualiser::bandFocus()
{
    QFETCH(int, row);
    QFETCH(int, from);
    QFETCH(bool, right);
    QFETCH(QVector<int>, allPass);
    QFETCH(int, to);

    MainWindow *w = fixture.prepare();
    for (int b : allPass)
        ChannelData[0].eq.bandType[b] = EqBandType::AP1;
    redraw(w);
    auto edit = [w, row](int b) {
        return row == 0 ? w->getEdit_F_Obj(b) : row == 1 ? w->getEdit_Q_Obj(b) : w->getEdit_G_Obj(b);
    };
    // Taken before any key, for the row where focus must not move.
    QWidget *before = QApplication::focusWidget();

    if (edit(from)->isEnabled()) {
        edit(from)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(edit(from), right ? Qt::Key_Right : Qt::Key_Left);
    } else {
        // Keys do not reach a disabled edit; its arrow signal stands for them.
        emit edit(from)->SwitchLineEdit(from, right);
    }

    if (to < 0) {
        QCOMPARE(QApplication::focusWidget(), before);
        for (int b = 0; b < BandCount; ++b)
            QVERIFY(!edit(b)->hasSelectedText());
        return;
    }
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit(to)));
    // The edit that receives focus has its whole text selected.
    QCOMPARE(edit(to)->selectedText(), edit(to)->text());
}

void TestEqualiser::curveReports_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<Commands>("commands");
    // The first argument of sigDataChange picks the target in these rows: 100 the high-pass, 200
    // the low-pass, 0..30 a band, and -1 or 31 nothing.
    QTest::addColumn<QVector<int>>("crossover");   // HPF, LPF of output 0; partner's LPF
    QTest::addColumn<QVector<int>>("band7");       // gain, held gain, Q index, frequency, type

    QTest::newRow("high-pass to 80 Hz")
        << Action([](MainWindow *w) {
               emit w->form()->widget_EQ_View->sigDataChange(100, 80, 0, 0);
               QCOMPARE(w->form()->lineEdit_H_Vol->text(), QStringLiteral("80Hz"));
               QCOMPARE(w->form()->lineEdit_H_Vol->currentValue(), 80);
           })
        << Commands{{0x01, 0x12, 0, 0, 80}} << QVector<int>{80, 20000, 20000} << flat(7);
    QTest::newRow("high-pass to 300 Hz")
        << Action([](MainWindow *w) { emit w->form()->widget_EQ_View->sigDataChange(100, 300, 0, 0); })
        << Commands{{0x01, 0x12, 0, 1, 44}} << QVector<int>{300, 20000, 20000} << flat(7);
    // LinkMode 2 pairs outputs 0 (FL) and 1 (FR). The partner's low-pass is copied in the model
    // and the view, but only output 0's frame is sent: 5000 gives 19, 136.
    QTest::newRow("low-pass with the partner linked")
        << Action([](MainWindow *w) {
               ChannelData[0].channelType = ChannelType::FL;
               ChannelData[1].channelType = ChannelType::FR;
               LinkMode = 2;
               emit w->form()->widget_EQ_View->sigDataChange(200, 5000, 0, 0);
               QCOMPARE(w->form()->lineEdit_L_Vol->text(), QStringLiteral("5000Hz"));
               QCOMPARE(w->form()->widget_EQ_View->eqCopyOf(1).lpfFreq, 5000);
           })
        << Commands{{0x01, 0x11, 0, 5000 / 256, 5000 % 256}} << QVector<int>{20, 5000, 5000} << flat(7);
    // A band report carries frequency, Q index and gain, and sends one whole-band frame of field
    // 0x07. Gain 150 shows as "3.0". The held gain stays at 120.
    QTest::newRow("band marker")
        << Action([](MainWindow *w) {
               emit w->form()->widget_EQ_View->sigDataChange(7, 123, 80, 150);
               QCOMPARE(w->getEdit_F_Obj(7)->text(), QStringLiteral("123"));
               QCOMPARE(w->getEdit_G_Obj(7)->text(), QStringLiteral("3.0"));
               QCOMPARE(w->getQSliderObj(7)->value(), 150);
               QCOMPARE(bandLabel(w, 7)->styleSheet(), QString::fromLatin1(RedLabel));
           })
        << Commands{{0x20, 0x07, 0, 7}} << QVector<int>{20, 20000, 20000}
        << QVector<int>{150, 120, 80, 123, 0};
    QTest::newRow("no marker selected")
        << Action([](MainWindow *w) { emit w->form()->widget_EQ_View->sigDataChange(-1, 123, 80, 150); })
        << Commands{} << QVector<int>{20, 20000, 20000} << flat(7);
    QTest::newRow("unknown marker")
        << Action([](MainWindow *w) { emit w->form()->widget_EQ_View->sigDataChange(31, 123, 80, 150); })
        << Commands{} << QVector<int>{20, 20000, 20000} << flat(7);
    // While DataLock is set, a drag resets the view's copy to neutral, while the model keeps its
    // gain 160 and 90 Hz high-pass. Nothing is sent.
    QTest::newRow("locked: a dragged band marker goes back to neutral")
        << Action([](MainWindow *w) {
               ChannelData[0].eq.gain[7] = 160;
               ChannelData[0].eq.hpfFreq = 90;
               redraw(w);
               DataLock = QStringLiteral("123456");
               CTouchViewPEQ *view = w->form()->widget_EQ_View;
               const QPoint from = view->markerCentre(7).toPoint();
               kemrtest::leftDrag(view, from, from + QPoint(15, -20), 2);
               QVERIFY(isNeutral(view->eqCopyOf(0)));
               DataLock.clear();
           })
        << Commands{} << QVector<int>{90, 20000, 20000} << with(flat(7), 0, 160);
    QTest::newRow("locked: a reported high-pass goes back to neutral")
        << Action([](MainWindow *w) {
               DataLock = QStringLiteral("123456");
               emit w->form()->widget_EQ_View->sigDataChange(100, 500, 0, 0);
               QVERIFY(isNeutral(w->form()->widget_EQ_View->eqCopyOf(0)));
               DataLock.clear();
           })
        << Commands{} << QVector<int>{20, 20000, 20000} << flat(7);
}

void TestEqualiser::curveReports()
{
    QFETCH(Action, action);
    QFETCH(Commands, commands);
    QFETCH(QVector<int>, crossover);
    QFETCH(QVector<int>, band7);

    MainWindow *w = fixture.prepare();
    SentFrames sent(w);
    action(w);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(sent.described(), describe(commands));
    // Output 1's low-pass is included to catch a partner copy in rows that link 0 and 1.
    QCOMPARE((QVector<int>{ChannelData[0].eq.hpfFreq, ChannelData[0].eq.lpfFreq, ChannelData[1].eq.lpfFreq}),
             crossover);
    QCOMPARE(bandFields(0, 7), band7);
    QVERIFY(w->isSendEnabled());
}

void TestEqualiser::curveDrag()
{
    MainWindow *w = fixture.prepare();
    CTouchViewPEQ *view = w->form()->widget_EQ_View;
    QSignalSpy reports(view, &CTouchViewPEQ::sigDataChange);
    SentFrames sent(w);
    // All bands start flat, so the button reads "Restore".
    QCOMPARE(w->form()->toolButton_PEQ_Recover->text(), QStringLiteral("Restore"));

    const QPoint from = view->markerCentre(6).toPoint();
    // Dragging up and to the right raises band 6's gain above flat.
    kemrtest::leftDrag(view, from, from + QPoint(20, -30), 3);

    // One command per report: press, three moves, release.
    QCOMPARE(reports.count(), 5);
    QStringList expected;
    for (const QList<QVariant> &r : reports) {
        QCOMPARE(r.at(0).toInt(), 6);
        // Each report's values are rendered through the same frame builder, so every report must
        // send one frame with exactly its values.
        expected << bandFrame(0, 6, r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
    }
    QCOMPARE(sent.described(), expected);
    const QList<QVariant> last = reports.last();
    // The model ends with the last report's values, and the held gain stays at 120.
    QCOMPARE(bandFields(0, 6), (QVector<int>{last.at(3).toInt(), 120, last.at(2).toInt(), last.at(1).toInt(), 0}));
    QVERIFY(ChannelData[0].eq.gain[6] > 120);
    QCOMPARE(w->getQSliderObj(6)->value(), int(ChannelData[0].eq.gain[6]));
    QCOMPARE(w->getEdit_F_Obj(6)->text(), QString::number(ChannelData[0].eq.freq[6]));
    QCOMPARE(bandLabel(w, 6)->styleSheet(), QString::fromLatin1(RedLabel));
    // The drag takes a band off flat, so the button switches to "Bypass".
    QCOMPARE(w->form()->toolButton_PEQ_Recover->text(), QStringLiteral("Bypass"));
}

void TestEqualiser::curveButton()
{
    MainWindow *w = fixture.prepare();
    QToolButton *button = w->getButton_EqCurve_Obj(2);
    SentFrames sent(w);

    button->click();
    QCOMPARE(ChannelData[2].curveShown, 1);
    QCOMPARE(button->styleSheet(), QStringLiteral("color: rgb(232,207,29);"));
    button->click();
    QCOMPARE(ChannelData[2].curveShown, 0);
    QCOMPARE(button->styleSheet(), QStringLiteral("color: rgb(255,255,255);"));
    // Showing or hiding a curve sends nothing.
    QCOMPARE(sent.count(), 0);

    // The hidden picture keeps the output's colour on its opaque pixels.
    const QImage icon = button->icon().pixmap(button->iconSize()).toImage();
    QVERIFY(!icon.isNull());
    int opaque = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QColor c = icon.pixelColor(x, y);
            if (c.alpha() != 255)
                continue;
            ++opaque;
            // Every fully opaque pixel must carry output 2's colour. Partly transparent pixels are
            // skipped.
            QCOMPARE(c.rgb(), QColor(232, 207, 29).rgb());
        }
    }
    QVERIFY(opaque > 0);
    // Index 20 gets "0, 0, 0".
    QCOMPARE(MainWindow::channelColor(20), QStringLiteral("0, 0, 0"));
}

void TestEqualiser::modeAndReset_data()
{
    QTest::addColumn<bool>("modeButton");     // the PEQ/GEQ button, else the reset button
    QTest::addColumn<QVector<int>>("before"); // eqMode of output 3 (current) and output 9
    QTest::addColumn<bool>("linked");         // output 9 is output 3's linked partner
    // Passed to answerTip, which answers the next message box this way.
    QTest::addColumn<int>("answer");          // 1 OK, 0 Cancel, -1 the box closed
    QTest::addColumn<QString>("question");
    QTest::addColumn<Commands>("commands");
    QTest::addColumn<QVector<int>>("modes");  // eqMode of outputs 3 and 9 afterwards
    QTest::addColumn<bool>("reset");          // output 3's bands are flat afterwards

    const QString toGeq = QStringLiteral("Switch From PEQ to GEQ?");
    const QString toPeq = QStringLiteral("Switch From GEQ to PEQ?");
    const QString resetAll = QStringLiteral("Confirm reset all Eq?");
    QTest::newRow("PEQ to GEQ with the partner")
        << true << QVector<int>{0, 0} << true << 1 << toGeq
        << Commands{{0x44, 0x0C, 3, 0}, {0x44, 0x0E, 9, 1}, {0x44, 0x0E, 3, 1}}
        << QVector<int>{1, 1} << true;
    QTest::newRow("GEQ to PEQ alone")
        << true << QVector<int>{1, 1} << false << 1 << toPeq
        << Commands{{0x44, 0x0C, 3, 0}, {0x44, 0x0E, 3, 0}} << QVector<int>{0, 1} << true;
    QTest::newRow("mode switch cancelled") << true << QVector<int>{0, 0} << true << 0 << toGeq
                                           << Commands{} << QVector<int>{0, 0} << false;
    QTest::newRow("mode question closed") << true << QVector<int>{1, 1} << true << -1 << toPeq
                                          << Commands{} << QVector<int>{1, 1} << false;
    // Reset sends only the 0x0C frame and keeps both outputs' modes.
    QTest::newRow("reset keeps GEQ") << false << QVector<int>{1, 0} << true << 1 << resetAll
                                     << Commands{{0x44, 0x0C, 3, 0}} << QVector<int>{1, 0} << true;
    QTest::newRow("reset cancelled") << false << QVector<int>{0, 1} << false << 0 << resetAll
                                     << Commands{} << QVector<int>{0, 1} << false;
}

void TestEqualiser::modeAndReset()
{
    QFETCH(bool, modeButton);
    QFETCH(QVector<int>, before);
    QFETCH(bool, linked);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(Commands, commands);
    QFETCH(QVector<int>, modes);
    QFETCH(bool, reset);

    MainWindow *w = fixture.prepare();
    ChannelData[3].channelType = ChannelType::FL_H;
    ChannelData[9].channelType = ChannelType::FR_H;
    ChannelData[3].eqMode = before[0];
    ChannelData[9].eqMode = before[1];
    // Output 3's band 4 is made non-flat in every field, so a reset is visible. The partner's
    // frequency 77 shows whether the refresh copied the reset across.
    ChannelData[3].eq.gain[4] = 150;
    ChannelData[3].eq.savedGain[4] = 110;
    ChannelData[3].eq.freq[4] = 55;
    ChannelData[3].eq.qIndex[4] = 90;
    ChannelData[3].eq.bandType[4] = EqBandType::LS1;
    ChannelData[9].eq.freq[4] = 77;
    LinkMode = linked ? 1 : 0;
    // Makes output 3 current before recording starts, so the switch's own traffic is not counted.
    w->onSwitchWid(3);
    SentFrames sent(w);

    auto box = kemrtest::answerTip(answer);
    if (modeButton)
        w->form()->toolButton_PEQ_GEQ->click();
    else
        w->form()->toolButton_PEQ_Reset->click();
    // answered stays false if no box appeared. error then holds the reason.
    QVERIFY2(box->answered, qPrintable(box->error));
    QCOMPARE(box->text, question);
    QCOMPARE(box->title, QStringLiteral("Warning"));

    QCOMPARE(sent.described(), describe(commands));
    QCOMPARE((QVector<int>{ChannelData[3].eqMode, ChannelData[9].eqMode}), modes);
    QCOMPARE(w->currentOutputIndex(), 3);
    const QVector<int> band4 = bandFields(3, 4);
    if (reset) {
        // Reset flattens gain, Q, frequency and type but keeps the held gain 110.
        QCOMPARE(band4, with(flat(4), 1, 110));   // the held gain stays
        for (int b = 0; b < BandCount; ++b) {
            QCOMPARE(w->getEdit_F_Obj(b)->text(), QString::number(IsoFreqs[b]));
            QCOMPARE(w->getEdit_G_Obj(b)->text(), QStringLiteral("0.0"));
            QCOMPARE(w->getBox_T_Obj(b)->currentIndex(), 0);
        }
        // The editor's refresh copies the reset bands to a linked partner.
        QCOMPARE(ChannelData[9].eq.freq[4], linked ? 50 : 77);
    } else {
        QCOMPARE(band4, (QVector<int>{150, 110, 90, 55, EqBandType::LS1}));
    }
    // In GEQ mode the Q, frequency and type controls are disabled and greyed, and the mode button
    // is styled as active.
    const bool geq = ChannelData[3].eqMode == 1;
    QCOMPARE(w->form()->toolButton_PEQ_GEQ->text(), geq ? QStringLiteral("GEQ") : QStringLiteral("PEQ"));
    QCOMPARE(w->form()->toolButton_PEQ_GEQ->styleSheet(), geq ? QString::fromLatin1(ActiveButton) : QString());
    for (int b = 0; b < BandCount; ++b) {
        QCOMPARE(w->getEdit_Q_Obj(b)->isEnabled(), !geq);
        QCOMPARE(w->getEdit_F_Obj(b)->isEnabled(), !geq);
        QCOMPARE(w->getBox_T_Obj(b)->isEnabled(), !geq);
        QCOMPARE(w->getEdit_Q_Obj(b)->styleSheet(), geq ? QString::fromLatin1(GreyEdit) : QString());
        QCOMPARE(w->getBox_T_Obj(b)->styleSheet(), geq ? QString::fromLatin1(GreyCombo) : QString());
    }
    QVERIFY(w->isSendEnabled());
}

void TestEqualiser::bypassAndRestore_data()
{
    QTest::addColumn<QVector<int>>("gains");      // bands 0..3 before; the others flat
    QTest::addColumn<QVector<int>>("held");
    // Sent as the fourth field of the closing 0x44 0x0C frame.
    QTest::addColumn<int>("operation");           // 2 bypass, 1 restore, -1 nothing happens
    QTest::addColumn<QVector<int>>("gainsAfter");
    QTest::addColumn<QVector<int>>("heldAfter");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("clickAgain");         // at once: the button and Connect are held off

    QTest::newRow("bypass +3 dB and -2 dB")
        << QVector<int>{150, 100, 120, 120} << QVector<int>{120, 120, 120, 120} << 2
        << QVector<int>{120, 120, 120, 120} << QVector<int>{150, 100, 120, 120} << QStringLiteral("Restore")
        << false;
    QTest::newRow("restore the held gains")
        << QVector<int>{120, 120, 120, 120} << QVector<int>{150, 100, 120, 120} << 1
        << QVector<int>{150, 100, 120, 120} << QVector<int>{120, 120, 120, 120} << QStringLiteral("Bypass")
        << false;
    // Bypass copies every band's current gain into its held gain and flattens the gain. Band 2's
    // held 150 is therefore overwritten by its flat 120.
    QTest::newRow("a band bypassed alone loses its held gain")
        << QVector<int>{130, 120, 120, 120} << QVector<int>{120, 120, 150, 120} << 2
        << QVector<int>{120, 120, 120, 120} << QVector<int>{130, 120, 120, 120} << QStringLiteral("Restore")
        << false;
    QTest::newRow("nothing to bypass or restore")
        << QVector<int>{120, 120, 120, 120} << QVector<int>{120, 120, 120, 120} << -1
        << QVector<int>{120, 120, 120, 120} << QVector<int>{120, 120, 120, 120} << QStringLiteral("Restore")
        << false;
    QTest::newRow("clicked again at once")
        << QVector<int>{120, 120, 120, 120} << QVector<int>{120, 120, 120, 120} << -1
        << QVector<int>{120, 120, 120, 120} << QVector<int>{120, 120, 120, 120} << QStringLiteral("Restore")
        << true;
}

void TestEqualiser::bypassAndRestore()
{
    QFETCH(QVector<int>, gains);
    QFETCH(QVector<int>, held);
    QFETCH(int, operation);
    QFETCH(QVector<int>, gainsAfter);
    QFETCH(QVector<int>, heldAfter);
    QFETCH(QString, label);
    QFETCH(bool, clickAgain);

    // A window of its own: the button remembers its last accepted click.
    MainWindow *w = fixture.prepare(true);
    for (int b = 0; b < 4; ++b) {
        ChannelData[0].eq.gain[b] = quint8(gains[b]);
        ChannelData[0].eq.savedGain[b] = quint8(held[b]);
    }
    redraw(w);
    SentFrames sent(w);
    QSignalSpy times(w, &MainWindow::sigsetTime);
    w->form()->toolButton_PEQ_Recover->click();

    QStringList expected;
    if (operation >= 0) {
        Commands commands;
        for (int b = 0; b < BandCount; ++b)
            commands << band(0x08, b);
        // A gain frame goes out for every band, not only the changed ones, followed by the
        // operation frame.
        commands << Command{0x44, 0x0C, 0, operation, 255, 0x44};
        expected = describe(commands);
        QCOMPARE(times.count(), 1);
        // One sigsetTime(10, 50) follows the operation.
        QCOMPARE(times.first(), (QList<QVariant>{10, 50}));
    } else {
        QCOMPARE(times.count(), 0);
    }
    QCOMPARE(sent.described(), expected);
    for (int b = 0; b < 4; ++b) {
        QCOMPARE(int(ChannelData[0].eq.gain[b]), gainsAfter[b]);
        QCOMPARE(int(ChannelData[0].eq.savedGain[b]), heldAfter[b]);
        QCOMPARE(w->getQSliderObj(b)->value(), gainsAfter[b]);
    }
    QCOMPARE(w->form()->toolButton_PEQ_Recover->text(), label);
    QCOMPARE(w->form()->toolButton_PEQ_Recover->styleSheet(),
             label == QLatin1String("Bypass") ? QString::fromLatin1(ActiveButton) : QString());
    if (!clickAgain)
        return;

    // The click found nothing to do but counts: within two seconds the button is dropped
    // with its log line, though there is a gain to bypass now.
    ChannelData[0].eq.gain[0] = 150;
    // A click in the same millisecond counts as a fresh one; let the clock move on.
    const QTime clicked = QTime::currentTime();
    // The clickWindow rows accept a click in the same millisecond as the last one, so this
    // busy-waits until the clock ticks.
    while (QTime::currentTime() == clicked) {
    }
    {
        kemrtest::MessageCatcher catcher;
        w->form()->toolButton_PEQ_Recover->click();
        // The catcher expects the window's debug line for a click refused inside the window.
        QVERIFY(catcher.debugLines().join(QLatin1Char('\n')).contains(QStringLiteral("间隔少于2秒")));
    }
    // The refused click sends nothing, and the non-flat gain stays.
    QCOMPARE(sent.count(), 0);
    QCOMPARE(int(ChannelData[0].eq.gain[0]), 150);

    // The Connect button shares the click times, so it is held off as well.
    QSignalSpy start(w, SIGNAL(CommunicationStart(quint16,quint16)));
    // Hides any WaitDialog or rejects any other dialog, so a dialog opened by Connect does not
    // block the test.
    auto progress = kemrtest::answerModal([](QDialog *box) {
        if (auto *wait = qobject_cast<WaitDialog *>(box))
            wait->dialogHide();
        else
            box->reject();
        return QString();
    }, 10);
    w->form()->toolButton_Connect->click();
    // Connect shares the last-click time, so its click is refused and no communication starts.
    QCOMPARE(start.count(), 0);
}

void TestEqualiser::clickWindow_data()
{
    QTest::addColumn<int>("sinceLast");   // ms from the last accepted click; 1 << 30: none yet
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("remembered"); // this click becomes the last accepted one

    // Invalid last time: accepted, and now is remembered.
    QTest::newRow("first click") << (1 << 30) << true << true;
    QTest::newRow("after the window") << 2001 << true << true;
    // The rows pin the exact limits. 1998 ms and 1 ms are refused. 1999 and 2000 ms pass without
    // updating last. 2001 ms, 0 ms and negative gaps pass and update it.
    QTest::newRow("window end") << 2000 << true << false;
    QTest::newRow("last but one ms") << 1999 << true << false;
    QTest::newRow("inside the window") << 1998 << false << false;
    QTest::newRow("right after") << 1 << false << false;
    QTest::newRow("same ms") << 0 << true << true;
    QTest::newRow("clock went back") << -5 << true << true;
}

void TestEqualiser::clickWindow()
{
    QFETCH(int, sinceLast);
    QFETCH(bool, accepted);
    QFETCH(bool, remembered);

    // Noon, so subtracting up to about two seconds never wraps past midnight.
    const QTime now(12, 0, 0);
    // A default QTime is invalid and stands for no earlier click.
    const QTime earlier = sinceLast == (1 << 30) ? QTime() : now.addMSecs(-sinceLast);
    QTime last = earlier;
    QCOMPARE(mainwindow::acceptClick(now, last, 2000), accepted);
    // last is overwritten with now only in the rows that remember the click.
    QCOMPARE(last, remembered ? now : earlier);
}

void TestEqualiser::closedWithFocusedEdit()
{
    // The window goes while shown and a band edit holds the focus with typed text.
    MainWindow *w = fixture.prepare(true);
    DLineEdit *edit = w->getEdit_F_Obj(4);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("9"));
    QVERIFY(edit->hasFocus());
    // Releasing the shown window while an edit is focused with unfinished text must not store that
    // text. The band keeps its IsoFreqs value.
    fixture.release();
    QCOMPARE(ChannelData[0].eq.freq[4], IsoFreqs[4]);
}

// Creates the application object and runs every slot of TestEqualiser.
QTEST_MAIN(TestEqualiser)
#include "tst_equaliser.moc"
