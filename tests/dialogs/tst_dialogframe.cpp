// What every dialog shares: size and place at each showing, fonts, the title-bar
// drag, and that opening sends nothing whatever the device reported.

#include "dialogtests.h"
#include "testwidgets.h"

#include <QComboBox>
#include <QLabel>
#include <QRandomGenerator>
#include <QScreen>
#include <QtTest>

using namespace dialogtest;

// init runs before every test function; dialogRows supplies the name-only table that two of the
// _data slots share.
class TestFrame : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void sizeAndPlace_data();
    void sizeAndPlace();
    void fonts_data();
    void fonts();
    void titleBarDrag_data();
    void titleBarDrag();
    void openingSendsNothing_data();
    void openingSendsNothing();

private:
    void dialogRows();
};

void TestFrame::init()
{
    // Qt Test calls init before each test function and again for each data row, so every row
    // starts from the reset model.
    freshModel();
}

void TestFrame::dialogRows()
{
    QTest::addColumn<QString>("name");
    // The row tag is the class name itself, so a failure names the dialog.
    for (const QString &name : dialogNames())
        QTest::newRow(qPrintable(name)) << name;
}

void TestFrame::sizeAndPlace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("place");

    // The offscreen screen is 800 x 600; maximised, the main window's scale is 1.5. A dialog
    // is centred along each side it fits and starts at the screen's edge along the others.
    auto row = [](const char *name, bool maximised, QSize size) {
        // The place is derived from the size: 340 by 225 gives ((800 - 340) / 2, (600 - 225) / 2)
        // = (230, 187) after integer division, and 1050 by 600 gives (qMax(0, -125), 0) = (0, 0).
        const QPoint place(qMax(0, (800 - size.width()) / 2), qMax(0, (600 - size.height()) / 2));
        QTest::addRow("%s %s", name, maximised ? "maximised" : "normal")
            << QString::fromLatin1(name) << maximised << size << place;
    };
    row("AboutWindows", false, {340, 225});
    // Maximised sizes are 1.5 times the design size with rounding: 225 * 1.5 = 337.5 becomes 338.
    row("AboutWindows", true, {510, 338});
    row("GateWindows", false, {300, 150});
    row("GateWindows", true, {450, 225});
    row("InputVolumeWindows", false, {400, 220});
    row("InputVolumeWindows", true, {600, 330});
    row("LinkWindows", false, {340, 225});
    row("LinkWindows", true, {510, 338});
    row("OnOffWindows", false, {300, 180});
    row("OnOffWindows", true, {450, 270});
    row("PowerWindows", false, {300, 150});
    row("PowerWindows", true, {450, 225});
    row("SensitivityWindows", false, {350, 600});
    // 900 pixels would not fit the screen: the design size stays.
    row("SensitivityWindows", true, {350, 600});
    row("SourceRatioWindows", false, {300, 180});
    row("SourceRatioWindows", true, {450, 270});
    // The 700 by 400 row centres to (50, 100).
    row("SteerControlWindows", false, {700, 400});
    // Wider than the screen: its size kept, its title bar on the screen.
    row("SteerControlWindows", true, {1050, 600});
}

void TestFrame::sizeAndPlace()
{
    QFETCH(QString, name);
    QFETCH(bool, maximised);
    QFETCH(QSize, size);
    QFETCH(QPoint, place);

    // The catcher collects the messages logged while the dialog is built.
    kemrtest::MessageCatcher log;
    AnyDialog any = makeDialog(name);
    // Every slot bound by name found its widget.
    QVERIFY(!log.hasWarning(QStringLiteral("No matching signal")));
    // WindowMaximized is set before setTextUI and show because the size is chosen when the dialog
    // is shown.
    WindowMaximized = maximised;
    any.setTextUI();
    any.dialog->show();
    QCOMPARE(any.dialog->size(), size);
    // Minimum and maximum both equal the size, so the dialog cannot be resized.
    QCOMPARE(any.dialog->minimumSize(), size);
    QCOMPARE(any.dialog->maximumSize(), size);
    QCOMPARE(any.dialog->pos(), place);
    // Inside the screen's free area wherever it fits; its title bar reachable in any case.
    const QRect area = any.dialog->screen()->availableGeometry();
    const QRect frame = any.dialog->frameGeometry();
    // Containment is only required when the frame fits; the maximised steer dialog at 1050 wide
    // does not.
    if (frame.width() <= area.width() && frame.height() <= area.height())
        QVERIFY(area.contains(frame));
    auto *title = any.dialog->findChild<QWidget *>(QStringLiteral("widget_T"));
    QVERIFY(title);
    // The title bar's top-left corner must be on the free screen area even when the whole dialog
    // is not.
    QVERIFY(area.contains(title->mapToGlobal(QPoint(0, 0))));
    QCOMPARE(any.dialog->windowFlags() & (Qt::FramelessWindowHint | Qt::CustomizeWindowHint),
             Qt::FramelessWindowHint | Qt::CustomizeWindowHint);

    // Shown again after the main window was restored, the design size applies again.
    if (maximised) {
        // Showing again after a hide with WindowMaximized false must return the dialog to its
        // design size, which shows the size is worked out at each showing.
        any.dialog->hide();
        WindowMaximized = false;
        any.dialog->show();
        QCOMPARE(any.dialog->size(), any.dialog->designSize());
    }
}

void TestFrame::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("maximised");
    // Each rule is "target=pixels" or "target=half of widget"; kept lists widgets whose font must
    // not be set in pixels.
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<QStringList>("kept");

    // The load button is 40 high: 0.6 of it is 24 pixels. "labels" is every QLabel,
    // "named labels" and "named combos" those with an object name; "half of X" is half of
    // X's height.
    const QStringList labels{QStringLiteral("labels=24")};
    QTest::newRow("about") << "AboutWindows" << false << labels << QStringList();
    QTest::newRow("gate") << "GateWindows" << false
                          << (labels + QStringList{"toolButton_SW=24", "lineEdit_Gate=24"}) << QStringList();
    QTest::newRow("input volume") << "InputVolumeWindows" << false << labels
                                  << QStringList{"horizontalSlider_PY"};
    QTest::newRow("link") << "LinkWindows" << false
                          << QStringList{"label=24", "pushButton_1=half of pushButton_1",
                                         "pushButton_2=half of pushButton_1", "toolButton_ToR=half of pushButton_1",
                                         "toolButton_ToL=half of pushButton_1"}
                          << QStringList{"label_tip", "label_T"};
    QTest::newRow("on-off") << "OnOffWindows" << false << labels << QStringList{"comboBox_on", "comboBox_off"};
    QTest::newRow("power") << "PowerWindows" << false
                           << (labels + QStringList{"toolButton_SW=24", "lineEdit_time=24"}) << QStringList();
    QTest::newRow("sensitivity") << "SensitivityWindows" << false
                                 << QStringList{"named labels=24", "named combos=24"} << QStringList();
    QTest::newRow("ratio") << "SourceRatioWindows" << false << labels << QStringList{"lineEdit_Dec"};
    QTest::newRow("steer") << "SteerControlWindows" << false
                           << QStringList{"toolButton_AddVol=24", "toolButton_SubVol=24", "toolButton_Mute=24",
                                          "toolButton_Pre=24", "toolButton_Next=24", "toolButton_Play=24",
                                          "label_V0_0=11", "label_K1_5=11"}
                           << QStringList{"pushButton_save", "label_warn"};
    // Maximised, the steer dialog's key and value labels grow from 11 to 15 pixels while the
    // buttons stay at 24.
    QTest::newRow("steer maximised") << "SteerControlWindows" << true
                                     << QStringList{"toolButton_Mute=24", "label_V1_2=15", "label_K0_3=15"}
                                     << QStringList();
}

void TestFrame::fonts()
{
    QFETCH(QString, name);
    QFETCH(bool, maximised);
    QFETCH(QStringList, rules);
    QFETCH(QStringList, kept);

    AnyDialog any = makeDialog(name);
    WindowMaximized = maximised;
    any.setTextUI();
    any.dialog->show();
    QWidget *dialog = any.dialog.get();
    auto check = [](QWidget *widget, int px) {
        QVERIFY2(widget, "no such widget");
        QCOMPARE(widget->font().pixelSize(), px);
        QCOMPARE(widget->font().family(), QStringLiteral("Microsoft YaHei"));
    };
    for (const QString &rule : rules) {
        // For "label=24", the target is "label" and the size text "24".
        const QString target = rule.section(QLatin1Char('='), 0, 0);
        const QString size = rule.section(QLatin1Char('='), 1);
        // "half of ..." gives 0 here and is replaced on the next line.
        int px = size.toInt();
        if (size.startsWith(QLatin1String("half of ")))
            px = dialog->findChild<QWidget *>(size.mid(8))->height() / 2;
        if (target == QLatin1String("labels")) {
            for (QLabel *label : dialog->findChildren<QLabel *>())
                check(label, px);
        } else if (target == QLatin1String("named labels")) {
            for (QLabel *label : dialog->findChildren<QLabel *>()) {
                if (!label->objectName().isEmpty())
                    check(label, px);
            }
        } else if (target == QLatin1String("named combos")) {
            for (QComboBox *box : dialog->findChildren<QComboBox *>()) {
                if (!box->objectName().isEmpty())
                    check(box, px);
            }
        } else {
            // Any other target is a single widget looked up by object name; the helper fails with
            // "no such widget" when it is missing.
            check(dialog->findChild<QWidget *>(target), px);
        }
    }
    // Widgets outside the rule keep the form's font.
    for (const QString &target : kept) {
        auto *widget = dialog->findChild<QWidget *>(target);
        QVERIFY2(widget, qPrintable(target));
        // A pixelSize of -1 means the font size is not set in pixels, so the widget keeps the
        // form's point-sized font.
        QCOMPARE(widget->font().pixelSize(), -1);
    }
}

void TestFrame::titleBarDrag_data()
{
    dialogRows();
}

void TestFrame::titleBarDrag()
{
    QFETCH(QString, name);
    AnyDialog any = makeDialog(name);
    any.setTextUI();
    any.dialog->show();
    QWidget *dialog = any.dialog.get();
    // Every move below is measured against this starting position.
    const QPoint start = dialog->pos();

    // The close button does not drag, and a move without a held button does nothing.
    auto *close = dialog->findChild<QWidget *>(QStringLiteral("toolButton_Close"));
    // A press and a move on the close button must not start a drag.
    kemrtest::sendMouse(close, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton, Qt::LeftButton);
    kemrtest::sendMouse(close, QEvent::MouseMove, QPoint(43, 33), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(dialog->pos(), start);
    auto *title = dialog->findChild<QWidget *>(QStringLiteral("label_tip"));
    // A move with no button held must not move the dialog.
    kemrtest::sendMouse(title, QEvent::MouseMove, QPoint(43, 33), Qt::NoButton, Qt::NoButton);
    QCOMPARE(dialog->pos(), start);

    // A drag on the title text or on the logo moves the dialog with the pointer.
    kemrtest::leftDrag(title, QPoint(5, 5), QPoint(45, 35), 1);
    // The dialog moves by the pointer's travel: (45, 35) - (5, 5) = (40, 30).
    QCOMPARE(dialog->pos(), start + QPoint(40, 30));
    auto *logo = dialog->findChild<QWidget *>(QStringLiteral("label_T"));
    // The logo drag adds (-10, 10), giving (30, 40) from the start.
    kemrtest::leftDrag(logo, QPoint(2, 2), QPoint(-8, 12), 1);
    QCOMPARE(dialog->pos(), start + QPoint(30, 40));
    // Once the drag is released, a later bare move leaves the dialog where it is.
    kemrtest::sendMouse(title, QEvent::MouseMove, QPoint(60, 60), Qt::NoButton, Qt::NoButton);
    QCOMPARE(dialog->pos(), start + QPoint(30, 40));
}

void TestFrame::openingSendsNothing_data()
{
    dialogRows();
}

void TestFrame::openingSendsNothing()
{
    QFETCH(QString, name);
    AnyDialog any = makeDialog(name);
    // The recorder is connected before the first show so that anything sent on opening is caught.
    Requests requests(any.dialog.get());
    // The fixed seed makes every run use the same sequence of values.
    QRandomGenerator random(406);
    for (int round = 0; round < 12; ++round) {
        // Each round fills the globals the dialogs read with random values, including values
        // outside what a device would normally report.
        NoiseGate = random.bounded(256);
        LastNoiseGate = random.bounded(256);
        SourceRatio = random.bounded(256);
        LinkMode = random.bounded(3);
        PowerOnDelay = random.bounded(256);
        PowerOffDelay = random.bounded(256);
        PowerSavingTime = random.bounded(0xFF00);
        InputVolumes = {random.bounded(255), random.bounded(255), random.bounded(255),
                        random.bounded(255), random.bounded(255), random.bounded(255)};
        for (int &code : SensitivityCodes)
            code = round % 2 ? random.bounded(256) : 99 + random.bounded(26);
        for (auto &line : SteerKeys) {
            for (SteerKeyRecord &key : line) {
                // Two of every three rounds keep ADC values below 4200; every third round uses the
                // full 16-bit range.
                key.adcValue = quint16(round % 3 ? random.bounded(4200) : random.bounded(0x10000));
                // bounded(-1, 6) gives function indexes from -1 to 5.
                key.functionIndex = random.bounded(-1, 6);
            }
        }
        // Each round runs setTextUI, show and hide again, so every opening is checked against
        // fresh values.
        any.setTextUI();
        any.dialog->show();
        any.dialog->hide();
    }
    // No frame may have been built in any of the 12 rounds.
    QCOMPARE(requests.frames, QList<QByteArray>());
}

int runFrameTests(int argc, char **argv)
{
    // Runs every TestFrame slot and returns the QTest::qExec result, which is non-zero when any
    // test fails.
    TestFrame tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_dialogframe.moc"
