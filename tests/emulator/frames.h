#pragma once

#include <QByteArray>

namespace emulator {

// Whole frames around a payload, with length and checksum.
QByteArray commandFrame(const QByteArray &payload);
QByteArray replyFrame(const QByteArray &payload);
QByteArray bulkFrame(const QByteArray &payload);

// The payload of a valid command frame at the start of bytes; empty otherwise.
QByteArray commandPayload(const QByteArray &bytes);

} // namespace emulator
