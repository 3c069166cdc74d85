#include "peripherytests.h"
#include "testsuites.h"

#include <QApplication>

// Runs every test class; "test_periphery GeometryTest [function...]" runs one class.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return kemrtest::runSuites(argc, argv, {
        {"SingleInstanceTest", runSingleInstanceTests},
        {"AdvancedWindowsTest", runAdvancedWindowsTests},
        {"LoginWindowsTest", runLoginWindowsTests},
        {"GeometryTest", runGeometryTests},
        {"ResourceTest", runResourceTests},
    });
}
