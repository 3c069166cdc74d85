#pragma once

#include "devicestate.h"

#include <QByteArray>
#include <QList>

namespace emulator {

// The device's start state: what a load reports for a record nobody has set.
// Recognisable values, none of them the program's defaults.
QByteArray startChannelRecord(int record);          // 0x01 reply, record 0..19, 20 master
QByteArray startMixRecord(int form, int output);     // 0x10 reply, form 0x00 or 0x01
QByteArray startSourceRecord();                       // 0x10 F1 reply
QByteArray startBandRecord(int output, int band);     // 0x20 reply, one band

// The stored record of start's key (group and targetSize bytes) laid over the start record.
QByteArray current(const DeviceState &state, const QByteArray &start, int targetSize);

// Answers to the load group 0xF0: identify, channel, mixer and equaliser data.
QList<QByteArray> loadReplies(const QByteArray &payload, DeviceState &state);

} // namespace emulator
