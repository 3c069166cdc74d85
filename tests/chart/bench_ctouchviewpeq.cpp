// Benchmark of the equaliser chart on an 800 x 300 view with the 40 kHz axis:
// (a) one drag step with all 20 curves shown, (b) the same step with only the
// current curve, (c) a full first paint with all 20 curves, and for reference
// (d) the drag step of (a) with the caches switched off.
// Run: QT_QPA_PLATFORM=offscreen build/tests/chart/bench_ctouchviewpeq --benchmark_repetitions=5

#include "ctouchviewpeq.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

CTouchViewPEQ *view = nullptr;
const int Current = 0;   // every other curve lies above the current one: the most layers per step
const int DraggedBand = 17;

EqData outputData(int ch)
{
    EqData e{};
    e.hpfFreq = 20 + 15 * ch;
    e.lpfFreq = 20000 - 600 * ch;
    e.hpfSlope = quint8(1 + ch % 7);
    e.lpfSlope = quint8(1 + (ch + 3) % 7);
    e.hpfType = quint8(ch % 3);
    e.lpfType = quint8((ch + 1) % 3);
    for (int k = 0; k < BandCount; ++k) {
        e.gain[k] = quint8(120 + ((k * 7 + ch * 13) % 61) - 30);
        e.savedGain[k] = 120;
        e.qIndex[k] = (k * 17 + ch * 5) % 200;
        e.freq[k] = ThirdOctaveFreqs[k];
        e.bandType[k] = (k + ch) % 9 == 0 ? 3 : 0;
    }
    e.bandCount = BandCount;
    return e;
}

void send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(view->mapToGlobal(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

void showCurves(bool all)
{
    for (int ch = 0; ch < OutputMax; ++ch)
        view->setCurveVisible(all && ch != Current ? 1 : 0, ch);
    view->upData();
    view->repaint();
}

// Each step moves band 17 between two points, so the curve really changes.
void dragSteps(benchmark::State &state, bool allCurves, bool caching)
{
    view->setCachingEnabled(caching);
    showCurves(allCurves);
    const QPoint start = view->markerCentre(DraggedBand).toPoint();
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        const QPoint to = start + QPoint(step % 2 ? 6 : -6, step % 2 ? -20 : 20);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        ++step;
    }
    send(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    view->setCachingEnabled(true);
}

void dragAllCurves(benchmark::State &state)
{
    dragSteps(state, true, true);
}

void dragCurrentCurve(benchmark::State &state)
{
    dragSteps(state, false, true);
}

void firstPaintAllCurves(benchmark::State &state)
{
    showCurves(true);
    for (auto _ : state) {
        view->setCachingEnabled(true);   // drops every cache
        view->setMaxFreq(40000);         // grid, curves, markers from scratch
        view->repaint();
    }
}

void dragAllCurvesWithoutCaches(benchmark::State &state)
{
    dragSteps(state, true, false);
}

// Keeps the real time of each benchmark (the median when repeated) for the ratio at the end.
class Recorder : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const std::string &name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration && !medians.count(name))
                times[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                times[name] = run.GetAdjustedRealTime();
                medians[name] = true;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    std::map<std::string, bool> medians;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    CTouchViewPEQ::setBgColor(QColor(41, 44, 51));
    CTouchViewPEQ::setGridColor(QColor(115, 117, 119));
    CTouchViewPEQ::setTextColor(QColor(115, 117, 119));
    CTouchViewPEQ::setMainGridColor(QColor(115, 117, 119));
    CTouchViewPEQ::setFillColor(QColor(2, 136, 255, 50));
    CTouchViewPEQ chart;
    view = &chart;
    chart.resize(800, 300);
    chart.show();
    QApplication::processEvents();
    chart.setMaxFreq(40000);
    for (int ch = 0; ch < OutputMax; ++ch) {
        const EqData e = outputData(ch);
        chart.setEqData(&e, ch);
    }
    const EqData current = outputData(Current);
    chart.setCurrentEq(&current, BandCount, Current);

    benchmark::RegisterBenchmark("a_drag_step_20_curves", dragAllCurves)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("b_drag_step_current_curve", dragCurrentCurve)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("c_first_paint_20_curves", firstPaintAllCurves)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("d_drag_step_20_curves_no_caches", dragAllCurvesWithoutCaches)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    const double a = recorder.times["a_drag_step_20_curves"];
    const double b = recorder.times["b_drag_step_current_curve"];
    if (a > 0 && b > 0)
        std::printf("ratio (a) / (b) = %.2f (goal <= 1.5)\n", a / b);
    return 0;
}
