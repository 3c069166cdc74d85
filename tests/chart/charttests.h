#ifndef CHARTTESTS_H
#define CHARTTESTS_H

// Test classes of the chart area, run by main.cpp.
int runEqChartTests(int argc, char **argv);
int runViewTests(int argc, char **argv);

#endif // CHARTTESTS_H
