#include "charttests.h"
#include "testsuites.h"

#include <QApplication>

// Runs every test class; "test_chart TestCTouchViewPEQ [function...]" runs one class.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return kemrtest::runSuites(argc, argv, {
        {"TestEqChart", runEqChartTests},
        {"TestCTouchViewPEQ", runViewTests},
    });
}
