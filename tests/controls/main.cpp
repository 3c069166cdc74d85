#include "controltests.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    failures += runSliderTests(argc, argv);
    failures += runLineEditTests(argc, argv);
    failures += runWidgetTests(argc, argv);
    failures += runDialogTests(argc, argv);
    return failures == 0 ? 0 : 1;
}
