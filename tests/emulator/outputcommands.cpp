/*
 * Registers the device's answer to the equaliser-state group and the output-reset effect of option
 * A. Both work by applying hand-built records to DeviceState, so a later load reports the reset
 * values as if the program had sent them.
 */
#include "outputcommands.h"

#include "alldata.h"
#include "frames.h"
#include "protocol.h"

namespace emulator {

namespace {

const int Outputs = 20;
const int EqReset = 0;
const int ResetDefault = 1;
const int ResetClear = 2;
// Role byte of the channel record: mute bits 7-6 (3: not set), role bits 5-0.
const int RoleByte = 15;

void setRole(DeviceState &state, int output, int role)
{
    // A channel record of NotSet apart from output and role byte, so applying it changes only the
    // role; role 6 gives 0xC6.
    QByteArray p(1 + RoleByte, char(protocol::NotSet));
    p[0] = char(protocol::GroupOutput);
    p[1] = char(output);
    p[RoleByte] = char(0xC0 | role);
    state.apply(p);
}

// Flat bands on the third-octave centres, Q index 60, every band a peak filter.
void resetBands(DeviceState &state, int output)
{
    // Each band gets two records: its centre frequency with this Q and gain 120, then its type as
    // a peak.
    const int q = AllData::qIndexToWire(60);
    for (int b = 0; b < BandCount; ++b) {
        const int freq = ThirdOctaveFreqs[b];
        QByteArray band;
        band.append(char(protocol::GroupEqBand)).append(char(output)).append(char(b));
        band.append(char(freq >> 8)).append(char(freq & 0xFF));
        band.append(char(q >> 8)).append(char(q & 0xFF));
        band.append(char(120));
        state.apply(band);
        QByteArray type;
        type.append(char(protocol::GroupEqBandType)).append(char(output)).append(char(b));
        type.append(char(EqBandType::Peak));
        state.apply(type);
    }
}

} // namespace

QList<QByteArray> equaliserStateReply(const QByteArray &payload, DeviceState &state)
{
    // Stored first, even when too short to answer; a payload under four bytes is kept but not
    // echoed.
    state.apply(payload);
    if (payload.size() < 4)
        return {};
    const int output = static_cast<uchar>(payload.at(1));
    // Outputs 20 and above skip the band reset but are still echoed.
    if (output < Outputs && static_cast<uchar>(payload.at(2)) == EqReset)
        resetBands(state, output);
    return {replyFrame(payload)};
}

void applyOutputReset(const QByteArray &payload, DeviceState &state)
{
    // The same values as the start table in startChannelRecord, so a default reset restores the
    // start roles.
    static const int defaultRoles[Outputs] = {6,  12, 14, 17, 13, 16, 19, 20, 27, 31,
                                              28, 32, 29, 33, 22, 23, 35, 35, 35, 35};
    if (payload.size() < 10)
        return;
    // Byte 9 carries the reset kind; any value but 1 or 2 changes nothing.
    const int reset = static_cast<uchar>(payload.at(9));
    for (int output = 0; output < Outputs; ++output) {
        if (reset == ResetDefault)
            setRole(state, output, defaultRoles[output]);
        else if (reset == ResetClear)
            setRole(state, output, 0);
    }
}

void addOutputCommands(ReplyBuilder &builder)
{
    builder.set(protocol::GroupEqState, equaliserStateReply);
    // Option A also has presetDeleteReplies as its builder; this effect runs besides it.
    builder.addEffect(protocol::GroupOptionA, applyOutputReset);
}

} // namespace emulator
