#ifndef ALLDATA_H
#define ALLDATA_H

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <array>

class QAbstractItemModel;
class QDateTime;

// Sizes of the device records and tables.
constexpr int ChannelRecordCount = 21;   // outputs 0..19 and the master record
constexpr int OutputMax = 20;            // outputs OUT1..OUT16, OUT A..OUT D
constexpr int MasterRecord = 20;
constexpr int BandCount = 31;
constexpr int MixInputCount = 22;
constexpr int HighLevelInputCount = 16;
constexpr int PresetCount = 6;
constexpr int ScenePasswordCount = 7;    // presets 1..6, then the current scene
constexpr int DataLockEntry = 6;
constexpr int PasswordLength = 6;        // bytes of one lock password
constexpr int PresetNameBytes = 14;      // GBK bytes of a preset name on the wire
constexpr int SteerKeyRows = 4;
constexpr int SteerKeySlots = 64;
constexpr int NameTableSize = 64;
constexpr int QTableSize = 296;
constexpr int DelayFractionCount = 48;
constexpr int PhaseStepCount = 64;
constexpr int DelaySteps = 960;          // 1/48 ms steps of 0..20 ms
constexpr int DelayMax = 20000;          // thousandths of a millisecond

// Role of an output: position and frequency range (one byte in the record).
namespace ChannelType {
enum Code : quint8 {
    Off = 0,
    FL_H, FL_M, FL_L, FL_MH, FL_ML, FL,
    FR_H, FR_M, FR_L, FR_MH, FR_ML, FR,
    RL_H, RL_L, RL,
    RR_H, RR_L, RR,
    C_H, C_L, C,
    SWL, SWR, SW,
    RL_M, RR_M,
    SL_H, SL_M, SL_L, SL,
    SR_H, SR_M, SR_L, SR,
    Bypass,
    Count // 36
};
}

// Code of an input source (main, mix and boot source).
namespace SourceCode {
enum Code : int {
    External = 0,
    Player = 1,
    Bluetooth = 2,
    UsbAudio = 3,
    LowLevel = 4,
    HighLevel = 5,
    Optical = 6,
    PhoneOtg = 7,
    Coaxial = 8,
    Off = 254
};
}

// Index of an output's mix levels.
namespace MixInput {
enum Index : int {
    High1 = 0,       // 0..15: high-level inputs 1..16
    LowL = 16,
    LowR = 17,
    PlayerL = 18,    // player / Bluetooth
    PlayerR = 19,
    OpticalL = 20,   // optical / coaxial
    OpticalR = 21,
    Count = 22
};
}

namespace FilterSlope {
enum Code : quint8 { Off = 0, Oct6, Oct12, Oct18, Oct24, Oct30, Oct36, Oct48 };
}

namespace FilterType {
enum Code : quint8 { LinkwitzRiley = 0, Butterworth = 1, Bessel = 2 };
}

namespace EqBandType {
enum Code : int { Peak = 0, AP1, AP2, LS1, HS1, LS2, HS2 };
}

// User-interface language (value of LanguageIndex).
namespace Language {
enum Code : int { SimplifiedChinese = 0, TraditionalChinese = 1, English = 2 };
}

// Entries of NameTables. Role names follow: entry RoleFirst + code - 1 for codes 1..34.
namespace Name {
enum Index : int {
    Error = 0, Prompted, Warning, Cancel, OK, Out, Sync, Phase0, Phase180,
    Bridging, Stereo, PEQ, GEQ, Processor, AmpProcessor, Off, Bypass,
    Front, Rear, Center, Subwoofer, Surround, Left, Right,
    High, Mid, Low, MidHigh, MidLow, All,
    RoleFirst = 30,
    Count = 64
};
}

// Crossover and equaliser block of one output; one layout wherever it is copied.
struct EqData {
    qint32 hpfFreq;
    qint32 lpfFreq;
    quint8 hpfSlope;
    quint8 lpfSlope;
    quint8 hpfType;
    quint8 lpfType;
    quint8 bypass;
    quint8 gain[BandCount];        // 0..240, 120 = 0 dB
    quint8 savedGain[BandCount];
    qint32 qIndex[BandCount];      // index into QTable
    qint32 freq[BandCount];        // Hz
    qint32 bandType[BandCount];    // EqBandType
    qint32 bandCount;              // 31; -1 in a copy that holds no data yet
};

// Device state of one output (or of the master, record 20).
struct ChannelRecord {
    qint32 level;                  // 0..600, 600 = 0 dB; master: volume index 0..66
    qint32 syncMax;
    qint32 syncMin;
    quint8 mute;
    quint8 phase;
    quint16 delay;                 // thousandths of a ms on the 1/48 ms grid
    quint8 sync;
    quint8 delaySync;              // 0 none, 1..5
    quint8 channelType;            // ChannelType
    quint8 mix[MixInputCount];
    quint8 savedMix[MixInputCount];
    EqData eq;
    qint32 curveShown;
    qint32 recoverState;           // 0 reset, 1 restored, 2 flattened
    qint32 eqMode;                 // 0 PEQ, 1 GEQ
};

// Input volumes of the sources that have one.
struct InputVolumeSet {
    qint32 highLevel;
    qint32 lowLevel;
    qint32 player;
    qint32 bluetooth;
    qint32 optical;
    qint32 coaxial;
};

// One learned steering-wheel key. Both field names are in use.
struct SteerKeyRecord {
    union {
        quint16 keyCode;
        quint16 adcValue;          // 0..4095, 0xFFFF none
    };
    union {
        qint32 keyFunction;
        qint32 functionIndex;      // -1 none
    };
};

// Device state, program-wide (user-interface thread only).
extern std::array<ChannelRecord, ChannelRecordCount> ChannelData;
inline qint32 &MasterVolume = ChannelData[MasterRecord].level;

extern int MainSource;
extern int MixSource;
extern InputVolumeSet InputVolumes;
extern std::array<int, HighLevelInputCount> SensitivityCodes;

extern int GateLevel;
extern int SavedGateLevel;
extern int DBassOn;
extern int SourceRatio;
extern int BridgeMode;
extern int LinkMode;
extern int AmpMode;
extern int ReverseVolume;
extern int VocalEnhancement;
extern int BootSource;
extern int PowerOnDelay;
extern int PowerOffDelay;
extern int PowerSavingTime;
extern int SavedPowerSavingTime;
// Second names of the same option settings.
inline int &NoiseGate = GateLevel;
inline int &LastNoiseGate = SavedGateLevel;
inline int &DynamicBass = DBassOn;
inline int &LastPowerSavingTime = SavedPowerSavingTime;

extern std::array<qint16, OutputMax> PhaseAngle;
extern std::array<std::array<SteerKeyRecord, SteerKeySlots>, SteerKeyRows> SteerKeys;

extern int CurrentPreset;
extern std::array<QString, PresetCount> PresetNames;
extern std::array<QString, ScenePasswordCount> ScenePasswords;
inline QString &DataLock = ScenePasswords[DataLockEntry];
extern QString LoadedFileName;
extern QByteArray FileBuffer;

extern QString SoftwareVersion;
extern QString DeviceVersion;
extern QString McuVersion;
extern QString DeviceModelName;
extern int ModelIndex;

extern QList<QByteArray> FirmwarePackets;
extern int FirmwareLength;
extern int FirmwareChecksum;
inline int &FirmwareByteSum = FirmwareChecksum;

extern int OutputCount;
extern int LanguageIndex;
extern QString LogFilePath;
extern bool WindowMaximized;
extern float MaximizeScale;
extern int FontBaseHeight;
extern std::array<QString, NameTableSize> NameTables;

extern const std::array<QString, QTableSize> QTable;
extern const std::array<QString, DelayFractionCount> DelayFractionTable;
extern std::array<QString, PhaseStepCount> PhaseTable;

// Band centres of a flat equaliser, the third-octave series 20 Hz..20 kHz.
extern const std::array<int, BandCount> ThirdOctaveFreqs;

// Settings file of the language, and the scene-file key setting.
constexpr char LanguageIniFile[] = "./translations/user.ini";
constexpr char LanguageIniKey[] = "language";
constexpr char SceneKeyOrganization[] = "KEMR406T";
constexpr char SceneKeyApplication[] = "KEMR406T-SceneFile";
constexpr char SceneKeyName[] = "sceneFileKey";
constexpr char SceneKeyDefault[] = "731946";

// Static helpers of the data model: frames, conversions, log, settings and small services.
class AllData : public QObject
{
    Q_OBJECT

public:
    AllData() = delete;

    // Data reset of the start-up: records and settings to their defaults.
    static void resetDeviceData();
    static void resetChannel(ChannelRecord &record);
    static void resetEqBands(EqData &eq);

    // Frames.
    static QByteArray buildCommandFrame(int SID, int CTL = -1, int CH = -1, int num1 = 255,
                                        int num2 = 255, int num3 = 255);
    // Head, length, payload and checksum of a command frame around a payload.
    static QByteArray commandFrame(const QByteArray &payload);
    static QByteArray replyKey(int RID);
    static QByteArray takeBulkRecord(QByteArray &stream);
    static QByteArray maskedHex(const QByteArray &bytes);

    // Value tables and conversions.
    static void initPhaseTable();
    static float gainToDB(int raw);
    static int dBToGain(float dB);
    static QString levelToText(int level);
    static QString volumeToText(int index);
    static QString gateToText(int v);
    static QString stepToText(int step);
    static int dBToStep(double dB);
    static QString phaseToText(int index);
    static int textToPhase(double degrees);
    static QString qIndexToText(int index);
    static int textToQIndex(double q);
    static int qIndexToWire(int index);
    static QString delayStepText(int step);
    static int stepsToDelay(int step);
    static int delayToSteps(int value);
    static QString delayToText(int value, int unit);
    static int textToDelay(float number, int unit);
    static int delayIndexToSeconds(int index);
    static int secondsToDelayIndex(int seconds);
    static int nearestComboIndex(const QAbstractItemModel *items, double value);
    static int sensitivityToIndex(int code);
    static bool isStereoPair(int typeA, int typeB);
    static int scaleValue(int a, int b, int c);
    static int clampLevel(int level);
    static QString offWord();
    // The message of an action that could not send what it needed.
    static QString operationFailedText();
    // The text of the current LanguageIndex among the three (UTF-8) texts.
    static QString byLanguage(const char *zhCN, const char *zhTW, const char *en);
    static QString roleName(int channelType);

    // Name tables and settings files.
    static void loadNameTables();
    static bool readIni(const QString &file, const QString &key, QString &value);
    static bool writeIni(const QString &file, const QString &key, const QString &value);
    static int readLanguage();
    static QString sceneFileKey();

    // Log.
    static void setLogPath(const QString &path);
    static QString logPathFor(const QDateTime &start);
    static QString logLine(QtMsgType type, const QDateTime &time, const QString &msg);
    static void messageHandler(QtMsgType type, const QMessageLogContext &context,
                               const QString &msg);

    // Small services.
    static void waitMs(int ms);
    static QString gbkToString(const QByteArray &bytes, int count);
    static QByteArray presetNameBytes(const QString &name);
    // A lock password's six bytes in the passwords command and in scene files: six 0xFF
    // when empty, else its GBK bytes filled with zero bytes to six; empty when longer.
    static QByteArray passwordBytes(const QString &password);
    // True when every password has its six bytes, so the passwords command can be built.
    static bool passwordsFit(const std::array<QString, ScenePasswordCount> &passwords);
    // The same for ScenePasswords with one entry replaced.
    static bool passwordsFitWith(int entry, const QString &password);
    static void writeFile(const QString &path, const QByteArray &data);
    static void writeTextFile(const QString &path, const QString &content);
    static bool makeDir(const QString &path);
    static int dpiScale(int px);

    // Scene-file blocks: AES-128 ECB under MD5(UTF-8 of keyText).
    static QByteArray encryptBlock(const QByteArray &block, const QString &keyText);
    static QByteArray decryptBlock(const QByteArray &block, const QString &keyText);
};

#endif // ALLDATA_H
