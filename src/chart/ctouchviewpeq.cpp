/*
 * Renders an interactive parametric EQ chart. It draws a cached grid image, the current output's
 * response curve with its fill, the curves of other shown outputs, band and crossover markers, and
 * the selected marker's value box and Q arrows. Each output keeps an EqData copy in raw device
 * units and a BandModel in dB, Q and Hz built from it. computeCurve turns a model plus the shared
 * HPF/LPF section tables into pixel ys on a sample grid, caching each band and the crossover part.
 * redrawAll composes everything onto composedPixmap, which paintEvent only blits, and mouse drags
 * edit the model and report raw values through sigDataChange.
 */
#include "ctouchviewpeq.h"

#include "dlog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using namespace EqChart;

// The colours are static, so one setter changes them for every chart; the change appears at the
// next grid or curve drawing.
QColor CTouchViewPEQ::bgColor = QColor(25, 25, 25);
QColor CTouchViewPEQ::gridColor = QColor(Qt::white);
QColor CTouchViewPEQ::mainGridColor = QColor(Qt::white);
QColor CTouchViewPEQ::textColor = QColor(Qt::white);
QColor CTouchViewPEQ::fillColor = QColor(0, 250, 0, 80);

namespace {

const char LogoImage[] = ":/prefix/image/EQ_Logo.png";
const char MarkerFont[] = "Microsoft YaHei";
const char ScaleFont[] = "Norasi";
const QColor CurrentCurveColor(2, 136, 255);
const QColor BypassCurveColor(125, 125, 125);
const QColor MarkerColor(57, 50, 49);

QPen linePen(const QColor &color, qreal width = 1.0)
{
    return QPen(QBrush(color), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

QFont pixelFont(const char *family, int px, bool bold = false)
{
    QFont font(QString::fromLatin1(family));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, px));
    font.setBold(bold);
    return font;
}

// Bands are labelled from 1 (id 0 shows "1"), HpfId and LpfId show H and L, and any other id gets
// an empty label.
QString markerLabel(int id)
{
    if (id >= 0 && id < Bands)
        return QString::number(id + 1);
    if (id == HpfId)
        return QStringLiteral("H");
    if (id == LpfId)
        return QStringLiteral("L");
    return QString();
}

bool isBand(int id)
{
    return id >= 0 && id < Bands;
}

// Smallest device-pixel rectangle holding every painted pixel of a layer,
// searched within `area`.
QRect paintedBounds(const QImage &image, const QRect &area)
{
    // Example: if the only painted pixels are at (10,5) and (20,8), the result spans (10,5) to
    // (20,8). A fully transparent area gives an empty rectangle, and only pixels of value 0 count
    // as unpainted.
    const QRect r = area & image.rect();
    int left = r.right() + 1;
    int right = -1;
    int top = -1;
    int bottom = -1;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        // Reading one QRgb per pixel needs a 32-bit format, which the scratch image passed by
        // renderLayer has.
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int first = -1;
        int last = -1;
        for (int x = r.left(); x <= r.right(); ++x) {
            if (line[x] != 0) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        if (first < 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (top < 0)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

CTouchViewPEQ::CTouchViewPEQ(QWidget *parent)
    : QWidget(parent)
{
    // Tracking delivers moves without a pressed button, which mouseMoveEvent uses for hover
    // selection.
    setMouseTracking(true);
    redrawTimer = new QTimer(this);
    redrawTimer->setObjectName(QStringLiteral("redrawTimer"));
    redrawTimer->setSingleShot(true);
    connect(redrawTimer, &QTimer::timeout, this, &CTouchViewPEQ::upData);

    // Flat defaults until the owner hands data in; -1 marks a copy without data.
    EqData defaults{};
    defaults.hpfFreq = MinFreq;
    defaults.lpfFreq = 20000;
    for (int k = 0; k < Bands; ++k) {
        defaults.gain[k] = 120;
        defaults.savedGain[k] = 120;
        defaults.qIndex[k] = 60;
        defaults.freq[k] = ThirdOctaveFreqs[k];
        defaults.bandType[k] = 0;
    }
    // A bandCount of -1 marks an output whose data has not arrived; resizeEvent skips the redraw
    // while the current copy carries it.
    defaults.bandCount = -1;
    eqCopy.fill(defaults);
    for (int ch = 0; ch < ChannelRecordCount; ++ch) {
        // Each model is built with all bands and then marked -1, so computeCurve and
        // computeMarkers draw no bands until setCurrentEq supplies a count.
        buildBandModel(ch, Bands);
        bandModel[ch].bandCount = -1;
    }
}

CTouchViewPEQ::~CTouchViewPEQ() = default;

void CTouchViewPEQ::setBgColor(const QColor &color)
{
    bgColor = color;
}

void CTouchViewPEQ::setGridColor(const QColor &color)
{
    gridColor = color;
}

void CTouchViewPEQ::setMainGridColor(const QColor &color)
{
    mainGridColor = color;
}

void CTouchViewPEQ::setTextColor(const QColor &color)
{
    textColor = color;
}

void CTouchViewPEQ::setFillColor(const QColor &color)
{
    fillColor = color;
}

QColor CTouchViewPEQ::curveColor(int i)
{
    static const QColor colors[OutputMax] = {
        QColor(211, 28, 74),   QColor(59, 163, 73),   QColor(232, 207, 29),
        QColor(223, 121, 49),  QColor(133, 32, 166),  QColor(66, 195, 226),
        QColor(218, 50, 212),  QColor(175, 219, 67),  QColor(228, 172, 195),
        QColor(66, 141, 135),  QColor(143, 92, 40),   QColor(233, 229, 185),
        QColor(128, 0, 0),     QColor(157, 234, 178), QColor(118, 120, 7),
        QColor(0, 0, 117),     QColor(0, 190, 78),    QColor(156, 180, 19),
        QColor(255, 151, 28),  QColor(255, 194, 162)};
    if (i >= 0 && i < OutputMax)
        return colors[i];
    // 100 selects the current output's blue; any other unknown index gives black.
    if (i == 100)
        return CurrentCurveColor;
    return QColor(Qt::black);
}

const EqData &CTouchViewPEQ::eqCopyOf(int ch) const
{
    // An invalid output falls back to output 0 rather than failing.
    return eqCopy[validOutput(ch) ? ch : 0];
}

const BandModel &CTouchViewPEQ::bandModelOf(int ch) const
{
    return bandModel[validOutput(ch) ? ch : 0];
}

void CTouchViewPEQ::setEqData(const EqData *src, int ch)
{
    if (!src || !validOutput(ch))
        return;
    // Only the raw copy changes. The model and curve follow when buildBandModel runs for this
    // output, as drawCurves does for each shown other output.
    eqCopy[ch] = *src;
}

void CTouchViewPEQ::setCurrentEq(const EqData *src, int bandCount, int ch)
{
    if (!src || !validOutput(ch))
        return;
    // Makes ch current: its model is rebuilt for bandCount bands, markers, candidates and
    // selection are dropped, and the crossover sections are refilled before a full redraw.
    currentChannel = ch;
    eqCopy[ch] = *src;
    buildBandModel(ch, bandCount);
    clearMarkers();
    hits.candidates.clear();
    selectedId = -1;
    const BandModel &m = bandModel[ch];
    setSections(ch, 0, int(m.hpfType), int(m.hpfSlope));
    setSections(ch, 1, int(m.lpfType), int(m.lpfSlope));
    redrawAll();
    update();
}

void CTouchViewPEQ::setBandData(int id, int ch, int freq, int qIndex, int gainRaw)
{
    // Any external update ends a Q-arrow drag.
    hits.rightQDrag = false;
    hits.leftQDrag = false;
    if (!validOutput(ch))
        return;
    EqData &e = eqCopy[ch];
    BandModel &m = bandModel[ch];
    if (isBand(id)) {
        // A band updates both the raw copy and the model; the gain arrives as its raw byte and is
        // converted with gainByteToDb.
        e.gain[id] = quint8(gainRaw);
        e.qIndex[id] = qIndex;
        e.freq[id] = freq;
        m.bands[id].gainDb = gainByteToDb(e.gain[id]);
        m.bands[id].q = qIndexToQ(qIndex);
        m.bands[id].freq = freq;
    } else if (id == HpfId) {
        // An unchanged crossover frequency returns without a redraw and without changing the
        // selection.
        if (freq == e.hpfFreq)
            return;
        e.hpfFreq = freq;
        m.hpfFreq = freq;
    } else if (id == LpfId) {
        if (freq == e.lpfFreq)
            return;
        e.lpfFreq = freq;
        m.lpfFreq = freq;
    } else {
        // An unknown id only redraws with the current data.
        redrawAll();
        repaint();
        return;
    }
    hits.candidates.clear();
    selectedId = id;
    // Removing the marker makes computeMarkers place it afresh at the new values.
    markerPos.remove(id);
    redrawAll();
    repaint();
}

void CTouchViewPEQ::setFilter(int which, int filterType, int filterSlope)
{
    // Works on currentChannel. which 0 is the HPF and 1 the LPF; other values only refill the
    // sections and redraw.
    EqData &e = eqCopy[currentChannel];
    BandModel &m = bandModel[currentChannel];
    // The copy keeps the family too, so the curve keeps it when another output becomes current.
    if (which == 0) {
        e.hpfSlope = quint8(filterSlope);
        e.hpfType = quint8(filterType);
        m.hpfType = filterType;
        m.hpfSlope = filterSlope;
        selectedId = HpfId;
        markerPos.remove(HpfId);
    } else if (which == 1) {
        e.lpfSlope = quint8(filterSlope);
        e.lpfType = quint8(filterType);
        m.lpfType = filterType;
        m.lpfSlope = filterSlope;
        selectedId = LpfId;
        markerPos.remove(LpfId);
    }
    setSections(currentChannel, 0, int(m.hpfType), int(m.hpfSlope));
    setSections(currentChannel, 1, int(m.lpfType), int(m.lpfSlope));
    redrawAll();
    repaint();
}

void CTouchViewPEQ::setMaxFreq(int hz)
{
    maxFreq = hz;
    updateLayout();
    clearMarkers();
    requestGrid();
    redrawAll();
    update();
}

void CTouchViewPEQ::setCurveVisible(int on, int ch)
{
    if (ch >= 0 && ch < OutputMax)
        showCurve[ch] = on;
}

void CTouchViewPEQ::setGeqMode(int on)
{
    geqMode = on;
}

void CTouchViewPEQ::setSelected(int id)
{
    hits.rightQDrag = false;
    hits.leftQDrag = false;
    selectedId = id;
    redrawAll();
    update();
}

void CTouchViewPEQ::setBypass(int on)
{
    eqCopy[currentChannel].bypass = quint8(on);
    drawCurves();
    repaint();
}

void CTouchViewPEQ::setXoMarkersEnabled(int on)
{
    xoMarkersEnabled = on != 0;
}

// Writes one entry of the HPF section table directly; the next setSections call for the HPF
// replaces it.
void CTouchViewPEQ::setSectionValue(int index, double value)
{
    DLOG << "测试用》》》" << index << value;
    if (index < 0 || index >= SectionCount)
        return;
    hpfSection[index] = value;
    redrawAll();
    repaint();
}

int CTouchViewPEQ::freqToPermille(int f) const
{
    if (!geo.isValid())
        return 0;
    // The position is given in thousandths of the plot width along the log axis: 20 Hz gives 0,
    // and each further pixel adds 1000 / plotWidth.
    const float offset = float((std::log(saneFreq(f)) - Ln20) * geo.pxPerLn);
    return int(offset / (float(geo.plotWidth) / 1000.0f));
}

int CTouchViewPEQ::setCrossoverPermille(int which, int permille)
{
    if (which != 0 && which != 1)
        return 0;
    BandModel &m = bandModel[currentChannel];
    if (!geo.isValid())
        return int(which == 0 ? m.hpfFreq : m.lpfFreq);
    selectedId = which == 0 ? HpfId : LpfId;
    double f;
    if (permille == 0) {
        f = MinFreq;
    } else if (permille == 1000) {
        f = maxFreq;
    } else {
        // Inverse of freqToPermille, where 2.9957323 is ln 20 and 2.71828 is e, so f =
        // 20·e^(permille·plotWidth/1000/pxPerLn). The ends 0 and 1000 are pinned exactly to
        // MinFreq and maxFreq.
        const float exponent =
            float(geo.plotWidth) / 1000.0f * float(permille) / float(geo.pxPerLn) + 2.9957323f;
        f = std::pow(2.71828f, exponent);
    }
    // Values past the int range saturate before conversion. setCrossoverFreq then applies its own
    // limits, and the model's resulting frequency is returned.
    const int hz = f >= double(std::numeric_limits<int>::max())
                       ? std::numeric_limits<int>::max()
                       : int(f);
    setCrossoverFreq(which, hz);
    return int(which == 0 ? m.hpfFreq : m.lpfFreq);
}

double CTouchViewPEQ::freqToX(double f) const
{
    return float(EqChart::freqToX(geo, f));
}

void CTouchViewPEQ::setCachingEnabled(bool on)
{
    // Toggling drops every curve cache, layer key and composite, and rebuilds the sample grid
    // under a new serial, so nothing keyed to the old serial is reused.
    caching = on;
    for (CurveCache &c : curves)
        c = CurveCache();
    belowKey.clear();
    curvesKey.clear();
    belowPixmap = QPixmap();
    curvesPixmap = QPixmap();
    grid = makeSampleGrid(geo);
    gridSerial = ++serialCounter;
}

void CTouchViewPEQ::holdRedraws(bool on)
{
    redrawHeld = on;
    // Releasing the hold first draws a grid that was noted, then the noted redraw. With nothing
    // due, it returns without a repaint.
    if (on || !(redrawDue || gridDue))
        return;
    flushGrid();
    if (redrawDue) {
        redrawDue = false;
        redrawAll();
    }
    update();
}

void CTouchViewPEQ::upData()
{
    redrawAll();
    update();
}

void CTouchViewPEQ::updateLayout()
{
    geo = makeGeometry(width(), height(), maxFreq);
    // The sample grid and its serial change only when the geometry differs or no grid exists yet,
    // so curve caches survive a resize to the same geometry.
    if (grid.geometry != geo || grid.freq.isEmpty()) {
        grid = makeSampleGrid(geo);
        gridSerial = ++serialCounter;
    }
}

void CTouchViewPEQ::buildBandModel(int ch, int count)
{
    const EqData &e = eqCopy[ch];
    BandModel &m = bandModel[ch];
    m.hpfFreq = e.hpfFreq;
    m.lpfFreq = e.lpfFreq;
    m.hpfType = e.hpfType;
    m.lpfType = e.lpfType;
    m.hpfSlope = e.hpfSlope;
    m.lpfSlope = e.lpfSlope;
    // A count above Bands is limited to Bands. A negative count updates no bands and is stored as
    // the negative band count.
    const int n = std::min(count, Bands);
    for (int k = 0; k < n; ++k) {
        m.bands[k].gainDb = gainByteToDb(e.gain[k]);
        m.bands[k].q = qIndexToQ(e.qIndex[k]);
        m.bands[k].freq = e.freq[k];
        m.bands[k].type = e.bandType[k];
    }
    m.bandCount = n;
}

void CTouchViewPEQ::setSections(int ch, int which, int filterType, int filterSlope)
{
    if (!validOutput(ch))
        return;
    // Other which values change nothing. The tables are shared by all outputs, so they describe
    // whichever output set them last.
    if (which == 0)
        hpfSection = crossoverSections(bandModel[ch], 0, filterType, filterSlope, maxFreq);
    else if (which == 1)
        lpfSection = crossoverSections(bandModel[ch], 1, filterType, filterSlope, maxFreq);
}

// Brings the curve of ch up to date with its model and the current section
// tables, recomputing only the bands and the crossover part that changed.
void CTouchViewPEQ::computeCurve(int ch)
{
    CurveCache &c = curves[ch];
    const BandModel &m = bandModel[ch];
    // A new grid invalidates every cached piece of this curve.
    if (c.gridSerial != gridSerial) {
        c = CurveCache();
        c.gridSerial = gridSerial;
    }
    // A band is recomputed only when its parameters differ from the key stored with its cached
    // curve.
    bool changed = !c.valid || c.model.bandCount != m.bandCount;
    const int n = std::clamp(m.bandCount, 0, Bands);
    c.bandDb.resize(Bands);
    for (int k = 0; k < n; ++k) {
        if (c.bandValid[k] && c.bandKey[k] == m.bands[k])
            continue;
        c.bandDb[k] = bandCurve(grid, bandCoeffs(m.bands[k]));
        c.bandKey[k] = m.bands[k];
        c.bandValid[k] = true;
        changed = true;
    }
    // The crossover part is recomputed when either section table or either crossover frequency has
    // changed.
    if (!c.xoValid || c.hp != hpfSection || c.lp != lpfSection || c.model.hpfFreq != m.hpfFreq
        || c.model.lpfFreq != m.lpfFreq) {
        c.xoDb = crossoverCurve(grid, hpfSection, m.hpfFreq, lpfSection, m.lpfFreq);
        c.hp = hpfSection;
        c.lp = lpfSection;
        c.xoValid = true;
        changed = true;
    }
    c.model = m;
    // The serial changes only when the ys do; buildCurvePath and the layer keys compare against
    // it.
    if (changed) {
        c.y = curveYs(geo, sumCurves(c.bandDb, n, c.xoDb));
        c.serial = ++serialCounter;
        c.valid = true;
    }
}

void CTouchViewPEQ::buildCurvePath(int ch)
{
    CurveCache &c = curves[ch];
    if (c.pathSerial == c.serial)
        return;
    QPainterPath path;
    path.reserve(c.y.size());
    float lastX = 0.0f;
    // Samples whose x does not advance past the last kept x are skipped, so grid samples sharing
    // one column keep only the first.
    for (int i = 0; i < c.y.size(); ++i) {
        const float x = float(grid.x[i]);
        const float y = float(c.y[i]);
        if (i == 0) {
            path.moveTo(x, y);
            lastX = x;
        } else if (x > lastX) {
            path.lineTo(x, y);
            lastX = x;
        }
    }
    c.curvePath = path;
    buildFillPath(ch);
    c.pathSerial = c.serial;
}

void CTouchViewPEQ::buildFillPath(int ch)
{
    CurveCache &c = curves[ch];
    // The fill runs from the 0 dB line in the middle of the plot, along the curve and back to it,
    // starting at plotLeft rather than at sample 0.
    const float zeroLine = float(geo.plotTop + geo.plotHeight / 2);
    QPainterPath path;
    path.reserve(c.y.size() + 2);
    path.moveTo(geo.plotLeft, zeroLine);
    float lastX = float(geo.plotLeft);
    for (int i = 1; i < c.y.size(); ++i) {
        const float x = float(grid.x[i]);
        if (x > lastX) {
            path.lineTo(x, float(c.y[i]));
            lastX = x;
        }
    }
    path.lineTo(geo.right(), zeroLine);
    path.closeSubpath();
    c.fillPath = path;
}

QVector<int> CTouchViewPEQ::otherCurves() const
{
    QVector<int> list;
    const int inUse = std::clamp(OutputCount, 0, OutputMax);
    for (int i = 0; i < OutputMax; ++i) {
        if (i == currentChannel || !showCurve[i])
            continue;
        bool skip = false;
        // Of two shown left/right partners only the higher-numbered one is drawn.
        if (LinkMode != 0) {
            for (int j = i; j < inUse && !skip; ++j)
                skip = showCurve[j] && AllData::isStereoPair(ChannelData[i].channelType,
                                                             ChannelData[j].channelType);
        }
        if (!skip)
            list.append(i);
    }
    return list;
}

void CTouchViewPEQ::redrawAll()
{
    // While redraws are held, only a flag is set, and holdRedraws performs the redraw at release.
    if (redrawHeld) {
        redrawDue = true;
        return;
    }
    if (gridPixmap.isNull() || !geo.isValid())
        return;
    // Markers are placed first. drawCurves then replaces composedPixmap with the grid plus curves,
    // so markers, the selection and the bypass text must be painted onto it afterwards.
    computeMarkers();
    drawCurves();
    drawMarkers();
    drawDotBg();
    if (eqCopy[currentChannel].bypass)
        drawBypassText();
}

// A new grid for the present size and axis. While redraws are held it is only noted: a
// redraw due until then is dropped, since the grid replaces whatever it drew, and the grid
// is drawn before anything is drawn on it, or at the release.
void CTouchViewPEQ::requestGrid()
{
    if (!redrawHeld) {
        drawGrid();
        return;
    }
    gridDue = true;
    redrawDue = false;
}

void CTouchViewPEQ::flushGrid()
{
    if (gridDue) {
        gridDue = false;
        drawGrid();
    }
}

void CTouchViewPEQ::drawGrid()
{
    // The curve composites were built on the old grid, so they and their keys are dropped first.
    belowPixmap = QPixmap();
    curvesPixmap = QPixmap();
    belowKey.clear();
    curvesKey.clear();
    if (!geo.isValid()) {
        gridPixmap = QPixmap();
        composedPixmap = QPixmap();
        return;
    }
    const qreal dpr = devicePixelRatioF();
    // The image is in device pixels at the screen's ratio, so drawing uses logical coordinates and
    // stays sharp.
    QImage image(qRound(width() * dpr), qRound(height() * dpr),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(bgColor);
    QPainter p(&image);
    const int h = height();
    const int h14 = h / 14;

    // Decoded once; every grid draws the same picture.
    static const QImage logo(QString::fromLatin1(LogoImage));
    if (!logo.isNull() && logo.height() > 0) {
        const int logoHeight = int(0.9 * h);
        const int logoWidth = int(double(logoHeight) / logo.height() * logo.width());
        p.setOpacity(0.5);
        p.drawImage(QRect((width() - logoWidth) / 2, (h - logoHeight) / 2, logoWidth, logoHeight),
                    logo);
        p.setOpacity(1.0);
    }

    p.setFont(pixelFont(ScaleFont, int(h14 * 0.6)));
    const QPen textPen = linePen(textColor, 0.5);

    float y = float(geo.plotTop);
    float yb = y;
    // Nine dB lines run from +12 to −12 in 3 dB steps, each 3·pxPerDb below the last, with main
    // colour at +12, 0 and −12. yb ends on the −12 line, which bounds the vertical lines.
    for (int n = 12; n >= -12; n -= 3) {
        p.setPen(textPen);
        p.drawText(QRectF(geo.plotLeft - 30, y - 10, 25, 25), Qt::AlignRight | Qt::AlignTop,
                   n > 0 ? QStringLiteral("+%1").arg(n) : QString::number(n));
        p.setPen(linePen(n == 12 || n == 0 || n == -12 ? mainGridColor : gridColor));
        p.drawLine(QPoint(geo.plotLeft, int(y)), QPoint(geo.right(), int(y)));
        yb = y;
        y += float(3 * geo.pxPerDb);
    }

    const auto xOf = [this](double f) { return int(float(EqChart::freqToX(geo, f))); };
    // 20..100 Hz, 200..1000 Hz and 2..10 kHz.
    for (int step = 10; step <= 1000; step *= 10) {
        for (int f = 2 * step; f <= 10 * step; f += step) {
            const int x = xOf(f);
            p.setPen(linePen(f == MinFreq ? mainGridColor : gridColor));
            p.drawLine(QPoint(x, geo.plotTop), QPoint(x, int(yb)));
        }
    }

    p.setPen(textPen);
    const auto label = [&p, yb](int x, const QString &text) {
        p.drawText(QRectF(x - 20, yb + 10 - 7.5, 40, 15), Qt::AlignCenter, text);
    };
    const struct
    {
        int freq;
        const char *text;
    } labels[] = {{20, "20"},   {50, "50"}, {100, "100"}, {200, "200"}, {500, "500"},
                  {1000, "1K"}, {2000, "2K"}, {5000, "5K"}, {10000, "10K"}};
    for (const auto &l : labels)
        label(xOf(l.freq), QString::fromLatin1(l.text));

    // Only an axis ending at 40 kHz or 20 kHz gets an end line and end label; other maxFreq values
    // get neither.
    if (maxFreq == 40000) {
        const int x = xOf(20000);
        p.setPen(linePen(gridColor));
        p.drawLine(QPoint(x, geo.plotTop), QPoint(x, int(yb)));
        p.setPen(linePen(mainGridColor));
        p.drawLine(QPoint(geo.right(), geo.plotTop), QPoint(geo.right(), int(yb)));
        p.setPen(textPen);
        label(x, QStringLiteral("20K"));
        label(geo.right(), QStringLiteral("40K"));
    } else if (maxFreq == 20000) {
        p.setPen(linePen(mainGridColor));
        p.drawLine(QPoint(geo.right(), geo.plotTop), QPoint(geo.right(), int(yb)));
        p.setPen(textPen);
        label(geo.right(), QStringLiteral("20K"));
    }
    p.end();
    // composedPixmap starts as the bare grid until curves are drawn onto a copy.
    gridPixmap = QPixmap::fromImage(std::move(image));
    composedPixmap = gridPixmap;
}

void CTouchViewPEQ::drawCurves()
{
    flushGrid();
    if (gridPixmap.isNull() || !geo.isValid())
        return;
    // Without caching, every redraw starts from empty caches and a fresh grid serial, so all
    // curves are recomputed.
    if (!caching) {
        for (CurveCache &c : curves)
            c = CurveCache();
        grid = makeSampleGrid(geo);
        gridSerial = ++serialCounter;
    }
    const QVector<int> others = otherCurves();
    // In output order: the section tables are shared and refilled for each curve.
    for (int i = 0; i < OutputMax; ++i) {
        if (i == currentChannel) {
            const BandModel &m = bandModel[i];
            setSections(i, 0, int(m.hpfType), int(m.hpfSlope));
            setSections(i, 1, int(m.lpfType), int(m.lpfSlope));
        } else if (others.contains(i)) {
            buildBandModel(i, Bands);
            const BandModel &m = bandModel[i];
            setSections(i, 0, int(m.hpfType), int(m.hpfSlope));
            setSections(i, 1, int(m.lpfType), int(m.lpfSlope));
        } else {
            continue;
        }
        computeCurve(i);
        buildCurvePath(i);
    }
    // Layers are blended in 32-bit pixels; any other chart format is drawn directly.
    if (caching && gridPixmap.depth() == 32)
        drawCurvesLayered(others);
    else
        drawCurvesDirect(others);
}

void CTouchViewPEQ::drawCurrentCurve(QPainter &painter)
{
    const CurveCache &c = curves[currentChannel];
    painter.setBrush(Qt::NoBrush);
    // Bypass greys the current curve, and the translucent fill is drawn after the line, over it.
    painter.setPen(linePen(eqCopy[currentChannel].bypass ? BypassCurveColor : CurrentCurveColor, 2));
    painter.drawPath(c.curvePath);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColor);
    painter.drawPath(c.fillPath);
}

// Every curve painted straight onto the chart, in output order.
void CTouchViewPEQ::drawCurvesDirect(const QVector<int> &others)
{
    composedPixmap = gridPixmap;
    QPainter p(&composedPixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(QRect(geo.plotLeft, geo.plotTop, geo.plotWidth, geo.plotHeight));
    for (int i = 0; i < OutputMax; ++i) {
        if (i == currentChannel) {
            drawCurrentCurve(p);
        } else if (others.contains(i)) {
            p.setBrush(Qt::NoBrush);
            p.setPen(linePen(curveColor(i), 2));
            p.drawPath(curves[i].curvePath);
        }
    }
}

// Each other curve lives in its own transparent layer; blending one layer
// over the chart gives the same pixels as stroking the curve onto it, so a
// drag of the current curve repaints only that curve.
void CTouchViewPEQ::drawCurvesLayered(const QVector<int> &others)
{
    QVector<int> below;
    QVector<int> above;
    for (int i : others) {
        CurveCache &c = curves[i];
        // A layer is re-rendered when its curve changed or the grid pixmap was replaced.
        if (c.layerSerial != c.serial || c.layerGridKey != gridPixmap.cacheKey())
            renderLayer(i);
        (i < currentChannel ? below : above).append(i);
    }
    QVector<quint64> key;
    // The key holds everything the lower composite depends on: the grid identity, the current
    // output and each lower layer's serial. An equal key reuses the pixmap.
    key << quint64(gridPixmap.cacheKey()) << quint64(currentChannel);
    for (int i : below)
        key << quint64(i) << curves[i].layerSerial;
    if (key != belowKey || belowPixmap.isNull()) {
        belowPixmap = gridPixmap;
        drawLayers(belowPixmap, below);
        belowKey = key;
    }
    const bool drawCurrent = currentChannel < OutputMax;
    // The full key adds the current curve's serial, the bypass state and the fill colour, so
    // dragging the current curve rebuilds only from belowPixmap upward.
    key << (drawCurrent ? curves[currentChannel].serial : 0)
        << quint64(eqCopy[currentChannel].bypass != 0) << quint64(fillColor.rgba64());
    for (int i : above)
        key << quint64(i) << curves[i].layerSerial;
    if (key != curvesKey || curvesPixmap.isNull()) {
        curvesPixmap = belowPixmap;
        if (drawCurrent) {
            QPainter p(&curvesPixmap);
            p.setRenderHint(QPainter::Antialiasing);
            p.setClipRect(QRect(geo.plotLeft, geo.plotTop, geo.plotWidth, geo.plotHeight));
            drawCurrentCurve(p);
        }
        drawLayers(curvesPixmap, above);
        curvesKey = key;
    }
    composedPixmap = curvesPixmap;
}

void CTouchViewPEQ::renderLayer(int ch)
{
    CurveCache &c = curves[ch];
    const QSize size = gridPixmap.size();
    const qreal dpr = gridPixmap.devicePixelRatio();
    // The scratch image is shared by all layers and reallocated only when the chart size changes.
    if (scratch.size() != size)
        scratch = QImage(size, QImage::Format_ARGB32_Premultiplied);
    scratch.setDevicePixelRatio(dpr);
    scratch.fill(Qt::transparent);
    {
        QPainter p(&scratch);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipRect(QRect(geo.plotLeft, geo.plotTop, geo.plotWidth, geo.plotHeight));
        p.setBrush(Qt::NoBrush);
        p.setPen(linePen(curveColor(ch), 2));
        p.drawPath(c.curvePath);
    }
    // The 2-pixel line and its antialiasing stay within 4 pixels of the path's points.
    const QRectF reach = c.curvePath.controlPointRect().adjusted(-4, -4, 4, 4);
    // The search box is converted to device pixels to match the scratch image, and only the
    // painted part is kept, which shrinks each later blend.
    const QRect box = paintedBounds(
        scratch, QRectF(reach.topLeft() * dpr, reach.bottomRight() * dpr).toAlignedRect());
    c.layer = box.isEmpty() ? QImage() : scratch.copy(box);
    // Layers hold device pixels at ratio 1, and drawLayers blends them 1:1 at layerPos.
    c.layer.setDevicePixelRatio(1.0);
    c.layerPos = box.isEmpty() ? QPoint(0, 0) : box.topLeft();
    c.layerSerial = c.serial;
    c.layerGridKey = gridPixmap.cacheKey();
}

// Blends layers 1:1 in device pixels.
void CTouchViewPEQ::drawLayers(QPixmap &target, const QVector<int> &outputs)
{
    bool any = false;
    for (int i : outputs)
        any = any || !curves[i].layer.isNull();
    if (!any)
        return;
    const qreal dpr = target.devicePixelRatio();
    // The target's ratio is set to 1 while drawing so that layerPos counts device pixels, then
    // restored.
    target.setDevicePixelRatio(1.0);
    {
        QPainter p(&target);
        for (int i : outputs) {
            if (!curves[i].layer.isNull())
                p.drawImage(curves[i].layerPos, curves[i].layer);
        }
    }
    target.setDevicePixelRatio(dpr);
}

void CTouchViewPEQ::drawMarkers()
{
    if (composedPixmap.isNull())
        return;
    QPainter p(&composedPixmap);
    p.setRenderHint(QPainter::Antialiasing);
    for (auto it = markerPos.cbegin(); it != markerPos.cend(); ++it) {
        // The selected marker is skipped here, because drawDotBg paints it in red afterwards.
        if (it.key() != selectedId)
            drawMarker(p, it.key(), it.value());
    }
}

void CTouchViewPEQ::drawMarker(QPainter &painter, int id, QPointF pos)
{
    const int d = height() / 14;
    painter.setPen(QPen(MarkerColor));
    painter.setBrush(MarkerColor);
    painter.drawEllipse(pos, d / 2.0, d / 2.0);
    painter.setPen(Qt::white);
    painter.setFont(pixelFont(MarkerFont, int(d * 0.7)));
    painter.drawText(QRectF(pos.x() - d / 2.0, pos.y() - d / 2.0, d, d), Qt::AlignCenter,
                     markerLabel(id));
}

void CTouchViewPEQ::drawDotBg()
{
    flushGrid();
    if (composedPixmap.isNull() || selectedId == -1)
        return;
    // A selection without a placed marker is drawn at (0,0).
    const QPointF pos = markerPos.value(selectedId, QPointF(0, 0));
    const int h10 = height() / 10;
    const int h14 = height() / 14;
    QPainter p(&composedPixmap);
    p.setRenderHint(QPainter::Antialiasing);

    // 1. The red disc and its label.
    const double d = 0.8 * h10;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::red);
    p.drawEllipse(pos, d / 2, d / 2);
    p.setPen(Qt::white);
    p.setFont(pixelFont(MarkerFont, int(h14 * 0.7)));
    p.drawText(QRectF(pos.x() - d / 2, pos.y() - d / 2, d, d), Qt::AlignCenter,
               markerLabel(selectedId));
    if (!isBand(selectedId))
        return;

    // 2. The value box, below the marker for gains above 5 dB.
    const Band &b = bandModel[currentChannel].bands[selectedId];
    const double s = 1.7 * h10;
    // Example: a +6 dB band puts the box 1.5·height/10 below the marker, while 5 dB or less puts
    // it above.
    const double centreY = b.gainDb > 5 ? pos.y() + 1.5 * h10 : pos.y() - 1.5 * h10;
    p.setFont(pixelFont(MarkerFont, int(s * 0.2)));
    p.drawText(QRectF(pos.x() - s / 2, centreY - s / 2, s, s), Qt::AlignCenter,
               QStringLiteral("%1Hz\n%2Q\n%3dB")
                   .arg(b.freq, 0, 'f', 0)
                   .arg(b.q, 0, 'f', 3)
                   .arg(b.gainDb, 0, 'f', 1));

    // 3. The Q arrows.
    const QPointF m = bandMarkerPos(geo, b.freq, b.gainDb);
    const float x = float(m.x());
    const float y = float(m.y());
    // The arrows sit on both sides of the marker, from 20 to 52 px beyond an offset that grows
    // with the Q index. They turn red while a Q drag runs.
    const float dq = qArrowOffset(eqCopy[currentChannel].qIndex[selectedId]);
    p.setBrush(hits.rightQDrag || hits.leftQDrag ? Qt::red : Qt::yellow);
    drawArrow(QPointF(int(x - dq - 20), int(y)), QPointF(int(x - dq - 52), int(y)), p);
    drawArrow(QPointF(int(x + dq + 20), int(y)), QPointF(int(x + dq + 52), int(y)), p);
}

// The head is a triangle at tip reaching 20 px back and 10 px to each side along theta. The
// shaft's far end takes start.x with ys from the head, which fits the horizontal arrows drawDotBg
// asks for.
void CTouchViewPEQ::drawArrow(QPointF start, QPointF tip, QPainter &painter)
{
    const double theta = std::atan2(tip.y() - start.y(), tip.x() - start.x());
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    painter.setPen(linePen(Qt::yellow));
    QPolygonF head;
    head << tip << QPointF(tip.x() + int(-20 * c - 10 * s), tip.y() + int(10 * c - 20 * s))
         << QPointF(tip.x() + int(-20 * c + 10 * s), tip.y() - int(10 * c + 20 * s));
    painter.drawPolygon(head, Qt::OddEvenFill);
    const int a = int(20 * s / 3);
    const int b = int(20 * c / 3);
    QPolygonF shaft;
    shaft << QPointF(tip.x() + int(-20 * c + 10 * s - a), tip.y() - int(10 * c + 20 * s) + b)
          << QPointF(tip.x() + int(-20 * c - 10 * s) + a, tip.y() + int(10 * c - 20 * s) - b)
          << QPointF(start.x(), tip.y() + int(10 * c - 20 * s) - b)
          << QPointF(start.x(), tip.y() - int(10 * c + 20 * s) + b);
    painter.drawPolygon(shaft);
}

void CTouchViewPEQ::drawBypassText()
{
    if (composedPixmap.isNull())
        return;
    QPainter p(&composedPixmap);
    // The text is as tall as 12 dB on the axis.
    p.setFont(pixelFont(ScaleFont, int(12 * geo.pxPerDb), true));
    p.setPen(QColor(255, 255, 255, 100));
    p.drawText(geo.plotRect(), Qt::AlignCenter, QStringLiteral("EQ BYPASS"));
}

void CTouchViewPEQ::clearMarkers()
{
    markerPos.clear();
    // Dropping the positions also resets every hit area; computeMarkers refills both together.
    areas = HitAreas();
}

int CTouchViewPEQ::selectedQIndex() const
{
    // Only bands have a Q; "H" and "L" (100, 200) and no selection count as 0.
    return isBand(selectedId) ? eqCopy[currentChannel].qIndex[selectedId] : 0;
}

void CTouchViewPEQ::computeMarkers()
{
    if (!geo.isValid())
        return;
    const BandModel &m = bandModel[currentChannel];
    // Every band's Q hit rectangles use the selected band's Q index, not each band's own.
    const int dqIndex = selectedQIndex();
    const int n = std::min(m.bandCount, Bands);
    for (int i = 0; i < n; ++i) {
        // Markers already placed keep their position; callers remove an id to have it placed
        // again.
        if (markerPos.contains(i))
            continue;
        const QPointF pos = bandMarkerPos(geo, m.bands[i].freq, m.bands[i].gainDb);
        markerPos.insert(i, pos);
        areas.markerRect[i] = bandMarkerRect(pos);
        areas.qRightRect[i] = qRightArrowRect(pos, dqIndex);
        areas.qLeftRect[i] = qLeftArrowRect(pos, dqIndex);
    }
    if (!markerPos.contains(HpfId)) {
        const QPointF pos = hpfMarkerPos(geo, m.hpfFreq);
        markerPos.insert(HpfId, pos);
        areas.hpfRect = xoMarkerRect(pos);
    }
    if (!markerPos.contains(LpfId)) {
        const QPointF pos = lpfMarkerPos(geo, m.lpfFreq);
        markerPos.insert(LpfId, pos);
        areas.lpfRect = xoMarkerRect(pos);
    }
}

int CTouchViewPEQ::hitTest(QPointF point)
{
    return EqChart::hitTest(areas, bandModel[currentChannel].bandCount, selectedId,
                            xoMarkersEnabled, point, hits);
}

void CTouchViewPEQ::setCrossoverFreq(int which, int f)
{
    BandModel &m = bandModel[currentChannel];
    EqChart::setCrossoverFreq(m.hpfFreq, m.lpfFreq, which, f, maxFreq);
}

void CTouchViewPEQ::mousePressEvent(QMouseEvent *event)
{
    if (!geo.isValid())
        return;
    const QPoint p = roundPointer(event->localPos());
    pressed = true;
    // The Q index at the press is the base that draggedQIndex offsets by the horizontal movement
    // from pressPos.
    pressQIndex = selectedQIndex();
    pressPos = p;
    // A second press on overlapping markers picks the next one down.
    if (!hits.candidates.isEmpty() && hits.region.contains(p))
        selectedId = hits.candidates.takeLast();
    else
        selectedId = hitTest(p);
    // A press on empty space clears the selection, redraws and takes focus. A band press reports
    // its current raw values, while crossovers report nothing until they are moved.
    if (selectedId == -1) {
        redrawAll();
        update();
        setFocus();
    } else if (isBand(selectedId)) {
        const EqData &e = eqCopy[currentChannel];
        emit sigDataChange(selectedId, e.freq[selectedId], e.qIndex[selectedId],
                           e.gain[selectedId]);
    }
}

void CTouchViewPEQ::mouseMoveEvent(QMouseEvent *event)
{
    if (!geo.isValid())
        return;
    const QPoint p = roundPointer(event->localPos());
    // Only a pure left-button drag edits. Other buttons while pressed just redraw and report, and
    // without a press, hovering over a marker selects it and emits sigCurrentSelectChange.
    if (event->buttons() == Qt::LeftButton && pressed) {
        dragStep(p);
    } else if (pressed) {
        moveTail();
    } else {
        const int id = hitTest(p);
        if (id == -1) {
            moveTail();
            return;
        }
        selectedId = id;
        emit sigCurrentSelectChange(id);
        redrawAll();
        update();
    }
}

void CTouchViewPEQ::dragStep(QPoint p)
{
    BandModel &m = bandModel[currentChannel];
    EqData &e = eqCopy[currentChannel];
    const bool band = isBand(selectedId);
    if (hits.rightQDrag || hits.leftQDrag) {
        // In GEQ mode, or for a band at or beyond bandCount, the raw Q index is kept, and the
        // model's Q is still set from the copy.
        if (geqMode == 0 && band && selectedId < m.bandCount)
            e.qIndex[selectedId] =
                draggedQIndex(pressQIndex, p.x() - pressPos.x(), hits.rightQDrag);
        if (band)
            m.bands[selectedId].q = qIndexToQ(e.qIndex[selectedId]);
    } else if (selectedId == HpfId || selectedId == LpfId) {
        const int which = selectedId == HpfId ? 0 : 1;
        const double current = which == 0 ? m.hpfFreq : m.lpfFreq;
        // Past either plot edge the crossover snaps to MinFreq or maxFreq. It returns early when
        // already there, so no redraw or report repeats.
        if (p.x() <= geo.plotLeft) {
            if (current == MinFreq)
                return;
            setCrossoverFreq(which, MinFreq);
        } else if (p.x() < geo.right()) {
            setCrossoverFreq(which, int(xToFreq(geo, p.x())));
        } else {
            if (current == maxFreq)
                return;
            setCrossoverFreq(which, maxFreq);
        }
    } else if (band) {
        Band &b = m.bands[selectedId];
        // Band types 1 and 2 keep their gain and move only in frequency. Other types take the
        // pointer's dB clamped to ±12, so a pointer at +15 dB gives 12.
        const double g = b.type == 1 || b.type == 2 ? b.gainDb : yToDb(geo, p.y());
        // In GEQ mode band frequencies stay fixed and only the gain follows the pointer.
        if (geqMode == 0) {
            if (p.x() <= geo.plotLeft)
                b.freq = MinFreq;
            else if (p.x() < geo.right())
                b.freq = xToFreq(geo, p.x());
            else
                b.freq = maxFreq;
        }
        b.gainDb = std::clamp(g, -12.0, 12.0);
    }
    moveTail();
}

// Redraws after a move and, while pressed, reports the picked value.
void CTouchViewPEQ::moveTail()
{
    // Removing the selected marker makes redrawAll place it at the model's new values.
    markerPos.remove(selectedId);
    redrawAll();
    repaint();
    if (!pressed)
        return;
    EqData &e = eqCopy[currentChannel];
    const BandModel &m = bandModel[currentChannel];
    if (selectedId == HpfId) {
        e.hpfFreq = int(m.hpfFreq);
        emit sigDataChange(HpfId, e.hpfFreq, 0, 0);
    } else if (selectedId == LpfId) {
        e.lpfFreq = int(m.lpfFreq);
        emit sigDataChange(LpfId, e.lpfFreq, 0, 0);
    } else if (isBand(selectedId)) {
        const Band &b = m.bands[selectedId];
        e.freq[selectedId] = int(b.freq);
        // The model values are converted back to raw device units, so the copy matches what
        // sigDataChange reports.
        e.gain[selectedId] = quint8(dbToGainByte(b.gainDb));
        e.qIndex[selectedId] = qToQIndex(b.q);
        emit sigDataChange(selectedId, e.freq[selectedId], e.qIndex[selectedId],
                           e.gain[selectedId]);
    }
}

void CTouchViewPEQ::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    pressed = false;
    // Release reports a band's final values; crossovers were already reported during the drag.
    if (isBand(selectedId)) {
        const EqData &e = eqCopy[currentChannel];
        emit sigDataChange(selectedId, e.freq[selectedId], e.qIndex[selectedId],
                           e.gain[selectedId]);
    }
}

void CTouchViewPEQ::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter p(this);
    // Painting only blits the composite; all drawing happens in redrawAll and drawGrid.
    if (!composedPixmap.isNull())
        p.drawPixmap(0, 0, composedPixmap);
}

void CTouchViewPEQ::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize changes the geometry, so markers are dropped and a new grid requested. Curves are
    // redrawn only when the current output has data.
    updateLayout();
    clearMarkers();
    requestGrid();
    if (eqCopy[currentChannel].bandCount != -1)
        redrawAll();
}
