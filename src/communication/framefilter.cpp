#include "framefilter.h"

#include "protocol.h"

#include <QVector>

namespace communication {

namespace {

const int PayloadOffset = 3;     // head (2 bytes) and length byte
const uchar SourceRecord = 0xF1; // first record byte of a group 0x10 source frame

// Record layout of one command group, in payload bytes (byte 0 is the group).
struct Layout
{
    QVector<int> targets;          // compared as they are
    QVector<QPair<int, int>> fields; // first and last byte of each value field
    int muteRoleByte = -1;         // a byte carrying the mute bits and the role bits
    bool restEachByte = false;     // every other record byte is a field of its own
    bool restOneField = false;     // every other record byte belongs to one field
    bool wholeRecord = false;      // only identical frames replace each other
};

Layout layoutFor(const QByteArray &payload)
{
    Layout l;
    switch (static_cast<uchar>(payload.at(0))) {
    case protocol::GroupOutput:
    case protocol::GroupOutputAlt:
        l.targets = {1};
        l.fields = {{2, 3}, {4, 5}, {6, 7}, {8, 8}, {9, 9}, {10, 11}, {12, 12}, {13, 13}, {14, 14}};
        l.muteRoleByte = 15;
        break;
    case protocol::GroupMixer:
    case protocol::GroupMixerAlt:
        // Source record F1, main, mix; mixer rows 00/01, output, one byte per input.
        if (payload.size() > 1 && static_cast<uchar>(payload.at(1)) == SourceRecord)
            l.targets = {1};
        else
            l.targets = {1, 2};
        l.restEachByte = true;
        break;
    case protocol::GroupSensitivity:
    case protocol::GroupEqState:
        l.targets = {1};
        l.restEachByte = true;
        break;
    case protocol::GroupInputVolume:
        l.restEachByte = true;
        break;
    case protocol::GroupOptionB:
        l.fields = {{4, 5}};
        l.restEachByte = true;
        break;
    case protocol::GroupOutputExtra:
        l.targets = {1};
        l.fields = {{2, 2}, {3, 3}, {4, 5}};
        break;
    case protocol::GroupEqBand:
        l.targets = {1, 2};
        l.fields = {{3, 4}, {5, 6}, {7, 7}};
        break;
    case protocol::GroupEqBandType:
        l.targets = {1, 2};
        l.restEachByte = true;
        break;
    case protocol::GroupOptionA:
        // Preset to delete and output reset are commands, not values.
        l.targets = {1, 9};
        l.restEachByte = true;
        break;
    case protocol::GroupPresetName:
        l.targets = {1};
        l.restOneField = true;
        break;
    case protocol::GroupPasswords:
        l.restOneField = true;
        break;
    default:
        l.wholeRecord = true;
        break;
    }
    return l;
}

bool isSet(const QByteArray &payload, int first, int last)
{
    for (int i = first; i <= last && i < payload.size(); ++i) {
        if (static_cast<uchar>(payload.at(i)) != protocol::NotSet)
            return true;
    }
    return false;
}

} // namespace

QByteArray FrameFilter::signature(const QByteArray &frame)
{
    if (frame.size() <= PayloadOffset + 1)
        return frame;
    const QByteArray payload = frame.mid(PayloadOffset, frame.size() - PayloadOffset - 1);
    const Layout l = layoutFor(payload);
    if (l.wholeRecord)
        return payload;

    QByteArray sig(1, payload.at(0));
    QVector<bool> covered(payload.size(), false);
    covered[0] = true;
    for (int t : l.targets) {
        sig.append(t < payload.size() ? payload.at(t) : '\0');
        if (t < payload.size())
            covered[t] = true;
    }
    sig.append('|');
    for (const auto &f : l.fields) {
        sig.append(isSet(payload, f.first, f.second) ? '1' : '0');
        for (int i = f.first; i <= f.second && i < payload.size(); ++i)
            covered[i] = true;
    }
    if (l.muteRoleByte >= 0 && l.muteRoleByte < payload.size()) {
        // Bits 7-6 are the mute code (3: not set), bits 5-0 the role (0x3F: not set).
        const uchar b = static_cast<uchar>(payload.at(l.muteRoleByte));
        sig.append((b >> 6) != 3 ? '1' : '0');
        sig.append((b & 0x3F) != 0x3F ? '1' : '0');
        covered[l.muteRoleByte] = true;
    }
    bool restSet = false;
    for (int i = 1; i < payload.size(); ++i) {
        if (covered.at(i))
            continue;
        const bool set = static_cast<uchar>(payload.at(i)) != protocol::NotSet;
        if (l.restEachByte)
            sig.append(set ? '1' : '0');
        restSet = restSet || set;
    }
    if (l.restOneField)
        sig.append(restSet ? '1' : '0');
    return sig;
}

bool FrameFilter::replaces(const QByteArray &waiting, const QByteArray &newer)
{
    return waiting.size() == newer.size() && signature(waiting) == signature(newer);
}

} // namespace communication
