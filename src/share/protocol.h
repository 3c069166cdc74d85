#ifndef PROTOCOL_H
#define PROTOCOL_H

#include <QtGlobal>

// Bytes of the device protocol: frame heads, report layout, command groups,
// fields (CTL) and reply codes.
namespace protocol {

// USB HID device.
constexpr quint16 UsbVendorId = 0x28E9;
constexpr quint16 UsbProductId = 0x128A;
constexpr quint8 ReportId = 0x00;
constexpr int ReportSize = 64;

// Frame heads: PC command, short device reply, long (bulk) device reply.
constexpr quint8 CommandHead0 = 0xFA;
constexpr quint8 CommandHead1 = 0xA8;
constexpr quint8 ReplyHead0 = 0xF5;
constexpr quint8 ReplyHead1 = 0xA8;
constexpr quint8 BulkHead0 = 0xF5;
constexpr quint8 BulkHead1 = 0xFE;

// Precedes each record inside a bulk payload.
constexpr char BulkRecordMarker[] = {char(0xF0), char(0xF1), char(0xF2)};
constexpr int BulkRecordMarkerSize = 3;

// The longest bulk payload the device load defines: every record of the three load
// phases behind its marker, each in its longest form. Channel phase: 21 channel records
// (16 bytes) and the option records that come with it (sensitivity 18, input volumes 10,
// options 12 and 8); mixer phase: the source record (4) and 20 rows of each mixer form
// (19 and 9); equaliser phase: 20 x 31 single bands (8). A longer bulk length is line noise.
constexpr int MaxBulkLength = 21 * (BulkRecordMarkerSize + 16) + (BulkRecordMarkerSize + 18)
                              + (BulkRecordMarkerSize + 10) + (BulkRecordMarkerSize + 12)
                              + (BulkRecordMarkerSize + 8) + (BulkRecordMarkerSize + 4)
                              + 20 * (BulkRecordMarkerSize + 19) + 20 * (BulkRecordMarkerSize + 9)
                              + 20 * 31 * (BulkRecordMarkerSize + 8);

// A byte 0xFF marks a field that is not set (commands) or not present (replies).
constexpr quint8 NotSet = 0xFF;
// RID of a command that awaits no reply.
constexpr int NoReply = 255;
// The master record travels as this output number in groups 0x01/0x02.
constexpr quint8 MasterOutputByte = 0xF0;

// Command groups (SID; the same byte opens the reply of that group).
constexpr int GroupOutput = 0x01;          // output parameters
constexpr int GroupOutputAlt = 0x02;       // same record
constexpr int GroupMixer = 0x10;           // sources and mixer
constexpr int GroupMixerAlt = 0x11;        // same record
constexpr int GroupSensitivity = 0x12;     // high-level input sensitivity
constexpr int GroupInputVolume = 0x13;     // input volumes
constexpr int GroupOutputExtra = 0x16;     // delay sync, level sync, phase angle
constexpr int GroupEqBand = 0x20;          // one equaliser band
constexpr int GroupEqBandType = 0x21;      // band type
constexpr int GroupFirmware = 0x23;        // firmware update
constexpr int GroupHeartbeat = 0x40;       // heartbeat / device information request
constexpr int GroupOptionA = 0x42;         // option record A
constexpr int GroupOptionB = 0x43;         // option record B
constexpr int GroupEqState = 0x44;         // whole-equaliser state and mode
constexpr int GroupPresetName = 0x45;      // preset name
constexpr int GroupClearData = 0x46;       // clear data / factory reset
constexpr int GroupSceneUpload = 0x50;     // one batch of a scene upload
constexpr int GroupSceneDownload = 0x51;   // request one batch of a scene download
constexpr int GroupPreset = 0x5A;          // store / recall device presets
constexpr int GroupSceneBracket = 0x90;    // scene transfer start / end marker
constexpr int GroupPasswords = 0xC0;       // data-lock passwords
constexpr int GroupSteerKeys = 0xE1;       // steering-wheel keys
constexpr int GroupLoad = 0xF0;            // identify and load requests

// Reply codes that are not also command groups.
constexpr int ReplyDeviceInfo = 0x41;      // answer to the heartbeat: versions
constexpr int ReplyProgress = 0x48;        // device progress of a preset store
constexpr int ReplySceneBatch = 0x50;      // one batch of a scene download
constexpr int ReplySceneAck = 0x53;        // acknowledgement of an uploaded batch
constexpr int ReplyIdentify = 0x70;        // identify answer
constexpr int ReplyLoadEnd = 0xF0;         // end marker of a load phase

// Load requests (group 0xF0, num1).
constexpr int LoadIdentify = 0;
constexpr int LoadChannels = 1;
constexpr int LoadMixer = 2;
constexpr int LoadEqualiser = 3;

// Scene transfer markers (group 0x90, num1).
constexpr int SceneAllStart = 1;
constexpr int SceneAllEnd = 2;
constexpr int SceneOneStart = 3;
constexpr int SceneOneEnd = 4;

// Fields (CTL).
constexpr int FieldNone = -1;
constexpr int FieldLevel = 0x00;           // group 0x01
constexpr int FieldMute = 0x01;            // group 0x01
constexpr int FieldPhase = 0x02;           // group 0x01
constexpr int FieldLevelSync = 0x03;       // group 0x16
constexpr int FieldDelaySync = 0x04;       // group 0x16
constexpr int FieldDelay = 0x05;           // group 0x01
constexpr int FieldRole = 0x06;            // group 0x01
constexpr int FieldOutputReset = 0x06;     // group 0x42
constexpr int FieldEqBand = 0x07;          // group 0x20: frequency, Q and gain
constexpr int FieldEqGain = 0x08;          // group 0x20
constexpr int FieldEqQ = 0x09;             // group 0x20
constexpr int FieldEqFreq = 0x0A;          // group 0x20
constexpr int FieldEqType = 0x0B;          // group 0x21
constexpr int FieldEqRestore = 0x0C;       // group 0x44
constexpr int FieldEqMode = 0x0E;          // group 0x44
constexpr int FieldLpfSlope = 0x0F;        // group 0x01
constexpr int FieldHpfSlope = 0x10;        // group 0x01
constexpr int FieldLpfFreq = 0x11;         // group 0x01
constexpr int FieldHpfFreq = 0x12;         // group 0x01
constexpr int FieldHpfType = 0x13;         // group 0x01
constexpr int FieldLpfType = 0x14;         // group 0x01
constexpr int FieldSource = 0x15;          // group 0x10
constexpr int FieldMixExtra = 0x17;        // group 0x10: inputs 16..21
constexpr int FieldMixHigh = 0x18;         // group 0x10: inputs 0..15
constexpr int FieldSourceRatio = 0x19;     // group 0x42
constexpr int FieldNoiseGate = 0x1A;       // group 0x42
constexpr int FieldDBass = 0x1B;           // group 0x42
constexpr int FieldBridge = 0x1C;          // group 0x42
constexpr int FieldReverseVolume = 0x1D;   // group 0x43
constexpr int FieldVocal = 0x1E;           // group 0x43
constexpr int FieldBootSource = 0x1F;      // group 0x43
constexpr int FieldPowerOnDelay = 0x20;    // group 0x43
constexpr int FieldPowerOffDelay = 0x21;   // group 0x43
constexpr int FieldPowerSaving = 0x22;     // group 0x43
constexpr int FieldAmpMode = 0x23;         // group 0x42
constexpr int FieldLinkMode = 0x24;        // group 0x42
constexpr int FieldPresetStore = 0x25;     // group 0x5A
constexpr int FieldPresetRecall = 0x26;    // group 0x5A
constexpr int FieldPresetDelete = 0x27;    // group 0x42
constexpr int FieldPasswords = 0x28;       // group 0xC0
constexpr int FieldSensitivity = 0x29;     // group 0x12
constexpr int FieldVolumeAll = 0x2B;       // group 0x13
constexpr int FieldVolumeHigh = 0x2C;      // group 0x13
constexpr int FieldVolumeLow = 0x2D;       // group 0x13
constexpr int FieldVolumePlayer = 0x2E;    // group 0x13
constexpr int FieldVolumeBluetooth = 0x2F; // group 0x13
constexpr int FieldVolumeOptical = 0x30;   // group 0x13
constexpr int FieldVolumeCoaxial = 0x31;   // group 0x13
constexpr int FieldSteerLearnKey = 0x32;   // group 0xE1
constexpr int FieldSteerKey = 0x33;        // group 0xE1
constexpr int FieldSteerEnter = 0x34;      // group 0xE1
constexpr int FieldSteerSave = 0x35;       // group 0xE1
constexpr int FieldSteerClear = 0x36;      // group 0xE1
constexpr int FieldSteerDefault = 0x37;    // group 0xE1
constexpr int FieldSteerClose = 0x38;      // group 0xE1
constexpr int FieldPhaseAngle = 0x39;      // group 0x16

} // namespace protocol

#endif // PROTOCOL_H
