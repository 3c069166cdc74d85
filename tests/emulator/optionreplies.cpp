/*
 * Supplies the start state of the option groups and plays the device's side of steering-wheel key
 * learning. optionPayloads overlays the stored commands on the start records for a load. For
 * learning, steerReplies drives SteerLearning through its actions: start clears the learned keys,
 * a naming command sets the function for the next press, steerKeyPress (reached from tests through
 * pressSteerKey) adds a key and reports it, the program's echo acknowledges it, and save keeps
 * only the acknowledged keys.
 */
#include "optionreplies.h"

#include "alldata.h"
#include "deviceemulator.h"
#include "frames.h"
#include "loadreplies.h"
#include "protocol.h"

namespace emulator {

namespace {

const int SteerRecordSize = 6;
// The level reported for a press whose level exceeds 4095.
const int NoKeyLevel = 0xFFFF;

QByteArray record(int group, int size)
{
    // Every byte but the group starts NotSet, so a field nobody fills reads as unreported.
    QByteArray p(1 + size, char(protocol::NotSet));
    p[0] = char(group);
    return p;
}

// Status reply of the learning exchange: 0 learning, 1 saved, 3 cleared, 4 default, 5 left.
QByteArray statusFrame(int status)
{
    QByteArray p = record(protocol::GroupSteerKeys, SteerRecordSize);
    p[1] = char(status);
    return replyFrame(p);
}

QByteArray keyFrame(const SteerKey &key)
{
    QByteArray p = record(protocol::GroupSteerKeys, SteerRecordSize);
    // Function in byte 2, level big-endian in bytes 3 and 4, slot in 5, line in 6; the status byte
    // 1 stays NotSet.
    p[2] = char(key.function);
    p[3] = char(key.level >> 8);
    p[4] = char(key.level & 0xFF);
    p[5] = char(key.slot);
    p[6] = char(key.line);
    return replyFrame(p);
}

SteerKey *findKey(QList<SteerKey> &keys, int line, int slot)
{
    for (SteerKey &key : keys) {
        if (key.line == line && key.slot == slot)
            return &key;
    }
    return nullptr;
}

} // namespace

QByteArray startSensitivityRecord()
{
    static const int codes[] = {124, 118, 112, 108, 105, 102, 99};
    QByteArray p = record(protocol::GroupSensitivity, 1 + HighLevelInputCount);
    p[1] = 0x00;
    for (int i = 0; i < HighLevelInputCount; ++i)
        p[2 + i] = char(codes[(i + 3) % 7]);
    return p;
}

QByteArray startInputVolumeRecord()
{
    // Record byte 1 + source code: player 31, Bluetooth 32, low 33, high 34, optical 35, coaxial 36.
    QByteArray p = record(protocol::GroupInputVolume, 9);
    // Sources without a value here stay NotSet.
    p[1 + SourceCode::Player] = 31;
    p[1 + SourceCode::Bluetooth] = 32;
    p[1 + SourceCode::LowLevel] = 33;
    p[1 + SourceCode::HighLevel] = 34;
    p[1 + SourceCode::Optical] = 35;
    p[1 + SourceCode::Coaxial] = 36;
    return p;
}

QByteArray startOptionARecord()
{
    // Noise gate 45 (-75 dB) and ratio 35 %; the other options stay unreported.
    QByteArray p = record(protocol::GroupOptionA, 11);
    p[5] = 45;
    p[8] = 35;
    return p;
}

QByteArray startOptionBRecord()
{
    // Power saving 120 s, power-on delay 4.5 s, power-off delay 1.5 s.
    QByteArray p = record(protocol::GroupOptionB, 7);
    p[4] = 0;
    p[5] = 120;
    p[6] = 45;
    p[7] = 15;
    return p;
}

QList<QByteArray> optionPayloads(const DeviceState &state)
{
    // With targetSize 0 the key is the group byte alone, so any stored option A command overlays
    // this record.
    QByteArray optionA = current(state, startOptionARecord(), 0);
    // Preset deletes and output resets are events, not settings: never reported back.
    optionA[1] = char(protocol::NotSet);
    optionA[9] = char(protocol::NotSet);
    // Sensitivity is keyed by its group and byte 1; the other three by their group only.
    return {current(state, startSensitivityRecord(), 1), current(state, startInputVolumeRecord(), 0), optionA,
            current(state, startOptionBRecord(), 0)};
}

QList<QByteArray> steerReplies(const QByteArray &payload, DeviceState &state)
{
    if (payload.size() < 1 + SteerRecordSize)
        return {};
    SteerLearning &steer = state.steer;
    const int action = static_cast<uchar>(payload.at(1));
    // NotSet in byte 1 means no action; only real actions go to the log.
    if (action != protocol::NotSet)
        steer.actions << action;
    switch (action) {
    case 0x00:
        steer.learning = true;
        steer.function = -1;
        steer.keys.clear();
        return {statusFrame(0x00)};
    case 0x01:
        // Saving outside learning leaves saved as it was; within learning only acknowledged keys
        // survive and unacknowledged presses are dropped.
        if (steer.learning) {
            steer.saved.clear();
            for (const SteerKey &key : steer.keys) {
                if (key.acknowledged)
                    steer.saved << key;
            }
        }
        steer.learning = false;
        steer.function = -1;
        return {statusFrame(0x01)};
    case 0x03:
        steer.keys.clear();
        steer.saved.clear();
        return {statusFrame(0x03)};
    case 0x04: {
        // The defaults replace the saved keys and follow the status, one key frame each.
        steer.saved = defaultSteerKeys();
        QList<QByteArray> frames{statusFrame(0x04)};
        for (const SteerKey &key : steer.saved)
            frames << keyFrame(key);
        return frames;
    }
    case 0x05:
        // Leaving discards the unsaved presses but keeps the saved keys.
        steer.learning = false;
        steer.function = -1;
        steer.keys.clear();
        return {statusFrame(0x05)};
    default:
        break;
    }
    const int function = static_cast<uchar>(payload.at(2));
    const int slot = static_cast<uchar>(payload.at(5));
    const int line = static_cast<uchar>(payload.at(6));
    // A naming command has line NotSet and a real slot; anything else is taken as an
    // acknowledgement.
    if (line == protocol::NotSet && slot != protocol::NotSet) {
        // A function named for the next key press, with its button column.
        if (steer.learning && function < 6) {
            steer.function = function;
            steer.position = slot;
        }
        return {};
    }
    // The program acknowledges a key it has shown.
    SteerKey *key = findKey(steer.keys, line, slot);
    if (!key)
        key = findKey(steer.saved, line, slot);
    if (key && key->function == function)
        key->acknowledged = true;
    return {};
}

QList<QByteArray> steerKeyPress(DeviceState &state, int line, int level)
{
    SteerLearning &steer = state.steer;
    if (!steer.learning || steer.function < 0)
        return {};
    int slot = 0;
    for (const SteerKey &key : steer.keys)
        slot += key.line == line ? 1 : 0;
    if (slot >= SteerKeySlots)
        return {};
    SteerKey key;
    key.line = line;
    key.slot = slot;
    key.level = level > 4095 ? NoKeyLevel : level;
    // steer.function is not cleared, so further presses take the same function until another is
    // named.
    key.function = steer.function;
    steer.keys << key;
    return {keyFrame(key)};
}

void pressSteerKey(int line, int level)
{
    // steerKeyPress runs on the emulator's state inside act, which receives the frames it returns.
    DeviceEmulator::instance().act([line, level](DeviceState &state) { return steerKeyPress(state, line, level); });
}

QList<SteerKey> defaultSteerKeys()
{
    QList<SteerKey> keys;
    for (int f = 0; f < 6; ++f) {
        SteerKey key;
        key.line = 0;
        key.slot = f;
        // Levels 400, 1000 and so on up to 3400, in slot f for function f.
        key.level = 400 + 600 * f;
        key.function = f;
        keys << key;
    }
    return keys;
}

} // namespace emulator
