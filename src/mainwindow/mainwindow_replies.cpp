// Dispatch of device replies into the data model.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "aboutwindows.h"
#include "cs_slider.h"
#include "dlineedit.h"
#include "mainwindowshared.h"
#include "protocol.h"
#include "steercontrolwindows.h"
#include "updatedialog.h"
#include "waitdialog.h"

#include <QTextCodec>
#include <QTimer>

using namespace mainwindow;

namespace {

// True only when pos lies inside the buffer and the byte there is not NotSet, so a reply that is
// too short reads as "not sent" and leaves the value unchanged.
bool present(const QByteArray &buf, int pos)
{
    return pos < buf.size() && at(buf, pos) != protocol::NotSet;
}

int word(const QByteArray &buf, int pos)
{
    // Big-endian: bytes 0x01 0x2C at pos give 300. There is no bounds check here, so callers test
    // the length first with fits.
    return at(buf, pos) << 8 | at(buf, pos + 1);
}

// Text of fixed positions up to the first zero byte, in the local 8-bit code page.
QString localText(const QByteArray &buf, int from, int count)
{
    // At most count bytes are taken and cut at the first zero; for example "V1.2\0\0" gives
    // "V1.2".
    QByteArray bytes = buf.mid(from, count);
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromLocal8Bit(bytes);
}

bool validRecord(int r, const QByteArray &buf)
{
    if (r >= 0 && r < ChannelRecordCount)
        return true;
    DLOG << "reply dropped, no such record:" << r << buf.toHex(' ');
    return false;
}

int recordOf(quint8 byte)
{
    // A NotSet byte selects record 0, MasterOutputByte selects MasterRecord, and any other byte is
    // used as the record index, which validRecord then checks.
    if (byte == protocol::NotSet)
        return 0;
    if (byte == protocol::MasterOutputByte)
        return MasterRecord;
    return byte;
}

// Five-byte band group: frequency, Q x 1000, gain.
void storeBand(EqData &eq, int band, const QByteArray &buf, int pos)
{
    // Q travels in thousandths: bytes 0x05 0xDC are 1500, which becomes 1.5 before it is turned
    // into a Q index.
    eq.freq[band] = word(buf, pos);
    eq.qIndex[band] = AllData::textToQIndex(word(buf, pos + 2) / 1000.0);
    eq.gain[band] = at(buf, pos + 4);
}

void replyEqBand(const QByteArray &buf)
{
    if (!fits(buf, 3, "band") || at(buf, 1) == protocol::NotSet)
        return;
    const int r = recordOf(at(buf, 1));
    if (!validRecord(r, buf))
        return;
    // The selector picks the bands: 0..30 is one band, 0x50..0x5E is a pair (0x53 gives bands 6
    // and 7), 0x5F is band 30 alone, and 0xA0 is every band. Any other value keeps the default,
    // bands 0 and 1.
    const int selector = at(buf, 2);
    int first = 0;
    int count = 2;
    if (selector <= 30) {
        first = selector;
        count = 1;
    } else if (selector >= 0x50 && selector <= 0x5E) {
        first = 2 * (selector - 0x50);
    } else if (selector == 0x5F) {
        first = 30;
        count = 1;
    } else if (selector == 0xA0) {
        count = BandCount;
    }
    // Each band takes five bytes after the three-byte header, so a pair needs 13 bytes.
    if (!fits(buf, 3 + 5 * count, "band groups"))
        return;
    for (int i = 0; i < count; ++i)
        storeBand(ChannelData[r].eq, first + i, buf, 3 + 5 * i);
}

void replyEqType(const QByteArray &buf)
{
    if (!fits(buf, 4, "band type") || at(buf, 1) == protocol::NotSet)
        return;
    const int r = recordOf(at(buf, 1));
    if (!validRecord(r, buf))
        return;
    const int band = at(buf, 2);
    // A band index below BandCount sets one type; 0xA0 sets the types of all bands from
    // consecutive bytes; any other index is ignored.
    if (band < BandCount) {
        ChannelData[r].eq.bandType[band] = at(buf, 3);
    } else if (band == 0xA0 && fits(buf, 3 + BandCount, "band types")) {
        for (int b = 0; b < BandCount; ++b)
            ChannelData[r].eq.bandType[b] = at(buf, 3 + b);
    }
}

void replyInputs(const QByteArray &buf)
{
    if (!fits(buf, 2, "input"))
        return;
    // This form is identified by the sensitivity code together with a zero in byte 1.
    if (at(buf, 0) == protocol::GroupSensitivity && at(buf, 1) == 0) {
        // Sensitivity codes only; the input volumes stay as they are.
        if (!fits(buf, 2 + HighLevelInputCount, "sensitivity"))
            return;
        for (int i = 0; i < HighLevelInputCount; ++i) {
            if (present(buf, 2 + i))
                SensitivityCodes[i] = at(buf, 2 + i);
        }
        return;
    }
    // The volumes sit at fixed positions 2, 3, 5, 6, 7 and 9; bytes 4 and 8 are not read.
    if (!fits(buf, 10, "input volumes"))
        return;
    if (present(buf, 2))
        InputVolumes.player = at(buf, 2);
    if (present(buf, 3))
        InputVolumes.bluetooth = at(buf, 3);
    if (present(buf, 5))
        InputVolumes.lowLevel = at(buf, 5);
    if (present(buf, 6))
        InputVolumes.highLevel = at(buf, 6);
    if (present(buf, 7))
        InputVolumes.optical = at(buf, 7);
    if (present(buf, 9))
        InputVolumes.coaxial = at(buf, 9);
}

void replyExtras(const QByteArray &buf)
{
    if (!fits(buf, 6, "output extras"))
        return;
    // The record byte is used as it stands, without recordOf, so the NotSet and MasterOutputByte
    // values are not mapped here.
    const int r = at(buf, 1);
    if (!validRecord(r, buf))
        return;
    if (present(buf, 2))
        ChannelData[r].delaySync = at(buf, 2);
    if (present(buf, 3))
        ChannelData[r].sync = at(buf, 3);
    // The angle is a signed 16-bit value: bytes 0xFE 0x0C give -500. It is kept only for records
    // below OutputMax.
    if (present(buf, 4)) {
        if (r < OutputMax)
            PhaseAngle[r] = qint16(word(buf, 4));
        else
            DLOG << "phase angle dropped, no such output:" << r;
    }
}

void replyOptionsB(const QByteArray &buf)
{
    if (!fits(buf, 8, "options"))
        return;
    if (present(buf, 1))
        ReverseVolume = at(buf, 1);
    if (present(buf, 2))
        VocalEnhancement = at(buf, 2);
    if (present(buf, 3))
        BootSource = at(buf, 3);
    // The power-saving time is a 16-bit value in bytes 4 and 5, so the next field starts at byte
    // 6.
    if (present(buf, 4))
        PowerSavingTime = word(buf, 4);
    if (present(buf, 6))
        PowerOnDelay = at(buf, 6);
    if (present(buf, 7))
        PowerOffDelay = at(buf, 7);
}

void replyPresetName(const QByteArray &buf)
{
    if (!fits(buf, 2, "preset name") || at(buf, 1) == protocol::NotSet)
        return;
    const int preset = at(buf, 1);
    if (preset >= PresetCount) {
        DLOG << "preset name dropped, no such preset:" << preset;
        return;
    }
    // Every zero byte after the preset index is removed, not only the trailing ones, before the
    // name is decoded.
    QByteArray name = buf.mid(2);
    name.replace('\0', QByteArray());
    PresetNames[preset] = AllData::gbkToString(name, name.size());
}

void replyPasswords(const QByteArray &buf)
{
    // After the code byte come ScenePasswordCount fixed groups of PasswordLength bytes, one group
    // per entry.
    if (!fits(buf, 1 + ScenePasswordCount * PasswordLength, "passwords"))
        return;
    for (int i = 0; i < ScenePasswordCount; ++i) {
        const QByteArray group = buf.mid(1 + i * PasswordLength, PasswordLength);
        // A group that holds a NotSet byte anywhere clears its entry; otherwise the text is cut at
        // the first zero.
        if (group.contains(char(protocol::NotSet))) {
            ScenePasswords[i].clear();
            continue;
        }
        // Device text is GBK, the Chinese system code page; the shared decoder would log it.
        QByteArray text = group;
        const int zero = text.indexOf('\0');
        if (zero >= 0)
            text.truncate(zero);
        ScenePasswords[i] = QTextCodec::codecForName("GBK")->toUnicode(text);
    }
}

} // namespace

void MainWindow::CommunicationData(QByteArray buf)
{
    if (buf.isEmpty())
        return;
    const int code = at(buf, 0);
    // Device-info replies are handled before the logging below and are never logged.
    if (code == protocol::ReplyDeviceInfo) {
        replyVersions(buf);
        return;
    }
    // Only the code byte of a password reply is logged, so password text stays out of the log.
    if (code == protocol::GroupPasswords)
        DLOG << "MUC 上传的数据(已解析):" << buf.left(1).toHex(' ');
    else
        DLOG << "MUC 上传的数据(已解析):" << buf.toHex(' ');

    switch (code) {
    case protocol::GroupOutput:
    case protocol::GroupOutputAlt:
        // Each of these counters counts down one reply of its phase and never goes below zero.
        if (pendingReplies[ChannelPhase] > 0)
            --pendingReplies[ChannelPhase];
        replyChannel(buf);
        break;
    case protocol::GroupMixer:
    case protocol::GroupMixerAlt:
        if (pendingReplies[MixerPhase] > 0)
            --pendingReplies[MixerPhase];
        replyMixer(buf);
        break;
    case protocol::GroupSensitivity:
    case protocol::GroupInputVolume: replyInputs(buf); break;
    case protocol::GroupOutputExtra: replyExtras(buf); break;
    case protocol::GroupEqBand:
        if (pendingReplies[EqualiserPhase] > 0)
            --pendingReplies[EqualiserPhase];
        replyEqBand(buf);
        break;
    case protocol::GroupEqBandType: replyEqType(buf); break;
    case protocol::GroupFirmware: replyFirmware(buf); break;
    case protocol::GroupOptionA: replyOptions(buf); break;
    case protocol::GroupOptionB: replyOptionsB(buf); break;
    case protocol::GroupEqState:
        if (!fits(buf, 2, "equaliser state") || at(buf, 1) == protocol::NotSet)
            break;
        if (!validRecord(recordOf(at(buf, 1)), buf))
            break;
        // A recover state clears nothing when absent; when present it also emits sigsetTime(10,
        // 100) before it is stored.
        if (present(buf, 2)) {
            emit sigsetTime(10, 100);
            ChannelData[recordOf(at(buf, 1))].recoverState = at(buf, 2);
        }
        if (present(buf, 3))
            ChannelData[recordOf(at(buf, 1))].eqMode = at(buf, 3);
        break;
    case protocol::GroupPresetName: replyPresetName(buf); break;
    case protocol::GroupClearData: replyClearData(buf); break;
    case protocol::ReplyProgress: replyProgress(buf); break;
    // Scene batches and acknowledgements are dropped unless a scene save or upload is running.
    case protocol::ReplySceneBatch:
        if (sceneSaving)
            replySceneBatch(buf);
        break;
    case protocol::ReplySceneAck:
        if (sceneUploading)
            replySceneAck(buf);
        break;
    case protocol::ReplyIdentify: replyIdentify(buf); break;
    case protocol::GroupPasswords: replyPasswords(buf); break;
    case protocol::GroupSteerKeys: replySteer(buf); break;
    case protocol::ReplyLoadEnd: replyLoadEnd(buf); break;
    default: break;
    }
}

void MainWindow::replyChannel(const QByteArray &buf)
{
    if (!fits(buf, 2, "channel"))
        return;
    const int r = recordOf(at(buf, 1));
    if (!validRecord(r, buf))
        return;
    ChannelRecord &rec = ChannelData[r];
    if (present(buf, 2)) {
        const bool hasDigit = present(buf, 3);
        // The level is made by joining the decimal text of the two bytes: 12 and 5 give "125". A
        // missing second byte adds "0", so 12 alone gives 120.
        const int n = (QString::number(at(buf, 2))
                       + (hasDigit ? QString::number(at(buf, 3)) : QStringLiteral("0")))
                          .toInt();
        // Other records take the level only when both bytes are present (125). The master record
        // keeps a tenth of it, 12 in both cases.
        if (r != MasterRecord) {
            if (hasDigit)
                rec.level = n;
        } else if (!hasDigit) {
            rec.level = n / 10;
        } else {
            SendSuppressor keeper(this);
            rec.level = n / 10;
            sendEnabled = false;
            // The master slider and its text follow only alt-group replies, and only while the
            // user is not holding the slider.
            if (at(buf, 0) == protocol::GroupOutputAlt && !volumeSliderHeld) {
                ui->verticalSlider_Vol->setValue(rec.level);
                showMasterVolume(rec.level);
            }
        }
    }
    // A 16-bit value is absent only when its high byte is 0xFF: 8959 Hz travels as 22 FF.
    if (present(buf, 4))
        rec.delay = quint16(word(buf, 4));
    if (present(buf, 6))
        rec.eq.hpfFreq = word(buf, 6);
    if (present(buf, 8))
        rec.eq.hpfSlope = at(buf, 8);
    if (present(buf, 9))
        rec.eq.hpfType = at(buf, 9);
    if (present(buf, 10))
        rec.eq.lpfFreq = word(buf, 10);
    if (present(buf, 12))
        rec.eq.lpfSlope = at(buf, 12);
    if (present(buf, 13))
        rec.eq.lpfType = at(buf, 13);
    if (present(buf, 14))
        rec.phase = at(buf, 14);
    if (present(buf, 15)) {
        // The top two bits are the mute flag, and only 0 or 1 is accepted. The low six bits are
        // the channel type, kept only up to Bypass: 0x45 gives mute 1 and type 5.
        const int m = at(buf, 15) >> 6;
        if (m == 0 || m == 1)
            rec.mute = quint8(m);
        // The master mute display is refreshed whenever this byte is present, even when the mute
        // value was rejected.
        if (r == MasterRecord)
            showMasterMute();
        const int t = at(buf, 15) & 0x3F;
        if (t <= ChannelType::Bypass)
            rec.channelType = quint8(t);
    }
}

void MainWindow::replyMixer(const QByteArray &buf)
{
    if (!fits(buf, 3, "mixer"))
        return;
    const int form = at(buf, 1);
    // Form 0xF1 carries the main and mix sources. They are shown with sendEnabled held false while
    // the keeper lives.
    if (form == 0xF1) {
        if (!fits(buf, 4, "sources"))
            return;
        SendSuppressor keeper(this);
        sendEnabled = false;
        MainSource = at(buf, 2);
        MixSource = at(buf, 3);
        setMain_Sound(MainSource);
        setMix_Sound(MixSource);
        return;
    }
    // The position of a byte in a six-byte row maps to the mix input it sets.
    static const int extraOrder[6] = {MixInput::PlayerL,  MixInput::PlayerR, MixInput::OpticalL,
                                      MixInput::OpticalR, MixInput::LowL,    MixInput::LowR};
    const int target = at(buf, 2);
    if (form == 0x00) {
        if (target == 0xFF || target == 0xF0 || !validRecord(target, buf)
            || !fits(buf, 3 + HighLevelInputCount, "mix levels"))
            return;
        for (int i = 0; i < HighLevelInputCount; ++i) {
            if (present(buf, 3 + i))
                ChannelData[target].mix[i] = at(buf, 3 + i);
        }
    } else if (form == 0x01 && target == 0xF0) {
        // The output count is clamped to 0..OutputMax; for example, 8 outputs need 3 + 48 = 51
        // bytes.
        const int outputs = qBound(0, OutputCount, OutputMax);
        if (!fits(buf, 3 + 6 * outputs, "mix rows"))
            return;
        for (int ch = 0; ch < outputs; ++ch) {
            for (int i = 0; i < 6; ++i) {
                if (present(buf, 3 + 6 * ch + i))
                    ChannelData[ch].mix[extraOrder[i]] = at(buf, 3 + 6 * ch + i);
            }
        }
    } else if (form == 0x01) {
        if (target == 0xFF || !validRecord(target, buf) || !fits(buf, 9, "mix row"))
            return;
        for (int i = 0; i < 6; ++i) {
            if (present(buf, 3 + i))
                ChannelData[target].mix[extraOrder[i]] = at(buf, 3 + i);
        }
    }
}

void MainWindow::replyVersions(const QByteArray &buf)
{
    if (!fits(buf, 12, "versions"))
        return;
    // Bytes 4..7 hold the device version and bytes 8..11 the MCU version. Only one dialog is
    // refreshed, and the about window comes first.
    DeviceVersion = localText(buf, 4, 4);
    McuVersion = localText(buf, 8, 4);
    if (aboutWindows && aboutWindows->isVisible())
        aboutWindows->setTextUI();
    else if (updateDialog && updateDialog->isVisible())
        updateDialog->setTextUI();
}

void MainWindow::replyOptions(const QByteArray &buf)
{
    if (!fits(buf, 12, "options"))
        return;
    // The device asks for a recall (0..5) or a store (0x28..0x2D) of a preset.
    const int event = at(buf, 1);
    // The recall or store starts before the remaining fields of this reply are stored.
    if (event < PresetCount)
        onLoadMode(event);
    else if (event >= 0x28 && event < 0x28 + PresetCount)
        onSaveMode(event - 0x28);
    if (present(buf, 4))
        LinkMode = at(buf, 4);
    if (present(buf, 5))
        GateLevel = at(buf, 5);
    if (present(buf, 6))
        DBassOn = at(buf, 6);
    if (present(buf, 7))
        AmpMode = at(buf, 7);
    if (present(buf, 8))
        SourceRatio = at(buf, 8);
    if (present(buf, 11))
        BridgeMode = at(buf, 11);
    // Byte 9 is read without a present check: 1 gives every output up to OutputMax its default
    // role, 2 sets the types of the first OutputCount outputs to 0, and any other value leaves the
    // types as they are.
    if (at(buf, 9) == 1) {
        for (int ch = 0; ch < OutputMax; ++ch)
            ChannelData[ch].channelType = DefaultRoles[ch];
    } else if (at(buf, 9) == 2) {
        for (int ch = 0; ch < qBound(0, OutputCount, OutputMax); ++ch)
            ChannelData[ch].channelType = 0;
    }
}

void MainWindow::replySteer(const QByteArray &buf)
{
    if (!fits(buf, 7, "steering key"))
        return;
    // Events 0..5 map to steering sub-codes, except event 2, which has none.
    static const int subs[6] = {0x34, 0x35, -1, 0x36, 0x37, 0x38};
    const int event = at(buf, 1);
    // The event notice goes out before the slot and row are checked, so it is sent even when the
    // key data is dropped.
    if (event < 6 && subs[event] >= 0)
        steerControlWindows->onDeviceReply(subs[event], -1, -1);
    const int function = at(buf, 2) < 6 ? at(buf, 2) : -1;
    // A NotSet high byte stores 0xFFFF as the key code, and a function byte of 6 or more is stored
    // as -1.
    const int value = at(buf, 3) == protocol::NotSet ? 0xFFFF : word(buf, 3);
    const int slot = at(buf, 5);
    const int line = at(buf, 6);
    if (slot >= SteerKeySlots || line >= SteerKeyRows)
        return;
    SteerKeys[line][slot].keyCode = quint16(value);
    SteerKeys[line][slot].keyFunction = function;
    steerControlWindows->onDeviceReply(0x32, line, slot);
}
