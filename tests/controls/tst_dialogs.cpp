/*
 * Checks TipDialog and WaitDialog through their child widgets, which are found by object name, so
 * renaming a widget in a form breaks these tests. Layout depends on the globals LanguageIndex,
 * WindowMaximized, MaximizeScale and FontBaseHeight, which init and cleanup set back to defaults.
 * Modal runs work in two steps. A modalanswer helper is set up before exec(), acts on the dialog
 * once it is shown, and records in a ModalAnswerPtr whether it answered, any error, and the class,
 * title and text it saw. Exec's return code and the dialog's visibility are then checked against
 * each row.
 */
#include "controltests.h"

#include "alldata.h"
#include "modalanswer.h"
#include "testwidgets.h"
#include "tipdialog.h"
#include "waitdialog.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace kemrtest;

namespace {

// Resource icon used by most tips; tipContents swaps in a path that does not exist.
const QString Remind = QStringLiteral(":/prefix/image/Logo_T.png");

// Returns null if no button of that name exists, and callers dereference it at once.
QPushButton *button(QDialog &box, int n)
{
    return box.findChild<QPushButton *>(QStringLiteral("pushButton_%1").arg(n));
}

QProgressBar *bar(WaitDialog &box)
{
    return box.findChild<QProgressBar *>(QStringLiteral("progressBar"));
}

// Integer division, e.g. a 1920x1080 screen and a 510x338 box give (705, 371).
QPoint centredOnScreen(const QSize &size)
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    return QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2);
}

} // namespace

class DialogTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tipFormConnects();
    void tipButtonModes_data();
    void tipButtonModes();
    void tipResults_data();
    void tipResults();
    void tipContents();
    void tipTitleBarDrag();
    void tipScaledAndCentred();
    void waitRunRefusesCloses();
    void waitStallFadesThenHides();
    void waitNextRunAfterStall();
    void waitTitleAndSize();
};

void DialogTest::init()
{
    LanguageIndex = 0;
    WindowMaximized = false;
    MaximizeScale = 1.0f;
    FontBaseHeight = 0;
}

// Resetting again after each test keeps changed globals from leaking into the suites that main
// runs later in the same process.
void DialogTest::cleanup()
{
    init();
}

void DialogTest::tipFormConnects()
{
    MessageCatcher messages;
    TipDialog box;
    WaitDialog wait;
    // Qt's connectSlotsByName prints this warning when an auto-connected slot name matches no
    // child signal.
    QVERIFY2(!messages.hasWarning(QStringLiteral("No matching signal")), qPrintable(messages.warnings().join('\n')));
}

void DialogTest::tipButtonModes_data()
{
    // "before" is a first mode applied so each row also tests changing from one mode to another.
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<bool>>("visible");

    QTest::newRow("0") << 3 << 0 << QList<bool>{false, false, false};
    QTest::newRow("1") << 3 << 1 << QList<bool>{true, false, false};
    QTest::newRow("2 after 3") << 3 << 2 << QList<bool>{true, true, false};
    QTest::newRow("3") << 0 << 3 << QList<bool>{true, true, true};
    // Modes outside 0..3 change nothing, so the buttons shown by the earlier mode stay.
    QTest::newRow("other keeps 2") << 2 << 7 << QList<bool>{true, true, false};
    QTest::newRow("negative keeps 1") << 1 << -1 << QList<bool>{true, false, false};
}

void DialogTest::tipButtonModes()
{
    QFETCH(int, before);
    QFETCH(int, mode);
    QFETCH(QList<bool>, visible);

    TipDialog box;
    box.setTipData(before, Remind, "T", "x", "1", "2", "3");
    box.setTipData(mode, Remind, "T", "x", "1", "2", "3");
    // Children of a hidden window report isVisible() false, so the box must be shown first.
    box.show();
    for (int n = 1; n <= 3; ++n)
        QCOMPARE(button(box, n)->isVisible(), visible.at(n - 1));
}

void DialogTest::tipResults_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");

    // Button 1 gives 0, button 2 gives 1, and button 3, the close button and Escape give -1.
    // Space, Return and Enter give 0 in every mode, even 0 with no buttons.
    QTest::newRow("button 1") << 3 << "pushButton_1" << 0;
    QTest::newRow("button 2") << 3 << "pushButton_2" << 1;
    QTest::newRow("button 3") << 3 << "pushButton_3" << -1;
    QTest::newRow("close button") << 2 << "toolButton_Close" << -1;
    QTest::newRow("Space") << 2 << "Space" << 0;
    QTest::newRow("Return") << 2 << "Return" << 0;
    QTest::newRow("Enter") << 1 << "Enter" << 0;
    QTest::newRow("Escape") << 3 << "Escape" << -1;
    QTest::newRow("other key, then button 2") << 2 << "A then pushButton_2" << 1;
    // Return still gives 0 while button 2 is hovered, so the key is not routed to the hovered
    // button.
    QTest::newRow("Return on a hovered button 2") << 2 << "hover then Return" << 0;
    QTest::newRow("owner's close") << 2 << "close" << -1;
    QTest::newRow("hide timer") << 2 << "timer" << -1;
    QTest::newRow("mode 0, Return") << 0 << "Return" << 0;
    QTest::newRow("mode 0, Escape") << 0 << "Escape" << -1;
    QTest::newRow("answerTip 1") << 2 << "tip 1" << 1;
    QTest::newRow("answerTip -1") << 1 << "tip -1" << -1;
}

void DialogTest::tipResults()
{
    QFETCH(int, mode);
    QFETCH(QString, how);
    QFETCH(int, result);

    TipDialog box;
    box.setTipData(mode, Remind, "Prompt", "Restore factory settings?", "No", "Yes", "Cancel");

    ModalAnswerPtr answer;
    if (how.startsWith(QLatin1String("pushButton")) || how.startsWith(QLatin1String("toolButton"))) {
        // The helper must be set up before exec(), which blocks; it acts from inside the modal
        // loop.
        answer = clickModalButton(how);
    } else if (how == QLatin1String("Space")) {
        answer = pressModalKey(Qt::Key_Space);
    } else if (how == QLatin1String("Return")) {
        answer = pressModalKey(Qt::Key_Return);
    } else if (how == QLatin1String("Enter")) {
        answer = pressModalKey(Qt::Key_Enter);
    } else if (how == QLatin1String("Escape")) {
        answer = pressModalKey(Qt::Key_Escape);
    } else if (how == QLatin1String("close")) {
        answer = closeModal();
    } else if (how == QLatin1String("tip 1")) {
        answer = answerTip(1);
    } else if (how == QLatin1String("tip -1")) {
        answer = answerTip(-1);
    } else if (how == QLatin1String("A then pushButton_2")) {
        // The lambda returns an empty string on success, and any other text ends up in
        // answer->error.
        answer = answerModal([](QDialog *dialog) {
            QTest::keyClick(dialog, Qt::Key_A);
            if (!dialog->isVisible())
                return QStringLiteral("closed by a plain key");
            button(*dialog, 2)->click();
            return QString();
        });
    } else if (how == QLatin1String("hover then Return")) {
        answer = answerModal([](QDialog *dialog) {
            // Fakes hovering without a real pointer: a HoverEnter event plus WA_UnderMouse.
            QHoverEvent enter(QEvent::HoverEnter, QPointF(5, 5), QPointF(-1, -1));
            QApplication::sendEvent(button(*dialog, 2), &enter);
            button(*dialog, 2)->setAttribute(Qt::WA_UnderMouse, true);
            QTest::keyClick(dialog, Qt::Key_Return);
            return QString();
        });
    } else if (how == QLatin1String("timer")) {
        answer = answerModal([](QDialog *dialog) {
            auto *tip = qobject_cast<TipDialog *>(dialog);
            // A 60 s interval cannot fire during the test; after checking the timer is single-shot
            // and active, its timeout slot is called directly.
            tip->startHideTimer(60000);
            auto *timer = tip->findChild<QTimer *>(QStringLiteral("hideTimer"));
            if (!timer || !timer->isActive() || !timer->isSingleShot())
                return QStringLiteral("hide timer not running");
            tip->onTimeoutHide();
            return QString();
        });
    }
    QVERIFY(answer);

    const int code = box.exec();
    QVERIFY2(answer->answered, qPrintable(answer->error));
    QCOMPARE(answer->className, QStringLiteral("TipDialog"));
    QCOMPARE(answer->title, QStringLiteral("Prompt"));
    QCOMPARE(answer->text, QStringLiteral("Restore factory settings?"));
    QCOMPARE(code, result);
    QVERIFY(!box.isVisible());
}

void DialogTest::tipContents()
{
    TipDialog box;
    box.setTipData(2, Remind, "Prompt", "Data encrypted", "OK", "Yes", "Cancel");
    QCOMPARE(box.windowTitle(), QStringLiteral("Prompt"));
    QCOMPARE(box.findChild<QLabel *>(QStringLiteral("label_tip"))->text(), QStringLiteral("Prompt"));
    QCOMPARE(button(box, 1)->text(), QStringLiteral("OK"));
    QCOMPARE(button(box, 2)->text(), QStringLiteral("Yes"));
    QCOMPARE(button(box, 3)->text(), QStringLiteral("Cancel"));
    for (int n = 1; n <= 3; ++n)
        QCOMPARE(button(box, n)->focusPolicy(), Qt::NoFocus);
    auto *icon = box.findChild<QLabel *>(QStringLiteral("label_icon"));
    // The icon is expected to be scaled to 60x60.
    QCOMPARE(icon->pixmap(Qt::ReturnByValue).size(), QSize(60, 60));
    QVERIFY(!box.findChild<QLabel *>(QStringLiteral("label_T"))->pixmap(Qt::ReturnByValue).isNull());

    // A missing icon leaves the label empty; the box still works and its text can change while open.
    box.setTipData(1, QStringLiteral(":/prefix/image/missing.png"), "Prompt", "Rebooting in 3 s", "OK", "", "");
    QVERIFY(icon->pixmap(Qt::ReturnByValue).isNull());
    QString textSeen;
    auto answer = answerModal([&textSeen](QDialog *dialog) {
        qobject_cast<TipDialog *>(dialog)->onTipSetText(QStringLiteral("Rebooting in 2 s"));
        textSeen = dialog->findChild<QLabel *>(QStringLiteral("label_text"))->text();
        button(*dialog, 1)->click();
        return QString();
    });
    QCOMPARE(box.exec(), 0);
    QVERIFY2(answer->answered, qPrintable(answer->error));
    // The helper captured the text when the box appeared, before the lambda changed the label to
    // "2 s".
    QCOMPARE(answer->text, QStringLiteral("Rebooting in 3 s"));
    QCOMPARE(textSeen, QStringLiteral("Rebooting in 2 s"));

    // A button asked for that is not shown fails the answer and does not leave the box open.
    auto hidden = clickModalButton(QStringLiteral("pushButton_2"));
    box.exec();
    QVERIFY(!hidden->answered);
    QVERIFY(hidden->error.contains(QLatin1String("hidden")));
    QVERIFY(!box.isVisible());
}

void DialogTest::tipTitleBarDrag()
{
    TipDialog box;
    box.setTipData(1, Remind, "Prompt", "Text", "OK", "", "");
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    auto *title = box.findChild<QWidget *>(QStringLiteral("widget_T"));
    auto *body = box.findChild<QWidget *>(QStringLiteral("widget_M"));
    const QPoint start = box.pos();

    // A drag on the body must not move the box; only the title widget drags it.
    leftPress(body, QPoint(40, 40));
    leftMove(body, QPoint(90, 80));
    leftRelease(body, QPoint(90, 80));
    QCOMPARE(box.pos(), start);

    // The pointer's screen positions; local positions follow the moving box.
    const QPoint grab = title->mapToGlobal(QPoint(40, 10));
    // Maps the screen point into title coordinates at the moment of each move, because the title
    // moves with the box between steps.
    const auto moveTo = [title](const QPoint &global) { leftMove(title, title->mapFromGlobal(global)); };
    leftPress(title, title->mapFromGlobal(grab));
    moveTo(grab + QPoint(20, 10));
    QCOMPARE(box.pos(), start + QPoint(20, 10));
    moveTo(grab + QPoint(50, 40));
    QCOMPARE(box.pos(), start + QPoint(50, 40));
    leftRelease(title, title->mapFromGlobal(grab + QPoint(50, 40)));
    // Moves after the release are ignored, so the box stays at its +(50, 40) offset.
    moveTo(grab + QPoint(80, 60));
    QCOMPARE(box.pos(), start + QPoint(50, 40));
}

void DialogTest::tipScaledAndCentred()
{
    // Scale 1.5 turns 340x225 into 510x338, with 337.5 rounded up; a base height of 30 gives an 18
    // px text font.
    WindowMaximized = true;
    MaximizeScale = 1.5f;
    FontBaseHeight = 30;
    TipDialog box;
    box.setTipData(1, Remind, "Prompt", "Text", "OK", "", "");
    // The second round checks that showing again does not scale twice (that would give 765 wide)
    // and re-centres the box after move(0, 0).
    for (int round = 0; round < 2; ++round) {
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.size(), QSize(510, 338));
        QCOMPARE(box.minimumSize(), QSize(510, 338));
        QCOMPARE(box.maximumSize(), QSize(510, 338));
        QCOMPARE(box.pos(), centredOnScreen(QSize(510, 338)));
        QCOMPARE(box.findChild<QLabel *>(QStringLiteral("label_text"))->font().pixelSize(), 18);
        box.move(0, 0);
        box.hide();
    }

    WindowMaximized = false;
    box.show();
    // Not maximised, the box returns to its unscaled 340x225.
    QCOMPARE(box.size(), QSize(340, 225));
    QCOMPARE(box.pos(), centredOnScreen(QSize(340, 225)));
    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
}

void DialogTest::waitRunRefusesCloses()
{
    WaitDialog box;
    box.setText(QStringLiteral("Loading device data"));
    // sigHide must fire only on dialogHide, once per hide.
    QSignalSpy hidden(&box, &WaitDialog::sigHide);
    auto answer = answerModal([&box, &hidden](QDialog *dialog) -> QString {
        if (dialog != &box)
            return QStringLiteral("another dialog");
        if (bar(box)->value() != 0)
            return QStringLiteral("bar does not start at 0");
        box.setLoad(30);
        if (bar(box)->value() != 30)
            return QStringLiteral("setLoad not shown");
        // close() must return false and leave the box shown; Escape and Alt+F4 are ignored too.
        if (box.close() || !box.isVisible())
            return QStringLiteral("close() accepted");
        QTest::keyClick(&box, Qt::Key_Escape);
        if (!box.isVisible())
            return QStringLiteral("Escape closed the box");
        QTest::keyClick(&box, Qt::Key_F4, Qt::AltModifier);
        if (!box.isVisible())
            return QStringLiteral("Alt+F4 closed the box");
        if (hidden.count() != 0)
            return QStringLiteral("sigHide too early");
        box.dialogHide();
        return QString();
    });
    box.exec();
    QVERIFY2(answer->answered, qPrintable(answer->error));
    // The helper reads no text from a WaitDialog even though its label keeps the text set before.
    QCOMPARE(answer->text, QString());
    QVERIFY(!box.isVisible());
    QCOMPARE(hidden.count(), 1);
    QCOMPARE(box.findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("Loading device data"));

    // Between runs closing is refused again.
    box.show();
    // The refusal also holds outside exec(), when the box is just shown.
    QVERIFY(!box.close());
    QVERIFY(box.isVisible());
    box.dialogHide();
    QVERIFY(!box.isVisible());
    QCOMPARE(hidden.count(), 2);
}

void DialogTest::waitStallFadesThenHides()
{
    WaitDialog box;
    box.show();
    // show() starts a 3000 ms stall timer; the test calls onTimeoutHide directly, and each call
    // counts as one period.
    auto *timer = box.findChild<QTimer *>(QStringLiteral("stallTimer"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 3000);
    QSignalSpy hidden(&box, &WaitDialog::sigHide);

    box.setLoad(10);
    QVERIFY(bar(box)->styleSheet().isEmpty());
    // Alpha is 200 after the first stalled period, 150 after the second, and 100 from the third
    // on.
    const QStringList fades = {"200", "150", "100"};
    for (int period = 1; period <= 11; ++period) {
        box.onTimeoutHide();
        box.setLoad(10);   // a repeated value is no progress
        QCOMPARE(box.stallPeriods(), period);
        const QString alpha = fades.at(qMin(period, 3) - 1);
        QCOMPARE(bar(box)->styleSheet(),
                 QStringLiteral("QProgressBar::chunk{background-color: rgba(255, 107, 107, %1);}").arg(alpha));
        QVERIFY(box.isVisible());
    }

    // New progress just before the twelfth period resets the count and the colour.
    box.setLoad(11);
    QCOMPARE(box.stallPeriods(), 0);
    QVERIFY(bar(box)->styleSheet().isEmpty());
    QVERIFY(timer->isActive());
    for (int period = 1; period <= 11; ++period)
        box.onTimeoutHide();
    QVERIFY(box.isVisible());
    QCOMPARE(hidden.count(), 0);

    // The twelfth period in a row without progress, about 36 s at 3000 ms each, hides the box,
    // emits sigHide, resets the count and stops the timer.
    box.onTimeoutHide();
    QVERIFY(!box.isVisible());
    QCOMPARE(hidden.count(), 1);
    QCOMPARE(box.stallPeriods(), 0);
    QVERIFY(!timer->isActive());
}

void DialogTest::waitNextRunAfterStall()
{
    WaitDialog box;
    box.show();
    box.setLoad(50);
    for (int period = 0; period < 12; ++period)
        box.onTimeoutHide();
    QVERIFY(!box.isVisible());

    // The next run starts at 0 with no stall counted; the faded colour stays until new progress.
    box.show();
    // show() puts the bar back to 0 and the count to 0, but the alpha-100 style stays until
    // setLoad brings a new value.
    QCOMPARE(bar(box)->value(), 0);
    QCOMPARE(box.stallPeriods(), 0);
    QVERIFY(bar(box)->styleSheet().contains(QLatin1String("100")));
    box.setLoad(5);
    QVERIFY(bar(box)->styleSheet().isEmpty());
    box.dialogHide();
}

void DialogTest::waitTitleAndSize()
{
    MessageCatcher messages;
    WaitDialog box;
    const QStringList titles = {"进度", "進度", "Progress bar"};
    // The title follows LanguageIndex, read on each show.
    for (int language = 0; language < 3; ++language) {
        LanguageIndex = language;
        box.show();
        QCOMPARE(box.windowTitle(), titles.at(language));
        box.dialogHide();
    }
    // No font is set from a base height that is not known yet.
    QVERIFY2(!messages.hasWarning(QStringLiteral("setPixelSize")), qPrintable(messages.warnings().join('\n')));

    WindowMaximized = true;
    MaximizeScale = 1.25f;
    FontBaseHeight = 20;
    box.show();
    QCOMPARE(box.size(), QSize(750, 188));
    QCOMPARE(box.pos(), centredOnScreen(QSize(750, 188)));
    // A base height of 20 gives the label a 12 px font.
    QCOMPARE(box.findChild<QLabel *>(QStringLiteral("label"))->font().pixelSize(), 12);
    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
    box.dialogHide();
}

// Registered in main as the "DialogTest" suite.
int runDialogTests(int argc, char **argv)
{
    DialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogs.moc"
