#include "viewtests.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    viewtests::prepareModel();
    int failures = 0;
    failures += runChannelTests(argc, argv);
    failures += runDelayTests(argc, argv);
    failures += runMixerTests(argc, argv);
    return failures == 0 ? 0 : 1;
}
