// The program's start, ended at its main window's first frame.

#include "programstart.h"

int main(int argc, char *argv[])
{
    return runProgram(argc, argv);
}
