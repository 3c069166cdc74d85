#include "communicationthread.h"
#include "presettests.h"
#include "testsuites.h"

#include <QApplication>

// Runs every test class; "test_presets <class> [function...]" runs one class.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    presettests::prepare();
    const int result = kemrtest::runSuites(argc, argv, {
        {"DialogFrameTest", runDialogFrameTests},
        {"PresetDialogTest", runPresetDialogTests},
        {"PresetTest", runPresetTests},
        {"FirmwareTest", runFirmwareTests},
    });
    communication::CommunicationThread::shutdown();
    return result;
}
