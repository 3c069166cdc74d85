#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>

#include <array>

namespace emulator {

struct DeviceState;

// The six presets the emulated device keeps, and how it reports a store or a delete.
struct PresetBank
{
    static constexpr int Count = 6;
    std::array<bool, Count> stored{};
    std::array<QMap<QByteArray, QByteArray>, Count> records;
    std::array<QByteArray, Count> names;     // GBK bytes without the zero fill; empty: none
    // Progress replies 0x48 (kind, percent) sent for a store and for a delete.
    QList<QPair<int, int>> storeProgress{{0, 30}, {0, 70}, {0, 100}};
    QList<QPair<int, int>> deleteProgress{{1, 50}, {1, 100}};
    int recalls = 0;
    int stores = 0;
    int deletes = 0;

    // A copy that shares no data block with the device's, which keeps changing.
    void detach();
};

// Group 0x5A: recall (preset 0..5) and store (0x11..0x16, answered with progress replies).
QList<QByteArray> presetReplies(const QByteArray &payload, DeviceState &state);
// Group 0x45: a preset's new name, kept by the bank.
QList<QByteArray> presetNameCommand(const QByteArray &payload, DeviceState &state);
// Group 0x42, stored as an ordinary command; a delete (0x50..0x55 in byte 1) is also
// answered with progress.
QList<QByteArray> presetDeleteReplies(const QByteArray &payload, DeviceState &state);
// The load group with the names of the presets reported after the identify answer.
QList<QByteArray> loadWithPresetNames(const QByteArray &payload, DeviceState &state);

} // namespace emulator
