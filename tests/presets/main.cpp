/*
 * Creates the application, prepares the working folder and the shared model, then runs the
 * firmware suite or the four other suites, depending on whether FIRMWARE_TESTS was defined at
 * build time.
 */
#include "communicationthread.h"
#include "presettests.h"
#include "testsuites.h"

#include <QApplication>

// Runs every test class of the program; "<program> <class> [function...]" runs one class.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    presettests::prepare();
#ifdef FIRMWARE_TESTS
    const int result = kemrtest::runSuites(argc, argv, {{"FirmwareTest", runFirmwareTests}});
#else
    const int result = kemrtest::runSuites(argc, argv, {
        {"DialogFrameTest", runDialogFrameTests},
        {"PresetDialogTest", runPresetDialogTests},
        {"PresetTest", runPresetTests},
        {"LinkLossTest", runLinkLossTests},
    });
#endif
    // The worker thread is stopped here, while the application object still exists.
    communication::CommunicationThread::shutdown();
    return result;
}
