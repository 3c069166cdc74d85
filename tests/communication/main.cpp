/*
 * Bundles the communication test classes into one program: main creates the QCoreApplication the
 * tests rely on, then passes the arguments and a table mapping each class name to its runner to
 * kemrtest::runSuites, whose result becomes the exit code.
 */
#include "testsuites.h"

#include <QCoreApplication>

int runEmulatorTests(int argc, char **argv);
int runFrameParserTests(int argc, char **argv);
int runFrameFilterTests(int argc, char **argv);
int runTransportTests(int argc, char **argv);
int runWorkerTests(int argc, char **argv);
int runWorkerThreadTests(int argc, char **argv);

// One test program for the communication area; "tst_communication TestWorker [function...]" runs one class.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return kemrtest::runSuites(argc, argv, {
        {"TestEmulator", runEmulatorTests},
        {"TestFrameParser", runFrameParserTests},
        {"TestFrameFilter", runFrameFilterTests},
        {"TestTransport", runTransportTests},
        {"TestWorker", runWorkerTests},
        {"TestWorkerThread", runWorkerThreadTests},
    });
}
