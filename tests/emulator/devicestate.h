#pragma once

#include "firmwarereplies.h"
#include "presetreplies.h"
#include "steerlearning.h"
#include "scenetransfer.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace emulator {

// What the emulated device holds: the records set by ordinary commands, keyed
// by command group and target (output, band, mixer row, preset...), and the
// fixed facts it reports.
struct DeviceState
{
    QString deviceVersion = QStringLiteral("D100");
    QString mcuVersion = QStringLiteral("M100");
    int modelIndex = 2;
    QString modelName = QStringLiteral("EMU-406T");
    // Load answers: all in one bulk frame, or phases that come in short this many rounds.
    bool bulkLoad = false;
    int shortRounds[3] = {0, 0, 0};
    // Status of the answer to a clear or factory reset: 0 done, anything else refused.
    int clearStatus = 0;
    QMap<QByteArray, QByteArray> records;
    SteerLearning steer;
    // Scene images and what scene transfers brought.
    SceneStore scenes;
    PresetBank presets;
    FirmwareSink firmware;

    // Merges every field the command sets into its record: a byte field is not set
    // when it is 0xFF, a 16-bit field when its high byte is.
    void apply(const QByteArray &payload);
    // The stored record of group and target bytes; empty when never set.
    QByteArray record(quint8 group, const QByteArray &target = QByteArray()) const;

    // Number of leading record bytes that name the target of a command.
    static int targetSize(const QByteArray &payload);
};

} // namespace emulator
