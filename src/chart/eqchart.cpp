/*
 * Plain maths behind the equaliser chart. It maps frequency and dB to pixels on a log-frequency
 * plot that runs from +12 dB at the top to -12 dB at the bottom, converts stored gain bytes and Q
 * indexes to numbers, and evaluates peak, shelf and crossover-section magnitudes in dB. A Geometry
 * from makeGeometry feeds makeSampleGrid, and the grid's fixed frequencies go through bandCurve
 * and crossoverCurve, are added by sumCurves and become y positions in curveYs. Marker boxes built
 * from the same Geometry fill HitAreas, and hitTest searches them, leaving its results in a
 * HitState for the caller.
 */
#include "eqchart.h"

#include "alldata.h"

#include <algorithm>
#include <cmath>

namespace EqChart {

bool Geometry::operator==(const Geometry &o) const
{
    return width == o.width && height == o.height && maxFreq == o.maxFreq
           && plotLeft == o.plotLeft && plotTop == o.plotTop && plotWidth == o.plotWidth
           && plotHeight == o.plotHeight && pxPerDb == o.pxPerDb && pxPerLn == o.pxPerLn;
}

Geometry makeGeometry(int width, int height, int maxFreq)
{
    Geometry g;
    g.width = width;
    g.height = height;
    g.maxFreq = maxFreq;
    // The plot is 30 px shorter and 55 px narrower than the widget and spans 24 dB. Example: a
    // widget of 855 x 270 gives a plotHeight of 240, a pxPerDb of 10 and a plotWidth of 800.
    g.plotHeight = height - 30;
    g.plotWidth = width - 55;
    g.pxPerDb = g.plotHeight / 24.0;
    // With an axis top of 20000 Hz the span is ln 1000 ≈ 6.908, so 800 px gives a pxPerLn of about
    // 115.8. A top at or below 20 Hz leaves pxPerLn at 0, which isValid rejects.
    const double span = maxFreq > 0 ? std::log(double(maxFreq)) - Ln20 : 0.0;
    g.pxPerLn = span > 0.0 ? g.plotWidth / span : 0.0;
    return g;
}

double saneFreq(double f)
{
    return std::isfinite(f) && f >= MinFreq ? f : double(MinFreq);
}

double freqToX(const Geometry &g, double f)
{
    // 20 Hz lands on plotLeft and maxFreq on plotLeft + plotWidth. Nothing here is clamped to the
    // plot.
    return (std::log(saneFreq(f)) - Ln20) * g.pxPerLn + g.plotLeft;
}

double dbToY(const Geometry &g, double db)
{
    return (12.0 - db) * g.pxPerDb + g.plotTop;
}

double xToFreq(const Geometry &g, int x)
{
    // A zero, negative or NaN scale would break the division, so such a geometry gives 20 Hz.
    if (!(g.pxPerLn > 0.0))
        return MinFreq;
    return std::pow(AxisE, (x - g.plotLeft) / g.pxPerLn + Ln20);
}

double yToDb(const Geometry &g, int y)
{
    if (!(g.pxPerDb > 0.0))
        return 0.0;
    return 12.0 - (y - g.plotTop) / g.pxPerDb;
}

QPoint roundPointer(const QPointF &p)
{
    return p.toPoint();
}

double gainByteToDb(int b)
{
    // 120 is 0 dB and each step is 0.1 dB, so 100 gives -2.0 and 150 gives +3.0.
    return b < 120 ? -(120 - b) / 10.0 : (b - 120) / 10.0;
}

int dbToGainByte(double g)
{
    if (!std::isfinite(g))
        return 120;
    // The int conversion truncates: 1.25 dB becomes 132.5 and then 132. Results are held within
    // 0..255.
    const double v = g < 0 ? 120.0 - std::fabs(g) * 10.0 : 120.0 + g * 10.0;
    return int(std::clamp(v, 0.0, 255.0));
}

namespace {

// QTable entries read as numbers, parsed on first use (after static initialisation).
const std::array<double, QTableSize> &qValues()
{
    // A function-local static, so the strings are parsed into numbers once, on the first call, and
    // every later call reuses the table.
    static const std::array<double, QTableSize> values = [] {
        std::array<double, QTableSize> v{};
        for (int i = 0; i < QTableSize; ++i)
            v[i] = QTable[i].toDouble();
        return v;
    }();
    return values;
}

} // namespace

double qIndexToQ(int i)
{
    // Indexes at or below 0, and at or above 292, return the end values without reading the table.
    if (i <= 0)
        return 28.852;
    if (i >= 292)
        return 0.404;
    return qValues()[i];
}

int qToQIndex(double q)
{
    // Q at or below 0.404 maps to QIndexMax, and so does NaN, because it fails the comparison.
    if (!(q > 0.404))
        return QIndexMax;
    if (q >= 28.851)
        return 0;
    const auto &v = qValues();
    // Returns the first index whose value is at or below q.
    for (int i = 0; i < QTableSize; ++i) {
        if (v[i] <= q)
            return i;
    }
    return QIndexMax;
}

bool BandModel::operator==(const BandModel &o) const
{
    return bands == o.bands && hpfFreq == o.hpfFreq && lpfFreq == o.lpfFreq
           && hpfType == o.hpfType && lpfType == o.lpfType && hpfSlope == o.hpfSlope
           && lpfSlope == o.lpfSlope && bandCount == o.bandCount;
}

namespace {

// Section constants by slope 2..7 (rows) and family 0..2 (columns).
struct SectionRow
{
    int count;
    double c[17];
};

const SectionRow kSectionRows[6][3] = {
    // 12 dB/Oct
    {{4, {0.339, 0.339, 0.593, 0.932}},
     {4, {0.36, 0.84, 1.02, 0.79}},
     {3, {0.507, 1.135, 0.432}}},
    // 18 dB/Oct
    {{6, {0.451, 0.732, 0.226, 0.846, 0.902, 1.184}},
     {6, {0.36, 0.84, 1.02, 0.79, 0.847, 1.186}},
     {4, {1.015, 0.451, 0.79, 0.677}}},
    // 24 dB/Oct
    {{8, {0.508, 0.508, 0.678, 0.763, 0.763, 0.763, 0.932, 0.763}},
     {8, {0.36, 0.84, 1.02, 0.79, 0.678, 0.678, 1.286, 1.78}},
     {4, {0.325, 0.902, 0.827, 1.013}}},
    // 30 dB/Oct
    {{10, {0.46, 0.734, 0.338, 0.677, 1.183, 1.014, 1.07, 1.014, 0.677, 1.07}},
     {10, {0.36, 0.84, 1.02, 0.79, 0.678, 0.678, 0.845, 2.255, 2.086, 0.564}},
     {5, {0.901, 1.07, 0.845, 1.07, 0.338}}},
    // 36 dB/Oct
    {{12, {0.508, 0.508, 0.593, 0.593, 0.678, 0.678, 0.678, 0.763, 0.932, 1.186, 1.441, 1.864}},
     {12, {0.36, 0.508, 0.678, 0.678, 0.593, 0.763, 0.763, 1.017, 1.017, 1.271, 1.61, 3.729}},
     {5, {0.563, 1.29, 0.863, 1.07, 0.338}}},
    // 48 dB/Oct
    {{17, {0.508, 0.508, 0.593, 0.508, 0.593, 0.593, 0.508, 0.593, 0.763, 0.763, 0.957, 1.096,
           1.231, 1.475, 1.61, 1.78, 2.104}},
     {17, {0.36, 0.508, 0.508, 0.593, 0.593, 0.693, 0.653, 0.593, 0.763, 0.678, 0.847, 0.932,
           1.356, 1.695, 2.034, 2.966, 4.492}},
     {5, {0.563, 1.07, 0.845, 1.07, 0.338}}},
};

} // namespace

bool sectionConstants(int filterType, int filterSlope, SectionTable &out)
{
    // The table is cleared first, so entries past a row's count, and every entry on failure, stay
    // zero; crossoverResponse reads zero as no section.
    out.fill(0.0);
    if (filterSlope == 0)
        return true;
    // Slope 1 gets the same two constants whatever the filter type.
    if (filterSlope == 1) {
        out[0] = 0.27;
        out[1] = 0.89;
        return true;
    }
    if (filterSlope < 2 || filterSlope > 7 || filterType < 0 || filterType > 2)
        return false;
    // Example: slope 4 with type 1 copies the eight 24 dB/Oct constants in row 2.
    const SectionRow &row = kSectionRows[filterSlope - 2][filterType];
    std::copy(row.c, row.c + row.count, out.begin());
    return true;
}

SectionTable crossoverSections(const BandModel &m, int which, int filterType, int filterSlope,
                               int maxFreq)
{
    SectionTable t{};
    // A high-pass at or below 20 Hz or a low-pass at or above the axis top adds nothing, so the
    // curve stays flat there.
    if (which == 0 && m.hpfFreq <= 20.0)
        return t;
    if (which == 1 && m.lpfFreq >= maxFreq)
        return t;
    if (which != 0 && which != 1)
        return t;
    sectionConstants(filterType, filterSlope, t);
    return t;
}

int sectionCount(const SectionTable &t)
{
    return int(std::count_if(t.begin(), t.end(), [](double c) { return c != 0.0; }));
}

BandCoeffs bandCoeffs(const Band &b)
{
    BandCoeffs c;
    c.f0 = saneFreq(b.freq);
    // A bad Q falls back to the end value of the index table, and a bad gain to 0 dB, so no NaN
    // reaches the curve.
    double q = std::isfinite(b.q) && b.q > 0.0 ? b.q : 0.404;
    const double gainDb = std::isfinite(b.gainDb) ? b.gainDb : 0.0;
    // Types 3 and 4 are shelves with Q fixed at 0.703. Types 5 and 6 are shelves that keep the
    // band's Q. Every other type is a peak.
    switch (b.type) {
    case 3:
        c.kind = BandCoeffs::LowShelf;
        q = 0.703;
        break;
    case 4:
        c.kind = BandCoeffs::HighShelf;
        q = 0.703;
        break;
    case 5:
        c.kind = BandCoeffs::LowShelf;
        break;
    case 6:
        c.kind = BandCoeffs::HighShelf;
        break;
    default:
        c.kind = BandCoeffs::Peak;
        break;
    }
    // a = 10^(gain/40), so a^4 is the power ratio of the gain: +6 dB gives a ≈ 1.413 and a2 ≈
    // 1.995.
    c.a = std::pow(10.0, gainDb / 40.0);
    c.a2 = c.a * c.a;
    if (c.kind == BandCoeffs::Peak) {
        c.k1 = c.a / q;
        c.k2 = 1.0 / (c.a * q);
    } else {
        c.k1 = std::sqrt(c.a) / q;
        c.k2 = c.k1;
    }
    return c;
}

// 20 log10 |H(jr)| with r = f / f0, from the squared magnitudes of numerator and denominator.
double bandResponse(const BandCoeffs &c, double f)
{
    // Worked limits: a peak at r = 1 has e = 0, so the ratio is (k1/k2)^2 = a^4, which is exactly
    // gainDb, and it falls to 0 dB far from f0. A low shelf gives gainDb as r goes to 0 and 0 dB
    // as r grows large; a high shelf does the reverse.
    const double r = f / c.f0;
    const double r2 = r * r;
    switch (c.kind) {
    case BandCoeffs::Peak: {
        const double e = 1.0 - r2;
        const double ni = r * c.k1;
        const double di = r * c.k2;
        return 10.0 * std::log10((e * e + ni * ni) / (e * e + di * di));
    }
    case BandCoeffs::LowShelf: {
        const double nr = c.a - r2;
        const double dr = 1.0 - c.a * r2;
        const double im = r * c.k1;
        return 10.0 * std::log10(c.a2 * (nr * nr + im * im) / (dr * dr + im * im));
    }
    case BandCoeffs::HighShelf: {
        const double nr = 1.0 - c.a * r2;
        const double dr = c.a - r2;
        const double im = r * c.k1;
        return 10.0 * std::log10(c.a2 * (nr * nr + im * im) / (dr * dr + im * im));
    }
    }
    return 0.0;
}

double peakResponse(double f, double f0, double q, double gainDb)
{
    return bandResponse(bandCoeffs(Band{f0, gainDb, q, 0}), f);
}

double lowShelfResponse(double f, double f0, double q, double gainDb)
{
    return bandResponse(bandCoeffs(Band{f0, gainDb, q, 5}), f);
}

double highShelfResponse(double f, double f0, double q, double gainDb)
{
    return bandResponse(bandCoeffs(Band{f0, gainDb, q, 6}), f);
}

namespace {

// A quarter of the dB magnitude of 1 / (1 - r^2 + j r / c).
inline double sectionResponse(double r, double c)
{
    // At r = 1 the result is 5 log10 c, so c = 0.5 gives about -1.5 dB. Toward r = 0 it tends to 0
    // dB, and for large r it falls 10 dB per decade.
    const double e = 1.0 - r * r;
    const double g = r / c;
    return -2.5 * std::log10(e * e + g * g);
}

} // namespace

double hpSectionResponse(double f, double fc, double c)
{
    // Uses fc / f, so the section passes above fc and cuts below it; f must be positive.
    return sectionResponse(saneFreq(fc) / f, c);
}

double lpSectionResponse(double f, double fc, double c)
{
    // Uses f / fc, so the section passes below fc and cuts above it.
    return sectionResponse(f / saneFreq(fc), c);
}

double crossoverResponse(const SectionTable &hp, double hpfFreq, const SectionTable &lp,
                         double lpfFreq, double f)
{
    double sum = 0.0;
    // Each non-zero constant adds its own section in dB, so steeper slopes with more constants cut
    // harder.
    for (int k = 0; k < SectionCount; ++k) {
        if (hp[k] != 0.0)
            sum += hpSectionResponse(f, hpfFreq, hp[k]);
        if (lp[k] != 0.0)
            sum += lpSectionResponse(f, lpfFreq, lp[k]);
    }
    return sum;
}

double sampleFrequency(int index, int perOctave, int maxFreq)
{
    // The octave number doubles a base of 15.625 Hz and the remainder steps within the octave.
    // Index 25 gives 15.625 x 2^(25/72) ≈ 19.88 Hz, index 743 gives about 19,965 Hz and index 815
    // about 39,930 Hz.
    const int q = index / perOctave;
    const int m = index % perOctave;
    const double base = q <= 0 ? 15.625 : int(std::pow(2.0, q)) * 15.625;
    const double f = base * std::pow(2.0, double(m) / perOctave);
    // With an axis top below the last sample, the last samples all repeat maxFreq.
    return f >= maxFreq ? double(maxFreq) : f;
}

int lastSampleIndex(int maxFreq)
{
    return maxFreq == 40000 ? 815 : 743;
}

SampleGrid makeSampleGrid(const Geometry &g)
{
    SampleGrid grid;
    grid.geometry = g;
    if (!g.isValid())
        return grid;
    const int last = lastSampleIndex(g.maxFreq);
    // 719 samples up to index 743, or 791 up to index 815.
    grid.freq.reserve(last - FirstSample + 1);
    grid.x.reserve(last - FirstSample + 1);
    for (int c = FirstSample; c <= last; ++c) {
        const double f = sampleFrequency(c, SamplesPerOctave, g.maxFreq);
        grid.freq.append(f);
        // Same mapping as freqToX but without saneFreq, so the first sample sits a fraction of a
        // pixel left of plotLeft.
        grid.x.append((std::log(f) - Ln20) * g.pxPerLn + g.plotLeft);
    }
    return grid;
}

QVector<double> bandCurve(const SampleGrid &grid, const BandCoeffs &c)
{
    QVector<double> db(grid.count());
    for (int i = 0; i < grid.count(); ++i)
        db[i] = bandResponse(c, grid.freq[i]);
    return db;
}

QVector<double> crossoverCurve(const SampleGrid &grid, const SectionTable &hp, double hpfFreq,
                               const SectionTable &lp, double lpfFreq)
{
    QVector<double> db(grid.count());
    for (int i = 0; i < grid.count(); ++i)
        db[i] = crossoverResponse(hp, hpfFreq, lp, lpfFreq, grid.freq[i]);
    return db;
}

QVector<double> sumCurves(const QVector<QVector<double>> &bands, int bandCount,
                          const QVector<double> &crossover)
{
    // The result takes the crossover's length, so every band vector must be at least that long.
    // Bands at or past bandCount are skipped.
    QVector<double> total(crossover.size(), 0.0);
    const int n = std::min(bandCount, int(bands.size()));
    for (int k = 0; k < n; ++k) {
        const QVector<double> &b = bands[k];
        for (int i = 0; i < total.size(); ++i)
            total[i] += b[i];
    }
    // The bands are added first, then the crossover. Floating-point sums depend on this order, so
    // keeping it gives the same values bit for bit.
    for (int i = 0; i < total.size(); ++i)
        total[i] = total[i] + crossover[i];
    return total;
}

QVector<double> responseCurve(const SampleGrid &grid, const BandModel &m, const SectionTable &hp,
                              const SectionTable &lp)
{
    QVector<QVector<double>> bands;
    // The default bandCount of -1 means no bands, so the curve is the crossover alone.
    const int n = std::min(m.bandCount, Bands);
    for (int k = 0; k < n; ++k)
        bands.append(bandCurve(grid, bandCoeffs(m.bands[k])));
    return sumCurves(bands, n, crossoverCurve(grid, hp, m.hpfFreq, lp, m.lpfFreq));
}

QVector<double> curveYs(const Geometry &g, const QVector<double> &totalDb)
{
    QVector<double> y(totalDb.size());
    for (int i = 0; i < totalDb.size(); ++i)
        y[i] = g.pxPerDb * (12.0 - totalDb[i]) + g.plotTop;
    return y;
}

void setCrossoverFreq(double &hpfFreq, double &lpfFreq, int which, int f, int maxFreq)
{
    // Example with a maxFreq of 20000 and a lpfFreq of 5000: moving the high-pass to 8000 snaps it
    // to 5000, and moving it to 10 gives 20.
    const auto limited = [maxFreq](int v) { return v > maxFreq ? maxFreq : (v >= 20 ? v : 20); };
    if (which == 0) {
        if (f > lpfFreq && lpfFreq <= maxFreq)
            hpfFreq = lpfFreq;
        else
            hpfFreq = limited(f);
    } else if (which == 1) {
        if (f < hpfFreq && hpfFreq >= 20)
            lpfFreq = hpfFreq;
        else
            lpfFreq = limited(f);
    }
}

int draggedQIndex(int pressQIndex, int dx, bool rightArrow)
{
    // Integer division truncates toward zero. With a press at index 100 and dx of 6, the right
    // arrow gives 110 and the left arrow gives 90.
    const int d = ((rightArrow ? dx : -dx) * 20) / 12 + pressQIndex;
    return std::clamp(d, 0, QIndexMax);
}

QPointF bandMarkerPos(const Geometry &g, double freq, double gainDb)
{
    return QPointF(float(freqToX(g, freq)), float(dbToY(g, gainDb)));
}

QPointF hpfMarkerPos(const Geometry &g, double hpfFreq)
{
    // This y is dbToY(-7); the low-pass marker sits at the height of -10 dB.
    return QPointF(float(freqToX(g, hpfFreq)), g.plotTop + 12 * g.pxPerDb + 7 * g.pxPerDb);
}

QPointF lpfMarkerPos(const Geometry &g, double lpfFreq)
{
    return QPointF(float(freqToX(g, lpfFreq)), g.plotTop + 22 * g.pxPerDb);
}

QRectF bandMarkerRect(QPointF pos)
{
    return QRectF(int(pos.x()) - 11, int(pos.y()) - 11, 22, 22);
}

float qArrowOffset(int qIndex)
{
    // 0.6 px per Q step, so index 100 moves each arrow 60 px further out.
    return float(qIndex) / 20.0f * 12.0f;
}

QRectF qRightArrowRect(QPointF pos, int qIndex)
{
    const float dq = qArrowOffset(qIndex);
    return QRectF(int(float(pos.x()) + dq + 30.0f) - 10, int(pos.y()) - 11, 20, 22);
}

QRectF qLeftArrowRect(QPointF pos, int qIndex)
{
    const float dq = qArrowOffset(qIndex);
    return QRectF(int(float(pos.x()) - dq - 30.0f) - 10, int(pos.y()) - 11, 20, 22);
}

QRectF xoMarkerRect(QPointF pos)
{
    return QRectF(pos.x() - 10, pos.y() - 10, 20, 20);
}

void extendHitRegion(QRectF &region, const QRectF &n)
{
    // An empty region is replaced outright by the new box.
    if (region.width() <= 0 || region.height() <= 0) {
        region = n;
        return;
    }
    // At most one side moves per call: the first that sticks out, checked in the order left, top,
    // right, bottom.
    if (n.left() < region.left())
        region.setLeft(n.left());
    else if (n.top() < region.top())
        region.setTop(n.top());
    else if (n.right() > region.right())
        region.setRight(n.right());
    else if (n.bottom() > region.bottom())
        region.setBottom(n.bottom());
}

int hitTest(const HitAreas &areas, int bandCount, int selectedId, bool xoMarkersEnabled,
            const QPointF &p, HitState &state)
{
    state.candidates.clear();
    // Collapsing the region lets the first box hit in this call replace it.
    if (state.region.width() > 0 && state.region.height() > 0)
        state.region.setWidth(0);
    const bool bandSelected = selectedId >= 0 && selectedId < Bands;
    const int n = std::min(bandCount, Bands);
    // For each band whose marker misses p, the selected band's arrows are tested, and each hit
    // sets the drag flags to match that kind of hit.
    for (int i = 0; i < n; ++i) {
        if (areas.markerRect[i].contains(p)) {
            state.candidates.append(i);
            state.rightQDrag = false;
            state.leftQDrag = false;
            extendHitRegion(state.region, areas.markerRect[i]);
        } else if (bandSelected && areas.qRightRect[selectedId].contains(p)) {
            state.rightQDrag = true;
            state.leftQDrag = false;
            state.candidates.append(selectedId);
            extendHitRegion(state.region, areas.qRightRect[selectedId]);
        } else if (bandSelected && areas.qLeftRect[selectedId].contains(p)) {
            state.leftQDrag = true;
            state.rightQDrag = false;
            state.candidates.append(selectedId);
            extendHitRegion(state.region, areas.qLeftRect[selectedId]);
        }
    }
    // A crossover hit clears any band candidates. The low-pass is tested last, so it wins where
    // both boxes contain p.
    if (xoMarkersEnabled) {
        if (areas.hpfRect.contains(p)) {
            state.rightQDrag = false;
            state.leftQDrag = false;
            state.candidates.clear();
            state.candidates.append(HpfId);
            extendHitRegion(state.region, areas.hpfRect);
        }
        if (areas.lpfRect.contains(p)) {
            state.rightQDrag = false;
            state.leftQDrag = false;
            state.candidates.clear();
            state.candidates.append(LpfId);
            extendHitRegion(state.region, areas.lpfRect);
        }
    }
    if (state.candidates.isEmpty())
        return -1;
    // The last candidate appended wins and is removed; the rest stay in state.candidates.
    return state.candidates.takeLast();
}

} // namespace EqChart
