#pragma once

#include "devicestate.h"

#include <QByteArray>
#include <QList>

namespace emulator {

// The device's lock passwords: group 0xC0 replaces all seven (six 0xFF bytes for an empty
// one) and is not answered; a load reports them before the channel data.
QList<QByteArray> storePasswords(const QByteArray &payload, DeviceState &state);
QByteArray passwordRecord(const DeviceState &state);   // the 0xC0 reply payload
QList<QByteArray> loadRepliesWithPasswords(const QByteArray &payload, DeviceState &state);

// Clear data and factory reset (group 0x46): with status 0 every stored record is forgotten,
// passwords included, so the next load reports the start state; any other status wipes nothing.
QList<QByteArray> clearData(const QByteArray &payload, DeviceState &state);

} // namespace emulator
