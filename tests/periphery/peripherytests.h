#ifndef PERIPHERYTESTS_H
#define PERIPHERYTESTS_H

// Each file runs its own test class with QTest::qExec.
int runSingleInstanceTests(int argc, char **argv);
int runAdvancedWindowsTests(int argc, char **argv);
int runLoginWindowsTests(int argc, char **argv);
int runGeometryTests(int argc, char **argv);
int runResourceTests(int argc, char **argv);

#endif // PERIPHERYTESTS_H
