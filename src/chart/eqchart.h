#ifndef EQCHART_H
#define EQCHART_H

// Maths of the equaliser chart: plot geometry, value conversions, band and
// crossover responses, sampled curves and hit testing. Plain functions over
// small values, so they are tested without a window.

#include <QPointF>
#include <QRectF>
#include <QVector>

#include <array>

namespace EqChart {

constexpr int Bands = 31;
constexpr int SectionCount = 18;
constexpr int HpfId = 100;
constexpr int LpfId = 200;
constexpr int MinFreq = 20;
constexpr double Ln20 = 2.995732273553991;
constexpr double Ln10 = 2.302585092994046;
constexpr double AxisE = 2.71828;          // base of the pixel-to-frequency mapping
constexpr int SamplesPerOctave = 72;
constexpr int FirstSample = 25;            // 19.877 Hz
constexpr int PlotLeft = 35;
constexpr int PlotTop = 10;
constexpr int QIndexMax = 295;

// Plot area of a widget of a given size on an axis up to maxFreq.
struct Geometry
{
    int width = 0;
    int height = 0;
    int maxFreq = 20000;
    int plotLeft = PlotLeft;
    int plotTop = PlotTop;
    int plotWidth = 0;
    int plotHeight = 0;
    double pxPerDb = 0.0;
    double pxPerLn = 0.0;

    // A plot with positive size on an axis above 20 Hz: only then is anything drawn or edited.
    bool isValid() const { return plotWidth > 0 && plotHeight > 0 && pxPerLn > 0.0; }
    int right() const { return plotLeft + plotWidth; }
    int bottom() const { return plotTop + plotHeight; }
    QRectF plotRect() const { return QRectF(plotLeft, plotTop, plotWidth, plotHeight); }
    bool operator==(const Geometry &o) const;
    bool operator!=(const Geometry &o) const { return !(*this == o); }
};

Geometry makeGeometry(int width, int height, int maxFreq);

// Frequencies below 20 Hz (and non-finite ones) count as 20 Hz.
double saneFreq(double f);
double freqToX(const Geometry &g, double f);
double dbToY(const Geometry &g, double db);
double xToFreq(const Geometry &g, int x);          // base 2.71828, slightly below the exact inverse
double yToDb(const Geometry &g, int y);
// Pointer coordinates to the nearest integers the way QPointF::toPoint does.
QPoint roundPointer(const QPointF &p);

// Gain bytes (120 = 0 dB) and Q indexes.
double gainByteToDb(int b);
int dbToGainByte(double g);
double qIndexToQ(int i);
int qToQIndex(double q);

// One equaliser band as drawn.
struct Band
{
    double freq = 1000.0;
    double gainDb = 0.0;
    double q = 1.0;
    int type = 0;
    bool operator==(const Band &o) const
    {
        return freq == o.freq && gainDb == o.gainDb && q == o.q && type == o.type;
    }
    bool operator!=(const Band &o) const { return !(*this == o); }
};

// Double-precision view of one output's crossover and equaliser data.
struct BandModel
{
    std::array<Band, Bands> bands{};
    double hpfFreq = 20.0;
    double lpfFreq = 20000.0;
    double hpfType = 0.0;
    double lpfType = 0.0;
    double hpfSlope = 0.0;
    double lpfSlope = 0.0;
    int bandCount = -1;
    bool operator==(const BandModel &o) const;
    bool operator!=(const BandModel &o) const { return !(*this == o); }
};

using SectionTable = std::array<double, SectionCount>;

// Section constants of a crossover family and slope. False for an unknown
// family or a slope above 7: the table is then all zero.
bool sectionConstants(int filterType, int filterSlope, SectionTable &out);
// The table of the high-pass (which 0) or low-pass (which 1) of a model; a
// high-pass at 20 Hz or below and a low-pass at the axis top or above have none.
SectionTable crossoverSections(const BandModel &m, int which, int filterType, int filterSlope,
                               int maxFreq);
int sectionCount(const SectionTable &t);

// Per-band constants, computed once per change of the band.
struct BandCoeffs
{
    enum Kind { Peak, LowShelf, HighShelf };
    Kind kind = Peak;
    double f0 = 1000.0;
    double a2 = 1.0;        // shelves: a squared
    double a = 1.0;
    double k1 = 1.0;        // peak: a / q; shelves: sqrt(a) / q
    double k2 = 1.0;        // peak: 1 / (a q)
};
BandCoeffs bandCoeffs(const Band &b);
double bandResponse(const BandCoeffs &c, double f);

double peakResponse(double f, double f0, double q, double gainDb);
double lowShelfResponse(double f, double f0, double q, double gainDb);
double highShelfResponse(double f, double f0, double q, double gainDb);
double hpSectionResponse(double f, double fc, double c);
double lpSectionResponse(double f, double fc, double c);
double crossoverResponse(const SectionTable &hp, double hpfFreq, const SectionTable &lp,
                         double lpfFreq, double f);

// Sample grid: 72 samples per octave from index 25 up to 815 (axis top 40000)
// or 743 (any other top).
double sampleFrequency(int index, int perOctave, int maxFreq);
int lastSampleIndex(int maxFreq);

// Sample frequencies and their x positions, computed once per geometry.
struct SampleGrid
{
    Geometry geometry;
    QVector<double> freq;
    QVector<double> x;
    int count() const { return freq.size(); }
};
SampleGrid makeSampleGrid(const Geometry &g);

// Response in dB of one band at every sample.
QVector<double> bandCurve(const SampleGrid &grid, const BandCoeffs &c);
QVector<double> crossoverCurve(const SampleGrid &grid, const SectionTable &hp, double hpfFreq,
                               const SectionTable &lp, double lpfFreq);
// Sum of the band curves in band order plus the crossover curve.
QVector<double> sumCurves(const QVector<QVector<double>> &bands, int bandCount,
                          const QVector<double> &crossover);
// The whole summed response of a model at every sample, from scratch.
QVector<double> responseCurve(const SampleGrid &grid, const BandModel &m, const SectionTable &hp,
                              const SectionTable &lp);
// y positions of a response.
QVector<double> curveYs(const Geometry &g, const QVector<double> &totalDb);

// Crossover frequency after a move of the high-pass (which 0) or low-pass (1)
// to f: kept within 20..maxFreq and on its side of the other one.
void setCrossoverFreq(double &hpfFreq, double &lpfFreq, int which, int f, int maxFreq);

// Q index after dragging an arrow dx pixels from the press (12 px = 20 steps).
int draggedQIndex(int pressQIndex, int dx, bool rightArrow);

// Marker centres and hit areas of the current output.
QPointF bandMarkerPos(const Geometry &g, double freq, double gainDb);
QPointF hpfMarkerPos(const Geometry &g, double hpfFreq);
QPointF lpfMarkerPos(const Geometry &g, double lpfFreq);
QRectF bandMarkerRect(QPointF pos);
QRectF qRightArrowRect(QPointF pos, int qIndex);
QRectF qLeftArrowRect(QPointF pos, int qIndex);
QRectF xoMarkerRect(QPointF pos);
float qArrowOffset(int qIndex);

struct HitAreas
{
    std::array<QRectF, Bands> markerRect{};
    std::array<QRectF, Bands> qRightRect{};
    std::array<QRectF, Bands> qLeftRect{};
    QRectF hpfRect;
    QRectF lpfRect;
};

// What a hit test leaves behind for the next press.
struct HitState
{
    QVector<int> candidates;
    QRectF region;
    bool rightQDrag = false;
    bool leftQDrag = false;
};

void extendHitRegion(QRectF &region, const QRectF &n);
// The id under p (a band, 100 "H", 200 "L") or -1.
int hitTest(const HitAreas &areas, int bandCount, int selectedId, bool xoMarkersEnabled,
            const QPointF &p, HitState &state);

} // namespace EqChart

#endif // EQCHART_H
