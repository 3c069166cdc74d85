/*
 * Dispatches each command payload by its first byte to one builder and to any number of effects.
 * The constructor registers every answered group; set replaces an earlier builder of the same
 * group, and effects are kept in their own table, so a group can have both a builder and effects.
 */
#include "replybuilder.h"

#include "firmwarereplies.h"
#include "frames.h"
#include "loadreplies.h"
#include "optionreplies.h"
#include "outputcommands.h"
#include "presetreplies.h"
#include "lockreplies.h"
#include "protocol.h"
#include "scenetransfer.h"

namespace emulator {

namespace {

// Heartbeat answer: 0x41, three spare bytes, device and MCU version texts.
QList<QByteArray> deviceInfo(const QByteArray &, DeviceState &state)
{
    QByteArray payload(1, char(protocol::ReplyDeviceInfo));
    payload.append(QByteArray(3, '\0'));
    // Each version is padded with spaces or cut to exactly four characters.
    payload.append(state.deviceVersion.toLatin1().leftJustified(4, ' ', true));
    payload.append(state.mcuVersion.toLatin1().leftJustified(4, ' ', true));
    return {replyFrame(payload)};
}

} // namespace

ReplyBuilder::ReplyBuilder()
{
    set(protocol::GroupHeartbeat, deviceInfo);
    set(protocol::GroupLoad, loadRepliesWithPasswords);
    set(protocol::GroupSteerKeys, steerReplies);
    set(protocol::GroupSceneDownload, sceneSaveReplies);
    set(protocol::GroupSceneUpload, sceneUploadReplies);
    set(protocol::GroupSceneBracket, sceneMarkerReplies);
    // Option A's builder is set after this call while its effect comes from it; the two live in
    // separate tables.
    addOutputCommands(*this);
    set(protocol::GroupPreset, presetReplies);
    set(protocol::GroupPresetName, presetNameCommand);
    set(protocol::GroupOptionA, presetDeleteReplies);
    set(protocol::GroupFirmware, firmwareReplies);
    set(protocol::GroupPasswords, storePasswords);
    set(protocol::GroupClearData, clearData);
}

void ReplyBuilder::set(int group, Builder builder)
{
    builders.insert(group, std::move(builder));
}

void ReplyBuilder::remove(int group)
{
    builders.remove(group);
}

bool ReplyBuilder::answers(int group) const
{
    return builders.contains(group);
}

QList<QByteArray> ReplyBuilder::build(const QByteArray &payload, DeviceState &state) const
{
    // The payload must hold at least one byte; the group is its first byte read unsigned.
    const auto it = builders.constFind(static_cast<uchar>(payload.at(0)));
    // A group without a builder gets no frames.
    if (it == builders.constEnd())
        return {};
    return it.value()(payload, state);
}

void ReplyBuilder::addEffect(int group, Effect effect)
{
    // Appended, so the effects of a group run in registration order.
    effects[group].append(std::move(effect));
}

void ReplyBuilder::applyEffects(const QByteArray &payload, DeviceState &state) const
{
    const auto it = effects.constFind(static_cast<uchar>(payload.at(0)));
    if (it == effects.constEnd())
        return;
    for (const Effect &effect : it.value())
        effect(payload, state);
}

} // namespace emulator
