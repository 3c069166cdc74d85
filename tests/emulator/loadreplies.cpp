/*
 * Builds the emulated device's answers to the load group: identify, then the channel, mixer and
 * equaliser rounds. Every record starts from a fixed start record, and current lays any record the
 * state holds under the same key over it, so unset fields keep their recognisable start values.
 * Each record list stops at a count, which roundSize shortens by one while
 * DeviceState::shortRounds asks for it. Replies are packed back to back as reply frames or, when
 * bulkLoad is set, as one bulk frame of marker-prefixed records.
 */
#include "loadreplies.h"

#include "alldata.h"
#include "frames.h"
#include "optionreplies.h"
#include "protocol.h"

namespace emulator {

namespace {

// The number of ordinary outputs; a channel round adds one more record past them.
const int Outputs = 20;

} // namespace

QByteArray current(const DeviceState &state, const QByteArray &start, int targetSize)
{
    // A scratch state, so applying both records merges them by DeviceState::apply's rules without
    // touching the real state.
    DeviceState merged;
    merged.apply(start);
    // The key is the group byte plus targetSize target bytes; for startBandRecord(3, 7) with
    // targetSize 2 it is the group, 3 and 7.
    const QByteArray key = start.left(1 + targetSize);
    const QByteArray stored = state.records.value(key);
    if (!stored.isEmpty())
        merged.apply(stored);
    return merged.records.value(key);
}

namespace {

// Many short frames in one stream, so they fill whole reports.
QByteArray frames(const QList<QByteArray> &payloads)
{
    QByteArray bytes;
    for (const QByteArray &p : payloads)
        bytes += replyFrame(p);
    return bytes;
}

QList<QByteArray> channelPayloads(const DeviceState &state, int count)
{
    QList<QByteArray> list;
    // r runs through Outputs inclusive, so a full round has Outputs + 1 = 21 records.
    for (int r = 0; r <= Outputs && list.size() < count; ++r)
        list << current(state, startChannelRecord(r), 1);
    return list;
}

QList<QByteArray> mixerPayloads(const DeviceState &state, int count)
{
    QList<QByteArray> list;
    // The source record is added without a count check, so a mixer round never has fewer than one
    // record.
    list << current(state, startSourceRecord(), 1);
    for (int ch = 0; ch < Outputs && list.size() < count; ++ch)
        list << current(state, startMixRecord(0x00, ch), 2);
    for (int ch = 0; ch < Outputs && list.size() < count; ++ch)
        list << current(state, startMixRecord(0x01, ch), 2);
    return list;
}

QList<QByteArray> bandPayloads(const DeviceState &state, int count)
{
    QList<QByteArray> list;
    for (int ch = 0; ch < Outputs; ++ch) {
        // The count check sits only on the inner loop: once the list is full, the remaining
        // outputs add nothing.
        for (int b = 0; b < BandCount && list.size() < count; ++b)
            list << current(state, startBandRecord(ch, b), 2);
    }
    return list;
}

// Round of a phase: the full set, or one reply fewer than the window counts on.
int roundSize(DeviceState &state, int phase, int expected, int full)
{
    // Each pending short round of a phase is spent once; with shortRounds[0] at 1, one channel
    // round carries 16 records and later rounds are full again.
    if (state.shortRounds[phase] > 0) {
        --state.shortRounds[phase];
        return expected - 1;
    }
    return full;
}

} // namespace

QByteArray startChannelRecord(int record)
{
    // Indexed by record, so an ordinary record must be 0..19.
    static const quint8 roles[Outputs] = {6,  12, 14, 17, 13, 16, 19, 20, 27, 31,
                                          28, 32, 29, 33, 22, 23, 35, 35, 35, 35};
    QByteArray p;
    p.append(char(protocol::GroupOutput));
    if (record == MasterRecord) {
        // Master: volume index 45, not muted.
        p.append(char(protocol::MasterOutputByte));
        p.append(char(45));
        p.append(char(0));
        p.append(QByteArray(11, char(protocol::NotSet)));
        p.append(char(0x3F));
        return p;
    }
    // Worked for record 3: level 553 goes out as 55 and 3, delay 384 as 1 and 128, high-pass 43,
    // low-pass 17700.
    const int level = 550 + record;                 // -5.0 dB and a little more per output
    const int delay = 96 * (record + 1);
    const int hpf = 40 + record;
    const int lpf = 18000 - 100 * record;
    p.append(char(record));
    p.append(char(level / 10));
    p.append(char(level % 10));
    p.append(char(delay >> 8));
    p.append(char(delay & 0xFF));
    p.append(char(hpf >> 8));
    p.append(char(hpf & 0xFF));
    p.append(char(FilterSlope::Oct18));
    p.append(char(FilterType::Butterworth));
    p.append(char(lpf >> 8));
    p.append(char(lpf & 0xFF));
    p.append(char(FilterSlope::Oct24));
    p.append(char(FilterType::Bessel));
    p.append(char(record % 2));
    // Only output 2 starts muted; its role byte becomes 0x40 | 14 = 0x4E.
    const int mute = record == 2 ? 1 : 0;
    p.append(char(mute << 6 | roles[record]));
    return p;
}

QByteArray startMixRecord(int form, int output)
{
    QByteArray p;
    p.append(char(protocol::GroupMixer));
    p.append(char(form));
    p.append(char(output));
    // Form 0x00 carries HighLevelInputCount values and any other form six; for output 2 under form
    // 0x01 they are 12 to 17.
    const int count = form == 0x00 ? HighLevelInputCount : 6;
    for (int i = 0; i < count; ++i)
        p.append(char(form == 0x00 ? (output * 3 + i) % 50 : 10 + output + i));
    return p;
}

QByteArray startSourceRecord()
{
    QByteArray p;
    p.append(char(protocol::GroupMixer));
    p.append(char(0xF1));
    p.append(char(SourceCode::Bluetooth));
    p.append(char(SourceCode::Optical));
    return p;
}

QByteArray startBandRecord(int output, int band)
{
    // Worked for output 1, band 0: the centre frequency plus 1, q 1000, gain 120 + 0 - 6 + 1 =
    // 115.
    const int freq = ThirdOctaveFreqs[band] + output;
    const int q = 1000 + 100 * (band % 10);
    const int gain = 120 + (band % 13) - 6 + output % 3;
    QByteArray p;
    p.append(char(protocol::GroupEqBand));
    p.append(char(output));
    p.append(char(band));
    p.append(char(freq >> 8));
    p.append(char(freq & 0xFF));
    p.append(char(q >> 8));
    p.append(char(q & 0xFF));
    p.append(char(gain));
    return p;
}

QList<QByteArray> loadReplies(const QByteArray &payload, DeviceState &state)
{
    // Byte 1 picks the load kind; a shorter payload or an unknown kind gets no answer.
    if (payload.size() < 2)
        return {};
    switch (static_cast<uchar>(payload.at(1))) {
    case protocol::LoadIdentify: {
        QByteArray p;
        p.append(char(protocol::ReplyIdentify));
        p.append(char(state.modelIndex));
        // After the model index come three zero bytes, then the UTF-8 name ended by a zero byte.
        p.append(QByteArray(3, '\0'));
        p.append(state.modelName.toUtf8());
        p.append('\0');
        return {replyFrame(p)};
    }
    case protocol::LoadChannels: {
        if (state.bulkLoad) {
            // The whole state in one long frame; the window needs no end markers then.
            QList<QByteArray> records = channelPayloads(state, 1000);
            records += mixerPayloads(state, 1000);
            records += bandPayloads(state, 1000);
            records += optionPayloads(state);
            QByteArray bulk;
            for (const QByteArray &r : records)
                bulk += QByteArray(protocol::BulkRecordMarker, protocol::BulkRecordMarkerSize) + r;
            return {bulkFrame(bulk)};
        }
        const int n = roundSize(state, 0, 17, Outputs + 1);
        // + binds tighter than <<, so the end marker follows channels and options together; all
        // these frames travel as one byte string in a single list entry.
        return {frames(channelPayloads(state, n) + optionPayloads(state) << QByteArray::fromHex("f001f100"))};
    }
    case protocol::LoadMixer: {
        const int n = roundSize(state, 1, 33, 1 + 2 * Outputs);
        return {frames(mixerPayloads(state, n) << QByteArray::fromHex("f002ffff"))};
    }
    case protocol::LoadEqualiser: {
        const int n = roundSize(state, 2, 496, Outputs * BandCount);
        return {frames(bandPayloads(state, n) << QByteArray::fromHex("f003f100"))};
    }
    default:
        return {};
    }
}

} // namespace emulator
