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
    // What a command does to the device state besides storing its own fields; every
    // effect of the group runs after the command was stored or answered.
    using Effect = std::function<void(const QByteArray &payload, DeviceState &state)>;

    ReplyBuilder();

    void set(int group, Builder builder);
    void remove(int group);
    bool answers(int group) const;
    QList<QByteArray> build(const QByteArray &payload, DeviceState &state) const;
    void addEffect(int group, Effect effect);
    void applyEffects(const QByteArray &payload, DeviceState &state) const;

private:
    QHash<int, Builder> builders;
    QHash<int, QList<Effect>> effects;
};

} // namespace emulator
