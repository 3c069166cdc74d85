#pragma once

#include <QList>

namespace emulator {

// One key the emulated device has learned: its line, slot, level and function.
struct SteerKey
{
    int line = 0;
    int slot = 0;
    int level = 0;
    int function = -1;
    bool acknowledged = false;
};

// The steering-wheel learning exchange as the emulated device keeps it.
struct SteerLearning
{
    bool learning = false;
    int function = -1;          // function named for the next key press
    int position = -1;          // its button column, as the program sent it
    QList<SteerKey> keys;       // learned since learning began
    QList<SteerKey> saved;      // kept by the device
    QList<int> actions;         // action codes received (0 enter, 1 save, 3 clear, 4 default, 5 exit)
};

} // namespace emulator
