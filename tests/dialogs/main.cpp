#include "dialogtests.h"
#include "testsuites.h"

#include <QApplication>

// Runs every test class; "tst_dialogs SteerTest [function...]" runs one class.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return kemrtest::runSuites(argc, argv, {
        {"FrameTest", runFrameTests},
        {"ValueDialogTest", runValueDialogTests},
        {"SteerTest", runSteerTests},
        {"DeviceTest", runDeviceTests},
    });
}
