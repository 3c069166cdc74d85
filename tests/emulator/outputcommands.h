#pragma once

#include "replybuilder.h"

namespace emulator {

// The device's side of the main window's editors: the whole-equaliser command and
// the equaliser mode (group 0x44, answered with reply 0x44) and the output-wide
// commands of group 0x42 (output reset, bridge, link direction, amplifier mode).
void addOutputCommands(ReplyBuilder &builder);

// The device's answer to a group 0x44 command: the command's record echoed.
QList<QByteArray> equaliserStateReply(const QByteArray &payload, DeviceState &state);

// What a group 0x42 command does besides storing its fields: an output reset
// gives every output the default roles (1) or no role (2).
void applyOutputReset(const QByteArray &payload, DeviceState &state);

} // namespace emulator
