#include "peripherytests.h"

#include "advancedwindows.h"
#include "alldata.h"
#include "communicationthread.h"
#include "deviceemulator.h"
#include "framelessframe.h"
#include "loginwindows.h"
#include "mainwindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <memory>

namespace {

// Rows for another screen than the one the run has are skipped; the program runs on the
// offscreen 800 x 600 screen and once more on a 1920 x 1080 virtual display.
bool onScreen(const QSize &screen)
{
    return QGuiApplication::primaryScreen()->geometry().size() == screen;
}

} // namespace

class GeometryTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void cleanupTestCase();
    void placement_data();
    void placement();
    void mainWindow_data();
    void mainWindow();
    void advanced_data();
    void advanced();
    void login_data();
    void login();
};

void GeometryTest::cleanup()
{
    WindowMaximized = false;
    MaximizeScale = 1.0f;
}

void GeometryTest::cleanupTestCase()
{
    communication::CommunicationThread::shutdown();
}

void GeometryTest::placement_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("placed");

    // A screen right of the primary one with a 40-pixel bar at its top; one left of it.
    const QRect right(1920, 40, 1280, 984);
    const QRect left(-1280, 0, 1280, 1024);
    const QRect small(0, 0, 800, 600);
    QTest::newRow("fits, centred in the area") << QSize(400, 300) << QSize(0, 0) << right
                                               << QRect(2360, 382, 400, 300);
    QTest::newRow("fits, odd margins truncated") << QSize(1201, 701) << QSize(0, 0) << left
                                                 << QRect(-1241, 161, 1201, 701);
    QTest::newRow("too wide, shrinks") << QSize(1200, 500) << QSize(0, 0) << small
                                       << QRect(0, 50, 800, 500);
    QTest::newRow("too wide, down to its minimum") << QSize(1200, 500) << QSize(1000, 0) << small
                                                   << QRect(0, 50, 1000, 500);
    QTest::newRow("too tall, shrinks") << QSize(600, 1100) << QSize(0, 0) << right
                                       << QRect(2260, 40, 600, 984);
    QTest::newRow("both, shrinks") << QSize(1200, 700) << QSize(0, 0) << QRect(0, 32, 800, 568)
                                   << QRect(0, 32, 800, 568);
    QTest::newRow("both, fixed size kept at the corner") << QSize(1050, 600) << QSize(1050, 600)
                                                         << QRect(100, 32, 800, 568)
                                                         << QRect(100, 32, 1050, 600);
    QTest::newRow("exact fit") << QSize(1280, 984) << QSize(1280, 984) << right << right;
}

// Pure placement: no window, no screen.
void GeometryTest::placement()
{
    QFETCH(QSize, size);
    QFETCH(QSize, minimum);
    QFETCH(QRect, area);
    QFETCH(QRect, placed);

    QCOMPARE(FramelessFrame::placement(size, minimum, area), placed);
}

void GeometryTest::mainWindow_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("placed");

    // The first size is 1200 x 700; on the small screen the window's minimum size may keep
    // it wider than the screen, never higher, and its corner stays at the screen's corner.
    QTest::newRow("800x600") << QSize(800, 600) << QRect(0, 0, 800, 600);
    QTest::newRow("1920x1080") << QSize(1920, 1080) << QRect(360, 190, 1200, 700);
}

// The main window opens inside the screen's free area, its title bar reachable, and is
// placed the same way when it gets its first size back.
void GeometryTest::mainWindow()
{
    QFETCH(QSize, screen);
    QFETCH(QRect, placed);
    if (!onScreen(screen))
        QSKIP("another screen size");

    emulator::DeviceEmulator::instance().reset();
    emulator::DeviceEmulator::instance().setOpenFails(true);
    auto window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *title = window->findChild<QWidget *>(QStringLiteral("TitleWidget"));
    QVERIFY(title);

    for (const char *step : {"opened", "first size again"}) {
        const QRect area = window->screen()->availableGeometry();
        const QRect expected(placed.topLeft(), placed.size().expandedTo(window->minimumSize()));
        QTRY_COMPARE(window->frameGeometry(), expected);
        QVERIFY2(area.contains(title->mapToGlobal(QPoint(0, 0))), step);
        window->resize(1200, 700);
    }
}

void GeometryTest::advanced_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<float>("scale");      // MaximizeScale while the main window is maximised; 0: not
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("pos");

    QTest::newRow("800x600") << QSize(800, 600) << 0.0f << QSize(400, 225) << QPoint(200, 187);
    QTest::newRow("800x600 maximised x1.5") << QSize(800, 600) << 1.5f << QSize(600, 338) << QPoint(100, 131);
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 0.0f << QSize(400, 225) << QPoint(760, 427);
    QTest::newRow("1920x1080 maximised x2") << QSize(1920, 1080) << 2.0f << QSize(800, 450) << QPoint(560, 315);
}

// The design size, scaled while the main window is maximised, centred on the screen.
void GeometryTest::advanced()
{
    QFETCH(QSize, screen);
    QFETCH(float, scale);
    QFETCH(QSize, size);
    QFETCH(QPoint, pos);
    if (!onScreen(screen))
        QSKIP("another screen size");

    WindowMaximized = scale > 0;
    MaximizeScale = scale;
    AdvancedWindows dialog;
    dialog.setTextUI();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.size(), size);
    QCOMPARE(dialog.minimumSize(), size);
    QCOMPARE(dialog.maximumSize(), size);
    QCOMPARE(dialog.pos(), pos);
}

void GeometryTest::login_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("pos");

    // A fifth of the screen, but not below the form's 300 x 145; placed by the computed size.
    QTest::newRow("800x600") << QSize(800, 600) << QSize(300, 145) << QPoint(320, 240);
    QTest::newRow("1920x1080") << QSize(1920, 1080) << QSize(384, 216) << QPoint(768, 432);
}

void GeometryTest::login()
{
    QFETCH(QSize, screen);
    QFETCH(QSize, size);
    QFETCH(QPoint, pos);
    if (!onScreen(screen))
        QSKIP("another screen size");

    emulator::DeviceEmulator::instance().reset();
    LoginWindows dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_COMPARE(dialog.size(), size);
    QCOMPARE(dialog.pos(), pos);
}

int runGeometryTests(int argc, char **argv)
{
    GeometryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_geometry.moc"
