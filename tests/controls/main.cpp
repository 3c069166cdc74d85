#include "controltests.h"
#include "testsuites.h"

#include <QApplication>

// Runs every test class; "test_controls DialogTest [function...]" runs one class.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return kemrtest::runSuites(argc, argv, {
        {"SliderTest", runSliderTests},
        {"LineEditTest", runLineEditTests},
        {"WidgetTest", runWidgetTests},
        {"DialogTest", runDialogTests},
    });
}
