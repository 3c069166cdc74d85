/*
 * Runs a test program's Qt Test suites: a first argument that names a suite runs only that suite,
 * otherwise every suite runs with the full argument list.
 */
#include "testsuites.h"

#include <cstring>

namespace kemrtest {

int runSuites(int argc, char **argv, std::initializer_list<Suite> suites)
{
    if (argc > 1) {
        for (const Suite &suite : suites) {
            if (std::strcmp(argv[1], suite.name) == 0) {
                // Moves the program name over the suite name, so "prog MixerTest f" reaches the
                // suite as "prog f".
                argv[1] = argv[0];
                return suite.run(argc - 1, argv + 1) == 0 ? 0 : 1;
            }
        }
    }
    int failures = 0;
    for (const Suite &suite : suites)
        failures += suite.run(argc, argv);
    return failures == 0 ? 0 : 1;
}

} // namespace kemrtest
