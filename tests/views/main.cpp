#include "testsuites.h"
#include "viewtests.h"

#include <QApplication>

// Runs every test class; "test_views <class> [function...]" runs one class.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    viewtests::prepareModel();
    return kemrtest::runSuites(argc, argv, {
        {"ChannelWindowsTest", runChannelTests},
        {"DelayTest", runDelayTests},
        {"MixerTest", runMixerTests},
    });
}
