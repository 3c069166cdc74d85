/*
 * Exercises CS_Slider with Qt Test: short clicks that step one unit toward the press, drags that
 * move the handle by the pointer's travel, long presses driven by a child timer named
 * longPressTimer, wheel turns kept out of an enclosing scroll area, and the text valueText gives
 * for a value. handleRect rebuilds the style option the way QSlider does, so cases can locate the
 * handle from outside and place presses relative to it. fireLongPress stands in for the timer's
 * expiry by stopping it and calling onTimerLPress directly, so no case waits out the real
 * interval.
 */
#include "controltests.h"

#include "cs_slider.h"
#include "testwidgets.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>

using namespace kemrtest;

namespace {

// The handle rectangle as the style places it, read from outside the slider.
QRect handleRect(const QSlider &slider)
{
    QStyleOptionSlider opt;
    opt.initFrom(&slider);
    opt.subControls = QStyle::SC_None;
    opt.activeSubControls = QStyle::SC_None;
    opt.orientation = slider.orientation();
    opt.maximum = slider.maximum();
    opt.minimum = slider.minimum();
    opt.tickPosition = slider.tickPosition();
    opt.tickInterval = slider.tickInterval();
    // Follows QSlider's own rule. A horizontal slider flips when inverted appearance differs from
    // right-to-left layout; a vertical one is upside down unless inverted, because its values grow
    // upward.
    opt.upsideDown = slider.orientation() == Qt::Horizontal
        ? (slider.invertedAppearance() != (opt.direction == Qt::RightToLeft))
        : !slider.invertedAppearance();
    opt.sliderPosition = slider.sliderPosition();
    opt.sliderValue = slider.value();
    opt.singleStep = slider.singleStep();
    opt.pageStep = slider.pageStep();
    if (slider.orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    // Asks the slider's own style, so the rectangle matches where the handle is painted and
    // hit-tested.
    return slider.style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, &slider);
}

QTimer *longPressTimer(CS_Slider &slider)
{
    // Found by object name with findChild.
    return slider.findChild<QTimer *>(QStringLiteral("longPressTimer"));
}

// What the single-shot timer does when it expires.
void fireLongPress(CS_Slider &slider)
{
    // Stopping first leaves the timer inactive, as a single-shot timer is when its slot runs, so
    // the handler's restart (or lack of one) shows in isActive.
    longPressTimer(slider)->stop();
    slider.onTimerLPress();
}

} // namespace

class SliderTest : public QObject
{
    Q_OBJECT

private:
    // A vertical slider tall enough that one value is about one pixel.
    void makeVertical(CS_Slider &slider, int maximum, int value)
    {
        slider.setOrientation(Qt::Vertical);
        slider.setRange(0, maximum);
        slider.resize(30, maximum + 40);
        slider.setValue(value);
        slider.show();
        // QVERIFY in a void helper returns only from the helper, so the calling case goes on even
        // if the wait fails.
        QVERIFY(QTest::qWaitForWindowExposed(&slider));
    }

private slots:
    void clickStepsOneUnitTowardThePress_data();
    void clickStepsOneUnitTowardThePress();
    void pressThatMovedAndCameBackIsNoClick();
    void dragMovesTheHandleByThePointersTravel_data();
    void dragMovesTheHandleByThePointersTravel();
    void longPressJumpsToTheMark_data();
    void longPressJumpsToTheMark();
    void longPressWalksWithoutMark();
    void wheelStaysInTheSlider();
    void valueText_data();
    void valueText();
};

void SliderTest::clickStepsOneUnitTowardThePress_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("offset");   // from the handle centre, in the direction of growing values
    QTest::addColumn<int>("expected");

    // Offset 20 above the centre adds one, 20 below subtracts one, and 0 changes nothing. At 200
    // or 0, the range clamps the step.
    QTest::newRow("vertical above") << Qt::Vertical << 100 << 20 << 101;
    QTest::newRow("vertical below") << Qt::Vertical << 100 << -20 << 99;
    QTest::newRow("vertical level with centre") << Qt::Vertical << 100 << 0 << 100;
    QTest::newRow("vertical above at maximum") << Qt::Vertical << 200 << 5 << 200;
    QTest::newRow("vertical below at minimum") << Qt::Vertical << 0 << -5 << 0;
    QTest::newRow("horizontal right") << Qt::Horizontal << 100 << 20 << 101;
    QTest::newRow("horizontal left") << Qt::Horizontal << 100 << -20 << 99;
}

void SliderTest::clickStepsOneUnitTowardThePress()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(int, value);
    QFETCH(int, offset);
    QFETCH(int, expected);

    CS_Slider slider;
    slider.setOrientation(orientation);
    slider.setRange(0, 200);
    slider.setPageStep(10);
    if (orientation == Qt::Vertical)
        slider.resize(30, 300);
    else
        slider.resize(300, 30);
    slider.setValue(value);
    slider.show();
    QVERIFY(QTest::qWaitForWindowExposed(&slider));

    const QRect handle = handleRect(slider);
    QPoint pos = handle.center();
    // Vertical values grow upward, so a positive offset is subtracted from y; horizontal ones grow
    // rightward, so it is added to x.
    pos = orientation == Qt::Vertical
        ? QPoint(pos.x(), (handle.top() + handle.bottom()) / 2 - offset)
        : QPoint((handle.left() + handle.right()) / 2 + offset, pos.y());

    QSignalSpy pressed(&slider, &CS_Slider::sigPressValue);
    QSignalSpy released(&slider, &CS_Slider::sigReleaseValue);
    QSignalSpy changed(&slider, &QSlider::valueChanged);
    leftPress(&slider, pos);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(released.count(), 0);
    // Every press arms the long-press timer.
    QVERIFY(longPressTimer(slider)->isActive());
    leftRelease(&slider, pos);

    QCOMPARE(slider.value(), expected);
    QCOMPARE(released.count(), 1);
    QCOMPARE(released.at(0).at(0).toInt(), expected);
    // valueChanged fires only when the click actually changed the value.
    QCOMPARE(changed.count(), expected == value ? 0 : 1);
    // The release stops the timer, so a short click never becomes a long press.
    QVERIFY(!longPressTimer(slider)->isActive());
}

void SliderTest::pressThatMovedAndCameBackIsNoClick()
{
    CS_Slider slider;
    makeVertical(slider, 200, 100);
    const QPoint pos = handleRect(slider).center() - QPoint(0, 30);

    leftPress(&slider, pos);
    leftMove(&slider, pos + QPoint(0, 1));
    // Any move turns the press into a drag, so the value after it is the baseline the release must
    // keep.
    const int dragged = slider.value();
    leftMove(&slider, pos);
    leftRelease(&slider, pos);
    // The press lay above the handle: a click would have added one.
    QCOMPARE(slider.value(), dragged);
}

void SliderTest::dragMovesTheHandleByThePointersTravel_data()
{
    QTest::addColumn<int>("grab");     // press point relative to the handle centre, along y
    QTest::addColumn<int>("travel");   // pointer travel along y

    // The last two rows press 80 px below and 70 px above the handle, where a plain QSlider might
    // jump.
    QTest::newRow("on the handle, up") << 0 << -60;
    QTest::newRow("on the handle, down") << 0 << 45;
    QTest::newRow("below the handle, up") << 80 << -50;
    QTest::newRow("above the handle, down") << -70 << 30;
}

void SliderTest::dragMovesTheHandleByThePointersTravel()
{
    QFETCH(int, grab);
    QFETCH(int, travel);

    CS_Slider slider;
    makeVertical(slider, 400, 200);
    const QRect before = handleRect(slider);
    const QPoint from = before.center() + QPoint(0, grab);

    QSignalSpy moved(&slider, &QSlider::sliderMoved);
    QSignalSpy released(&slider, &CS_Slider::sigReleaseValue);
    leftDrag(&slider, from, from + QPoint(0, travel), 5);

    // The handle follows the pointer wherever the press began; it does not jump to it.
    const QRect after = handleRect(slider);
    // One pixel of tolerance absorbs rounding between pixels and values.
    QVERIFY2(qAbs(after.top() - (before.top() + travel)) <= 1,
             qPrintable(QStringLiteral("handle top %1, expected %2").arg(after.top()).arg(before.top() + travel)));
    QVERIFY(moved.count() >= 1);
    QCOMPARE(moved.last().at(0).toInt(), slider.value());
    QCOMPARE(released.count(), 1);
    QCOMPARE(released.at(0).at(0).toInt(), slider.value());
    QVERIFY(!longPressTimer(slider)->isActive());
}

void SliderTest::longPressJumpsToTheMark_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("pressValue");   // the press lies where this value's handle would be
    QTest::addColumn<int>("expected");

    // The expected values put the mark at 190. A press below both the handle and the mark drops to
    // 0, and a press on the mark's side lands on 190. With maximum 66 the mark lies outside the
    // range and the value stays at 30.
    QTest::newRow("below the handle and the mark") << 600 << 400 << 100 << 0;
    QTest::newRow("between the mark and the handle") << 600 << 400 << 300 << 190;
    QTest::newRow("above the handle") << 600 << 100 << 500 << 190;
    QTest::newRow("above the handle, beyond the mark") << 600 << 300 << 500 << 190;
    QTest::newRow("mark outside the range") << 66 << 30 << 60 << 30;
}

void SliderTest::longPressJumpsToTheMark()
{
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(int, pressValue);
    QFETCH(int, expected);

    CS_Slider slider;
    // The slider is built at pressValue so that the handle centre marks the press point; setValue
    // then moves the handle away.
    makeVertical(slider, maximum, pressValue);
    const QPoint pos = handleRect(slider).center();
    slider.setValue(value);

    QSignalSpy released(&slider, &CS_Slider::sigReleaseValue);
    leftPress(&slider, pos);
    // The first long-press wait is 700 ms.
    QCOMPARE(longPressTimer(slider)->interval(), 700);
    fireLongPress(slider);
    QCOMPARE(slider.value(), expected);
    QVERIFY(!longPressTimer(slider)->isActive());

    // The rest of a long press changes nothing: moves are ignored, the release makes no step.
    leftMove(&slider, pos + QPoint(0, 40));
    leftRelease(&slider, pos + QPoint(0, 40));
    QCOMPARE(slider.value(), expected);
    QCOMPARE(released.count(), 1);
    QCOMPARE(released.at(0).at(0).toInt(), expected);

    // The next press starts over: a short click steps again.
    leftPress(&slider, handleRect(slider).center() + QPoint(0, 20));
    leftRelease(&slider, handleRect(slider).center() + QPoint(0, 20));
    // The press lies 20 px below the centre, so the click steps one down; qMax covers a slider
    // already at 0.
    QCOMPARE(slider.value(), qMax(0, expected - 1));
}

void SliderTest::longPressWalksWithoutMark()
{
    CS_Slider slider;
    // markValue -1 turns off the jump, so the long press walks by the page step instead.
    slider.markValue = -1;
    slider.setPageStep(10);
    makeVertical(slider, 400, 100);
    // Press where value 160 would put the handle centre, well above the handle.
    slider.setValue(160);
    const QPoint pos = handleRect(slider).center();
    slider.setValue(100);

    leftPress(&slider, pos);
    fireLongPress(slider);
    // The first expiry adds one page step of 10 to 100 and rearms the timer at 50 ms.
    QCOMPARE(slider.value(), 110);
    QVERIFY(longPressTimer(slider)->isActive());
    QCOMPARE(longPressTimer(slider)->interval(), 50);
    int steps = 1;
    // The cap of 20 keeps the loop finite if the timer never stops.
    while (longPressTimer(slider)->isActive() && steps < 20) {
        fireLongPress(slider);
        ++steps;
    }
    QVERIFY(!longPressTimer(slider)->isActive());
    // It stops once the handle centre has passed the pointer: at 160, or one page beyond.
    QVERIFY2(slider.value() == 160 || slider.value() == 170, qPrintable(QString::number(slider.value())));
    leftRelease(&slider, pos);
    QVERIFY(slider.value() == 160 || slider.value() == 170);
}

void SliderTest::wheelStaysInTheSlider()
{
    QScrollArea area;
    auto *content = new QWidget;
    // Content 2000 px tall lets the area scroll, so any leaked turn would show in its scroll bar.
    content->setFixedSize(200, 2000);
    auto *slider = new CS_Slider(content);
    slider->setOrientation(Qt::Vertical);
    slider->setRange(0, 10);
    slider->setGeometry(10, 10, 30, 200);
    area.setWidget(content);
    area.resize(250, 300);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));

    QSignalSpy moved(slider, &QSlider::sliderMoved);
    const QPoint pos(15, 100);
    slider->setValue(5);
    realWheel(slider, pos, 120);
    QVERIFY(slider->value() > 5);
    QCOMPARE(moved.count(), 1);
    // The turn moved the slider and not the area.
    QCOMPARE(area.verticalScrollBar()->value(), 0);

    // At the end of the range the standard slider would pass the turn on to the area.
    slider->setValue(0);
    realWheel(slider, pos, -120);
    // Two downward turns at the bottom of the range leave both the slider and the area where they
    // were.
    realWheel(slider, pos, -120);
    QCOMPARE(slider->value(), 0);
    QCOMPARE(area.verticalScrollBar()->value(), 0);

    // The same turn beside the slider scrolls the area.
    realWheel(content, QPoint(150, 100), -120);
    QVERIFY(area.verticalScrollBar()->value() > 0);
}

void SliderTest::valueText_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    // Range 240 reads as (value - 120) / 10: 119 gives -0.1, and 240 gives +12.0 with a plus sign.
    QTest::newRow("gain -12") << 240 << 0 << "-12.0";
    QTest::newRow("gain -0.1") << 240 << 119 << "-0.1";
    QTest::newRow("gain 0") << 240 << 120 << "0.0";
    QTest::newRow("gain +12") << 240 << 240 << "+12.0";
    // In range 250, 0 is -∞. Values 1 to 34 go 2 dB apart (-118.0 to -52.0), 35 to 134 go 0.4 dB
    // apart (-50.0 to -10.4), and 135 to 159 go 0.2 dB apart (-10.0 to -5.2).
    QTest::newRow("volume off") << 250 << 0 << "-∞";
    QTest::newRow("volume 1") << 250 << 1 << "-118.0";
    QTest::newRow("volume 34") << 250 << 34 << "-52.0";
    QTest::newRow("volume 35") << 250 << 35 << "-50.0";
    QTest::newRow("volume 134") << 250 << 134 << "-10.4";
    QTest::newRow("volume 135") << 250 << 135 << "-10.0";
    QTest::newRow("volume 159") << 250 << 159 << "-5.2";
    QTest::newRow("volume 160") << 250 << 160 << "-5.0";
    QTest::newRow("volume 189") << 250 << 189 << "-0.2";
    // 190 alone carries the dB suffix; the values around it are signed tenths.
    QTest::newRow("volume 190") << 250 << 190 << "0dB";
    QTest::newRow("volume 191") << 250 << 191 << "+0.2";
    QTest::newRow("volume 215") << 250 << 215 << "+5.0";
    QTest::newRow("volume 250") << 250 << 250 << "+10.0";
    // Any other maximum yields an empty string.
    QTest::newRow("other range") << 100 << 50 << "";
}

void SliderTest::valueText()
{
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(QString, text);

    CS_Slider slider;
    slider.setRange(0, maximum);
    QCOMPARE(slider.valueText(value), text);
}

int runSliderTests(int argc, char **argv)
{
    // Returns the result of QTest::qExec: 0 when every test passes, non-zero otherwise.
    SliderTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_slider.moc"
