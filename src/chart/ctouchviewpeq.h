#ifndef CTOUCHVIEWPEQ_H
#define CTOUCHVIEWPEQ_H

#include "alldata.h"
#include "eqchart.h"

#include <QColor>
#include <QImage>
#include <QMap>
#include <QPainterPath>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <array>

class QPainter;
class QTimer;

// Equaliser chart of one output: summed response of its bands and crossovers,
// other outputs' curves beside it, and markers that are dragged to edit.
class CTouchViewPEQ : public QWidget
{
    Q_OBJECT

public:
    explicit CTouchViewPEQ(QWidget *parent = nullptr);
    ~CTouchViewPEQ() override;

    static void setBgColor(const QColor &color);
    static void setGridColor(const QColor &color);
    static void setMainGridColor(const QColor &color);
    static void setTextColor(const QColor &color);
    static void setFillColor(const QColor &color);
    // Colour of output i's curve; 100 is the current output's colour.
    static QColor curveColor(int i);

    void setEqData(const EqData *src, int ch);
    void setCurrentEq(const EqData *src, int bandCount, int ch);
    void setBandData(int id, int ch, int freq, int qIndex, int gainRaw);
    void setFilter(int which, int filterType, int filterSlope);
    void setMaxFreq(int hz);
    void setCurveVisible(int on, int ch);
    void setGeqMode(int on);
    void setSelected(int id);
    void setBypass(int on);
    void setXoMarkersEnabled(int on);
    void setSectionValue(int index, double value);
    int freqToPermille(int f) const;
    int setCrossoverPermille(int which, int permille);
    double freqToX(double f) const;

    // Read-only state for the owner and for checks.
    int currentOutput() const { return currentChannel; }
    int selection() const { return selectedId; }
    int maxFrequency() const { return maxFreq; }
    bool isPressed() const { return pressed; }
    bool rightQDragActive() const { return hits.rightQDrag; }
    bool leftQDragActive() const { return hits.leftQDrag; }
    const EqData &eqCopyOf(int ch) const;
    const EqChart::BandModel &bandModelOf(int ch) const;
    const EqChart::Geometry &plotGeometry() const { return geo; }
    const EqChart::HitAreas &hitAreas() const { return areas; }
    QPointF markerCentre(int id) const { return markerPos.value(id); }
    bool hasMarker(int id) const { return markerPos.contains(id); }
    QPixmap chartPixmap() const { return composedPixmap; }

    // The caches (sample tables, band curves, per-output curves, rendered
    // layers) are on by default; switched off, every redraw starts from
    // scratch, which draws exactly the same pixels, only slower.
    void setCachingEnabled(bool on);
    bool cachingEnabled() const { return caching; }

    // While held, a redraw only notes that one is due, and so does a new grid (a resize or
    // an axis change); the release draws once. For an owner that hands over many outputs in
    // a row with no paint between them, or that is shown and then refreshed.
    void holdRedraws(bool on);

public slots:
    void upData();
    void drawDotBg();

signals:
    void sigDataChange(int i, int F, int Q, int G);
    void sigCurrentSelectChange(int i);
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // One output's computed curve with what it was computed from, and its
    // rendered layer when it is drawn as another output's curve.
    struct CurveCache
    {
        bool valid = false;
        quint64 gridSerial = 0;
        EqChart::BandModel model;
        EqChart::SectionTable hp{};
        EqChart::SectionTable lp{};
        std::array<bool, EqChart::Bands> bandValid{};
        std::array<EqChart::Band, EqChart::Bands> bandKey{};
        QVector<QVector<double>> bandDb;
        bool xoValid = false;
        QVector<double> xoDb;
        QVector<double> y;
        quint64 serial = 0;
        quint64 pathSerial = 0;
        QPainterPath curvePath;
        QPainterPath fillPath;
        quint64 layerSerial = 0;
        qint64 layerGridKey = 0;
        QImage layer;
        QPoint layerPos;
    };

    void updateLayout();
    void clearMarkers();
    void computeMarkers();
    void buildBandModel(int ch, int count);
    void setSections(int ch, int which, int filterType, int filterSlope);
    void computeCurve(int ch);
    void buildCurvePath(int ch);
    void buildFillPath(int ch);
    void redrawAll();
    void requestGrid();
    void flushGrid();
    void drawGrid();
    void drawCurves();
    void drawCurvesDirect(const QVector<int> &others);
    void drawCurvesLayered(const QVector<int> &others);
    void drawCurrentCurve(QPainter &painter);
    void renderLayer(int ch);
    void drawLayers(QPixmap &target, const QVector<int> &outputs);
    void drawMarkers();
    void drawMarker(QPainter &painter, int id, QPointF pos);
    void drawArrow(QPointF start, QPointF tip, QPainter &painter);
    void drawBypassText();
    QVector<int> otherCurves() const;
    int selectedQIndex() const;
    int hitTest(QPointF point);
    void setCrossoverFreq(int which, int f);
    void dragStep(QPoint p);
    void moveTail();
    bool validOutput(int ch) const { return ch >= 0 && ch < ChannelRecordCount; }

    static QColor bgColor;
    static QColor gridColor;
    static QColor mainGridColor;
    static QColor textColor;
    static QColor fillColor;

    int currentChannel = 0;
    EqChart::Geometry geo;
    QMap<int, QPointF> markerPos;
    EqChart::HitAreas areas;
    EqChart::HitState hits;
    QPoint pressPos;
    int selectedId = -1;
    bool pressed = false;
    bool xoMarkersEnabled = true;
    int geqMode = 0;
    int maxFreq = 20000;
    int pressQIndex = 0;
    std::array<int, OutputMax> showCurve{};
    EqChart::SectionTable hpfSection{};
    EqChart::SectionTable lpfSection{};
    std::array<EqChart::BandModel, ChannelRecordCount> bandModel;
    std::array<EqData, ChannelRecordCount> eqCopy;
    QPixmap gridPixmap;
    QPixmap composedPixmap;
    QTimer *redrawTimer = nullptr;

    bool caching = true;
    bool redrawHeld = false;
    bool redrawDue = false;
    bool gridDue = false;
    EqChart::SampleGrid grid;
    quint64 gridSerial = 0;
    quint64 serialCounter = 0;
    std::array<CurveCache, ChannelRecordCount> curves;
    // Grid plus the other curves below the current one, and the whole curve
    // layer, each with what it was built from.
    QPixmap belowPixmap;
    QVector<quint64> belowKey;
    QPixmap curvesPixmap;
    QVector<quint64> curvesKey;
    QImage scratch;
};

#endif // CTOUCHVIEWPEQ_H
