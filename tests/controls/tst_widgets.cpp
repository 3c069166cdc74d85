/*
 * Qt Test cases for the program's own widgets: the combo box with grey items and a centred popup,
 * the scroll area that scrolls by dragging, the tool button's hover signals, the animated switch
 * button and the input hold. Each slot builds its widget on the stack, drives it with synthetic
 * events from the shared test helpers, and then checks scroll bar values, signal counts or painted
 * pixels. Slots with a matching _data slot run once for each row it adds. ScrollFixture gives
 * every scroll test the same start: a 200 by 200 area over a 1000 by 1000 content, scrolled to
 * (100, 100).
 */
#include "controltests.h"

#include "dcombobox.h"
#include "dlineedit.h"
#include "dscrollarea.h"
#include "dtoolbutton.h"
#include "inputhold.h"
#include "switchbutton.h"
#include "testwidgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <functional>

using namespace kemrtest;

namespace {

// Horizontal extent of the pixels that differ from the background.
QPair<int, int> inkSpan(const QImage &image, QRgb background)
{
    // first starts past the right edge and last at -1, so an image with no ink returns {width,
    // -1}; callers test last >= 0 to know anything was drawn.
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The comparison is exact, so antialiased edge pixels count as ink as well.
            if (image.pixel(x, y) != background) {
                first = qMin(first, x);
                last = qMax(last, x);
            }
        }
    }
    // For example, ink in columns 130 to 170 on any rows gives {130, 170}.
    return {first, last};
}

} // namespace

// Qt Test runs each private slot as one test function, in declaration order, and feeds a slot
// named X from the rows added by X_data.
class WidgetTest : public QObject
{
    Q_OBJECT

private:
    // A scroll area over a large content with a value edit and a button in it. The content
    // is made without parent and handed over, or, as the main window's form does, made with
    // the area as parent before it is handed over.
    struct ScrollFixture {
        // The area is a member, so it is destroyed with the fixture, and the content handed to it
        // through setWidget goes with it.
        DScrollArea area;
        // These three are plain pointers into the area's widget tree; they stay valid only as long
        // as the fixture lives.
        QWidget *content = nullptr;
        DLineEdit *edit = nullptr;
        QPushButton *button = nullptr;

        // kinetic is passed to setKineticScrolling; madeInArea chooses which parent the content
        // gets before it is handed over.
        explicit ScrollFixture(bool kinetic, bool madeInArea = false)
        {
            content = madeInArea ? new QWidget(&area) : new QWidget;
            // A fixed 1000 by 1000 content in a 200 by 200 area leaves room to scroll in all four
            // directions from (100, 100).
            content->setFixedSize(1000, 1000);
            edit = new DLineEdit(content);
            edit->setGeometry(10, 10, 80, 24);
            button = new QPushButton(QStringLiteral("B"), content);
            button->setGeometry(10, 50, 80, 24);
            area.setWidget(content);
            area.resize(200, 200);
            setKineticScrolling(&area, kinetic);
            area.show();
            // The area is made the active window so that focus, wheel and key tests reach its
            // children.
            QApplication::setActiveWindow(&area);
            // Both bars start at 100 rather than 0 so that drags in either direction have visible
            // results, such as 100 + 30 = 130 in scrollDrag_data.
            area.horizontalScrollBar()->setValue(100);
            area.verticalScrollBar()->setValue(100);
        }
    };

private slots:
    void comboGreyItems();
    void comboPopupItemsCentred();
    void comboPopupMadeWhenShown();
    void scrollDrag_data();
    void scrollDrag();
    void scrollContentMadeInArea();
    void scrollIgnoresOtherDrags();
    void scrollLeavesWheelAndKeysToLineEdits();
    void scrollWithKineticScroller();
    void toolButtonHover();
    void switchAnimation_data();
    void switchAnimation();
    void switchSetCheckedAndResize();
    void switchImages();
    void inputHoldExemptsWindows();
};

// setItemGray(row, true) must clear the enabled and selectable flags and paint the item grey
// (120); setItemGray(row, false) must restore both flags and the normal text colour (220).
void WidgetTest::comboGreyItems()
{
    DComboBox combo;
    combo.addItems({"Player", "Bluetooth", "Optical"});
    combo.setCurrentIndex(0);
    const QModelIndex grey = combo.model()->index(1, 0);

    combo.setItemGray(1, true);
    QVERIFY(!(combo.model()->flags(grey) & (Qt::ItemIsEnabled | Qt::ItemIsSelectable)));
    QCOMPARE(grey.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(120, 120, 120));
    // Stepping through the box skips the grey item.
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(combo.currentIndex(), 2);

    combo.setItemGray(1, false);
    QCOMPARE(combo.model()->flags(grey) & (Qt::ItemIsEnabled | Qt::ItemIsSelectable),
             Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    QCOMPARE(grey.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(220, 220, 220));
    // With row 1 enabled again, Up from 2 now stops on 1.
    QTest::keyClick(&combo, Qt::Key_Up);
    QCOMPARE(combo.currentIndex(), 1);
}

void WidgetTest::comboPopupItemsCentred()
{
    DComboBox combo;
    combo.addItems({"A", "A much longer item text"});
    // The popup is shown first because the list and its delegate only exist after the first show;
    // it is hidden again before painting.
    combo.showPopup();
    QAbstractItemDelegate *delegate = combo.view()->itemDelegate();
    combo.hidePopup();
    QVERIFY(dynamic_cast<CenterAlignedDelegate *>(delegate));

    for (int row = 0; row < combo.count(); ++row) {
        // Each row is painted into a 300 pixel wide strip, so a centred text has its ink centred
        // near column 150.
        QImage image(300, 24, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            QStyleOptionViewItem option;
            option.rect = image.rect();
            option.palette.setColor(QPalette::Text, Qt::black);
            option.font = combo.font();
            delegate->paint(&painter, option, combo.model()->index(row, 0));
        }
        const QPair<int, int> ink = inkSpan(image, QColor(Qt::white).rgb());
        QVERIFY(ink.second >= 0);
        // Midpoint of the ink: for ink from 120 to 178 the centre is 149, which passes. The 6
        // pixel margin allows for glyph side bearings.
        const int centre = (ink.first + ink.second) / 2;
        QVERIFY2(qAbs(centre - 150) <= 6, qPrintable(QStringLiteral("row %1 centred at %2").arg(row).arg(centre)));
    }
}

// The popup list is made when it is first shown. Until then the box measures its size hint
// itself; it must measure what a plain QComboBox does through font changes, item changes
// and the first show, and the list must show the box's font once it exists.
void WidgetTest::comboPopupMadeWhenShown()
{
    DComboBox combo;
    QComboBox plain;
    // The cast gives the initializer list a single element type, QComboBox pointer, for both
    // boxes.
    for (QComboBox *box : {static_cast<QComboBox *>(&combo), &plain})
        box->addItems({"PEAK", "LOW SHELF", "HIGH SHELF"});
    // both applies one step to the custom box and then to the plain box, so both see the same
    // sequence of changes.
    const auto both = [&](const std::function<void(QComboBox *)> &step) {
        step(&combo);
        step(&plain);
    };
    // when labels the failure message with the stage being checked.
    const auto sameHints = [&](const char *when) {
        QVERIFY2(combo.sizeHint() == plain.sizeHint(), when);
        QVERIFY2(combo.minimumSizeHint() == plain.minimumSizeHint(), when);
    };
    const auto pixelFont = [](int px) {
        QFont font(QStringLiteral("Microsoft YaHei"));
        font.setPixelSize(px);
        return font;
    };

    both([&](QComboBox *b) { b->setFont(pixelFont(12)); });
    sameHints("font before the first show");
    both([](QComboBox *b) { b->show(); });
    // Only the custom box is waited for, because its lazy list is the behaviour under test.
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    sameHints("first show");
    both([&](QComboBox *b) { b->setFont(pixelFont(20)); });
    sameHints("font after the first show");
    both([](QComboBox *b) { b->setItemText(1, QStringLiteral("A MUCH LONGER SHELF TEXT")); });
    sameHints("item text changed");

    // The first showPopup makes the list, so the checks below cover the list as it looks right
    // after it is made.
    combo.showPopup();
    QAbstractItemView *list = combo.view();
    QCOMPARE(list->window()->font().toString(), plain.view()->window()->font().toString());
    // The list takes the box's 20 pixel font rather than a default one.
    QCOMPARE(list->font().pixelSize(), 20);
    QVERIFY(dynamic_cast<CenterAlignedDelegate *>(list->itemDelegate()));
    combo.hidePopup();

    // A font change after the list exists must still reach it, here 9 pixels.
    both([&](QComboBox *b) { b->setFont(pixelFont(9)); });
    sameHints("font with the list made");
    QCOMPARE(list->window()->font().toString(), plain.view()->window()->font().toString());
    QCOMPARE(list->font().pixelSize(), 9);
}

void WidgetTest::scrollDrag_data()
{
    // dragMode is an int: going by the rows and their expected values, 0 scrolls both axes, 1 only
    // horizontal, 2 only vertical and 3 neither.
    QTest::addColumn<int>("dragMode");
    QTest::addColumn<QPoint>("travel");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");

    // Content follows the pointer, so each allowed bar moves by minus the travel: x 100 - (-30) =
    // 130, y unchanged at 100.
    QTest::newRow("both, left") << 0 << QPoint(-30, 0) << 130 << 100;
    // x 100 - 25 = 75, y 100 - (-40) = 140.
    QTest::newRow("both, diagonal") << 0 << QPoint(25, -40) << 75 << 140;
    QTest::newRow("horizontal only") << 1 << QPoint(-30, -30) << 130 << 100;
    // The same (-30, -30) travel moves only the vertical bar, 100 to 130.
    QTest::newRow("vertical only") << 2 << QPoint(-30, -30) << 100 << 130;
    QTest::newRow("none") << 3 << QPoint(-30, -30) << 100 << 100;
}

void WidgetTest::scrollDrag()
{
    QFETCH(int, dragMode);
    QFETCH(QPoint, travel);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);

    ScrollFixture f(false);
    // dragMode is a public field, so it is set directly before the drag.
    f.area.dragMode = dragMode;
    const QPoint from(100, 100);
    // A left press at (100, 100), three moves toward the target, then a release.
    leftDrag(f.area.viewport(), from, from + travel, 3);
    QCOMPARE(f.area.horizontalScrollBar()->value(), horizontal);
    QCOMPARE(f.area.verticalScrollBar()->value(), vertical);
}

void WidgetTest::scrollContentMadeInArea()
{
    // madeInArea = true: the content was parented to the area before setWidget, which must still
    // hand it over correctly.
    ScrollFixture f(false, true);
    QCOMPARE(f.area.widget(), f.content);
    leftDrag(f.area.viewport(), QPoint(100, 100), QPoint(125, 60), 3);
    QCOMPARE(f.area.horizontalScrollBar()->value(), 75);
    QCOMPARE(f.area.verticalScrollBar()->value(), 140);
    // The content sits at the negated scroll values, (-75, -140), after the (25, -40) drag.
    QCOMPARE(f.content->pos(), QPoint(-75, -140));

    // A widget given the area as parent once it has its content stays on the area, unscrolled.
    QLabel overlay(&f.area);
    // A child added after setWidget must stay a direct child of the area and must not replace the
    // scrolled content.
    QCOMPARE(overlay.parentWidget(), &f.area);
    QCOMPARE(f.area.widget(), f.content);
}

void WidgetTest::scrollIgnoresOtherDrags()
{
    ScrollFixture f(false);
    QWidget *viewport = f.area.viewport();

    // Right button.
    sendMouse(viewport, QEvent::MouseButtonPress, QPoint(100, 100), Qt::RightButton, Qt::RightButton);
    // The move carries the right button only, which must not count as a drag.
    sendMouse(viewport, QEvent::MouseMove, QPoint(60, 60), Qt::NoButton, Qt::RightButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, QPoint(60, 60), Qt::RightButton, Qt::NoButton);
    // Left button held, but no press in the area first.
    leftMove(viewport, QPoint(40, 40));
    // A left drag that ended: later moves change nothing.
    leftDrag(viewport, QPoint(100, 100), QPoint(100, 100), 1);
    // After the release, a left-held move must not resume the finished drag.
    leftMove(viewport, QPoint(20, 20));

    // None of the three sequences above may change either bar from its starting value of 100.
    QCOMPARE(f.area.horizontalScrollBar()->value(), 100);
    QCOMPARE(f.area.verticalScrollBar()->value(), 100);
}

void WidgetTest::scrollLeavesWheelAndKeysToLineEdits()
{
    ScrollFixture f(false);
    // The window has to be active before setFocus gives a child real focus.
    QVERIFY(QTest::qWaitForWindowActive(&f.area));
    // Both bars start at 0 so that any downward scroll shows as a value above 0.
    f.area.horizontalScrollBar()->setValue(0);
    f.area.verticalScrollBar()->setValue(0);

    f.edit->setFocus();
    QVERIFY(f.edit->hasFocus());
    // A -120 delta is one wheel notch downward, delivered over the content.
    realWheel(f.content, QPoint(150, 150), -120);
    QCOMPARE(f.area.verticalScrollBar()->value(), 0);
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(&f.area, &pageDown);
    // While a line edit has focus, the area leaves PageDown unaccepted and does not scroll.
    QVERIFY(!pageDown.isAccepted());
    QCOMPARE(f.area.verticalScrollBar()->value(), 0);

    // With a plain button focused, both the wheel and PageDown must scroll again.
    f.button->setFocus();
    QVERIFY(f.button->hasFocus());
    realWheel(f.content, QPoint(150, 150), -120);
    QVERIFY(f.area.verticalScrollBar()->value() > 0);
    const int afterWheel = f.area.verticalScrollBar()->value();
    QKeyEvent pageDown2(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(&f.area, &pageDown2);
    QVERIFY(f.area.verticalScrollBar()->value() > afterWheel);
}

void WidgetTest::scrollWithKineticScroller()
{
    // The program's own set-up: the scroller grabs the viewport's left button.
    ScrollFixture f(true);
    QVERIFY(QTest::qWaitForWindowActive(&f.area));
    QWidget *viewport = f.area.viewport();

    // Six moves 20 ms apart, 10 pixels up and left each time, give the scroller a measurable
    // velocity before the release at (90, 90).
    leftPress(viewport, QPoint(150, 150));
    for (int i = 1; i <= 6; ++i) {
        QTest::qWait(20);
        leftMove(viewport, QPoint(150 - 10 * i, 150 - 10 * i));
    }
    QTest::qWait(20);
    leftRelease(viewport, QPoint(90, 90));

    // The content follows the pointer: both bars move toward larger values.
    QTRY_VERIFY(f.area.horizontalScrollBar()->value() > 100);
    QVERIFY(f.area.verticalScrollBar()->value() > 100);
}

void WidgetTest::toolButtonHover()
{
    DToolButton button;
    QSignalSpy hovered(&button, &DToolButton::hovered);
    QSignalSpy left(&button, &DToolButton::left);
    // Two rounds check that hovered and left fire on every enter and leave, not just the first
    // ones.
    for (int round = 1; round <= 2; ++round) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&button, &enter);
        QCOMPARE(hovered.count(), round);
        QCOMPARE(left.count(), round - 1);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
        QCOMPARE(left.count(), round);
    }
}

void WidgetTest::switchAnimation_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QSize>("size");
    // The first offset is read at once after the click; each later one follows one manual timer
    // step.
    QTest::addColumn<QList<int>>("offsets");   // knob offset at once, then after each timer step

    // At 60 by 30 the knob reaches 30 immediately and no step is left; at 100 by 30 it shows 50 at
    // once and 70 after one step.
    QTest::newRow("pill 60x30") << 1 << QSize(60, 30) << QList<int>{30};
    QTest::newRow("pill 100x30") << 1 << QSize(100, 30) << QList<int>{50, 70};
    QTest::newRow("rectangle 60x30") << 0 << QSize(60, 30) << QList<int>{30};
    // The inset style ends at 72 rather than 70 for the same size.
    QTest::newRow("inset 100x30") << 2 << QSize(100, 30) << QList<int>{50, 72};
    // Edge case: a 1 pixel wide rectangle still ends with offset 1.
    QTest::newRow("rectangle 1 px wide") << 0 << QSize(1, 10) << QList<int>{1};
}

void WidgetTest::switchAnimation()
{
    QFETCH(int, style);
    QFETCH(QSize, size);
    QFETCH(QList<int>, offsets);

    SwitchButton button;
    // The data column holds the enum's integer value, converted back here.
    button.setButtonStyle(SwitchButton::ButtonStyle(style));
    button.resize(size);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    // The timer is found by its object name; the test steps the animation by calling updateValue
    // itself rather than waiting for timeouts.
    auto *timer = button.findChild<QTimer *>(QStringLiteral("animationTimer"));
    QVERIFY(timer);
    QSignalSpy changed(&button, &SwitchButton::checkedChanged);

    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toBool(), true);
    QVERIFY(button.isChecked());
    // For i = 0 only the immediate offset is checked; for each later i the timer must still be
    // running before one updateValue call.
    for (int i = 0; i < offsets.size(); ++i) {
        if (i > 0) {
            QVERIFY(timer->isActive());
            button.updateValue();
        }
        QCOMPARE(button.knobOffset(), offsets.at(i));
    }
    // After the last listed offset the animation must have stopped its timer.
    QVERIFY(!timer->isActive());

    // Back: the knob returns to 0 by the same steps.
    button.onPress();
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).toBool(), false);
    // The guard caps the run at 10 steps, so a timer that never stops fails the following checks
    // instead of looping forever.
    for (int guard = 0; timer->isActive() && guard < 10; ++guard)
        button.updateValue();
    QCOMPARE(button.knobOffset(), 0);
    QVERIFY(!timer->isActive());
}

void WidgetTest::switchSetCheckedAndResize()
{
    SwitchButton button;
    button.resize(60, 30);
    QSignalSpy changed(&button, &SwitchButton::checkedChanged);

    // Unchecking an already unchecked switch leaves the knob at 0.
    button.setChecked(false);
    QCOMPARE(button.knobOffset(), 0);
    button.setChecked(true);
    QVERIFY(button.isChecked());
    // setChecked places the knob at once, at half of the 60 pixel width, with no animation.
    QCOMPARE(button.knobOffset(), 30);
    // setChecked emits no checkedChanged; in these tests only a click or onPress does.
    QCOMPARE(changed.count(), 0);

    // After a resize to 80 pixels, once events are processed and the widget is shown, the checked
    // knob must follow to 40.
    button.resize(80, 30);
    QApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QCOMPARE(button.knobOffset(), 40);
}

void WidgetTest::switchImages()
{
    SwitchButton button;
    button.setButtonStyle(SwitchButton::ButtonStyle_Image);
    button.resize(60, 60);
    // Two images are given: the first for off and the second for on.
    button.setImage(QStringLiteral(":/prefix/image/none.png"), QStringLiteral(":/prefix/image/Logo_T.png"));

    // Off: the image does not load and nothing is drawn.
    QImage off = button.grab().toImage();
    QVERIFY(!off.isNull());
    // On: the image sits in the middle.
    button.setChecked(true);
    const QImage on = button.grab().toImage();
    // (29, 29) is near the centre of the 60 by 60 widget, where the on image draws.
    QVERIFY(on.pixelColor(29, 29) != off.pixelColor(29, 29));
    // A corner pixel stays as it was when off, so the image covers the middle rather than the
    // whole widget.
    QCOMPARE(on.pixelColor(2, 2), off.pixelColor(2, 2));
}

// While a hold is taken, clicks and keys reach no window but an exempt one; a nested hold
// keeps it until the outer one ends.
void WidgetTest::inputHoldExemptsWindows()
{
    QWidget window;
    auto *button = new QPushButton(QStringLiteral("edit"), &window);
    QDialog box;
    auto *ok = new QPushButton(QStringLiteral("OK"), &box);
    window.show();
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy edits(button, &QPushButton::clicked);
    QSignalSpy answers(ok, &QPushButton::clicked);

    // exempt registers a window whose input passes while the hold is taken.
    InputHold hold;
    hold.exempt(&box);
    {
        // Scope takes the hold for its lifetime, and scopes nest.
        InputHold::Scope outer(hold);
        {
            // The inner scope ends at once; the hold must survive because the outer scope is still
            // open.
            InputHold::Scope inner(hold);
        }
        // The click and the Space key on the held window must be swallowed, while the click on the
        // exempt dialog passes.
        QTest::mouseClick(button, Qt::LeftButton);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        QTest::mouseClick(ok, Qt::LeftButton);
    }
    QCOMPARE(edits.count(), 0);
    QCOMPARE(answers.count(), 1);

    // Once the outer scope has closed, clicks reach the window again.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(edits.count(), 1);
}

// Runs every slot of WidgetTest and returns the QTest::qExec result, which is non-zero when any
// test fails.
int runWidgetTests(int argc, char **argv)
{
    WidgetTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_widgets.moc"
