#ifndef TESTSUITES_H
#define TESTSUITES_H

#include <initializer_list>

namespace kemrtest {

// One Qt Test class of a test program, run through its own qExec wrapper.
struct Suite {
    const char *name;
    int (*run)(int argc, char **argv);
};

// Runs every suite, or only the one named by the first argument ("prog Suite [function...]");
// returns the program's exit code.
int runSuites(int argc, char **argv, std::initializer_list<Suite> suites);

} // namespace kemrtest

#endif // TESTSUITES_H
