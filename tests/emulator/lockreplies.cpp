/*
 * Keeps the device's lock passwords as one record in DeviceState::records under the lone group
 * byte, reports it ahead of the channel load, and answers clear-data commands. A stored password
 * record always has exactly 1 + PasswordRecordSize bytes.
 */
#include "lockreplies.h"

#include "alldata.h"
#include "frames.h"
#include "presetreplies.h"
#include "protocol.h"

namespace emulator {

namespace {

// Seven passwords and eight spare bytes.
const int PasswordRecordSize = ScenePasswordCount * PasswordLength + 8;

QByteArray passwordKey()
{
    return QByteArray(1, char(protocol::GroupPasswords));
}

} // namespace

QList<QByteArray> storePasswords(const QByteArray &payload, DeviceState &state)
{
    // A short record would leave the passwords half written: the device keeps the old ones.
    if (payload.size() < 1 + ScenePasswordCount * PasswordLength)
        return {};
    // Cut to the record size and padded with NotSet, so a longer command is trimmed and missing
    // spare bytes are filled.
    state.records[passwordKey()] = payload.left(1 + PasswordRecordSize)
                                       .leftJustified(1 + PasswordRecordSize, char(protocol::NotSet));
    return {};
}

QByteArray passwordRecord(const DeviceState &state)
{
    const QByteArray stored = state.records.value(passwordKey());
    if (!stored.isEmpty())
        return stored;
    // Nothing stored yet, so every password and spare byte reads NotSet.
    return passwordKey() + QByteArray(PasswordRecordSize, char(protocol::NotSet));
}

QList<QByteArray> loadRepliesWithPasswords(const QByteArray &payload, DeviceState &state)
{
    QList<QByteArray> answers = loadWithPresetNames(payload, state);
    if (payload.size() >= 2 && static_cast<uchar>(payload.at(1)) == protocol::LoadChannels)
        answers.prepend(replyFrame(passwordRecord(state)));
    return answers;
}

QList<QByteArray> clearData(const QByteArray &, DeviceState &state)
{
    // Only records is emptied; the preset bank and the steering-wheel learning are separate fields
    // and survive. The reply echoes the status either way.
    if (state.clearStatus == 0)
        state.records.clear();
    QByteArray reply(1, char(protocol::GroupClearData));
    reply.append(char(state.clearStatus));
    return {replyFrame(reply)};
}

} // namespace emulator
