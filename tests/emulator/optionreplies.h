#pragma once

#include "devicestate.h"

#include <QByteArray>
#include <QList>

namespace emulator {

// The device's start state of the option records that the settings dialogs edit:
// what a load reports for a record nobody has set. Recognisable, not the program's defaults.
QByteArray startSensitivityRecord();     // 0x12 00, sixteen sensitivity codes
QByteArray startInputVolumeRecord();     // 0x13, input volumes
QByteArray startOptionARecord();         // 0x42, noise gate and main-source ratio
QByteArray startOptionBRecord();         // 0x43, power-saving time and power delays

// The option records a load reports: start state with every stored command laid over it.
QList<QByteArray> optionPayloads(const DeviceState &state);

// Answers to group 0xE1: entering and leaving learning, the named function, the
// acknowledged keys, save, clear and default.
QList<QByteArray> steerReplies(const QByteArray &payload, DeviceState &state);

// A key of the steering wheel pressed while the device learns: the device reports it
// with its level for the function named last. Nothing happens outside learning.
QList<QByteArray> steerKeyPress(DeviceState &state, int line, int level);
// The same on the emulated device, under its lock.
void pressSteerKey(int line, int level);

// Keys the device reports after "default": one per function on line 0.
QList<SteerKey> defaultSteerKeys();

} // namespace emulator
