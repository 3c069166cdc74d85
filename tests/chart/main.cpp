#include "charttests.h"

#include <QApplication>
#include <cstring>

// Runs every test class; "test_chart TestCTouchViewPEQ [function...]" runs one class.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    struct Suite {
        const char *name;
        int (*run)(int, char **);
    };
    const Suite suites[] = {
        {"TestEqChart", runEqChartTests},
        {"TestCTouchViewPEQ", runViewTests},
    };
    if (argc > 1) {
        for (const Suite &suite : suites) {
            if (std::strcmp(argv[1], suite.name) == 0) {
                argv[1] = argv[0];
                return suite.run(argc - 1, argv + 1) == 0 ? 0 : 1;
            }
        }
    }
    int failures = 0;
    for (const Suite &suite : suites)
        failures += suite.run(argc, argv);
    return failures == 0 ? 0 : 1;
}
