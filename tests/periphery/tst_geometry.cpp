#include "peripherytests.h"

#include "advancedwindows.h"
#include "alldata.h"
#include "communicationthread.h"
#include "deviceemulator.h"
#include "loginwindows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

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
