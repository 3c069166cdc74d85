// Chart maths without a window: geometry, conversions, responses, hit tests.

#include "charttests.h"
#include "eqchart.h"

#include <QtTest>

#include <cmath>

using namespace EqChart;

namespace {

// An 800 by 300 widget with a 40 kHz axis top; geometry() pins it to a 745 by 270 plot running
// from x 35 to 780 and y 10 to 280, so the 24 dB span gets 11.25 px per dB.
const Geometry Wide = makeGeometry(800, 300, 40000);

// The crossovers sit at the axis ends, 20 Hz and 40 kHz, where crossoverAtAxisEndsIsOff shows they
// give no sections. No bands are active, so the response stays flat unless a test adds something.
BandModel modelWithoutBands()
{
    BandModel m;
    m.hpfFreq = 20;
    m.lpfFreq = 40000;
    m.bandCount = 0;
    return m;
}

// Response of a lone crossover filter at f.
double filterAt(int which, int type, int slope, double fc, double f)
{
    // which 0 picks the high-pass corner and 1 the low-pass one. The ternary on the next line
    // writes fc into that field through a reference.
    BandModel m = modelWithoutBands();
    (which == 0 ? m.hpfFreq : m.lpfFreq) = fc;
    // The side not under test gets slope 0, which the "off" row of sectionTables shows yields an
    // empty table, so only the chosen filter shapes the result.
    const SectionTable hp = crossoverSections(m, 0, type, which == 0 ? slope : 0, 40000);
    const SectionTable lp = crossoverSections(m, 1, type, which == 1 ? slope : 0, 40000);
    return crossoverResponse(hp, m.hpfFreq, lp, m.lpfFreq, f);
}

// Returns true for an empty vector, as std::all_of does; NaN and both infinities fail.
bool allFinite(const QVector<double> &v)
{
    return std::all_of(v.begin(), v.end(), [](double d) { return std::isfinite(d); });
}

} // namespace

// QtTest runs every private slot as a test. A slot whose name ends in _data fills the rows that
// the slot with the same base name then reads with QFETCH, once per row.
class TestEqChart : public QObject
{
    Q_OBJECT

private slots:
    void geometry_data();
    void geometry();
    void geometryWithoutPlotArea_data();
    void geometryWithoutPlotArea();
    void pointerRounding();
    void gainConversions_data();
    void gainConversions();
    void qConversions_data();
    void qConversions();
    void sampleGrid();
    void peakAtItsFrequency_data();
    void peakAtItsFrequency();
    void linkwitzRiley24HighPass_data();
    void linkwitzRiley24HighPass();
    void shelfHalfGainAtItsFrequency_data();
    void shelfHalfGainAtItsFrequency();
    void shelfEnds();
    void sectionTables_data();
    void sectionTables();
    void steepestRowsFall51DbPerOctave_data();
    void steepestRowsFall51DbPerOctave();
    void crossoverAtAxisEndsIsOff();
    void unknownFilterClearsTable();
    void noNonFiniteResponses();
    void cachedBandsSumToScratchResponse();
    void crossoverFreqLimits_data();
    void crossoverFreqLimits();
    void qArrowDrag_data();
    void qArrowDrag();
    void markerAreas();
    void hitTestOrder();
    void extendHitRegion_data();
    void extendHitRegion();
};

void TestEqChart::geometry_data()
{
    QTest::addColumn<double>("freq");
    QTest::addColumn<double>("x");
    QTest::newRow("20 Hz left edge") << 20.0 << 35.0;
    QTest::newRow("40 kHz right edge") << 40000.0 << 780.0;
    // The axis is logarithmic from 20 Hz to the axis top, so 20 kHz lies ln(1000)/ln(2000) of the
    // way across the 745 px plot, about 0.909.
    QTest::newRow("20 kHz at 0.909") << 20000.0 << 35.0 + 745.0 * std::log(1000.0) / std::log(2000.0);
    // Frequencies below 20 Hz, including 0 and negatives, land on the left edge rather than taking
    // a log of zero or of a negative.
    QTest::newRow("below 20 Hz counts as 20") << 5.0 << 35.0;
    QTest::newRow("0 Hz counts as 20") << 0.0 << 35.0;
    QTest::newRow("negative counts as 20") << -100.0 << 35.0;
}

void TestEqChart::geometry()
{
    QFETCH(double, freq);
    QFETCH(double, x);
    QCOMPARE(Wide.plotWidth, 745);
    QCOMPARE(Wide.plotHeight, 270);
    // 270 px over the range from +12 to -12 dB gives 11.25 px per dB, and 0 dB lands mid-plot at y
    // 145.
    QCOMPARE(Wide.pxPerDb, 11.25);
    QVERIFY(std::fabs(freqToX(Wide, freq) - x) < 1e-9);
    QCOMPARE(dbToY(Wide, 12), 10.0);
    QCOMPARE(dbToY(Wide, 0), 145.0);
    QCOMPARE(dbToY(Wide, -12), 280.0);
    QCOMPARE(yToDb(Wide, 145), 0.0);
    // Base 2.71828: slightly below the exact inverse (about 5 parts per million at 1 kHz).
    const int px = int(std::lround(x));
    // The inverse must fall just short of the exact exponential, never above it, within 10 parts
    // per million plus a tiny absolute slack.
    const double back = xToFreq(Wide, px);
    const double exact = std::exp((px - 35) / Wide.pxPerLn + Ln20);
    QVERIFY(back < exact);
    QVERIFY(exact - back < exact * 1e-5 + 1e-9);
}

void TestEqChart::geometryWithoutPlotArea_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("maxFreq");
    // Each row leaves no drawable area. A 30 px height or a 55 px width is used up by the margins
    // (35 left plus 20 right, 10 top plus 20 bottom), and an axis top of 20 Hz or 0 gives no log
    // span above 20 Hz.
    QTest::newRow("no height") << 800 << 30 << 40000;
    QTest::newRow("no width") << 55 << 300 << 40000;
    QTest::newRow("axis top 20 Hz") << 800 << 300 << 20;
    QTest::newRow("axis top 0") << 800 << 300 << 0;
    QTest::newRow("empty widget") << 0 << 0 << 20000;
}

void TestEqChart::geometryWithoutPlotArea()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, maxFreq);
    const Geometry g = makeGeometry(width, height, maxFreq);
    // Even an invalid geometry must keep its scale factors and conversions finite, and it yields
    // an empty sample grid, so nothing is drawn.
    QVERIFY(!g.isValid());
    QVERIFY(std::isfinite(g.pxPerLn) && std::isfinite(g.pxPerDb));
    QVERIFY(std::isfinite(freqToX(g, 1000)));
    QVERIFY(std::isfinite(xToFreq(g, 400)));
    QVERIFY(std::isfinite(yToDb(g, 100)));
    QCOMPARE(makeSampleGrid(g).count(), 0);
}

void TestEqChart::pointerRounding()
{
    // Halves round away from zero, so 2.5 becomes 3 and -2.6 becomes -3, while 2.4 and -2.4 round
    // toward zero.
    QCOMPARE(roundPointer(QPointF(2.5, 2.4)), QPoint(3, 2));
    QCOMPARE(roundPointer(QPointF(-2.6, -2.4)), QPoint(-3, -2));
}

void TestEqChart::gainConversions_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<double>("db");
    QTest::addColumn<int>("back");
    // Bytes step 0.1 dB: -12 at 0, 0 at 120 and +12 at 240. Each byte converts back to itself.
    QTest::newRow("0") << 0 << -12.0 << 0;
    QTest::newRow("240") << 240 << 12.0 << 240;
    QTest::newRow("119") << 119 << -0.1 << 119;
    QTest::newRow("120") << 120 << 0.0 << 120;
}

void TestEqChart::gainConversions()
{
    QFETCH(int, byte);
    QFETCH(double, db);
    QFETCH(int, back);
    QVERIFY(std::fabs(gainByteToDb(byte) - db) < 1e-12);
    QCOMPARE(dbToGainByte(gainByteToDb(byte)), back);
    // Both halfway values go to the lower byte: -0.05 dB gives 119 and +0.05 gives 120. NaN and
    // both infinities fall back to 120, the 0 dB byte.
    QCOMPARE(dbToGainByte(-0.05), 119);
    QCOMPARE(dbToGainByte(0.05), 120);
    QCOMPARE(dbToGainByte(std::nan("")), 120);
    QCOMPARE(dbToGainByte(INFINITY), 120);
    QCOMPARE(dbToGainByte(-INFINITY), 120);
}

void TestEqChart::qConversions_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("q");
    QTest::addColumn<int>("back");
    // Index 0 is the highest Q, 28.852, and Q falls as the index rises, reaching 0.404 at 295.
    // Indices out of range clamp to those ends.
    QTest::newRow("0") << 0 << 28.852 << 0;
    QTest::newRow("negative") << -5 << 28.852 << 0;
    QTest::newRow("60") << 60 << 2.201 << 60;
    QTest::newRow("163 departs from the rule") << 163 << 0.813 << 163;
    QTest::newRow("186") << 186 << 0.703 << 186;
    QTest::newRow("291") << 291 << 0.411 << 291;
    // Indices 293 and 295 both read Q 0.404, and the reverse lookup returns 295 for it, so a round
    // trip from 293 does not come back to 293.
    QTest::newRow("293 reads 0.404") << 293 << 0.404 << 295;
    QTest::newRow("295") << 295 << 0.404 << 295;
    QTest::newRow("beyond the table") << 400 << 0.404 << 295;
}

void TestEqChart::qConversions()
{
    QFETCH(int, index);
    QFETCH(double, q);
    QFETCH(int, back);
    QCOMPARE(qIndexToQ(index), q);
    QCOMPARE(qToQIndex(qIndexToQ(index)), back);
    QCOMPARE(qToQIndex(28.852), 0);
    QCOMPARE(qToQIndex(0.404), 295);
    // A NaN Q maps to 295, the index of the lowest Q.
    QCOMPARE(qToQIndex(std::nan("")), 295);
}

void TestEqChart::sampleGrid()
{
    const SampleGrid wide = makeSampleGrid(Wide);
    // The 40 kHz axis holds 791 samples and the 20 kHz one holds 719. The first sample sits just
    // below 20 Hz, at about 19.877, and the last sits below the axis top.
    QCOMPARE(wide.count(), 791);
    // Grid index 432 - FirstSample is exactly 1000 Hz, the sample that peakAtItsFrequency reads.
    QCOMPARE(wide.freq[432 - FirstSample], 1000.0);
    QVERIFY(std::fabs(wide.freq[0] - 19.877) < 0.001);
    QVERIFY(std::fabs(wide.freq[815 - FirstSample] - 39931.2) < 0.05);
    const SampleGrid narrow = makeSampleGrid(makeGeometry(800, 300, 20000));
    QCOMPARE(narrow.count(), 719);
    QVERIFY(std::fabs(narrow.freq.last() - 19965.6) < 0.05);
    // Sample x positions rise strictly and stay left of the plot's right edge, so the curve is
    // drawn left to right without repeats.
    for (int i = 1; i < wide.count(); ++i)
        QVERIFY(wide.x[i] > wide.x[i - 1]);
    QVERIFY(wide.x.last() < Wide.right());
}

void TestEqChart::peakAtItsFrequency_data()
{
    QTest::addColumn<int>("qIndex");
    QTest::newRow("Q 28.852") << 0;
    QTest::newRow("Q 2.201") << 60;
    QTest::newRow("Q 0.703") << 186;
    QTest::newRow("Q 0.404") << 295;
}

void TestEqChart::peakAtItsFrequency()
{
    QFETCH(int, qIndex);
    BandModel m = modelWithoutBands();
    // A single +6 dB band at 1000 Hz. At each tested Q it must read 6 dB on the 1 kHz sample and
    // less at samples 100 and 700, on either side.
    m.bands[0] = Band{1000, 6.0, qIndexToQ(qIndex), 0};
    m.bandCount = 1;
    const SampleGrid grid = makeSampleGrid(Wide);
    const QVector<double> db = responseCurve(grid, m, SectionTable{}, SectionTable{});
    QCOMPARE(db.size(), 791);
    QVERIFY2(std::fabs(db[432 - FirstSample] - 6.0) < 0.001, qPrintable(QString::number(db[407])));
    QVERIFY(db[100] < 6.0 && db[700] < 6.0);
}

void TestEqChart::linkwitzRiley24HighPass_data()
{
    QTest::addColumn<double>("freq");
    QTest::addColumn<double>("db");
    // Type 0 at slope 4 is the row sectionTables labels LR 24. With a 1 kHz corner it reads -6.288
    // dB at the corner, -24.906 dB an octave below and -0.824 dB an octave above.
    QTest::newRow("1000 Hz") << 1000.0 << -6.288;
    QTest::newRow("500 Hz") << 500.0 << -24.906;
    QTest::newRow("2000 Hz") << 2000.0 << -0.824;
}

void TestEqChart::linkwitzRiley24HighPass()
{
    QFETCH(double, freq);
    QFETCH(double, db);
    const double got = filterAt(0, 0, 4, 1000, freq);
    QVERIFY2(std::fabs(got - db) < 0.001, qPrintable(QString::number(got, 'f', 4)));
}

void TestEqChart::shelfHalfGainAtItsFrequency_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("gainDb");
    QTest::addColumn<int>("qIndex");
    // 4 shelf types times 4 gains times 3 Q indices give 48 rows, each named through addRow's
    // printf-style format.
    for (int type : {3, 4, 5, 6}) {
        for (double gain : {-12.0, -3.5, 4.1, 12.0}) {
            for (int q : {0, 60, 295}) {
                QTest::addRow("type %d %.1f dB q index %d", type, gain, q) << type << gain << q;
            }
        }
    }
}

void TestEqChart::shelfHalfGainAtItsFrequency()
{
    QFETCH(int, type);
    QFETCH(double, gainDb);
    QFETCH(int, qIndex);
    const BandCoeffs c = bandCoeffs(Band{250, gainDb, qIndexToQ(qIndex), type});
    // At its own frequency every shelf reads half its gain within 0.001 dB, for cuts and boosts
    // alike and across the Q range.
    QVERIFY(std::fabs(bandResponse(c, 250) - gainDb / 2) < 0.001);
}

void TestEqChart::shelfEnds()
{
    // A -12 dB low shelf at 100 Hz: about -12 dB at 20 Hz, about 0 dB at 10 kHz.
    const BandCoeffs ls = bandCoeffs(Band{100, -12, qIndexToQ(60), 3});
    QVERIFY(std::fabs(bandResponse(ls, 20) + 12) < 0.5);
    QVERIFY(std::fabs(bandResponse(ls, 10000)) < 0.01);
    // Types 3 and 4 use Q 0.703 whatever the band holds; types 5 and 6 the band's Q.
    QCOMPARE(bandResponse(ls, 150), bandResponse(bandCoeffs(Band{100, -12, 0.703, 5}), 150));
    QVERIFY(bandResponse(ls, 150) != bandResponse(bandCoeffs(Band{100, -12, 2.201, 5}), 150));
    const BandCoeffs hs = bandCoeffs(Band{5000, 9, 5.0, 4});
    // A +9 dB high shelf at 5 kHz reaches its full gain near the axis top and stays at 0 dB down
    // at 20 Hz.
    QVERIFY(std::fabs(bandResponse(hs, 39000) - 9) < 0.05);
    QVERIFY(std::fabs(bandResponse(hs, 20)) < 0.01);
    // All-pass types draw as peaks: flat at 0 dB.
    QCOMPARE(bandResponse(bandCoeffs(Band{800, 0, 1.0, 1}), 300), 0.0);
}

void TestEqChart::sectionTables_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("slope");
    QTest::addColumn<int>("count");
    // Slope 0 means off for any type and gives zero sections. The counts follow no single rule: at
    // slope 7, LR and BW have 17 sections while Bessel has 5.
    QTest::newRow("off") << 0 << 0 << 0;
    // Type 9 is accepted at slope 1, and the test below checks that its table equals the LR one.
    QTest::newRow("6 dB any family") << 9 << 1 << 2;
    QTest::newRow("LR 12") << 0 << 2 << 4;
    QTest::newRow("BW 18") << 1 << 3 << 6;
    QTest::newRow("Bessel 24") << 2 << 4 << 4;
    QTest::newRow("LR 30") << 0 << 5 << 10;
    QTest::newRow("BW 36") << 1 << 6 << 12;
    QTest::newRow("LR 48") << 0 << 7 << 17;
    QTest::newRow("BW 48") << 1 << 7 << 17;
    QTest::newRow("Bessel 48") << 2 << 7 << 5;
}

void TestEqChart::sectionTables()
{
    QFETCH(int, type);
    QFETCH(int, slope);
    QFETCH(int, count);
    SectionTable t;
    // sectionConstants fills t and returns true for every listed pair; unknownFilterClearsTable
    // covers the false case.
    QVERIFY(sectionConstants(type, slope, t));
    QCOMPARE(sectionCount(t), count);
    // 6 dB/Oct is the same curve for every family.
    if (slope == 1) {
        SectionTable lr;
        sectionConstants(0, 1, lr);
        QVERIFY(t == lr);
    }
}

void TestEqChart::steepestRowsFall51DbPerOctave_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("which");
    QTest::newRow("LR low-pass") << 0 << 1;
    QTest::newRow("BW low-pass") << 1 << 1;
    QTest::newRow("LR high-pass") << 0 << 0;
    QTest::newRow("BW high-pass") << 1 << 0;
}

void TestEqChart::steepestRowsFall51DbPerOctave()
{
    QFETCH(int, type);
    QFETCH(int, which);
    // Far from a 1 kHz corner: 17 sections of 3 dB per octave each.
    const double near = which == 1 ? 16000 : 62.5;
    const double far = which == 1 ? 32000 : 31.25;
    // near minus far is the fall across that octave, and it is positive because the response keeps
    // dropping away from the corner.
    const double drop = filterAt(which, type, 7, 1000, near) - filterAt(which, type, 7, 1000, far);
    QVERIFY2(std::fabs(drop - 51.0) < 0.3, qPrintable(QString::number(drop, 'f', 3)));
}

void TestEqChart::crossoverAtAxisEndsIsOff()
{
    BandModel m = modelWithoutBands();
    m.hpfFreq = 20;
    m.lpfFreq = 40000;
    // A high-pass at 20 Hz or a low-pass at the axis top counts as off. The same 20 kHz low-pass
    // gives 17 sections on a 40 kHz axis but none once 20 kHz is the top, and which 2 is neither
    // filter, so it also gives none.
    QCOMPARE(sectionCount(crossoverSections(m, 0, 0, 7, 40000)), 0);
    QCOMPARE(sectionCount(crossoverSections(m, 1, 0, 7, 40000)), 0);
    m.lpfFreq = 20000;
    QCOMPARE(sectionCount(crossoverSections(m, 1, 0, 7, 40000)), 17);
    QCOMPARE(sectionCount(crossoverSections(m, 1, 0, 7, 20000)), 0);
    QCOMPARE(sectionCount(crossoverSections(m, 2, 0, 7, 20000)), 0);
}

void TestEqChart::unknownFilterClearsTable()
{
    BandModel m = modelWithoutBands();
    m.hpfFreq = 1000;
    // Each QPoint packs a type in x and a slope in y, and each pair must be rejected, both by
    // sectionConstants and through crossoverSections.
    for (const auto &c : {QPoint(3, 4), QPoint(255, 2), QPoint(0, 8), QPoint(1, 200), QPoint(0, -1)}) {
        SectionTable t;
        // Pre-filling the table with 0.5 shows that a rejected lookup clears it rather than
        // leaving old constants behind, so sectionCount reads 0.
        t.fill(0.5);
        QVERIFY(!sectionConstants(c.x(), c.y(), t));
        QCOMPARE(sectionCount(t), 0);
        QCOMPARE(sectionCount(crossoverSections(m, 0, c.x(), c.y(), 40000)), 0);
    }
}

void TestEqChart::noNonFiniteResponses()
{
    // Zero and absurd frequencies from a blank or corrupt record.
    BandModel m;
    // Zero crossover corners, band frequencies of 0 or 2e9 Hz, gain byte 255 (past the 240 top), Q
    // 0 on two bands in three, and types taken as k % 7 must still give finite dB and y values.
    m.hpfFreq = 0;
    m.lpfFreq = 0;
    m.bandCount = Bands;
    for (int k = 0; k < Bands; ++k)
        m.bands[k] = Band{k % 2 ? 0.0 : 2e9, gainByteToDb(255), k % 3 ? 0.0 : qIndexToQ(0), k % 7};
    const SampleGrid grid = makeSampleGrid(Wide);
    const SectionTable hp = crossoverSections(m, 0, 1, 7, 40000);
    const SectionTable lp = crossoverSections(m, 1, 1, 7, 40000);
    const QVector<double> db = responseCurve(grid, m, hp, lp);
    QVERIFY(allFinite(db));
    QVERIFY(allFinite(curveYs(Wide, db)));
    // A 1e9 Hz high-pass corner, read at the grid's lowest frequency of about 19.877 Hz, must stay
    // finite too.
    QVERIFY(std::isfinite(filterAt(0, 0, 7, 1e9, 19.877)));
    const QPointF pos = bandMarkerPos(Wide, 0, 0);
    // A band at 0 Hz puts its marker on the left edge, x 35, just as freqToX does.
    QCOMPARE(pos.x(), 35.0);
    QVERIFY(std::isfinite(hpfMarkerPos(Wide, -5).x()));
}

void TestEqChart::cachedBandsSumToScratchResponse()
{
    // The view keeps one curve per band and sums them; the sum is bit-identical to a fresh run.
    BandModel m;
    // Bands sit at 30·(k+1)² Hz (30, 120, 270 and so on), with gains from -4 to +4 dB. They run
    // under a type 0, slope 4 high-pass at 80 Hz and a type 1, slope 7 low-pass at 12 kHz.
    m.hpfFreq = 80;
    m.lpfFreq = 12000;
    m.bandCount = Bands;
    for (int k = 0; k < Bands; ++k)
        m.bands[k] = Band{30.0 * (k + 1) * (k + 1), (k % 9) - 4.0, qIndexToQ(10 * k), k % 7};
    const SampleGrid grid = makeSampleGrid(Wide);
    const SectionTable hp = crossoverSections(m, 0, 0, 4, 40000);
    const SectionTable lp = crossoverSections(m, 1, 1, 7, 40000);
    QVector<QVector<double>> bands;
    for (int k = 0; k < Bands; ++k)
        bands.append(bandCurve(grid, bandCoeffs(m.bands[k])));
    const QVector<double> xo = crossoverCurve(grid, hp, m.hpfFreq, lp, m.lpfFreq);
    const QVector<double> fresh = responseCurve(grid, m, hp, lp);
    // QVector == compares each double exactly, so changing the order of the additions in sumCurves
    // or in responseCurve, but not in both, can break this check.
    QVERIFY(sumCurves(bands, Bands, xo) == fresh);
    // And per sample it is the plain sum of the band responses and the crossover.
    const double f = grid.freq[300];
    double sum = 0;
    for (int k = 0; k < Bands; ++k)
        sum += bandResponse(bandCoeffs(m.bands[k]), f);
    // QCOMPARE on doubles is a fuzzy compare, so this check on one sample holds only to within
    // rounding, unlike the exact vector check above.
    QCOMPARE(fresh[300], sum + crossoverResponse(hp, m.hpfFreq, lp, m.lpfFreq, f));
}

void TestEqChart::crossoverFreqLimits_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("freq");
    QTest::addColumn<double>("hpf");
    QTest::addColumn<double>("lpf");
    // Start: high-pass 100 Hz, low-pass 5000 Hz, axis top 40000.
    QTest::newRow("H moves") << 0 << 300 << 300.0 << 5000.0;
    QTest::newRow("H stops at L") << 0 << 9000 << 5000.0 << 5000.0;
    QTest::newRow("H stops at 20") << 0 << 3 << 20.0 << 5000.0;
    QTest::newRow("L moves") << 1 << 8000 << 100.0 << 8000.0;
    QTest::newRow("L stops at H") << 1 << 50 << 100.0 << 100.0;
    QTest::newRow("L stops at the top") << 1 << 90000 << 100.0 << 40000.0;
    // A which other than 0 or 1 leaves both corners unchanged.
    QTest::newRow("other which") << 2 << 300 << 100.0 << 5000.0;
}

void TestEqChart::crossoverFreqLimits()
{
    QFETCH(int, which);
    QFETCH(int, freq);
    QFETCH(double, hpf);
    QFETCH(double, lpf);
    double h = 100;
    double l = 5000;
    setCrossoverFreq(h, l, which, freq, 40000);
    QCOMPARE(h, hpf);
    QCOMPARE(l, lpf);
}

void TestEqChart::qArrowDrag_data()
{
    QTest::addColumn<int>("pressQ");
    QTest::addColumn<int>("dx");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("q");
    // Dragging the right arrow to the right raises the index: 24 px adds 40, so 60 becomes 100.
    // The left arrow reverses the sign and gives 20.
    QTest::newRow("right arrow 24 px right") << 60 << 24 << true << 100;
    QTest::newRow("left arrow 24 px right") << 60 << 24 << false << 20;
    QTest::newRow("left arrow 24 px left") << 60 << -24 << false << 100;
    // -7 px on the right arrow is -7 × 40/24 ≈ -11.67, cut toward zero to -11, so 60 becomes 49.
    // Results clamp to the range 0 to 295.
    QTest::newRow("truncates toward zero") << 60 << -7 << true << 49;
    QTest::newRow("stops at 295") << 60 << 400 << true << 295;
    QTest::newRow("stops at 0") << 60 << -400 << true << 0;
}

void TestEqChart::qArrowDrag()
{
    QFETCH(int, pressQ);
    QFETCH(int, dx);
    QFETCH(bool, right);
    QFETCH(int, q);
    QCOMPARE(draggedQIndex(pressQ, dx, right), q);
}

void TestEqChart::markerAreas()
{
    const QPointF pos = bandMarkerPos(Wide, 1000, 6);
    // dbToY of +6 dB is 145 - 6 × 11.25 = 77.5. The 22 px square starts at y 66, which is 11 less
    // than the truncated 77, and at int(x) - 11.
    QCOMPARE(pos.y(), 77.5);
    QCOMPARE(bandMarkerRect(pos), QRectF(int(pos.x()) - 11, 66, 22, 22));
    // Q index 60: the arrows sit 36 px further out than with index 0.
    QCOMPARE(qRightArrowRect(pos, 60).left() - qRightArrowRect(pos, 0).left(), 36.0);
    QCOMPARE(qLeftArrowRect(pos, 0).left() - qLeftArrowRect(pos, 60).left(), 36.0);
    // The high-pass marker at 20 Hz sits on the left edge 19 dB below the +12 dB top, that is at
    // -7 dB and y 223.75. The low-pass marker at 40 kHz sits on the right edge at -10 dB, y 257.5.
    QCOMPARE(hpfMarkerPos(Wide, 20), QPointF(35, 10 + 19 * 11.25));
    QCOMPARE(lpfMarkerPos(Wide, 40000), QPointF(780, 10 + 22 * 11.25));
    // Crossover markers are 20 px squares centred on their position.
    QCOMPARE(xoMarkerRect(QPointF(100, 50)), QRectF(90, 40, 20, 20));
}

void TestEqChart::hitTestOrder()
{
    HitAreas areas;
    // Bands 3 and 7 overlap; "H" sits on band 10; band 2 is selected with its arrows.
    areas.markerRect[3] = QRectF(100, 100, 22, 22);
    areas.markerRect[7] = QRectF(105, 100, 22, 22);
    areas.markerRect[10] = QRectF(300, 100, 22, 22);
    areas.hpfRect = QRectF(305, 105, 20, 20);
    areas.markerRect[2] = QRectF(500, 100, 22, 22);
    areas.qRightRect[2] = QRectF(560, 100, 20, 22);
    areas.qLeftRect[2] = QRectF(440, 100, 20, 22);
    HitState s;

    // Band 7 wins over band 3 where they overlap. The losers under the pointer go to s.candidates,
    // and s.region spans both squares, from x 100 to 127.
    QCOMPARE(hitTest(areas, Bands, -1, true, QPointF(110, 110), s), 7);
    QCOMPARE(s.candidates, QVector<int>{3});
    QVERIFY(s.region.contains(QPointF(110, 110)));
    QCOMPARE(s.region, QRectF(100, 100, 27, 22));

    // With the fourth argument true, H takes precedence over band 10; with it false, only band 10
    // is found.
    QCOMPARE(hitTest(areas, Bands, -1, true, QPointF(310, 110), s), HpfId);
    QVERIFY(s.candidates.isEmpty());
    QCOMPARE(hitTest(areas, Bands, -1, false, QPointF(310, 110), s), 10);

    // An arrow of the selected band sets its flag; empty space keeps the flags.
    QCOMPARE(hitTest(areas, Bands, 2, true, QPointF(570, 110), s), 2);
    QVERIFY(s.rightQDrag && !s.leftQDrag);
    QCOMPARE(hitTest(areas, Bands, 2, true, QPointF(700, 250), s), -1);
    QVERIFY(s.rightQDrag);
    QCOMPARE(hitTest(areas, Bands, 2, true, QPointF(450, 110), s), 2);
    QVERIFY(s.leftQDrag && !s.rightQDrag);
    // Arrows of a band that is not selected are not there; "H" is no band.
    QCOMPARE(hitTest(areas, Bands, HpfId, true, QPointF(570, 110), s), -1);
    // Only the bands below the count take part.
    QCOMPARE(hitTest(areas, 5, -1, true, QPointF(110, 110), s), 3);
    QCOMPARE(hitTest(areas, -1, -1, true, QPointF(110, 110), s), -1);
}

void TestEqChart::extendHitRegion_data()
{
    QTest::addColumn<QRectF>("region");
    QTest::addColumn<QRectF>("added");
    QTest::addColumn<QRectF>("result");
    const QRectF r(100, 100, 20, 20);
    // A region of zero width is replaced by the added rectangle.
    QTest::newRow("empty takes it") << QRectF(100, 100, 0, 20) << r << r;
    // Only one edge moves per call: the first, in the order left, top, right, bottom, that the
    // added rectangle passes. Here it passes left, top and bottom, yet only the left edge moves,
    // to 90.
    QTest::newRow("left edge moves") << r << QRectF(90, 80, 20, 60) << QRectF(90, 100, 30, 20);
    QTest::newRow("then top") << r << QRectF(105, 90, 5, 5) << QRectF(100, 90, 20, 30);
    // The right edge moves to 130 while the bottom stays short of 145, because right comes before
    // bottom.
    QTest::newRow("then right") << r << QRectF(110, 105, 20, 40) << QRectF(100, 100, 30, 20);
    QTest::newRow("then bottom") << r << QRectF(105, 105, 5, 40) << QRectF(100, 100, 20, 45);
    // A rectangle inside the region changes nothing.
    QTest::newRow("inside") << r << QRectF(105, 105, 5, 5) << r;
}

void TestEqChart::extendHitRegion()
{
    QFETCH(QRectF, region);
    QFETCH(QRectF, added);
    QFETCH(QRectF, result);
    EqChart::extendHitRegion(region, added);
    QCOMPARE(region, result);
}

int runEqChartTests(int argc, char **argv)
{
    // Runs every slot of the test object with the given command-line arguments and returns
    // QTest::qExec's result, which is 0 when all tests pass.
    TestEqChart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_eqchart.moc"
