#include "devicestate.h"

#include "protocol.h"

namespace emulator {

namespace {

const int MuteRoleByte = 15;

} // namespace

int DeviceState::targetSize(const QByteArray &payload)
{
    switch (static_cast<uchar>(payload.at(0))) {
    case protocol::GroupOutput:
    case protocol::GroupOutputAlt:
    case protocol::GroupSensitivity:
    case protocol::GroupOutputExtra:
    case protocol::GroupEqState:
    case protocol::GroupPresetName:
        return 1;
    case protocol::GroupMixer:
    case protocol::GroupMixerAlt:
        // Source record F1 or mixer row 00/01 followed by the output.
        return payload.size() > 1 && static_cast<uchar>(payload.at(1)) == 0xF1 ? 1 : 2;
    case protocol::GroupEqBand:
    case protocol::GroupEqBandType:
        return 2;
    default:
        return 0;
    }
}

void DeviceState::apply(const QByteArray &payload)
{
    if (payload.isEmpty())
        return;
    const int target = qMin(targetSize(payload), payload.size() - 1);
    const QByteArray key = payload.left(1 + target);
    QByteArray &stored = records[key];
    if (stored.size() < payload.size())
        stored.append(QByteArray(payload.size() - stored.size(), char(protocol::NotSet)));
    stored.replace(0, key.size(), key);
    const bool outputGroup = static_cast<uchar>(payload.at(0)) == protocol::GroupOutput
                             || static_cast<uchar>(payload.at(0)) == protocol::GroupOutputAlt;
    for (int i = key.size(); i < payload.size(); ++i) {
        const uchar b = static_cast<uchar>(payload.at(i));
        if (outputGroup && i == MuteRoleByte) {
            // Mute code in bits 7-6 (3: not set), role in bits 5-0 (0x3F: not set).
            uchar merged = static_cast<uchar>(stored.at(i));
            if ((b >> 6) != 3)
                merged = static_cast<uchar>((merged & 0x3F) | (b & 0xC0));
            if ((b & 0x3F) != 0x3F)
                merged = static_cast<uchar>((merged & 0xC0) | (b & 0x3F));
            stored[i] = char(merged);
        } else if (b != protocol::NotSet) {
            stored[i] = char(b);
        }
    }
}

QByteArray DeviceState::record(quint8 group, const QByteArray &target) const
{
    return records.value(QByteArray(1, char(group)) + target);
}

} // namespace emulator
