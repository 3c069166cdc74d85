#ifndef PROGRAMSTART_H
#define PROGRAMSTART_H

// The program from its first line to the end of its event loop; returns the loop's result.
// The program's entry and the start-up benchmark both run it.
int runProgram(int &argc, char **argv);

#endif // PROGRAMSTART_H
