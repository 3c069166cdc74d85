#ifndef TST_SHARE_H
#define TST_SHARE_H

int runFrameTests(int argc, char **argv);
int runConversionTests(int argc, char **argv);
int runCipherTests(int argc, char **argv);
int runLogFileTests(int argc, char **argv);

// Environment variable that turns the test program into the child of the fatal-log test.
constexpr char FatalChildVariable[] = "KEMR_FATAL_LOG_CHILD";

#endif // TST_SHARE_H
