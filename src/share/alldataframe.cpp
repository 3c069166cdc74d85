/*
 * Builds command frames for the device from the shared program state. buildCommandFrame starts a
 * Payload with the SID byte, appendRecord picks a per-group record builder by SID, and
 * commandFrame wraps the payload in two head bytes, a length byte and a checksum. The builders
 * read globals such as ChannelData, InputVolumes, ScenePasswords and FileBuffer. Fields a command
 * does not set are sent as NotSet so each record keeps a fixed layout. The file also splits bulk
 * replies at a marker, masks password frames in hex dumps, and encodes passwords and preset names
 * as fixed-width GBK fields.
 */
#include "alldata.h"

#include "dlog.h"
#include "protocol.h"

#include <QTextCodec>

using namespace protocol;

namespace {

// Payload of one command: the SID byte and the group's record.
class Payload
{
public:
    // Only the low byte of the SID is kept, and it is the first payload byte, so commandFrame's
    // length byte counts it.
    explicit Payload(int sid) { bytes.append(char(sid & 0xFF)); }
    void add(int value) { bytes.append(char(value & 0xFF)); }
    // Big-endian: the high byte goes first, e.g. 1000 gives 0x03 then 0xE8, since add keeps only
    // the low byte of each part.
    void add16(int value)
    {
        add(value / 256);
        add(value);
    }
    // Appends count NotSet bytes, which stand for fields this command leaves unset.
    void fill(int count) { bytes.append(count, char(NotSet)); }
    QByteArray bytes;
};

// True only for 0 <= index < size, so negative indexes fail as well.
bool inRange(int index, int size)
{
    return index >= 0 && index < size;
}

QTextCodec *gbkCodec()
{
    // The codec is looked up by name on every call.
    return QTextCodec::codecForName("GBK");
}

// One output parameter record (groups 0x01/0x02), after the SID byte.
bool outputRecord(Payload &p, int CTL, int CH, int num1, int num2)
{
    // An out-of-range channel makes buildCommandFrame log and return an empty frame.
    if (!inRange(CH, ChannelRecordCount))
        return false;
    // The master record goes out as MasterOutputByte, while every other channel is sent as its own
    // index.
    p.add(CH == MasterRecord ? MasterOutputByte : CH);
    // Bytes 2..15 of the record, 0xFF unless the field sets them.
    QByteArray record(14, char(NotSet));
    // put maps record byte b to record[b - 2], so put(2, ...) writes the first of the 14 bytes and
    // put(15, ...) the last.
    auto put = [&record](int byte, int value) { record[byte - 2] = char(value & 0xFF); };
    switch (CTL) {
    case FieldLevel:
        put(2, num1 / 10);      // decimal split: 600 -> 60, 0
        put(3, num1 % 10);
        break;
    // Two-byte fields are sent as num1 then num2 exactly as the caller split them, not divided
    // here.
    case FieldDelay:
        put(4, num1);
        put(5, num2);
        break;
    case FieldHpfFreq:
        put(6, num1);
        put(7, num2);
        break;
    case FieldHpfSlope:
        put(8, num1);
        break;
    case FieldHpfType:
        put(9, num1);
        break;
    case FieldLpfFreq:
        put(10, num1);
        put(11, num2);
        break;
    case FieldLpfSlope:
        put(12, num1);
        break;
    case FieldLpfType:
        put(13, num1);
        break;
    case FieldPhase:
        put(14, num1);
        break;
    // Mute and role both write num1 into byte 15.
    case FieldMute:
    case FieldRole:
        put(15, num1);
        break;
    default:
        return true;            // unknown field: SID and output only
    }
    // Only reached for a known field; the full 14-byte record is sent even when just one byte is
    // set.
    p.bytes.append(record);
    return true;
}

// Builds one of three sub-records: source selection (0xF1), one high-level input mix level (0x00)
// or one extra-input mix level (0x01), with every slot except the chosen one NotSet.
bool mixerRecord(Payload &p, int CTL, int CH, int num1)
{
    switch (CTL) {
    case FieldSource:
        p.add(0xF1);
        // num1 0 sends MainSource then NotSet, and num1 1 sends NotSet then MixSource; any other
        // num1 leaves only the 0xF1 byte.
        if (num1 == 0) {
            p.add(MainSource);
            p.fill(1);
        } else if (num1 == 1) {
            p.fill(1);
            p.add(MixSource);
        }
        return true;
    case FieldMixHigh:
        if (!inRange(CH, ChannelRecordCount) || !inRange(num1, HighLevelInputCount))
            return false;
        p.add(0x00);
        p.add(CH);
        // Only slot num1 carries ChannelData[CH].mix[num1]; e.g. num1 = 2 gives NotSet, NotSet,
        // the level, then NotSet for each remaining input.
        for (int i = 0; i < HighLevelInputCount; ++i) {
            if (i == num1)
                p.add(ChannelData[CH].mix[i]);
            else
                p.fill(1);
        }
        return true;
    case FieldMixExtra: {
        // Fixed order of the six extra-input slots on the wire; the slot equal to num1 carries its
        // mix level.
        static const int order[] = {MixInput::PlayerL, MixInput::PlayerR, MixInput::OpticalL,
                                    MixInput::OpticalR, MixInput::LowL, MixInput::LowR};
        // num1 must lie in [MixInput::LowL, MixInput::Count); any other value fails the whole
        // frame.
        if (!inRange(CH, ChannelRecordCount) || num1 < MixInput::LowL
            || num1 >= MixInput::Count)
            return false;
        p.add(0x01);
        p.add(CH);
        for (int input : order) {
            if (input == num1)
                p.add(ChannelData[CH].mix[input]);
            else
                p.fill(1);
        }
        return true;
    }
    default:
        return true;
    }
}

// Volumes come from InputVolumes, not from the arguments. FieldVolumeAll sets all six sources, and
// each single field sets only its own slot.
bool inputVolumeRecord(Payload &p, int CTL)
{
    // Record byte 1 + c carries the volume of SourceCode c.
    QByteArray record(9, char(NotSet));
    // The record has 9 bytes, so every SourceCode used here must be below 9.
    auto put = [&record](int code, int value) { record[code] = char(value & 0xFF); };
    const InputVolumeSet &v = InputVolumes;
    switch (CTL) {
    case FieldVolumeAll:
        put(SourceCode::Player, v.player);
        put(SourceCode::Bluetooth, v.bluetooth);
        put(SourceCode::LowLevel, v.lowLevel);
        put(SourceCode::HighLevel, v.highLevel);
        put(SourceCode::Optical, v.optical);
        put(SourceCode::Coaxial, v.coaxial);
        break;
    case FieldVolumePlayer:
        put(SourceCode::Player, v.player);
        break;
    case FieldVolumeBluetooth:
        put(SourceCode::Bluetooth, v.bluetooth);
        break;
    case FieldVolumeLow:
        put(SourceCode::LowLevel, v.lowLevel);
        break;
    case FieldVolumeHigh:
        put(SourceCode::HighLevel, v.highLevel);
        break;
    case FieldVolumeOptical:
        put(SourceCode::Optical, v.optical);
        break;
    case FieldVolumeCoaxial:
        put(SourceCode::Coaxial, v.coaxial);
        break;
    // An unknown field sends the SID alone, with no record.
    default:
        return true;
    }
    p.bytes.append(record);
    return true;
}

// CTL outside FieldEqBand..FieldEqFreq sends the SID alone. The record is channel, band, frequency
// (2 bytes), Q (2 bytes) and gain (1 byte); FieldEqBand fills all three values, and each narrower
// field fills only its own.
bool eqBandRecord(Payload &p, int CTL, int CH, int band)
{
    if (CTL < FieldEqBand || CTL > FieldEqFreq)
        return true;
    if (!inRange(CH, ChannelRecordCount) || !inRange(band, BandCount))
        return false;
    const EqData &eq = ChannelData[CH].eq;
    const bool withFreq = CTL == FieldEqBand || CTL == FieldEqFreq;
    const bool withQ = CTL == FieldEqBand || CTL == FieldEqQ;
    const bool withGain = CTL == FieldEqBand || CTL == FieldEqGain;
    p.add(CH);
    p.add(band);
    if (withFreq)
        p.add16(eq.freq[band]);
    else
        p.fill(2);
    if (withQ)
        p.add16(AllData::qIndexToWire(eq.qIndex[band]));
    else
        p.fill(2);
    if (withGain)
        p.add(eq.gain[band]);
    else
        p.fill(1);
    return true;
}

// Eleven-byte record with byte b at record[b - 1]. Some fields take num1, while others read
// globals (DBassOn, AmpMode, SourceRatio, BridgeMode). Bytes 2, 3 and 10 are never set here.
bool optionARecord(Payload &p, int CTL, int num1)
{
    QByteArray record(11, char(NotSet));
    auto put = [&record](int byte, int value) { record[byte - 1] = char(value & 0xFF); };
    switch (CTL) {
    case FieldPresetDelete:
        put(1, num1);
        break;
    case FieldLinkMode:
        put(4, num1);
        break;
    case FieldNoiseGate:
        put(5, num1);
        break;
    case FieldDBass:
        put(6, DBassOn);
        break;
    case FieldAmpMode:
        put(7, AmpMode);
        break;
    case FieldSourceRatio:
        put(8, SourceRatio);
        break;
    case FieldOutputReset:
        put(9, num1);
        break;
    case FieldBridge:
        put(11, BridgeMode);
        break;
    default:
        return true;
    }
    p.bytes.append(record);
    return true;
}

// Every value comes from globals. The power saving time is split big-endian over bytes 4 and 5,
// e.g. 300 gives 1 and 44.
bool optionBRecord(Payload &p, int CTL)
{
    QByteArray record(7, char(NotSet));
    auto put = [&record](int byte, int value) { record[byte - 1] = char(value & 0xFF); };
    switch (CTL) {
    case FieldReverseVolume:
        put(1, ReverseVolume);
        break;
    case FieldVocal:
        put(2, VocalEnhancement);
        break;
    case FieldBootSource:
        put(3, BootSource);
        break;
    case FieldPowerSaving:
        put(4, PowerSavingTime / 256);
        put(5, PowerSavingTime);
        break;
    case FieldPowerOnDelay:
        put(6, PowerOnDelay);
        break;
    case FieldPowerOffDelay:
        put(7, PowerOffDelay);
        break;
    default:
        return true;
    }
    p.bytes.append(record);
    return true;
}

// Sends each scene password in turn as a PasswordLength field, then eight NotSet bytes; one
// password too long for its field aborts the whole frame.
bool passwordRecord(Payload &p, int CTL)
{
    if (CTL != FieldPasswords)
        return true;
    for (int k = 0; k < ScenePasswordCount; ++k) {
        // An empty password becomes a full NotSet field, not an empty array, so isEmpty here only
        // means the encoded text overflowed.
        const QByteArray field = AllData::passwordBytes(ScenePasswords[k]);
        // A longer password would shift every later field.
        if (field.isEmpty()) {
            DLOG << "密码长度错误" << k;
            return false;
        }
        p.bytes.append(field);
    }
    p.fill(8);
    return true;
}

// Every recognised command fills six bytes: the five simple commands send their code plus five
// NotSet, and learn-key and key records fill six bytes as well. Any other CTL adds nothing after
// the SID.
bool steerKeyRecord(Payload &p, int CTL, int num1, int num2)
{
    // Pairs of CTL and command byte, searched in order.
    static const int commands[][2] = {{FieldSteerEnter, 0x00},   {FieldSteerSave, 0x01},
                                      {FieldSteerClear, 0x03},   {FieldSteerDefault, 0x04},
                                      {FieldSteerClose, 0x05}};
    for (const auto &command : commands) {
        if (command[0] == CTL) {
            p.add(command[1]);
            p.fill(5);
            return true;
        }
    }
    if (CTL == FieldSteerLearnKey) {
        p.fill(1);
        p.add(num1);
        p.fill(2);
        p.add(num2);
        p.fill(1);
    } else if (CTL == FieldSteerKey) {
        // num1 selects the row and num2 the slot; they are sent last, slot before row.
        if (!inRange(num1, SteerKeyRows) || !inRange(num2, SteerKeySlots))
            return false;
        const SteerKeyRecord &key = SteerKeys[num1][num2];
        p.fill(1);
        p.add(key.keyFunction);
        // keyCode takes two bytes, high byte first.
        p.add16(key.keyCode);
        p.add(num2);
        p.add(num1);
    }
    return true;
}

// The five index bytes of a scene batch n: scene, block (16 bits), sub-packet (16 bits).
void sceneBatchIndex(Payload &p, int n)
{
    // With 5 sub-packets per block and 35 blocks per scene, a scene spans 175 batches; e.g. n =
    // 400 gives scene 2, block 10 (80 % 35), sub-packet 0. The high bytes of block and sub-packet
    // are always zero.
    p.add(n / 175);
    p.add(0x00);
    p.add((n / 5) % 35);
    p.add(0x00);
    p.add(n % 5);
}

// Appends the record of the group; false when an index is out of range.
bool appendRecord(Payload &p, int SID, int CTL, int CH, int num1, int num2)
{
    // Groups not listed here, and fields a group does not handle, return true with only the SID
    // byte, so they still produce a frame.
    switch (SID) {
    case GroupOutput:
    case GroupOutputAlt:
        return outputRecord(p, CTL, CH, num1, num2);
    case GroupMixer:
    case GroupMixerAlt:
        return mixerRecord(p, CTL, CH, num1);
    case GroupSensitivity:
        if (CTL != FieldSensitivity)
            return true;
        if (!inRange(num1, HighLevelInputCount))
            return false;
        // A leading 0x00, then one slot per high-level input, where only num1's slot carries
        // SensitivityCodes[num1].
        p.add(0x00);
        for (int i = 0; i < HighLevelInputCount; ++i) {
            if (i == num1)
                p.add(SensitivityCodes[i]);
            else
                p.fill(1);
        }
        return true;
    case GroupInputVolume:
        return inputVolumeRecord(p, CTL);
    case GroupOutputExtra:
        if (CTL != FieldDelaySync && CTL != FieldLevelSync && CTL != FieldPhaseAngle)
            return true;
        // The phase angle allows channels below OutputMax, and the two sync fields allow channels
        // below ChannelRecordCount.
        if (!inRange(CH, CTL == FieldPhaseAngle ? OutputMax : ChannelRecordCount))
            return false;
        // Record: channel, delay sync, level sync, then the phase angle as two big-endian bytes,
        // with only the chosen field set.
        p.add(CH);
        if (CTL == FieldDelaySync) {
            p.add(num1);
            p.fill(3);
        } else if (CTL == FieldLevelSync) {
            p.fill(1);
            p.add(num1);
            p.fill(2);
        } else {
            p.fill(2);
            p.add16(PhaseAngle[CH]);
        }
        return true;
    case GroupEqBand:
        return eqBandRecord(p, CTL, CH, num1);
    case GroupEqBandType:
        if (CTL != FieldEqType)
            return true;
        if (!inRange(CH, ChannelRecordCount) || !inRange(num1, BandCount))
            return false;
        p.add(CH);
        p.add(num1);
        p.add(ChannelData[CH].eq.bandType[num1]);
        return true;
    case GroupHeartbeat:
        // The heartbeat always carries 0x02, whatever CTL is.
        p.add(0x02);
        return true;
    case GroupOptionA:
        return optionARecord(p, CTL, num1);
    case GroupOptionB:
        return optionBRecord(p, CTL);
    case GroupEqState:
        if (CTL != FieldEqRestore && CTL != FieldEqMode)
            return true;
        if (!inRange(CH, ChannelRecordCount))
            return false;
        p.add(CH);
        // Restore goes in the first byte after the channel, and mode in the second.
        if (CTL == FieldEqRestore) {
            p.add(num1);
            p.fill(1);
        } else {
            p.fill(1);
            p.add(num1);
        }
        return true;
    case GroupPresetName:
        if (!inRange(num1, PresetCount))
            return false;
        p.add(num1);
        // presetNameBytes cuts or pads the name to exactly PresetNameBytes bytes.
        p.bytes.append(AllData::presetNameBytes(PresetNames[num1]));
        return true;
    case GroupClearData:
        // Both values are sent unchecked, as their low bytes.
        p.add(num1);
        p.add(num2);
        return true;
    case GroupSceneUpload: {
        // Each call consumes up to 40 bytes of FileBuffer, so batches must be built in order. A
        // short last batch is padded with NotSet, e.g. 25 bytes left give 25 data bytes and 15
        // NotSet.
        sceneBatchIndex(p, num1);
        constexpr int batch = 40;
        const QByteArray data = FileBuffer.left(batch);
        FileBuffer.remove(0, data.size());
        p.bytes.append(data);
        p.fill(batch - data.size());
        return true;
    }
    case GroupSceneDownload:
        sceneBatchIndex(p, num1);
        return true;
    case GroupPreset:
        if (CTL != FieldPresetStore && CTL != FieldPresetRecall)
            return true;
        if (!inRange(num1, PresetCount))
            return false;
        // Store sends num1 + 0x11, while recall sends num1 unchanged, so preset 2 is stored as
        // 0x13 and recalled as 0x02.
        p.add(CTL == FieldPresetStore ? num1 + 0x11 : num1);
        return true;
    case GroupSceneBracket:
        p.add(num1);
        return true;
    case GroupPasswords:
        return passwordRecord(p, CTL);
    case GroupSteerKeys:
        return steerKeyRecord(p, CTL, num1, num2);
    case GroupLoad:
        p.add(num1);
        // LoadChannels and LoadEqualiser each add 0xF1 and a second byte; any other num1 gets two
        // NotSet bytes.
        if (num1 == LoadChannels) {
            p.add(0xF1);
            p.add(0xFF);
        } else if (num1 == LoadEqualiser) {
            p.add(0xF1);
            p.add(0xA0);
        } else {
            p.fill(2);
        }
        return true;
    default:
        return true;
    }
}

} // namespace

// num3 is ignored. An out-of-range index logs and returns an empty array, which callers can detect
// with isEmpty.
QByteArray AllData::buildCommandFrame(int SID, int CTL, int CH, int num1, int num2, int num3)
{
    Q_UNUSED(num3)
    Payload p(SID);
    if (!appendRecord(p, SID, CTL, CH, num1, num2)) {
        DLOG << "命令索引越界" << SID << CTL << CH << num1 << num2;
        return QByteArray();
    }
    return commandFrame(p.bytes);
}

QByteArray AllData::commandFrame(const QByteArray &payload)
{
    QByteArray frame;
    frame.append(char(CommandHead0));
    frame.append(char(CommandHead1));
    // The length byte counts the payload only (SID included, heads and checksum not) and wraps for
    // payloads above 255 bytes.
    const quint8 len = quint8(payload.size());
    frame.append(char(len));
    frame.append(payload);
    // The checksum is the 8-bit sum of the length byte and every payload byte; e.g. payload 0x01
    // 0x02 has length 2 and checksum 0x05.
    quint8 sum = len;
    for (char c : payload)
        sum = quint8(sum + quint8(c));
    frame.append(char(sum));
    return frame;
}

// Three-byte prefix that identifies a reply: the two reply head bytes, then RID's low byte.
QByteArray AllData::replyKey(int RID)
{
    QByteArray key;
    key.append(char(ReplyHead0));
    key.append(char(ReplyHead1));
    key.append(char(RID & 0xFF));
    return key;
}

// Drops everything up to and including the first marker, then returns the bytes up to the next
// marker and leaves that marker at the front of stream for the next call. With no further marker
// the rest is returned and stays in stream; with no marker at all, stream is unchanged and the
// result is empty.
QByteArray AllData::takeBulkRecord(QByteArray &stream)
{
    const QByteArray marker(BulkRecordMarker, BulkRecordMarkerSize);
    const int start = stream.indexOf(marker);
    if (start < 0)
        return QByteArray();
    stream.remove(0, start + BulkRecordMarkerSize);
    const int next = stream.indexOf(marker);
    if (next < 0)
        return stream;
    const QByteArray record = stream.left(next);
    stream.remove(0, next);
    return record;
}

QByteArray AllData::maskedHex(const QByteArray &bytes)
{
    QByteArray hex = bytes.toHex();
    const int size = bytes.size();
    int i = 0;
    // Four bytes from i (two heads, length and group) must exist before a frame can be recognised.
    while (i + 3 < size) {
        const quint8 h0 = quint8(bytes[i]);
        const quint8 h1 = quint8(bytes[i + 1]);
        const bool head = (h0 == CommandHead0 && h1 == CommandHead1)
                          || (h0 == ReplyHead0 && h1 == ReplyHead1);
        if (!head || quint8(bytes[i + 3]) != GroupPasswords) {
            ++i;
            continue;
        }
        // Everything after the group byte up to and including the checksum.
        const int last = qMin(size - 1, i + 3 + quint8(bytes[i + 2]));
        // The masked bytes run from i + 4 to i + 3 + length; e.g. length 5 masks i + 4 to i + 8,
        // and i + 8 is the checksum.
        for (int b = i + 4; b <= last; ++b) {
            hex[2 * b] = '*';
            hex[2 * b + 1] = '*';
        }
        // Resumes after the masked frame, so masked bytes are not read again as heads.
        i = qMax(last + 1, i + 4);
    }
    return hex;
}

// An empty password gives PasswordLength NotSet bytes. GBK text longer than PasswordLength gives
// an empty array, and shorter text is zero-padded to exactly PasswordLength.
QByteArray AllData::passwordBytes(const QString &password)
{
    if (password.isEmpty())
        return QByteArray(PasswordLength, char(protocol::NotSet));
    QByteArray bytes = gbkCodec()->fromUnicode(password);
    if (bytes.size() > PasswordLength)
        return QByteArray();
    // Readers stop at the first zero byte, so a shorter password reads back unchanged.
    bytes.append(PasswordLength - bytes.size(), '\0');
    return bytes;
}

// True only when every password encodes within PasswordLength.
bool AllData::passwordsFit(const std::array<QString, ScenePasswordCount> &passwords)
{
    for (const QString &password : passwords) {
        if (passwordBytes(password).isEmpty())
            return false;
    }
    return true;
}

// Checks the current ScenePasswords with one entry replaced; an out-of-range entry checks them
// unchanged.
bool AllData::passwordsFitWith(int entry, const QString &password)
{
    std::array<QString, ScenePasswordCount> passwords = ScenePasswords;
    if (entry >= 0 && entry < ScenePasswordCount)
        passwords[entry] = password;
    return passwordsFit(passwords);
}

// Always returns exactly PresetNameBytes bytes. Longer GBK text is cut after the last whole
// character that fits, and shorter text is padded with zeros.
QByteArray AllData::presetNameBytes(const QString &name)
{
    QByteArray bytes = gbkCodec()->fromUnicode(name);
    if (bytes.size() > PresetNameBytes) {
        DLOG << "保存的名字大于14字节";
        // Cut at a character boundary: GBK lead bytes 0x81..0xFE start two-byte
        // characters (four bytes when a digit follows, GB18030).
        int end = 0;
        while (end < bytes.size()) {
            const quint8 lead = quint8(bytes[end]);
            int length = 1;
            if (lead >= 0x81 && lead <= 0xFE && end + 1 < bytes.size()) {
                const quint8 trail = quint8(bytes[end + 1]);
                length = (trail >= 0x30 && trail <= 0x39) ? 4 : 2;
            }
            // E.g. a limit of 5 with three two-byte characters: end goes 0, 2, 4, then 4 + 2 > 5
            // stops, so the text is cut to 4 bytes and padded with one zero.
            if (end + length > PresetNameBytes)
                break;
            end += length;
        }
        bytes.truncate(end);
    }
    bytes.append(PresetNameBytes - bytes.size(), '\0');
    return bytes;
}
