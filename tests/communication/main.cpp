#include <QCoreApplication>

int runEmulatorTests(int argc, char **argv);
int runFrameParserTests(int argc, char **argv);
int runFrameFilterTests(int argc, char **argv);
int runTransportTests(int argc, char **argv);
int runWorkerTests(int argc, char **argv);
int runWorkerThreadTests(int argc, char **argv);

// One test program for the communication area, one test class per part.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int failed = 0;
    failed += runEmulatorTests(argc, argv);
    failed += runFrameParserTests(argc, argv);
    failed += runFrameFilterTests(argc, argv);
    failed += runTransportTests(argc, argv);
    failed += runWorkerTests(argc, argv);
    failed += runWorkerThreadTests(argc, argv);
    return failed;
}
