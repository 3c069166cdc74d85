#include "peripherytests.h"
#include "testsuites.h"

#include <QApplication>

// Runs every test class; "test_periphery ResourceTest [function...]" runs one class.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return kemrtest::runSuites(argc, argv, {
        {"SingleInstanceTest", runSingleInstanceTests},
        {"ResourceTest", runResourceTests},
    });
}
