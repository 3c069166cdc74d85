#pragma once

#include <QByteArray>
#include <QString>

namespace communication {

// Lowercase hex text of a byte string for the log, with the passwords of
// group 0xC0 frames written as asterisks.
QString maskedHex(const QByteArray &bytes);

} // namespace communication
