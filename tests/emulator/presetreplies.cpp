/*
 * Emulates six preset slots. A store copies every preset-group record from DeviceState::records
 * into its slot, a recall puts them back, a delete empties the slot, and names live in the bank
 * apart from the records and are reported after an identify load. Store and delete answer with the
 * progress steps the bank lists, which tests can change.
 */
#include "presetreplies.h"

#include "devicestate.h"
#include "frames.h"
#include "loadreplies.h"
#include "protocol.h"

namespace emulator {

namespace {

const int StoreCodeFirst = 0x11;
const int DeleteCodeFirst = 0x50;
const int NameBytes = 14;

// The groups a load reports: what a preset holds.
bool presetGroup(const QByteArray &key)
{
    // The key must be non-empty; only its group byte decides.
    switch (static_cast<uchar>(key.at(0))) {
    case protocol::GroupOutput:
    case protocol::GroupOutputAlt:
    case protocol::GroupMixer:
    case protocol::GroupMixerAlt:
    case protocol::GroupEqBand:
    case protocol::GroupEqBandType:
        return true;
    default:
        return false;
    }
}

QList<QByteArray> progress(const QList<QPair<int, int>> &steps)
{
    QList<QByteArray> frames;
    for (const auto &step : steps) {
        // One reply per step: kind, then percent.
        QByteArray p(1, char(protocol::ReplyProgress));
        p.append(char(step.first));
        p.append(char(step.second));
        frames << replyFrame(p);
    }
    return frames;
}

} // namespace

void PresetBank::detach()
{
    for (int i = 0; i < Count; ++i) {
        // Qt containers are implicitly shared; detaching forces private copies of each.
        records[i].detach();
        names[i].detach();
    }
    storeProgress.detach();
    deleteProgress.detach();
}

QList<QByteArray> presetReplies(const QByteArray &payload, DeviceState &state)
{
    if (payload.size() < 2)
        return {};
    PresetBank &bank = state.presets;
    const int code = static_cast<uchar>(payload.at(1));
    if (code < PresetBank::Count) {
        // Counted even when the slot is empty; an empty slot leaves the state untouched.
        ++bank.recalls;
        if (!bank.stored[code])
            return {};
        // Erasing first matters: a record the preset lacks falls back to its start value on the
        // next load instead of keeping the current one.
        for (auto it = state.records.begin(); it != state.records.end();) {
            if (presetGroup(it.key()))
                it = state.records.erase(it);
            else
                ++it;
        }
        for (auto it = bank.records[code].cbegin(); it != bank.records[code].cend(); ++it)
            state.records.insert(it.key(), it.value());
        return {};
    }
    // Store codes map to slots, so 0x13 gives preset 2; codes 6 to 0x10 and above 0x16 fall
    // outside and are ignored.
    const int preset = code - StoreCodeFirst;
    if (preset < 0 || preset >= PresetBank::Count)
        return {};
    ++bank.stores;
    bank.stored[preset] = true;
    // The snapshot replaces whatever the slot held before.
    bank.records[preset].clear();
    for (auto it = state.records.cbegin(); it != state.records.cend(); ++it) {
        if (presetGroup(it.key()))
            bank.records[preset].insert(it.key(), it.value());
    }
    return progress(bank.storeProgress);
}

QList<QByteArray> presetNameCommand(const QByteArray &payload, DeviceState &state)
{
    // Stored as an ordinary command too, before the name is taken.
    state.apply(payload);
    if (payload.size() < 2)
        return {};
    const int preset = static_cast<uchar>(payload.at(1));
    if (preset >= PresetBank::Count)
        return {};
    QByteArray name = payload.mid(2, NameBytes);
    // The name ends at the first zero byte; an all-zero name leaves it empty, and an empty name is
    // never reported.
    const int zero = name.indexOf('\0');
    if (zero >= 0)
        name.truncate(zero);
    state.presets.names[preset] = name;
    return {};
}

QList<QByteArray> presetDeleteReplies(const QByteArray &payload, DeviceState &state)
{
    state.apply(payload);
    // Delete codes 0x50..0x55 map to presets 0..5, so 0x52 deletes preset 2; any other option A
    // command is applied and stops here.
    const int preset = payload.size() > 1 ? static_cast<uchar>(payload.at(1)) - DeleteCodeFirst : -1;
    if (preset < 0 || preset >= PresetBank::Count)
        return {};
    PresetBank &bank = state.presets;
    ++bank.deletes;
    bank.stored[preset] = false;
    bank.records[preset].clear();
    bank.names[preset].clear();
    return progress(bank.deleteProgress);
}

QList<QByteArray> loadWithPresetNames(const QByteArray &payload, DeviceState &state)
{
    QList<QByteArray> frames = loadReplies(payload, state);
    if (payload.size() < 2 || static_cast<uchar>(payload.at(1)) != protocol::LoadIdentify)
        return frames;
    for (int i = 0; i < PresetBank::Count; ++i) {
        if (state.presets.names[i].isEmpty())
            continue;
        QByteArray p(1, char(protocol::GroupPresetName));
        p.append(char(i));
        p.append(state.presets.names[i]);
        // Each name is padded with zeros back to NameBytes bytes, so every name frame has the same
        // length.
        p.append(QByteArray(NameBytes - state.presets.names[i].size(), '\0'));
        frames << replyFrame(p);
    }
    return frames;
}

} // namespace emulator
