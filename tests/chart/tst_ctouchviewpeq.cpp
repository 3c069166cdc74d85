// The equaliser chart as a widget: setters, drawing, mouse editing, and the
// caches drawing exactly what a from-scratch redraw draws.

#include "charttests.h"
#include "ctouchviewpeq.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace EqChart;

namespace {

// Exact colours the pixel checks compare against: the Q arrow head when idle and while dragged,
// the current output's curve, and the current curve with bypass on.
const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);
const QColor CurrentBlue(2, 136, 255);
const QColor BypassGrey(125, 125, 125);

// Gain byte 120 is the 0 dB point, and each step of 10 is 1 dB, so 180 is +6 dB and 60 is -6 dB. Q
// index 60 becomes Q 2.201. The crossovers sit at 20 Hz and 20 kHz and every band at its
// third-octave frequency, so band 7 is at 100 Hz and band 17 at 1 kHz.
EqData flatEq()
{
    EqData e{};
    e.hpfFreq = 20;
    e.lpfFreq = 20000;
    for (int k = 0; k < BandCount; ++k) {
        e.gain[k] = 120;
        e.savedGain[k] = 120;
        e.qIndex[k] = 60;
        e.freq[k] = ThirdOctaveFreqs[k];
        e.bandType[k] = 0;
    }
    e.bandCount = BandCount;
    return e;
}

// Flat, with every band marker parked at 30 kHz, clear of the pixels a test looks at.
EqData parkedEq()
{
    EqData e = flatEq();
    // 30 kHz is still inside the 40 kHz axis that makeView sets, so the markers exist but lie far
    // right of the 100 Hz and 1 kHz columns.
    for (int k = 0; k < BandCount; ++k)
        e.freq[k] = 30000;
    return e;
}

// A distinct, busy record for output ch.
EqData variedEq(int ch)
{
    EqData e = flatEq();
    e.hpfFreq = 25 + 11 * ch;
    e.lpfFreq = 19000 - 500 * ch;
    e.hpfSlope = quint8(1 + ch % 7);
    e.lpfSlope = quint8(1 + (ch + 2) % 7);
    e.hpfType = quint8(ch % 3);
    e.lpfType = quint8((ch + 1) % 3);
    for (int k = 0; k < BandCount; ++k) {
        // (k * 11 + ch * 7) % 81 lies in 0..80, so every gain lies in 80..160, that is -4..+4 dB;
        // for ch 0 and k 0 it is 80, -4 dB.
        e.gain[k] = quint8(120 + ((k * 11 + ch * 7) % 81) - 40);
        e.qIndex[k] = (k * 13 + ch * 3) % 250;
        // A band gets a non-zero type only where k + ch is a multiple of 11, and even then k % 7
        // may still be 0.
        e.bandType[k] = (k + ch) % 11 == 0 ? (k % 7) : 0;
    }
    return e;
}

// sendEvent delivers the event at once, so the view's handlers, signals and redraws have all run
// when the call returns and the next check can read them.
void send(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
          Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void press(QWidget *w, QPoint pos)
{
    send(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
}

// The left button stays held, so the view sees a drag step and not a hover.
void drag(QWidget *w, QPoint pos)
{
    send(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
}

// No button is held, so the move only changes what the pointer is over.
void hover(QWidget *w, QPoint pos)
{
    send(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
}

void release(QWidget *w, QPoint pos)
{
    send(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

// The arguments of the spy's latest emission as ints, in signal order.
QList<int> last(const QSignalSpy &spy)
{
    QList<int> values;
    for (const QVariant &v : spy.last())
        values << v.toInt();
    return values;
}

// The chart is drawn at the screen's device pixel ratio; tests name logical
// pixels. Logical pixel v covers the device pixels whose centres lie in
// [v, v + 1): devicePixel(v) up to devicePixel(v + 1), exclusive.
int devicePixel(const QImage &image, double v)
{
    // Worked example at ratio 1.5, v = 2: ceil(3 - 0.5) = 3; device pixel 3 has its centre at 3.5
    // / 1.5 = 2.33, inside [2, 3), while device pixel 2 at 1.67 is not. At ratio 1 the result is v
    // itself.
    return int(std::ceil(v * image.devicePixelRatio() - 0.5));
}

// The device pixel under the centre of logical pixel pos.
QRgb pixelAt(const QImage &image, QPoint pos)
{
    const qreal dpr = image.devicePixelRatio();
    // At ratio 2, logical x 10 gives int(10.5 * 2) = 21, the second of the two device columns 20
    // and 21.
    return image.pixel(int((pos.x() + 0.5) * dpr), int((pos.y() + 0.5) * dpr));
}

bool sameRgb(QRgb pixel, const QColor &c)
{
    // Only red, green and blue are compared; the alpha byte is masked off.
    return (pixel & 0xffffff) == (c.rgb() & 0xffffff);
}

// True when a pixel of colour c lies in logical column x within logical rows first..last.
bool colourInRows(const QImage &image, int x, int first, int last, const QColor &c)
{
    const int col = int((x + 0.5) * image.devicePixelRatio());
    // last is inclusive: the rows run up to the start of logical row last + 1, clamped to the
    // image height.
    const int end = std::min(image.height(), devicePixel(image, last + 1));
    // A negative first row, as colourNear can give near the top, is clamped to 0.
    for (int row = std::max(0, devicePixel(image, first)); row < end; ++row) {
        if (sameRgb(image.pixel(col, row), c))
            return true;
    }
    return false;
}

// True when a pixel of colour c lies in column x within dy rows of y.
bool colourNear(const QImage &image, int x, double y, const QColor &c, int dy = 2)
{
    // int(y) truncates, so y 145.7 with dy 2 searches logical rows 143 to 147.
    return colourInRows(image, x, int(y) - dy, int(y) + dy, c);
}

// y of a lone band's response at column x.
double bandY(const Geometry &g, const Band &band, int x)
{
    // Only meaningful where every other band is flat and parked away, so that the current curve
    // near the column is this band alone.
    return dbToY(g, bandResponse(bandCoeffs(band), xToFreq(g, x)));
}

// True when a pixel of colour c lies anywhere in logical column x.
bool colourInColumn(const QImage &image, int x, const QColor &c)
{
    // Passing the height as the last row covers the whole column, since colourInRows clamps the
    // end to the image.
    return colourInRows(image, x, 0, image.height(), c);
}

// Device pixels that differ; -1 when the pictures differ in size or ratio.
int pixelDifferences(const QImage &a, const QImage &b)
{
    // pixel() values are compared whole, alpha included.
    if (a.size() != b.size() || a.devicePixelRatio() != b.devicePixelRatio())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    }
    return n;
}

} // namespace

// QTest runs the private slots in order, calling init before each and cleanup after each.
class TestCTouchViewPEQ : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CTouchViewPEQ> makeView(int width = 800, int height = 300);
    // Reads the picture the view itself holds, so it shows what the view last drew.
    QImage image(CTouchViewPEQ *view) { return view->chartPixmap().toImage(); }
    // freqToX rounded to the nearest logical column.
    int x(const CTouchViewPEQ &v, double f) { return int(std::lround(v.freqToX(f))); }

private slots:
    void init();
    void cleanup();

    void defaultsBeforeData();
    void noPlotAreaNoDrawingNoEditing();
    void setters();
    void hitAreasFollowTheCurrentOutput();
    void crossoverSelectionHasNoQ();
    void setFilterKeepsTheFamily();
    void unknownFilterDrawsNoCrossover();
    void crossoverPermille();

    void drawsCurvesInTheirColours();
    void bypassDrawsGrey();
    void linkedPartnersDrawOnlyTheHigherOne();
    void curveIsClippedToThePlot();
    void qArrowsTurnRedWhileEngaged();

    void dragBand();
    void dragBandLimits_data();
    void dragBandLimits();
    void dragQArrows_data();
    void dragQArrows();
    void dragCrossovers();
    void overlappingMarkersTakeTurns();
    void crossoverMarkerWinsOverBand();
    void clickOnEmptySpaceClearsSelection();

    void cachesDrawTheSamePixels();
    void heldRedrawsDrawOnceOnRelease_data();
    void heldRedrawsDrawOnceOnRelease();
};

// A failed expose only warns, so the test still runs and fails on its own checks. The 40 kHz axis
// top is set last; defaultsBeforeData shows that this axis change is what draws the curves and
// markers.
std::unique_ptr<CTouchViewPEQ> TestCTouchViewPEQ::makeView(int width, int height)
{
    auto view = std::make_unique<CTouchViewPEQ>();
    view->resize(width, height);
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get()))
        qWarning("view not exposed");
    view->setMaxFreq(40000);
    return view;
}

void TestCTouchViewPEQ::init()
{
    // Colours no curve uses, so curve pixels are told apart from the grid; no
    // fill, which would otherwise cover half of the current curve's line.
    CTouchViewPEQ::setBgColor(QColor(0, 0, 0));
    CTouchViewPEQ::setGridColor(QColor(30, 30, 30));
    CTouchViewPEQ::setMainGridColor(QColor(40, 40, 40));
    CTouchViewPEQ::setTextColor(QColor(50, 50, 50));
    CTouchViewPEQ::setFillColor(QColor(0, 0, 0, 0));
    // LinkMode, OutputCount and each channel's type are shared globals that
    // linkedPartnersDrawOnlyTheHigherOne and cachesDrawTheSamePixels change, and they outlive a
    // single test.
    LinkMode = 0;
    OutputCount = OutputMax;
    for (ChannelRecord &r : ChannelData)
        r.channelType = 0;
}

void TestCTouchViewPEQ::cleanup()
{
    // Link mode is put back right after each test as well, so a failing test cannot leave other
    // linked curves hidden.
    LinkMode = 0;
}

// Builds the view by hand rather than through makeView, because makeView would already set the
// axis.
void TestCTouchViewPEQ::defaultsBeforeData()
{
    CTouchViewPEQ view;
    view.resize(800, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // A resize without data draws the grid only, sharp at the screen's pixel ratio.
    QVERIFY(!view.chartPixmap().isNull());
    const qreal dpr = view.devicePixelRatioF();
    QCOMPARE(view.chartPixmap().devicePixelRatio(), dpr);
    // At ratio 1.5 the pixmap would be 1200 × 450 device pixels.
    QCOMPARE(view.chartPixmap().size(), QSize(qRound(800 * dpr), qRound(300 * dpr)));
    QVERIFY(!colourInColumn(image(&view), 400, CurrentBlue));
    QVERIFY(!view.hasMarker(HpfId));

    // The axis change draws the flat defaults: a 0 dB line, "H" at 20 Hz and "L" at 20 kHz.
    view.setMaxFreq(40000);
    // Row 145 is the 0 dB line of an 800 × 300 view; the tests below use it throughout.
    QVERIFY(colourNear(image(&view), 400, 145, CurrentBlue));
    // x 35 is the plot's left edge, where 20 Hz lies.
    QCOMPARE(view.markerCentre(HpfId).x(), 35.0);
    // The marker centre is held in float precision, so the expected x is rounded through float in
    // the same way.
    QCOMPARE(view.markerCentre(LpfId).x(), double(float(view.freqToX(20000))));
    // The defaults carry no band markers, only "H" and "L".
    QVERIFY(!view.hasMarker(0));
    QSignalSpy select(&view, &CTouchViewPEQ::sigCurrentSelectChange);
    hover(&view, view.markerCentre(HpfId).toPoint());
    // A hover on a marker alone selects it and emits exactly once.
    QCOMPARE(select.count(), 1);
    QCOMPARE(view.selection(), HpfId);
}

void TestCTouchViewPEQ::noPlotAreaNoDrawingNoEditing()
{
    // A 25-pixel-high view leaves no plot area.
    auto view = makeView(300, 25);
    const EqData e = flatEq();
    view->setCurrentEq(&e, BandCount, 0);
    QVERIFY(view->chartPixmap().isNull());
    QVERIFY(!view->hasMarker(17));
    QVERIFY(view->hitAreas().markerRect[17].isNull());
    QSignalSpy change(view.get(), &CTouchViewPEQ::sigDataChange);
    // Presses and drags every 3 px along the width, none of which may select or edit anything.
    for (int px = 0; px < 300; px += 3) {
        press(view.get(), QPoint(px, 12));
        drag(view.get(), QPoint(px + 2, 3));
        release(view.get(), QPoint(px + 2, 3));
    }
    QCOMPARE(change.count(), 0);
    QCOMPARE(view->selection(), -1);
    // The band keeps its flat gain byte.
    QCOMPARE(int(view->eqCopyOf(0).gain[17]), 120);

    view->resize(800, 300);
    // qWait(0) lets the resize be processed; the markers and picture then come back without new
    // data being handed in.
    QTest::qWait(0);
    QVERIFY(view->hasMarker(17));
    QVERIFY(!view->chartPixmap().isNull());
}

void TestCTouchViewPEQ::setters()
{
    auto view = makeView();
    EqData e = flatEq();
    e.hpfFreq = 80;
    view->setCurrentEq(&e, BandCount, 4);
    QCOMPARE(view->currentOutput(), 4);
    QCOMPARE(view->selection(), -1);
    QCOMPARE(view->bandModelOf(4).hpfFreq, 80.0);
    // Q index 60 becomes Q 2.201.
    QCOMPARE(view->bandModelOf(4).bands[17].q, 2.201);

    // A band from the owner's editors: stored, selected, redrawn.
    view->setBandData(17, 4, 2000, 100, 180);
    // The arguments are band, output, frequency, Q index and gain byte; gain 180 becomes +6 dB.
    QCOMPARE(view->selection(), 17);
    QCOMPARE(view->eqCopyOf(4).freq[17], 2000);
    QCOMPARE(view->bandModelOf(4).bands[17].gainDb, 6.0);
    QCOMPARE(view->markerCentre(17), bandMarkerPos(view->plotGeometry(), 2000, 6.0));

    // The same high-pass frequency again changes nothing, not even the picture.
    const qint64 before = view->chartPixmap().cacheKey();
    // A pixmap with the same cacheKey means the view did not redraw.
    view->setBandData(HpfId, 4, 80, 0, 0);
    QCOMPARE(view->selection(), 17);
    QCOMPARE(view->chartPixmap().cacheKey(), before);
    view->setBandData(LpfId, 4, 9000, 0, 0);
    QCOMPARE(view->selection(), LpfId);
    QCOMPARE(view->bandModelOf(4).lpfFreq, 9000.0);

    // Changes the high-pass family and slope of output 4, and selects "H".
    view->setFilter(0, 1, 4);
    QCOMPARE(view->selection(), HpfId);
    // Handing in the current record again clears the selection.
    view->setCurrentEq(&e, BandCount, 4);
    QCOMPARE(view->selection(), -1);

    // Out-of-range outputs are ignored.
    view->setEqData(&e, 21);
    // Output 21 and -1 lie outside 0..OutputMax - 1, as does 20 for the visibility; none of them
    // changes the current output.
    view->setCurrentEq(&e, BandCount, -1);
    view->setCurveVisible(1, 20);
    QCOMPARE(view->currentOutput(), 4);

    // Axis top: 20 kHz lies at 0.909 of the plot width.
    QCOMPARE(view->freqToX(40000), 780.0);
    // The axis is logarithmic from 20 Hz over the 745 px from x 35 to 780: 20 kHz is 1000 × 20 Hz
    // and 40 kHz is 2000 × 20 Hz, so the fraction is ln 1000 / ln 2000, 6.908 / 7.601.
    QVERIFY(std::fabs((view->freqToX(20000) - 35) / 745 - std::log(1000.0) / std::log(2000.0)) < 1e-6);
}

void TestCTouchViewPEQ::hitAreasFollowTheCurrentOutput()
{
    auto view = makeView();
    EqData a = flatEq();
    a.freq[5] = 1000;
    // +6 dB at 1 kHz puts band 5's marker where no other marker lies.
    a.gain[5] = 180;
    view->setCurrentEq(&a, BandCount, 0);
    const QPoint oldPos = view->markerCentre(5).toPoint();
    QSignalSpy select(view.get(), &CTouchViewPEQ::sigCurrentSelectChange);
    hover(view.get(), oldPos);
    QCOMPARE(view->selection(), 5);

    EqData b = flatEq();
    b.freq[5] = 100;
    b.gain[5] = 60;
    // A new current output clears the selection and must rebuild every hit area from its own
    // bands.
    view->setCurrentEq(&b, BandCount, 1);
    QCOMPARE(view->selection(), -1);
    select.clear();
    // The old spot no longer hits anything, so the stale areas of output 0 are gone.
    hover(view.get(), oldPos);
    QCOMPARE(select.count(), 0);
    const QPoint newPos = bandMarkerPos(view->plotGeometry(), 100, -6).toPoint();
    hover(view.get(), newPos);
    QCOMPARE(select.count(), 1);
    QCOMPARE(select.last().at(0).toInt(), 5);
    // Arrow areas of the new output are computed without a selection.
    for (int i = 0; i < BandCount; ++i)
        QCOMPARE(view->hitAreas().qRightRect[i], qRightArrowRect(view->markerCentre(i), 0));

    // While the plot has no size nothing is hit, not even the old areas.
    view->resize(800, 20);
    // A 20-pixel-high view has no plot; setCurrentEq(&a) would put band 5 back at oldPos if hit
    // areas were still computed.
    QTest::qWait(0);
    view->setCurrentEq(&a, BandCount, 0);
    select.clear();
    hover(view.get(), oldPos);
    QCOMPARE(select.count(), 0);
}

void TestCTouchViewPEQ::crossoverSelectionHasNoQ()
{
    auto view = makeView();
    EqData e = flatEq();
    // Q indexes 200 + k make each band's Q index different from every other and from 0.
    for (int k = 0; k < BandCount; ++k)
        e.qIndex[k] = 200 + k;
    view->setCurrentEq(&e, BandCount, 0);
    view->setFilter(0, 0, 4);
    QCOMPARE(view->selection(), HpfId);
    // Redoing the markers while "H" is selected must still give every band the arrow areas of
    // offset 0, as with no selection.
    view->setMaxFreq(40000);   // recomputes every marker while "H" is selected
    for (int i = 0; i < BandCount; ++i) {
        QCOMPARE(view->hitAreas().qRightRect[i], qRightArrowRect(view->markerCentre(i), 0));
        QCOMPARE(view->hitAreas().qLeftRect[i], qLeftArrowRect(view->markerCentre(i), 0));
    }
    // A press while "H" or "L" is selected takes Q index 0 as the press value.
    QSignalSpy change(view.get(), &CTouchViewPEQ::sigDataChange);
    // Selects "L" before the press, so the band press starts from a crossover selection.
    view->setBandData(LpfId, 0, 15000, 0, 0);
    press(view.get(), view->markerCentre(3).toPoint());
    // The press on band 3 reports its own stored Q index 203 and gain 120.
    QCOMPARE(last(change), (QList<int>{3, e.freq[3], 203, 120}));
    release(view.get(), view->markerCentre(3).toPoint());
}

void TestCTouchViewPEQ::setFilterKeepsTheFamily()
{
    // Output 0 gets a Butterworth 24 dB high-pass through setFilter, then output 1 becomes current.
    EqData first = flatEq();
    // Family 0, slope 2 at 1 kHz, which setFilter then changes to family 1, slope 4.
    first.hpfFreq = 1000;
    first.hpfType = 0;
    first.hpfSlope = 2;
    const EqData second = flatEq();
    auto edited = makeView();
    edited->setCurrentEq(&first, BandCount, 0);
    edited->setFilter(0, 1, 4);
    QCOMPARE(int(edited->eqCopyOf(0).hpfType), 1);
    QCOMPARE(int(edited->eqCopyOf(0).hpfSlope), 4);
    edited->setCurrentEq(&second, BandCount, 1);
    // Output 0 is no longer current, so it is drawn as a background curve from what the view
    // stored for it.
    edited->setCurveVisible(1, 0);
    edited->upData();

    EqData handedIn = first;
    handedIn.hpfType = 1;
    handedIn.hpfSlope = 4;
    auto direct = makeView();
    direct->setEqData(&handedIn, 0);
    direct->setCurrentEq(&second, BandCount, 1);
    direct->setCurveVisible(1, 0);
    direct->upData();
    // No pixel may differ: the edit made through setFilter is drawn just as if those values had
    // been handed in directly.
    QCOMPARE(pixelDifferences(image(edited.get()), image(direct.get())), 0);
}

void TestCTouchViewPEQ::unknownFilterDrawsNoCrossover()
{
    auto view = makeView();
    EqData steep = flatEq();
    steep.hpfFreq = 2000;
    steep.hpfType = 0;
    // Family 0, slope 7 at 2 kHz puts output 2's curve far below the plot at 200 Hz.
    steep.hpfSlope = 7;
    EqData unknownType = steep;
    // Family 9 and, below, slope 8 are values the chart does not draw a high-pass for.
    unknownType.hpfType = 9;
    unknownType.hpfSlope = 4;
    EqData unknownSlope = steep;
    unknownSlope.hpfSlope = 8;
    view->setEqData(&steep, 2);
    view->setEqData(&unknownType, 5);
    view->setEqData(&unknownSlope, 6);
    for (int ch : {2, 5, 6})
        view->setCurveVisible(1, ch);
    const EqData current = parkedEq();
    view->setCurrentEq(&current, BandCount, 0);
    const QImage img = image(view.get());
    const int x200 = x(*view, 200);
    // Output 2 is far below the plot at 200 Hz; outputs 5 and 6 stay at 0 dB there.
    QVERIFY(!colourInColumn(img, x200, CTouchViewPEQ::curveColor(2)));
    // Outputs 5 and 6 draw the same 0 dB line, so either may lie on top; each is then checked
    // alone.
    QVERIFY(colourNear(img, x200, 145, CTouchViewPEQ::curveColor(5)) || colourNear(img, x200, 145, CTouchViewPEQ::curveColor(6)));
    view->setCurveVisible(0, 6);
    view->upData();
    QVERIFY(colourNear(image(view.get()), x200, 145, CTouchViewPEQ::curveColor(5)));
    view->setCurveVisible(0, 5);
    view->setCurveVisible(1, 6);
    view->upData();
    QVERIFY(colourNear(image(view.get()), x200, 145, CTouchViewPEQ::curveColor(6)));

    // The current output too: an unknown family set by the owner draws no high-pass.
    view->setCurveVisible(0, 2);
    view->setCurveVisible(0, 6);
    EqData steepParked = parkedEq();
    steepParked.hpfFreq = 2000;
    steepParked.hpfSlope = 7;
    view->setCurrentEq(&steepParked, BandCount, 0);
    // Family 0, slope 7 on the current output also drops the blue curve out of the column at 200
    // Hz.
    QVERIFY(!colourInColumn(image(view.get()), x200, CurrentBlue));
    view->setFilter(0, 7, 4);
    QVERIFY(colourNear(image(view.get()), x200, 145, CurrentBlue));
}

void TestCTouchViewPEQ::crossoverPermille()
{
    auto view = makeView();
    EqData e = flatEq();
    e.hpfFreq = 100;
    e.lpfFreq = 5000;
    view->setCurrentEq(&e, BandCount, 0);
    // Permille is the position along the logarithmic axis: 20 Hz is 0 and 40 kHz is 1000.
    QCOMPARE(view->freqToPermille(20), 0);
    QCOMPARE(view->freqToPermille(40000), 1000);
    // The first argument picks "H" (0) or "L" (1); the call returns the frequency set and selects
    // that marker.
    QCOMPARE(view->setCrossoverPermille(0, 0), 20);
    QCOMPARE(view->selection(), HpfId);
    QCOMPARE(view->setCrossoverPermille(1, 1000), 40000);
    QCOMPARE(view->selection(), LpfId);
    const int mid = view->setCrossoverPermille(0, 500);
    // Halfway along the log axis: 20 × √2000 = 20 × 44.72 ≈ 894 Hz.
    QVERIFY(std::abs(mid - 894) <= 1);
    // "L" is now at 40 kHz, so the high-pass stops there.
    QCOMPARE(view->setCrossoverPermille(0, 999999), 40000);   // stops at "L"
    QCOMPARE(view->setCrossoverPermille(0, 500), mid);
    // The low-pass stops at the high-pass, which is back at mid.
    QCOMPARE(view->setCrossoverPermille(1, -999999), mid);     // stops at "H"
    QCOMPARE(view->setCrossoverPermille(0, -999999), 20);
}

void TestCTouchViewPEQ::drawsCurvesInTheirColours()
{
    auto view = makeView();
    EqData other = flatEq();
    other.gain[7] = 60;   // -6 dB at 100 Hz
    view->setEqData(&other, 3);
    view->setCurveVisible(1, 3);
    EqData current = parkedEq();
    current.freq[17] = 1000;
    current.gain[17] = 180;   // +6 dB at 1 kHz, a wide band
    // Q index 295 becomes Q 0.404, a wide band whose curve is visible 30 px from its marker.
    current.qIndex[17] = 295;
    view->setCurrentEq(&current, BandCount, 0);
    const QImage img = image(view.get());
    const Geometry &g = view->plotGeometry();
    const Band peak{1000, 6, 0.404, 0};
    // 30 px to the right, the marker does not cover the curve pixel.
    const int beside = x(*view, 1000) + 30;   // clear of the marker
    QVERIFY(colourNear(img, beside, bandY(g, peak, beside), CurrentBlue));
    // Output 3 is flat except -6 dB at band 7's 100 Hz.
    QVERIFY(colourNear(img, x(*view, 100), dbToY(g, -6), CTouchViewPEQ::curveColor(3)));
    // Curves not switched on are not drawn.
    for (int ch = 4; ch < OutputMax; ++ch)
        QVERIFY(!colourInColumn(img, x(*view, 100), CTouchViewPEQ::curveColor(ch)));
    // The fill lies between the current curve and the 0 dB line.
    CTouchViewPEQ::setFillColor(QColor(0, 250, 0));
    // The fill colour is shared by all views; upData redraws with it.
    view->upData();
    const QImage filled = image(view.get());
    // dy 0 checks the row of the given dB only: +2 dB lies between the +6 dB curve and 0 dB, while
    // -3 dB and +9 dB lie outside.
    QVERIFY(colourNear(filled, beside, dbToY(g, 2), QColor(0, 250, 0), 0));
    QVERIFY(!colourNear(filled, beside, dbToY(g, -3), QColor(0, 250, 0), 0));
    QVERIFY(!colourNear(filled, beside, dbToY(g, 9), QColor(0, 250, 0), 0));
}

void TestCTouchViewPEQ::bypassDrawsGrey()
{
    auto view = makeView();
    EqData e = parkedEq();
    e.freq[17] = 1000;
    e.gain[17] = 180;
    e.qIndex[17] = 295;
    // The same +6 dB band as above, with bypass on.
    e.bypass = 1;
    view->setCurrentEq(&e, BandCount, 0);
    const QImage img = image(view.get());
    const Geometry &g = view->plotGeometry();
    const int beside = x(*view, 1000) + 30;
    QVERIFY(colourNear(img, beside, bandY(g, Band{1000, 6, 0.404, 0}, beside), BypassGrey));
    // With bypass on, no blue is drawn in that column at all.
    QVERIFY(!colourInColumn(img, beside, CurrentBlue));
    // Still with the fill.
    CTouchViewPEQ::setFillColor(QColor(0, 250, 0));
    view->upData();
    QVERIFY(colourNear(image(view.get()), beside, dbToY(g, 2), QColor(0, 250, 0), 0));
}

void TestCTouchViewPEQ::linkedPartnersDrawOnlyTheHigherOne()
{
    auto view = makeView();
    EqData left = flatEq();
    left.gain[7] = 60;                       // -6 dB at 100 Hz
    EqData right = flatEq();
    right.gain[24] = 60;                     // -6 dB at 5 kHz
    // Channel types 1 and 7 make outputs 1 and 8 a linked pair.
    ChannelData[1].channelType = 1;          // FL-H
    ChannelData[8].channelType = 7;          // FR-H, its partner
    view->setEqData(&left, 1);
    view->setEqData(&right, 8);
    view->setCurveVisible(1, 1);
    view->setCurveVisible(1, 8);
    const EqData current = parkedEq();
    view->setCurrentEq(&current, BandCount, 0);
    const Geometry &g = view->plotGeometry();
    QImage img = image(view.get());
    // With LinkMode 0 both partners are drawn.
    QVERIFY(colourNear(img, x(*view, 100), dbToY(g, -6), CTouchViewPEQ::curveColor(1)));

    LinkMode = 1;
    // Link mode 1 hides output 1's curve while output 8's is still drawn.
    view->upData();
    img = image(view.get());
    QVERIFY(!colourInColumn(img, x(*view, 100), CTouchViewPEQ::curveColor(1)));
    QVERIFY(colourNear(img, x(*view, 5000), dbToY(g, -6), CTouchViewPEQ::curveColor(8)));

    // The current output is never skipped.
    EqData leftParked = parkedEq();
    leftParked.freq[7] = 100;
    leftParked.gain[7] = 60;
    // Output 1 becomes current; it is drawn in blue even though its partner 8 is still drawn too.
    view->setCurrentEq(&leftParked, BandCount, 1);
    img = image(view.get());
    const int beside = x(*view, 100) + 30;
    // Band 7 with Q index 60, that is Q 2.201, alone at -6 dB.
    QVERIFY(colourNear(img, beside, bandY(g, Band{100, -6, 2.201, 0}, beside), CurrentBlue));
    QVERIFY(colourNear(img, x(*view, 5000), dbToY(g, -6), CTouchViewPEQ::curveColor(8)));
}

void TestCTouchViewPEQ::curveIsClippedToThePlot()
{
    auto view = makeView();
    EqData e = parkedEq();
    // Ten neighbouring bands at +12 dB add up to a curve far above the plot top.
    for (int k = 14; k < 24; ++k) {
        e.freq[k] = ThirdOctaveFreqs[k];
        e.gain[k] = 240;
    }
    view->setCurrentEq(&e, BandCount, 0);
    const QImage img = image(view.get());
    // The top 8 rows across the plot, x 35 to 775, must hold no blue.
    for (int col = 35; col < 780; col += 5)
        QVERIFY(!colourInRows(img, col, 0, 8, CurrentBlue));
    // At 25 Hz, left of the raised bands, the curve still runs at 0 dB inside the plot.
    QVERIFY(colourNear(img, x(*view, 25), 145, CurrentBlue));
}

void TestCTouchViewPEQ::qArrowsTurnRedWhileEngaged()
{
    auto view = makeView();
    EqData e = flatEq();
    e.freq[17] = 1000;
    e.gain[17] = 210;   // +9 dB, clear of the other markers
    view->setCurrentEq(&e, BandCount, 0);
    const QPoint marker = view->markerCentre(17).toPoint();
    hover(view.get(), marker);
    // Hovering over empty space keeps band 17 selected.
    hover(view.get(), marker + QPoint(0, 120));   // off the marker: its arrow areas follow its Q
    QCOMPARE(view->selection(), 17);
    const QPointF m = view->markerCentre(17);
    const float dq = qArrowOffset(60);
    // The arrow tip lies 52 px past the marker centre plus the Q offset of index 60; the pixel
    // checked is 10 px inside the tip on the marker's row.
    const int tip = int(float(m.x()) + dq + 52);
    const QPoint inHead(tip - 10, int(m.y()));
    QCOMPARE(QColor(pixelAt(image(view.get()), inHead)), Yellow);

    // A press on the right arrow's hit area starts the right Q drag.
    press(view.get(), view->hitAreas().qRightRect[17].center().toPoint());
    QVERIFY(view->rightQDragActive());
    drag(view.get(), view->hitAreas().qRightRect[17].center().toPoint());
    // The expected tip comes from the Q index the view holds after the drag.
    const int tipAfter = int(float(m.x()) + qArrowOffset(view->eqCopyOf(0).qIndex[17]) + 52);
    QCOMPARE(QColor(pixelAt(image(view.get()), QPoint(tipAfter - 10, int(m.y())))), Red);
    release(view.get(), view->hitAreas().qRightRect[17].center().toPoint());
}

void TestCTouchViewPEQ::dragBand()
{
    auto view = makeView();
    const EqData e = flatEq();
    view->setCurrentEq(&e, BandCount, 0);
    QSignalSpy change(view.get(), &CTouchViewPEQ::sigDataChange);
    const QPoint start = view->markerCentre(17).toPoint();
    press(view.get(), start);
    QCOMPARE(view->selection(), 17);
    QCOMPARE(change.count(), 1);
    // Band 17 is the 1 kHz band; a press on a band reports its id, frequency, Q index and gain at
    // once.
    QCOMPARE(last(change), (QList<int>{17, 1000, 60, 120}));

    const Geometry &g = view->plotGeometry();
    // Row 77 is 68 px above the 0 dB row 145, which the view reads as +6 dB, gain byte 180.
    const QPoint to(x(*view, 2000), 77);
    drag(view.get(), to);
    const int f = int(xToFreq(g, to.x()));
    const int gain = dbToGainByte(yToDb(g, 77));
    QCOMPARE(change.count(), 2);
    QCOMPARE(last(change), (QList<int>{17, f, 60, gain}));
    QVERIFY(std::abs(f - 2000) < 10);
    QCOMPARE(gain, 180);
    // Every move re-reports, also without a change.
    drag(view.get(), to);
    // A move to the same spot reports again.
    QCOMPARE(change.count(), 3);
    release(view.get(), to);
    // The release reports once more with the final values, which the view has also stored.
    QCOMPARE(change.count(), 4);
    QCOMPARE(last(change), (QList<int>{17, f, 60, gain}));
    QCOMPARE(view->eqCopyOf(0).freq[17], f);
    QCOMPARE(int(view->eqCopyOf(0).gain[17]), gain);
    QVERIFY(!view->isPressed());
}

void TestCTouchViewPEQ::dragBandLimits_data()
{
    // freq -1 stands for the frequency under to.x; every row starts from band 17 at 1 kHz and 0
    // dB.
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("geq");
    QTest::addColumn<int>("bandType");
    QTest::addColumn<int>("freq");
    QTest::addColumn<int>("gain");
    // Above the plot the gain stops at 240 (+12 dB), below it at 0 (-12 dB).
    QTest::newRow("above the top") << QPoint(400, -50) << 0 << 0 << -1 << 240;
    QTest::newRow("below the bottom") << QPoint(400, 400) << 0 << 0 << -1 << 0;
    // Left of the plot the frequency stops at 20 Hz, right of it at 40 kHz.
    QTest::newRow("left of the plot") << QPoint(10, 145) << 0 << 0 << 20 << 120;
    QTest::newRow("right of the plot") << QPoint(795, 145) << 0 << 0 << 40000 << 120;
    // In graphic mode a drag keeps the band's 1 kHz.
    QTest::newRow("graphic mode keeps the frequency") << QPoint(600, 10) << 1 << 0 << 1000 << 240;
    // Band types 1 and 2 keep gain 120 wherever they are dragged.
    QTest::newRow("all-pass keeps its gain") << QPoint(600, 10) << 0 << 1 << -1 << 120;
    QTest::newRow("second all-pass") << QPoint(10, 400) << 0 << 2 << 20 << 120;
}

void TestCTouchViewPEQ::dragBandLimits()
{
    QFETCH(QPoint, to);
    QFETCH(int, geq);
    QFETCH(int, bandType);
    QFETCH(int, freq);
    QFETCH(int, gain);
    auto view = makeView();
    EqData e = flatEq();
    e.bandType[17] = bandType;
    view->setCurrentEq(&e, BandCount, 0);
    view->setGeqMode(geq);
    QSignalSpy change(view.get(), &CTouchViewPEQ::sigDataChange);
    press(view.get(), view->markerCentre(17).toPoint());
    drag(view.get(), to);
    const QList<int> v = last(change);
    QCOMPARE(v.at(0), 17);
    // The Q index stays 60 in every row, checked next.
    QCOMPARE(v.at(1), freq == -1 ? int(xToFreq(view->plotGeometry(), to.x())) : freq);
    QCOMPARE(v.at(2), 60);
    QCOMPARE(v.at(3), gain);
    release(view.get(), to);
}

void TestCTouchViewPEQ::dragQArrows_data()
{
    QTest::addColumn<bool>("rightArrow");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("geq");
    QTest::addColumn<int>("q");
    // 24 px moves the Q index by 40: the right arrow raises it from 60 to 100 when dragged right;
    // the left arrow lowers it to 20 dragged right and raises it to 100 dragged left.
    QTest::newRow("right arrow 24 px right") << true << 24 << 0 << 100;
    QTest::newRow("left arrow 24 px right") << false << 24 << 0 << 20;
    QTest::newRow("left arrow 24 px left") << false << -24 << 0 << 100;
    // Dragged 300 px, the index stops at 295.
    QTest::newRow("right arrow beyond the range") << true << 300 << 0 << 295;
    // Graphic mode keeps Q index 60.
    QTest::newRow("graphic mode keeps Q") << true << 24 << 1 << 60;
}

void TestCTouchViewPEQ::dragQArrows()
{
    QFETCH(bool, rightArrow);
    QFETCH(int, dx);
    QFETCH(int, geq);
    QFETCH(int, q);
    auto view = makeView();
    EqData e = flatEq();
    // +9 dB keeps band 17's marker and arrows clear of the other markers.
    e.gain[17] = 210;
    view->setCurrentEq(&e, BandCount, 0);
    view->setGeqMode(geq);
    const QPoint marker = view->markerCentre(17).toPoint();
    hover(view.get(), marker);
    // Moving off the marker keeps the selection, so the arrow areas follow band 17's Q.
    hover(view.get(), marker + QPoint(0, 120));
    const QRectF arrow = rightArrow ? view->hitAreas().qRightRect[17] : view->hitAreas().qLeftRect[17];
    QSignalSpy change(view.get(), &CTouchViewPEQ::sigDataChange);
    const QPoint at = arrow.center().toPoint();
    press(view.get(), at);
    QCOMPARE(view->selection(), 17);
    QVERIFY(rightArrow ? view->rightQDragActive() : view->leftQDragActive());
    // The 7 px downward part of the move changes neither frequency nor gain; only dx counts.
    drag(view.get(), at + QPoint(dx, 7));
    QCOMPARE(last(change), (QList<int>{17, 1000, q, 210}));
    release(view.get(), at + QPoint(dx, 7));
    QCOMPARE(view->eqCopyOf(0).qIndex[17], q);
}

void TestCTouchViewPEQ::dragCrossovers()
{
    auto view = makeView();
    EqData e = flatEq();
    e.hpfFreq = 100;
    e.lpfFreq = 5000;
    e.hpfSlope = 4;
    e.lpfSlope = 4;
    view->setCurrentEq(&e, BandCount, 0);
    QSignalSpy change(view.get(), &CTouchViewPEQ::sigDataChange);
    const QPoint h = view->markerCentre(HpfId).toPoint();
    press(view.get(), h);
    QCOMPARE(view->selection(), HpfId);
    // "H" reports nothing on press.
    QCOMPARE(change.count(), 0);   // "H" reports nothing on press
    const QPoint at300(x(*view, 300), 20);
    drag(view.get(), at300);
    // Row 20 is ignored: "H" reports only a frequency, with 0 for Q and gain.
    QCOMPARE(last(change), (QList<int>{HpfId, int(xToFreq(view->plotGeometry(), at300.x())), 0, 0}));
    drag(view.get(), QPoint(x(*view, 10000), h.y()));
    // A drag towards 10 kHz stops at the low-pass at 5 kHz.
    QCOMPARE(last(change), (QList<int>{HpfId, 5000, 0, 0}));
    drag(view.get(), QPoint(20, h.y()));
    // x 20 lies left of the plot's edge at 35, so the high-pass stops at 20 Hz.
    QCOMPARE(last(change), (QList<int>{HpfId, 20, 0, 0}));
    const int reports = change.count();
    // A move that leaves the frequency unchanged is not reported.
    drag(view.get(), QPoint(5, h.y()));   // already at 20 Hz
    QCOMPARE(change.count(), reports);
    release(view.get(), QPoint(5, h.y()));
    QCOMPARE(change.count(), reports);   // nor on release
    QCOMPARE(view->eqCopyOf(0).hpfFreq, 20);

    // "L" stops at the high-pass and at the axis top.
    view->setBandData(HpfId, 0, 400, 0, 0);
    // "H" is now at 400 Hz, the lower limit for "L".
    const QPoint l = view->markerCentre(LpfId).toPoint();
    press(view.get(), l);
    drag(view.get(), QPoint(x(*view, 100), l.y()));
    QCOMPARE(last(change), (QList<int>{LpfId, 400, 0, 0}));
    // x 790 lies right of the plot's edge at 780, so the low-pass stops at 40 kHz.
    drag(view.get(), QPoint(790, l.y()));
    QCOMPARE(last(change), (QList<int>{LpfId, 40000, 0, 0}));
    release(view.get(), QPoint(790, l.y()));
    QCOMPARE(view->eqCopyOf(0).lpfFreq, 40000);
}

void TestCTouchViewPEQ::overlappingMarkersTakeTurns()
{
    auto view = makeView();
    EqData e = flatEq();
    e.freq[3] = 1000;
    // Bands 3 and 7 share one spot: 1 kHz, +6 dB.
    e.gain[3] = 180;
    e.freq[7] = 1000;
    e.gain[7] = 180;
    view->setCurrentEq(&e, BandCount, 0);
    const QPoint spot = view->markerCentre(3).toPoint();
    QSignalSpy select(view.get(), &CTouchViewPEQ::sigCurrentSelectChange);
    QSignalSpy change(view.get(), &CTouchViewPEQ::sigDataChange);
    hover(view.get(), spot);
    // A hover over the shared spot selects band 7.
    QCOMPARE(select.last().at(0).toInt(), 7);
    // Each press on the same spot picks the other of the two bands, starting with 3.
    for (int expected : {3, 7, 3}) {
        press(view.get(), spot);
        QCOMPARE(view->selection(), expected);
        QCOMPARE(change.last().at(0).toInt(), expected);
        release(view.get(), spot);
    }
}

void TestCTouchViewPEQ::crossoverMarkerWinsOverBand()
{
    auto view = makeView();
    EqData e = flatEq();
    e.hpfFreq = 1000;
    e.freq[17] = 1000;
    // -7 dB at 1 kHz puts band 17's marker where the "H" marker lies.
    e.gain[17] = 50;   // -7 dB, on the "H" line
    view->setCurrentEq(&e, BandCount, 0);
    QSignalSpy change(view.get(), &CTouchViewPEQ::sigDataChange);
    press(view.get(), view->markerCentre(17).toPoint());
    QCOMPARE(view->selection(), HpfId);
    // "H" is picked, so the press reports nothing.
    QCOMPARE(change.count(), 0);
    release(view.get(), view->markerCentre(17).toPoint());
    // With the crossover markers switched off the band is picked.
    view->setXoMarkersEnabled(0);
    // With the crossover markers off, the same press picks band 17.
    press(view.get(), view->markerCentre(17).toPoint());
    QCOMPARE(view->selection(), 17);
    release(view.get(), view->markerCentre(17).toPoint());
}

void TestCTouchViewPEQ::clickOnEmptySpaceClearsSelection()
{
    auto view = makeView();
    const EqData e = flatEq();
    view->setCurrentEq(&e, BandCount, 0);
    hover(view.get(), view->markerCentre(20).toPoint());
    QCOMPARE(view->selection(), 20);
    // Hovering over empty space keeps the selection.
    hover(view.get(), QPoint(400, 40));   // hovering over empty space keeps it
    QCOMPARE(view->selection(), 20);
    QSignalSpy change(view.get(), &CTouchViewPEQ::sigDataChange);
    press(view.get(), QPoint(400, 40));
    // A press on empty space clears the selection, and the following drag and release report
    // nothing.
    QCOMPARE(view->selection(), -1);
    drag(view.get(), QPoint(450, 60));
    release(view.get(), QPoint(450, 60));
    QCOMPARE(change.count(), 0);
}

// Two views, one redrawing from scratch every time, take the same edits of
// every kind; their pictures must agree pixel for pixel.
void TestCTouchViewPEQ::cachesDrawTheSamePixels()
{
    // Visible grid and text colours and a half-transparent fill, so the blending of the fill over
    // curves and grid is compared too.
    CTouchViewPEQ::setBgColor(QColor(41, 44, 51));
    CTouchViewPEQ::setGridColor(QColor(115, 117, 119));
    CTouchViewPEQ::setMainGridColor(QColor(115, 117, 119));
    CTouchViewPEQ::setTextColor(QColor(115, 117, 119));
    CTouchViewPEQ::setFillColor(QColor(2, 136, 255, 50));
    auto cached = makeView();
    auto scratch = makeView();
    // The scratch view draws everything from scratch on each redraw.
    scratch->setCachingEnabled(false);
    QVERIFY(cached->cachingEnabled());
    QVERIFY(!scratch->cachingEnabled());
    const std::array<CTouchViewPEQ *, 2> views{cached.get(), scratch.get()};
    // Applies each edit to the cached view and then to the scratch one.
    const auto both = [&views](const std::function<void(CTouchViewPEQ *)> &edit) {
        for (CTouchViewPEQ *v : views)
            edit(v);
    };
    // Compares both pictures after a step; the step name labels a failure with its count of
    // differing pixels.
    const auto same = [&](const char *step) {
        const QImage a = image(cached.get());
        const QImage b = image(scratch.get());
        QVERIFY2(!a.isNull(), step);
        const int diff = pixelDifferences(a, b);
        QVERIFY2(diff == 0, qPrintable(QStringLiteral("%1: %2 pixels differ").arg(step).arg(diff)));
    };
    // Press, one move halfway, one move to the end, release: each drag is two steps.
    const auto dragOn = [](CTouchViewPEQ *v, QPoint from, QPoint to) {
        press(v, from);
        drag(v, (from + to) / 2);
        drag(v, to);
        release(v, to);
    };

    // Every output is switched on, and output 7 is current, so curves lie both below and above it
    // in drawing order.
    both([](CTouchViewPEQ *v) {
        for (int ch = 0; ch < OutputMax; ++ch) {
            const EqData e = variedEq(ch);
            v->setEqData(&e, ch);
            v->setCurveVisible(1, ch);
        }
        const EqData e = variedEq(7);
        v->setCurrentEq(&e, BandCount, 7);
    });
    same("current output 7, twenty curves");
    // Output 19's curve must appear in one of two columns, so the comparison cannot pass with
    // curves missing from both pictures.
    QVERIFY(colourInColumn(image(cached.get()), 400, CTouchViewPEQ::curveColor(19))
            || colourInColumn(image(cached.get()), 300, CTouchViewPEQ::curveColor(19)));

    // Band 4 of output 7 at 300 Hz, Q index 100, +3 dB.
    both([](CTouchViewPEQ *v) { v->setBandData(4, 7, 300, 100, 150); });
    same("band set by the owner");
    both([](CTouchViewPEQ *v) {
        v->setBandData(HpfId, 7, 150, 0, 0);
        v->setBandData(LpfId, 7, 9000, 0, 0);
    });
    same("crossover frequencies set by the owner");
    both([](CTouchViewPEQ *v) {
        // Two filter changes on the current output 7.
        v->setFilter(0, 1, 7);
        v->setFilter(1, 2, 3);
    });
    same("filters");
    both([](CTouchViewPEQ *v) {
        EqData e = variedEq(3);
        e.gain[10] = 0;
        e.lpfFreq = 3000;
        v->setEqData(&e, 3);
        // A changed background curve is only drawn after upData.
        v->upData();
    });
    same("curve below the current one replaced");
    both([](CTouchViewPEQ *v) {
        EqData e = variedEq(15);
        e.gain[20] = 240;
        e.hpfSlope = 7;
        v->setEqData(&e, 15);
        v->upData();
    });
    same("curve above the current one replaced");
    both([](CTouchViewPEQ *v) {
        // Outputs 12 and 2 are hidden.
        v->setCurveVisible(0, 12);
        v->setCurveVisible(0, 2);
        v->upData();
    });
    same("curves hidden");
    both([&](CTouchViewPEQ *v) {
        const QPoint m = v->markerCentre(22).toPoint();
        dragOn(v, m, m + QPoint(-40, 60));
    });
    same("band dragged");
    both([&](CTouchViewPEQ *v) {
        const QPoint m = v->markerCentre(22).toPoint();
        hover(v, m);
        // Moving off the marker keeps band 22 selected, so its right arrow area follows its Q.
        hover(v, m + QPoint(0, 150));
        const QPoint arrow = v->hitAreas().qRightRect[22].center().toPoint();
        dragOn(v, arrow, arrow + QPoint(30, 0));
    });
    same("Q arrow dragged");
    both([&](CTouchViewPEQ *v) {
        // "H" and "L" dragged to x 200 and 650.
        dragOn(v, v->markerCentre(HpfId).toPoint(), QPoint(200, 100));
        dragOn(v, v->markerCentre(LpfId).toPoint(), QPoint(650, 100));
    });
    same("crossover markers dragged");
    both([](CTouchViewPEQ *v) { hover(v, v->markerCentre(9).toPoint()); });
    same("hover on a marker");
    both([](CTouchViewPEQ *v) { hover(v, QPoint(300, 20)); });
    same("hover on empty space");
    // A selection set by the owner, without the mouse.
    both([](CTouchViewPEQ *v) { v->setSelected(9); });
    same("selection set");
    both([](CTouchViewPEQ *v) { v->setBypass(1); });
    same("bypass switched on");
    // A further redraw with bypass on must still agree.
    both([](CTouchViewPEQ *v) { v->upData(); });
    same("bypass redrawn");
    both([](CTouchViewPEQ *v) { v->setBypass(0); v->upData(); });
    same("bypass switched off");
    both([](CTouchViewPEQ *v) {
        const EqData e = variedEq(2);
        // Output 7 stops being current; it stays switched on.
        v->setCurrentEq(&e, BandCount, 2);
    });
    same("current output 2");
    both([](CTouchViewPEQ *v) {
        // Output 7 was current when all outputs were switched on, so it is switched on again
        // before output 18 takes over.
        v->setCurveVisible(1, 7);
        const EqData e = variedEq(18);
        v->setCurrentEq(&e, BandCount, 18);
    });
    same("current output 18");
    both([&](CTouchViewPEQ *v) {
        const QPoint m = v->markerCentre(5).toPoint();
        dragOn(v, m, m + QPoint(25, -30));
    });
    same("band of output 18 dragged");
    // Outputs 4 and 9 become a linked pair under link mode 2.
    ChannelData[4].channelType = 1;
    ChannelData[9].channelType = 7;
    LinkMode = 2;
    both([](CTouchViewPEQ *v) { v->upData(); });
    same("link mode");
    // A new shared fill colour drawn by both views.
    CTouchViewPEQ::setFillColor(QColor(200, 20, 20, 120));
    both([](CTouchViewPEQ *v) { v->upData(); });
    same("fill colour");
    // The axis top moves to 20 kHz and back, which moves every curve and marker.
    both([](CTouchViewPEQ *v) { v->setMaxFreq(20000); });
    same("axis top 20 kHz");
    both([](CTouchViewPEQ *v) { v->setMaxFreq(40000); });
    same("axis top 40 kHz");
    both([](CTouchViewPEQ *v) {
        v->resize(700, 260);
        // qWait(0) lets the resize be processed before the pictures are taken.
        QTest::qWait(0);
    });
    same("resized");
    both([&](CTouchViewPEQ *v) {
        // A drag after the resize checks the hit areas rebuilt for the new size.
        const QPoint m = v->markerCentre(12).toPoint();
        dragOn(v, m, m + QPoint(-30, -30));
    });
    same("dragged after the resize");
}

// Outputs handed over, a resize or a new axis while redraws are held leave the picture as
// it was; the release draws exactly what the same steps without a hold draw.
void TestCTouchViewPEQ::heldRedrawsDrawOnceOnRelease_data()
{
    // Each step is read by the test: "output N" makes output N current with variedEq(N), "resize"
    // sets 700 × 260, "axis" sets the axis top to 20 kHz.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("outputs handed over") << QStringList{"output 2", "output 5", "output 7"};
    QTest::newRow("resized, then an output") << QStringList{"resize", "output 5"};
    QTest::newRow("output, then resized") << QStringList{"output 5", "resize"};
    QTest::newRow("axis, then an output") << QStringList{"axis", "output 2"};
    QTest::newRow("output, then the axis") << QStringList{"output 2", "axis"};
}

void TestCTouchViewPEQ::heldRedrawsDrawOnceOnRelease()
{
    QFETCH(QStringList, steps);
    auto held = makeView();
    auto direct = makeView();
    const EqData start = variedEq(0);
    // Both views start from the same outputs and picture.
    for (CTouchViewPEQ *v : {held.get(), direct.get()}) {
        v->setCurveVisible(1, 2);
        v->setCurveVisible(1, 5);
        v->setCurrentEq(&start, BandCount, 0);
    }
    const QImage before = image(held.get());

    // Only one view holds its redraws; the other redraws at every step.
    held->holdRedraws(true);
    for (const QString &step : steps) {
        for (CTouchViewPEQ *v : {held.get(), direct.get()}) {
            if (step.startsWith("output ")) {
                const int ch = step.mid(7).toInt();
                const EqData e = variedEq(ch);
                v->setCurrentEq(&e, BandCount, ch);
            } else if (step == "resize") {
                v->resize(700, 260);
            } else if (step == "axis") {
                v->setMaxFreq(20000);
            }
        }
    }
    // While held, the picture is still the one from before the steps.
    QCOMPARE(pixelDifferences(image(held.get()), before), 0);
    held->holdRedraws(false);
    // The release must redraw; it must not leave the old picture.
    QVERIFY(pixelDifferences(image(held.get()), before) != 0);
    // The single redraw on release equals the result of the step-by-step view.
    QCOMPARE(pixelDifferences(image(held.get()), image(direct.get())), 0);
    // The markers are rebuilt as well, not only the picture.
    QCOMPARE(held->hasMarker(12), direct->hasMarker(12));
    QCOMPARE(held->markerCentre(12), direct->markerCentre(12));
}

// Called from main.cpp's suite table; argc and argv go on to QTest, which may pick single test
// functions from them.
int runViewTests(int argc, char **argv)
{
    TestCTouchViewPEQ test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ctouchviewpeq.moc"
