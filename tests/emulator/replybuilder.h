#pragma once

#include "devicestate.h"

#include <QHash>
#include <QList>

#include <functional>

namespace emulator {

// The device's answers, one builder per command group: it gets the command
// payload and the device state and returns the whole frames to send back.
// Groups without a builder are ordinary commands: applied, not answered.
class ReplyBuilder
{
public:
    using Builder = std::function<QList<QByteArray>(const QByteArray &payload, DeviceState &state)>;

    ReplyBuilder();

    void set(int group, Builder builder);
    void remove(int group);
    bool answers(int group) const;
    QList<QByteArray> build(const QByteArray &payload, DeviceState &state) const;

private:
    QHash<int, Builder> builders;
};

} // namespace emulator
