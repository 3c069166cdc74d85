#include "locktests.h"
#include "testsuites.h"

#include <QApplication>

// Runs every test class; "test_lock <class> [function...]" runs one class.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    locktests::prepare();
    return kemrtest::runSuites(argc, argv, {
        {"LockDialogTest", runLockDialogTests},
        {"DataLockTest", runDataLockTests},
    });
}
