#include "devicestate.h"

#include "protocol.h"

#include <QVector>

namespace emulator {

namespace {

const int MuteRoleByte = 15;

// Payload positions of the group's 16-bit fields (high byte first). Such a field is
// not set only when its high byte is 0xFF: its low byte may be 0xFF as a value.
QVector<int> wordFields(uchar group)
{
    switch (group) {
    case protocol::GroupOutput:
    case protocol::GroupOutputAlt:
        return {4, 6, 10};   // delay, high-pass and low-pass frequencies
    case protocol::GroupOutputExtra:
        return {4};          // phase angle
    case protocol::GroupEqBand:
        return {3, 5};       // frequency, Q
    case protocol::GroupOptionB:
        return {4};          // power-saving time
    case protocol::GroupSteerKeys:
        return {3};          // key level
    default:
        return {};
    }
}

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
    const uchar group = static_cast<uchar>(payload.at(0));
    const bool outputGroup = group == protocol::GroupOutput || group == protocol::GroupOutputAlt;
    const QVector<int> words = wordFields(group);
    for (int i = key.size(); i < payload.size(); ++i) {
        const uchar b = static_cast<uchar>(payload.at(i));
        if (i + 1 < payload.size() && words.contains(i)) {
            if (b != protocol::NotSet)
                stored.replace(i, 2, payload.mid(i, 2));
            ++i;
        } else if (outputGroup && i == MuteRoleByte) {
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
