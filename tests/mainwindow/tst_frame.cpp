// The frameless main window on a real screen size: maximise and restore, fonts that follow
// the size, the title-bar drag, the fade-out close, and every band, crossover and strip text
// fitting its widget in each language.

#include "alldata.h"
#include "channelwindows.h"
#include "communicationthread.h"
#include "deviceemulator.h"
#include "mainwindow.h"
#include "testwidgets.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>
#include <QtTest>

#include <memory>

using communication::CommunicationThread;
using emulator::DeviceEmulator;

namespace {

// The size the window is expected to have after a restore and after init(0). The restored position
// is centred from it: on a 1920x1080 screen it is ((1920-1200)/2, (1080-700)/2) = (360, 190).
const QSize FirstSize(1200, 700);

// Without a window manager on the virtual screen nobody resizes a maximised window; this
// stands in for one: the screen's free area on maximise, the former geometry on restore.
class WindowManager : public QObject
{
public:
    // The filter is installed on the watched window itself, so it sees each of that window's
    // WindowStateChange events. Each test declares the manager after the window, so the manager is
    // destroyed first.
    explicit WindowManager(QWidget *window) : window(window) { window->installEventFilter(this); }

    // Returns false in every case, so the window still handles its own state change. The filter
    // only schedules the geometry that follows it.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::WindowStateChange)
            return false;
        // Stays a null, invalid rectangle when restoring before any maximise has been seen; then
        // nothing is moved.
        QRect target;
        if (window->isMaximized()) {
            // Read before the deferred move below runs, so it still holds the geometry from before
            // this maximise. A later restore puts that geometry back.
            normal = window->geometry();
            target = window->screen()->availableGeometry();
        } else if (normal.isValid()) {
            // Restores the geometry saved at the latest maximise, so repeated toggles return to
            // the same rectangle.
            target = normal;
        }
        // Through the native window, as a window manager's move does: the widget keeps its state.
        if (target.isValid())
            QTimer::singleShot(0, window, [this, target] { window->windowHandle()->setGeometry(target); });
        // The move is queued with a zero timer, so it lands after the state change has been
        // handled. Tests therefore wait for the new geometry with QTRY_ checks rather than
        // checking at once.
        return false;
    }

private:
    // Not owned; the watched window.
    QWidget *window;
    // Invalid until the first maximise is seen.
    QRect normal;
};

// A shown window with no device behind it; `started` runs the after-show set-up as main does.
std::unique_ptr<MainWindow> shownWindow(bool started)
{
    // Resets the emulator and makes opening fail before the window is built, so the window starts
    // with no device.
    DeviceEmulator::instance().reset();
    DeviceEmulator::instance().setOpenFails(true);
    auto window = std::make_unique<MainWindow>();
    window->show();
    // Returns null when the window is never exposed; each caller QVERIFYs the result.
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    if (started) {
        // Only the started variant waits until no auto-connect is pending; qWaitFor gives up after
        // its default timeout, and the function then returns null.
        window->initAfterShow();
        // A raw pointer is captured so the lambda does not need the unique_ptr.
        MainWindow *w = window.get();
        if (!QTest::qWaitFor([w] { return !w->isAutoConnectPending(); }))
            return nullptr;
    }
    return window;
}

// The area a widget draws its text in, as its style lays it out.
QRect textRoom(QWidget *widget)
{
    // Rebuilds the line edit's own style layout: a frame width only when it has a frame, the
    // sunken state, the contents sub-element, minus the text margins, then two pixels off each
    // end. Contents 100 wide with no margins leave 96.
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.rect = edit->contentsRect();
        option.lineWidth = edit->hasFrame()
                               ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                               : 0;
        option.state |= QStyle::State_Sunken;
        const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        // QLineEdit keeps two pixels free at either end of the line.
        return contents.marginsRemoved(edit->textMargins()).adjusted(2, 0, -2, 0);
    }
    // The edit-field rectangle alone, so the drop-down arrow's room is not counted as text room.
    if (auto *box = qobject_cast<QComboBox *>(widget)) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        option.frame = box->hasFrame();
        option.subControls = QStyle::SC_All;
        return box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                            QStyle::SC_ComboBoxEditField, box);
    }
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    }
    // The rectangle shrunk by the frame width on all four sides: a 30x30 button with a frame of 1
    // leaves 28x28.
    if (auto *button = qobject_cast<QToolButton *>(widget)) {
        QStyleOptionToolButton option;
        option.initFrom(button);
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
        return button->rect().adjusted(frame, frame, -frame, -frame);
    }
    // Labels and check boxes, which have no branch above, fall back to their contents rectangle.
    return widget->contentsRect();
}

// Every text a widget can show: a combo box any of its items.
QStringList textsOf(QWidget *widget)
{
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return {edit->text()};
    // Every item is measured, not only the current one, so any choice the box offers must fit.
    if (auto *box = qobject_cast<QComboBox *>(widget)) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    if (auto *label = qobject_cast<QLabel *>(widget))
        return {label->text()};
    // QAbstractButton also catches check boxes and tool buttons. It comes after the line edit,
    // combo box and label branches.
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return {button->text()};
    return {};
}

// The visible band, crossover and strip texts that do not fit their widget.
QStringList cutTexts(MainWindow *window)
{
    // The window's generated form gives access to the named child widgets.
    Ui::MainWindow *ui = window->form();
    QStringList cut;
    // The cast gives the initializer list one element type, since the scroll area is not a plain
    // QWidget pointer like the other three.
    for (QWidget *area : {ui->widget_eqName, ui->widget_eqParam, ui->widget_LCut,
                          static_cast<QWidget *>(ui->scrollArea_CH)}) {
        const auto widgets = area->findChildren<QWidget *>();
        for (QWidget *widget : widgets) {
            // Only named, visible widgets are measured; hidden ones cannot show a cut text.
            if (widget->objectName().isEmpty() || !widget->isVisible())
                continue;
            const QRect room = textRoom(widget);
            // Uses the widget's own font, which the window resizes with the window, so the check
            // follows each size.
            const QFontMetrics metrics(widget->font());
            for (const QString &text : textsOf(widget)) {
                if (text.isEmpty())
                    continue;
                const int width = metrics.horizontalAdvance(text);
                // A text is cut when it is wider or taller than the room. A text 45 wide and 14
                // high in a 40x20 room is reported as "name \"text\": 45x14 in 40x20".
                if (width > room.width() || metrics.height() > room.height())
                    cut << QStringLiteral("%1 \"%2\": %3x%4 in %5x%6")
                               .arg(widget->objectName(), text)
                               .arg(width)
                               .arg(metrics.height())
                               .arg(room.width())
                               .arg(room.height());
            }
        }
    }
    return cut;
}

// The data-lock notice over the central widget.
QLabel *lockLabel(MainWindow *window)
{
    // Looks only at direct children of the central widget and returns null when none is named so.
    // The maximise check verifies the label exists before reading its geometry.
    return window->form()->centralWidget->findChild<QLabel *>(QStringLiteral("lockOverlay"),
                                                              Qt::FindDirectChildrenOnly);
}

// QFont::pixelSize is -1 when a font's size was set in points, so an exact positive match shows
// the window set the size in pixels.
int pixels(const QWidget *widget)
{
    return widget->font().pixelSize();
}

// Icons are compared by rendering both at 18x18, since the comparison needs their pixels.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(QSize(18, 18)).toImage();
}

} // namespace

class TestFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void maximiseAndRestore();
    void titleBarDrag();
    void textsFit();
    void maximiseButtonTip();
    void closeFadesOut();

private:
    // Made the current directory for the whole run; cleanupTestCase returns to savedDir.
    QTemporaryDir workDir;
    QString savedDir;
};

void TestFrame::initTestCase()
{
    QVERIFY(workDir.isValid());
    savedDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(workDir.path()));
    // Keeps the application running when closeFadesOut hides its window.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestFrame::cleanupTestCase()
{
    // Shuts the communication thread down before the run ends.
    CommunicationThread::shutdown();
    QDir::setCurrent(savedDir);
}

void TestFrame::maximiseAndRestore()
{
    // The language is set and the name tables reloaded before the window is built.
    LanguageIndex = Language::English;
    AllData::loadNameTables();
    auto window = shownWindow(true);
    QVERIFY(window);
    Ui::MainWindow *ui = window->form();
    // Created after shownWindow, so it only handles the toggles below.
    WindowManager manager(window.get());
    // The full screen geometry, not the available area, is what the restored position is centred
    // on.
    const QRect screen = window->screen()->geometry();

    // The three ways to toggle are the maximise button, Ctrl+M, and a double click at (400, 10) on
    // the title bar. The shortcut is sent only after the window is active, because the key goes to
    // the active window.
    auto toggle = [&](const QString &how) {
        if (how == QLatin1String("button")) {
            ui->pushButton_Max->click();
        } else if (how == QLatin1String("shortcut")) {
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier);
        } else {
            kemrtest::sendMouse(ui->TitleWidget, QEvent::MouseButtonDblClick, QPoint(400, 10),
                                Qt::LeftButton, Qt::LeftButton);
        }
    };

    // Sizes that follow the laid-out window, fonts by widget class.
    auto checkLayout = [&] {
        // Every class font is a fixed share of FontBaseHeight, which must equal the load button's
        // height. A base of 30 gives 18 pixels at 0.6 and 15 at 0.5.
        QCOMPARE(FontBaseHeight, ui->toolButton_Load->height());
        const double base = FontBaseHeight;
        QCOMPARE(pixels(ui->label_scene), qRound(base * 0.6));
        QCOMPARE(pixels(ui->label_num_7), qRound(base * 0.6));
        QCOMPARE(pixels(ui->toolButton_Save), qRound(base * 0.6));
        QCOMPARE(pixels(ui->comboBox_Main_Sound), qRound(base * 0.6));
        QCOMPARE(pixels(ui->comboBox_HS), qRound(base * 0.6));
        QCOMPARE(pixels(ui->lineEdit_H_Vol), qRound(base * 0.6));
        QCOMPARE(pixels(ui->lineEdit_Main_Vol), qRound(base * 0.5));
        // The close button's font follows its own height: a height of 30 gives 21 pixels.
        QCOMPARE(pixels(ui->pushButton_Close), qRound(ui->pushButton_Close->height() * 0.7));
        QCOMPARE(pixels(ui->checkBox_num_3), qRound(ui->checkBox_num_3->height() * 0.6));
        QCOMPARE(pixels(ui->TB_Curve_20), qRound(ui->scrollArea_EQ_Curve->height() * 0.4));
        // Half the mode button's height is shared by the title labels, the menu bar and the three
        // menus.
        const int title = qRound(ui->pushButton_Mode->height() * 0.5);
        QCOMPARE(pixels(ui->pushButton_Mode), title);
        QCOMPARE(pixels(ui->label_Sound_N), title);
        QCOMPARE(pixels(ui->label_Sound_V), title);
        QCOMPARE(pixels(window->findChild<QMenuBar *>(QStringLiteral("mainMenuBar"))), title);
        for (const char *menu : {"fileMenu", "optionMenu", "languageMenu"})
            QCOMPARE(pixels(window->findChild<QMenu *>(QLatin1String(menu))), title);
        // The band font follows the edits' height, kept down only where a Q text would not fit.
        const int band = pixels(ui->lineEdit_Q12);
        // Only an upper bound, as the band font can be smaller than 0.6 of the edit height. Both
        // the frequency edit and the type box must match the Q edit.
        QVERIFY(band > 0 && band <= qRound(ui->lineEdit_Gain1->height() * 0.6));
        QCOMPARE(pixels(ui->lineEdit_Freq31), band);
        QCOMPARE(pixels(ui->comboBox_Type_5), band);

        // Integer division: a strip area 1190 wide gives each of the 20 channel widgets 99 pixels.
        for (int ch = 0; ch < 20; ++ch) {
            QCOMPARE(window->getCHnumWidObj(ch)->width(), ui->scrollArea_CH->width() / 12);
            QCOMPARE(window->getButton_EqCurve_Obj(ch)->width(), ui->scrollArea_EQ_Curve->width() / 14);
        }
        // Truncated, not rounded: a 27-pixel button gives 21.6 and so 21.
        const int titleIcon = int(ui->pushButton_Max->height() * 0.8);
        QCOMPARE(ui->pushButton_Min->iconSize(), QSize(titleIcon, titleIcon));
        QCOMPARE(ui->pushButton_Close->iconSize(), QSize(titleIcon, titleIcon));
    };

    // Maximised.
    auto checkMaximised = [&](const char *how) {
        // The toggle method is passed as the failure message.
        QVERIFY2(window->isMaximized(), how);
        // The global WindowMaximized flag must follow the real window state.
        QVERIFY(WindowMaximized);
        // Waits, because the manager's move is deferred.
        QTRY_COMPARE(window->geometry(), window->screen()->availableGeometry());
        QCOMPARE(iconImage(ui->pushButton_Max->icon()),
                 iconImage(QIcon(QStringLiteral(":/prefix/image/RMax.png"))));
        // Check boxes are 22 when maximised and 18 when restored; the radius of 11 is half of 22.
        QCOMPARE(ui->checkBox_num_1->size(), QSize(22, 22));
        QCOMPARE(ui->widget_num_31->styleSheet(), QStringLiteral("QToolButton{border-radius:11px;}"));
        checkLayout();
        // The data-lock notice covers the editors between the tool row and the strips.
        const int top = ui->TitleWidget->height() + ui->widget_T->height();
        QVERIFY(lockLabel(window.get()));
        QCOMPARE(lockLabel(window.get())->geometry(),
                 QRect(QPoint(0, top),
                       QPoint(ui->centralWidget->width() - 1,
                              ui->centralWidget->height() - ui->scrollArea_CH->height() - 1)));
    };

    // Restored: the first size again, centred on the screen.
    auto checkRestored = [&](const char *how) {
        QVERIFY2(!window->isMaximized(), how);
        QVERIFY(!WindowMaximized);
        // Relies on the manager restoring the geometry saved at the previous maximise, which is
        // the first size, centred.
        QTRY_COMPARE(window->size(), FirstSize);
        QTRY_COMPARE(window->pos(), QPoint((screen.width() - FirstSize.width()) / 2,
                                           (screen.height() - FirstSize.height()) / 2));
        QCOMPARE(iconImage(ui->pushButton_Max->icon()),
                 iconImage(QIcon(QStringLiteral(":/prefix/image/Max.png"))));
        QCOMPARE(ui->checkBox_num_1->size(), QSize(18, 18));
        QCOMPARE(ui->widget_num_31->styleSheet(), QString());
        // Each step sets this style sheet first, so a restore must clear it; the maximise checks
        // do not look at it.
        QCOMPARE(ui->verticalSlider_DB4->styleSheet(), QString());
        checkLayout();
    };

    // The states alternate, so each method both maximises and restores, and each step must flip
    // the state.
    const struct {
        const char *how;
        bool maximised;
    } steps[] = {{"button", true}, {"shortcut", false}, {"double click", true}, {"shortcut", false},
                 {"shortcut", true}, {"double click", false}};
    for (const auto &step : steps) {
        ui->verticalSlider_DB4->setStyleSheet(QStringLiteral("QSlider{}"));
        toggle(QLatin1String(step.how));
        if (step.maximised)
            checkMaximised(step.how);
        else
            checkRestored(step.how);
        // A failing QVERIFY inside a lambda only returns from that lambda, so a failure is checked
        // here and ends the test at that step.
        if (QTest::currentTestFailed())
            return;
    }
}

void TestFrame::titleBarDrag()
{
    auto window = shownWindow(false);
    QVERIFY(window);
    Ui::MainWindow *ui = window->form();
    WindowManager manager(window.get());
    const QPoint start = window->pos();
    const QPoint press(400, 10);
    // Computed once, before any move; every later position is an offset from this press.
    const QPoint global = ui->TitleWidget->mapToGlobal(press);
    auto mouse = [&](QEvent::Type type, const QPoint &screenPos, Qt::MouseButton button,
                     Qt::MouseButtons held) {
        // The local position is always the press point and only the screen position varies, so the
        // window can only follow the global position.
        QMouseEvent event(type, QPointF(press), QPointF(screenPos), button, held, Qt::NoModifier);
        QApplication::sendEvent(ui->TitleWidget, &event);
    };

    mouse(QEvent::MouseButtonPress, global, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, global + QPoint(40, 30), Qt::NoButton, Qt::LeftButton);
    // After a move, the window is expected to be offset from its start by as much as the cursor is
    // offset from the press.
    QTRY_COMPARE(window->pos(), start + QPoint(40, 30));
    mouse(QEvent::MouseMove, global + QPoint(-25, 5), Qt::NoButton, Qt::LeftButton);
    // Measured from the start, not from the previous move, so positions are absolute from the
    // press.
    QTRY_COMPARE(window->pos(), start + QPoint(-25, 5));
    // After the release the window stays where it is.
    mouse(QEvent::MouseButtonRelease, global + QPoint(-25, 5), Qt::LeftButton, Qt::NoButton);
    // A move with no button held after the release must leave the window in place.
    mouse(QEvent::MouseMove, global + QPoint(90, 90), Qt::NoButton, Qt::NoButton);
    QApplication::processEvents();
    QCOMPARE(window->pos(), start + QPoint(-25, 5));

    // A maximised window does not start a drag.
    window->on_pushButton_Max_clicked();
    QTRY_COMPARE(window->geometry(), window->screen()->availableGeometry());
    // Mapped again, because the title bar moved when the window was maximised.
    const QPoint corner = ui->TitleWidget->mapToGlobal(press);
    mouse(QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, corner + QPoint(60, 60), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, corner + QPoint(60, 60), Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    QCOMPARE(window->geometry(), window->screen()->availableGeometry());
}

void TestFrame::textsFit()
{
    LanguageIndex = Language::SimplifiedChinese;
    AllData::loadNameTables();
    auto window = shownWindow(true);
    QVERIFY(window);
    WindowManager manager(window.get());

    // The widest texts: five-digit frequencies, the lowest Q index, the lowest gain, a role on
    // every output, levels just above off and the largest phase angle.
    for (int ch = 0; ch < 20; ++ch) {
        // Every channel record is filled with its widest values before init redraws the window
        // from them.
        ChannelRecord &record = ChannelData[ch];
        for (int b = 0; b < BandCount; ++b) {
            record.eq.freq[b] = 20000;
            record.eq.qIndex[b] = 0;
            record.eq.gain[b] = 0;
        }
        record.eq.hpfFreq = 20000;
        record.eq.lpfFreq = 20000;
        record.level = 1;
        record.phase = 1;
        // Values 1 to 20, so each output gets its own non-zero role.
        record.channelType = quint8(ch + 1);
        PhaseAngle[ch] = 63;
    }
    // Redraws every control from the data above; the window must still have the first size
    // afterwards.
    window->init(0);
    QCOMPARE(window->size(), FirstSize);

    auto checkLanguages = [&](const char *size) {
        // Each language action is triggered and events processed, so the texts and layout change
        // before measuring.
        for (const char *language : {"englishAction", "chineseSAction", "chineseTAction"}) {
            window->findChild<QAction *>(QLatin1String(language))->trigger();
            QApplication::processEvents();
            const QStringList cut = cutTexts(window.get());
            // The failure message names the size and the language, then lists each cut text on its
            // own line.
            QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1, %2:\n%3")
                                                   .arg(QLatin1String(size), QLatin1String(language),
                                                        cut.join(QLatin1Char('\n')))));
        }
    };
    checkLanguages("first size");
    // Checked again after maximising, since the fonts scale with the window.
    window->on_pushButton_Max_clicked();
    QTRY_COMPARE(window->geometry(), window->screen()->availableGeometry());
    checkLanguages("maximised");
}

void TestFrame::maximiseButtonTip()
{
    LanguageIndex = Language::English;
    AllData::loadNameTables();
    auto window = shownWindow(false);
    QVERIFY(window);
    QPushButton *maximise = window->form()->pushButton_Max;

    // Away from the button no tip shows; over it the shortcut is named.
    QCursor::setPos(window->form()->TitleWidget->mapToGlobal(QPoint(400, 10)));
    // The same hover event is sent twice; only the cursor position differs between the two sends.
    QEvent hover(QEvent::HoverMove);
    QApplication::sendEvent(maximise, &hover);
    QVERIFY(!QToolTip::isVisible());
    QCursor::setPos(maximise->mapToGlobal(maximise->rect().center()));
    QApplication::sendEvent(maximise, &hover);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Shortcut keys: Ctrl+M"));
    // Hidden so the tip does not stay visible after this test.
    QToolTip::hideText();
}

void TestFrame::closeFadesOut()
{
    auto window = shownWindow(false);
    QVERIFY(window);
    // Only LogClose is expected, once the fade ends; with no device, none of the other three
    // signals may be emitted.
    QSignalSpy logClose(window.get(), &MainWindow::LogClose);
    QSignalSpy io(window.get(), &MainWindow::CommunicationWriteIO);
    QSignalSpy awaited(window.get(), &MainWindow::CommunicationWrite);
    QSignalSpy threadClose(window.get(), &MainWindow::ThreadClose);

    window->form()->pushButton_Close->click();
    // The fade is created by the click and found as the window's animation child.
    auto *fade = window->findChild<QPropertyAnimation *>();
    QVERIFY(fade);
    QCOMPARE(fade->propertyName(), QByteArray("windowOpacity"));
    QCOMPARE(fade->targetObject(), window.get());
    QCOMPARE(fade->duration(), 1200);
    QCOMPARE(fade->startValue().toDouble(), 1.0);
    QCOMPARE(fade->endValue().toDouble(), 0.0);
    QCOMPARE(fade->state(), QAbstractAnimation::Running);

    // Half way the window is half faded and still open.
    fade->setCurrentTime(600);
    QVERIFY(qAbs(window->windowOpacity() - 0.5) < 0.05);
    QVERIFY(window->isVisible());
    QCOMPARE(logClose.count(), 0);

    // Jumping to the end finishes the fade, which must emit LogClose once and hide the window.
    fade->setCurrentTime(1200);
    QCOMPARE(logClose.count(), 1);
    QVERIFY(!window->isVisible());
    QCOMPARE(io.count() + awaited.count() + threadClose.count(), 0);
}

// Provides main for the run and creates the application object the widgets need.
QTEST_MAIN(TestFrame)
#include "tst_frame.moc"
