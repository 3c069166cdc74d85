#include "alldata.h"

#include "dlog.h"

std::array<ChannelRecord, ChannelRecordCount> ChannelData{};

int MainSource = 0;
int MixSource = 0;
InputVolumeSet InputVolumes{};
std::array<int, HighLevelInputCount> SensitivityCodes{};

int GateLevel = 0;
int SavedGateLevel = 0;
int DBassOn = 0;
int SourceRatio = 0;
int BridgeMode = 0;
int LinkMode = 0;
int AmpMode = 0;
int ReverseVolume = 0;
int VocalEnhancement = 0;
int BootSource = 0;
int PowerOnDelay = 0;
int PowerOffDelay = 0;
int PowerSavingTime = 0;
int SavedPowerSavingTime = 0;

std::array<qint16, OutputMax> PhaseAngle{};
std::array<std::array<SteerKeyRecord, SteerKeySlots>, SteerKeyRows> SteerKeys{};

int CurrentPreset = 0;
std::array<QString, PresetCount> PresetNames;
std::array<QString, ScenePasswordCount> ScenePasswords;
QString LoadedFileName;
QByteArray FileBuffer;

QString SoftwareVersion;
QString DeviceVersion;
QString McuVersion;
QString DeviceModelName;
int ModelIndex = 2;

QList<QByteArray> FirmwarePackets;
int FirmwareLength = 0;
int FirmwareChecksum = 0;

int OutputCount = 10;
int LanguageIndex = 0;
QString LogFilePath;
bool WindowMaximized = false;
float MaximizeScale = 1.0f;
int FontBaseHeight = 0;
std::array<QString, NameTableSize> NameTables;

const std::array<int, BandCount> ThirdOctaveFreqs = {
    20, 25, 31, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
