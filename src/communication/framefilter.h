#pragma once

#include <QByteArray>

namespace communication {

// Decides when a newer command frame may take the place of a waiting one:
// only when it sets the same fields of the same target (output, band, mixer
// row and input, source, preset, key), so a dragged slider collapses to its
// newest value while edits of other fields or targets all leave.
class FrameFilter
{
public:
    static bool replaces(const QByteArray &waiting, const QByteArray &newer);

    // What a frame addresses: command group, target bytes and set fields.
    static QByteArray signature(const QByteArray &frame);
};

} // namespace communication
