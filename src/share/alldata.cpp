/*
 * Defines the program-wide device state declared in alldata.h and converts between the device's
 * raw values and the texts the interface shows. QTable and DelayFractionTable are built during
 * static initialisation. PhaseTable stays empty until initPhaseTable runs, which runProgram calls
 * at start-up. Every delay conversion reads one cached list of step values, so texts, steps and
 * raw delays agree on the same 1/48 ms grid. resetDeviceData puts every channel record and option
 * back to its defaults, and byLanguage picks texts by LanguageIndex.
 */
#include "alldata.h"

#include "dlog.h"

#include <QAbstractItemModel>

#include <algorithm>
#include <cmath>
#include <iterator>

// One fixed layout wherever the blocks are copied (the curve view keeps copies).
static_assert(sizeof(EqData) == 452, "EqData layout");
static_assert(sizeof(ChannelRecord) == 528, "ChannelRecord layout");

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

// Starts at 10; resetDeviceData raises it to OutputMax.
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

namespace {

// Entry k of DelayFractionTable: k/48 ms with three decimals, halves up.
std::array<QString, DelayFractionCount> buildDelayFractions()
{
    std::array<QString, DelayFractionCount> table;
    for (int k = 0; k < DelayFractionCount; ++k) {
        // Integer rounding of k*1000/48. For example, k = 1 gives 1024/48 = 21 ("0.021") and k =
        // 47 gives 47024/48 = 979 ("0.979").
        const int thousandths = (k * 1000 + DelayFractionCount / 2) / DelayFractionCount;
        table[k] = QStringLiteral("0.%1").arg(thousandths, 3, 10, QLatin1Char('0'));
    }
    return table;
}

// Entry i of QTable: Q of a bandwidth of 0.05 + 0.01 i octaves, three decimals, halves up.
std::array<QString, QTableSize> buildQTable()
{
    std::array<QString, QTableSize> table;
    for (int i = 0; i < QTableSize; ++i) {
        // p is the frequency ratio of the band edges, 2 to the bandwidth in octaves. For example,
        // i = 95 is 1 octave: p = 2 and q = sqrt(2)/1 = "1.414". The last entry, i = 295, is 3
        // octaves: sqrt(8)/7 = "0.404". Q therefore falls as the index rises.
        const double p = std::pow(2.0, (5 + i) / 100.0);
        const double q = std::sqrt(p) / (p - 1.0);
        const long long thousandths = static_cast<long long>(std::floor(q * 1000.0 + 0.5));
        table[i] = QString::number(thousandths / 1000.0, 'f', 3);
    }
    // The device's table differs from the rule at 1.68 octaves.
    table[163] = QStringLiteral("0.813");
    return table;
}

// Exact integer part of 1000 * d for 0 <= d < 2^10. Plain double multiplication
// rounds and would move hundreds of delay steps up by one.
int exactThousandFloor(double d)
{
    if (!(d > 0.0))
        return 0;
    int exponent = 0;
    // Because the mantissa times 1000 stays below 2^63 and the shift is exact, the result is the
    // floor of the exact product of the stored double, with no rounding.
    const double fraction = std::frexp(d, &exponent);          // d = fraction * 2^exponent
    const quint64 mantissa = static_cast<quint64>(std::ldexp(fraction, 53));
    const int shift = 53 - exponent;                            // d = mantissa / 2^shift
    const quint64 product = mantissa * 1000u;                   // < 2^63
    if (shift <= 0)
        return static_cast<int>(product << -shift);
    if (shift >= 64)
        return 0;
    return static_cast<int>(product >> shift);
}

// Delay value of every step 0..959.
const std::array<int, DelaySteps> &delayValues()
{
    // Built on the first call from the step texts, so each step's value is exactly what its text
    // reads. The values ascend, which lower_bound in firstStepAtLeast requires.
    static const std::array<int, DelaySteps> values = [] {
        std::array<int, DelaySteps> v{};
        for (int s = 0; s < DelaySteps; ++s)
            v[s] = exactThousandFloor(AllData::delayStepText(s).toDouble());
        return v;
    }();
    return values;
}

// Smallest step 0..959 whose value is at least value; DelaySteps when none is.
int firstStepAtLeast(int value)
{
    const auto &v = delayValues();
    return int(std::lower_bound(v.begin(), v.end(), value) - v.begin());
}

} // namespace

QString AllData::byLanguage(const char *zhCN, const char *zhTW, const char *en)
{
    switch (LanguageIndex) {
    case Language::SimplifiedChinese:
        return QString::fromUtf8(zhCN);
    case Language::TraditionalChinese:
        return QString::fromUtf8(zhTW);
    case Language::English:
        return QString::fromUtf8(en);
    default:
        // Any LanguageIndex other than the three codes gives an empty text.
        return QString();
    }
}

const std::array<QString, QTableSize> QTable = buildQTable();
const std::array<QString, DelayFractionCount> DelayFractionTable = buildDelayFractions();
std::array<QString, PhaseStepCount> PhaseTable;

void AllData::resetEqBands(EqData &eq)
{
    for (int b = 0; b < BandCount; ++b) {
        // 120 is 0 dB and qIndex 60 is a bandwidth of 0.65 octave, so every band is flat at its
        // third-octave centre.
        eq.gain[b] = 120;
        eq.qIndex[b] = 60;
        eq.bandType[b] = EqBandType::Peak;
        eq.freq[b] = ThirdOctaveFreqs[b];
    }
}

void AllData::resetChannel(ChannelRecord &record)
{
    record.level = 0;
    record.syncMax = 600;
    record.syncMin = 0;
    record.mute = 0;
    record.phase = 0;
    // DelayMax is 20 ms, the top of the delay range.
    record.delay = DelayMax;
    record.sync = 0;
    record.delaySync = 0;
    record.channelType = ChannelType::Off;
    std::fill(std::begin(record.mix), std::end(record.mix), quint8(0));
    // savedMix keeps its values: a first switch-on of an input then gives 100.
    EqData &eq = record.eq;
    eq.hpfFreq = 20;
    eq.lpfFreq = 20000;
    eq.hpfSlope = FilterSlope::Oct12;
    eq.lpfSlope = FilterSlope::Oct12;
    eq.hpfType = FilterType::Bessel;
    eq.lpfType = FilterType::Bessel;
    eq.bypass = 0;
    resetEqBands(eq);
    std::fill(std::begin(eq.savedGain), std::end(eq.savedGain), quint8(120));
    eq.bandCount = BandCount;
    record.curveShown = 0;
    record.recoverState = 2;
    record.eqMode = 0;
}

void AllData::resetDeviceData()
{
    // OutputCount is raised first, so the phase loop below clears all 20 outputs.
    OutputCount = OutputMax;
    for (ChannelRecord &record : ChannelData)
        resetChannel(record);

    InputVolumes = {50, 50, 50, 50, 50, 50};
    // 118 maps to index 1 in sensitivityToIndex.
    SensitivityCodes.fill(118);
    GateLevel = 60;
    SavedGateLevel = 60;
    DBassOn = 0;
    SourceRatio = 0;
    BridgeMode = 0;
    LinkMode = 0;
    AmpMode = 1;
    ReverseVolume = 0;
    VocalEnhancement = 0;
    BootSource = SourceCode::HighLevel;
    PowerOnDelay = 0;
    PowerOffDelay = 0;
    PowerSavingTime = 10;
    SavedPowerSavingTime = 10;
    for (int o = 0; o < OutputCount && o < OutputMax; ++o)
        PhaseAngle[o] = 0;
    // Rows 0 and 1 hold the learned keys; rows 2 and 3 are left as they are.
    for (int r = 0; r < 2; ++r) {
        for (SteerKeyRecord &key : SteerKeys[r]) {
            key.keyCode = 0xFFFF;
            key.keyFunction = -1;
        }
    }
}

void AllData::initPhaseTable()
{
    for (int i = 0; i < PhaseStepCount; ++i)
        PhaseTable[i] = QString::number(i * 5625);
}

float AllData::gainToDB(int raw)
{
    return float(raw - 120) / 10.0f;
}

int AllData::dBToGain(float dB)
{
    // Rounds halves up. For example, -2.5 dB gives floor(95.5) = 95, and gainToDB(95) gives back
    // -2.5.
    return int(std::floor(120.0 + 10.0 * double(dB) + 0.5));
}

QString AllData::offWord()
{
    return byLanguage("关闭", "關閉", "OFF");
}

QString AllData::operationFailedText()
{
    return byLanguage("操作失败!", "操作失敗!", "Operation failed!");
}

QString AllData::levelToText(int level)
{
    // Level 0 reads as the off word rather than -60.0dB. Otherwise a step is 0.1 dB around 600:
    // 540 gives "-6.0dB" and 650 gives "+5.0dB".
    if (level == 0)
        return offWord();
    if (level < 600)
        return QStringLiteral("-%1dB").arg((600 - level) / 10.0, 0, 'f', 1);
    if (level == 600)
        return QStringLiteral("0.0dB");
    return QStringLiteral("+%1dB").arg((level - 600) / 10.0, 0, 'f', 1);
}

QString AllData::volumeToText(int index)
{
    if (index == 0)
        return offWord();
    if (index < 60)
        return QStringLiteral("-%1dB").arg(60 - index);
    // Unlike the other volume texts, this one keeps a leading space. For example, 55 gives "-5dB"
    // and 66 gives "+6dB".
    if (index == 60)
        return QStringLiteral(" 0dB");
    return QStringLiteral("+%1dB").arg(index - 60);
}

QString AllData::gateToText(int v)
{
    if (v == 0)
        return offWord();
    return QStringLiteral("-%1dB").arg(120 - v);
}

QString AllData::stepToText(int step)
{
    // Steps 79..95 run from -6.000 to 0.000 dB and steps 96..111 from 0.375 to 6.000 dB, 0.375 dB
    // apart; any other step gives an empty text.
    if (step >= 79 && step <= 95)
        return QStringLiteral("%1dB").arg(step * 0.375 - 35.625, 0, 'f', 3);
    if (step >= 96 && step <= 111)
        return QStringLiteral("%1dB").arg((step - 95) * 0.375, 0, 'f', 3);
    return QString();
}

int AllData::dBToStep(double dB)
{
    int step = 0;
    // Inverse of stepToText: -6.0 gives 79 and 6.0 gives 16 + 95 = 111. Values outside both
    // ranges, including those strictly between 0 and 0.375, give 0.
    if (dB >= -6.0 && dB <= 0.0)
        step = int(std::floor((dB + 35.625) / 0.375 + 0.5));
    else if (dB >= 0.375 && dB <= 6.0)
        step = int(std::floor(dB / 0.375 + 0.5)) + 95;
    DLOG << "转成步进值" << step;
    return step;
}

QString AllData::phaseToText(int index)
{
    // Only the low byte counts. Indexes 63 and above all show 354.375°, and 16 shows "90.000°".
    const int i = index & 0xFF;
    if (i > 62)
        return QStringLiteral("354.375°");
    return QStringLiteral("%1°").arg(i * 5625 / 1000.0, 0, 'f', 3);
}

int AllData::textToPhase(double degrees)
{
    if (degrees <= 0.0)
        return 0;
    const double milli = std::floor(degrees * 1000.0);
    for (int i = 0; i < PhaseStepCount; ++i) {
        // Picks the nearest step, with a half step of 2812 thousandths. For example, 90° gives 16
        // because 15 reaches only 87187. Angles above 357.187° leave the loop and wrap to step 0.
        if (i * 5625 + 2812 >= milli)
            return i;
    }
    return 0;
}

QString AllData::qIndexToText(int index)
{
    // The index is clamped to 0..295; 295 is QTable.back() anyway.
    if (index <= 0)
        return QTable.front();
    if (index > QTableSize - 2)
        return QTable.back();
    return QTable[index];
}

int AllData::textToQIndex(double q)
{
    if (q <= 0.404)
        return QTableSize - 1;
    if (q >= 28.851)
        return 0;
    // QTable falls as the index rises, so the walk stops at the first entry after which the
    // distance stops shrinking. On equal distances it keeps the lower index. For example, 1.414
    // gives 95.
    double previous = std::fabs(QTable[0].toDouble() - q);
    for (int i = 1; i < QTableSize; ++i) {
        const double distance = std::fabs(QTable[i].toDouble() - q);
        if (!(distance < previous))
            return i - 1;
        previous = distance;
    }
    return QTableSize - 1;
}

int AllData::qIndexToWire(int index)
{
    // The Q text in thousandths, e.g. "1.414" becomes 1414.
    return int(std::floor(qIndexToText(index).toDouble() * 1000.0 + 0.5));
}

QString AllData::delayStepText(int step)
{
    const int s = qBound(0, step, DelaySteps - 1);
    // Only the leading "0" is replaced by the whole milliseconds. For example, step 959 is 959 %
    // 48 = 47, giving "0.979", which becomes "19.979".
    QString text = DelayFractionTable[s % DelayFractionCount];
    return text.replace(0, 1, QString::number(s / DelayFractionCount));
}

int AllData::stepsToDelay(int step)
{
    if (step < 1)
        return 0;
    if (step > DelaySteps - 1)
        return DelayMax;
    // Steps below 1 give 0 and steps above 959 give DelayMax.
    return delayValues()[step];
}

int AllData::delayToSteps(int value)
{
    if (value <= 0)
        return 0;
    if (value > DelayMax - 1)
        return DelaySteps;
    // Rounds a value up to the next grid step. Values above 19999 give DelaySteps, which
    // stepsToDelay turns into DelayMax.
    return firstStepAtLeast(value);
}

QString AllData::delayToText(int value, int unit)
{
    switch (unit) {
    case 0: {
        if (value <= 20)
            return QStringLiteral("0.000");
        if (value > DelayMax - 1)
            return QStringLiteral("20.000");
        // Shows the first grid step at or above value, so an off-grid raw delay reads as the step
        // above it.
        return delayStepText(qMin(firstStepAtLeast(value), DelaySteps - 1));
    }
    case 1:
        if (value < 28)
            return QStringLiteral("0.00");
        if (value > DelayMax - 1)
            return QStringLiteral("692.00");
        // Not snapped to the grid: raw value times 0.0346, e.g. 10000 gives "346.00". Values below
        // 28 read as zero.
        return QString::number(double(float(value) / (1000.0f / 34.6f)), 'f', 2);
    case 2:
        if (value < 73)
            return QStringLiteral("0.00");
        if (value > DelayMax - 1)
            return QStringLiteral("273.00");
        // Raw value times 0.01365, e.g. 10000 gives "136.50".
        return QString::number(double(float(value) / (1000.0f / 13.65f)), 'f', 2);
    default:
        return QString();
    }
}

int AllData::textToDelay(float number, int unit)
{
    switch (unit) {
    case 0: {
        if (number <= 0.0f)
            return 0;
        if (number >= 20.0f)
            return DelayMax;
        // Compared in single precision: a typed "0.104" is the float nearest to
        // 0.104, which lies above the double nearest to it.
        for (int s = 0; s < DelaySteps; ++s) {
            if (float(delayStepText(s).toDouble()) >= number)
                return delayValues()[s];
        }
        return DelayMax;
    }
    case 1:
    case 2: {
        const float cap = unit == 1 ? 692.0f : 273.0f;
        const double perUnit = unit == 1 ? 1000.0 / 34.6 : 1000.0 / 13.65;
        if (number <= 0.0f)
            return 0;
        if (number >= cap)
            return DelayMax;
        // The typed number is turned into thousandths, truncated, rounded up to a grid step by
        // delayToSteps and returned as that step's value.
        return stepsToDelay(delayToSteps(int(double(number) * perUnit)));
    }
    default:
        return 0;
    }
}

int AllData::delayIndexToSeconds(int index)
{
    // Indexes 0..4 are 1..5 s and indexes 5..23 are 10..100 s in 5 s steps; for example, 9 gives
    // 30.
    if (index >= 0 && index <= 4)
        return index + 1;
    if (index >= 5 && index <= 23)
        return (index - 3) * 5;
    return 0;
}

int AllData::secondsToDelayIndex(int seconds)
{
    if (seconds >= 2 && seconds <= 5)
        return seconds - 1;
    if (seconds >= 10 && seconds <= 100 && seconds % 5 == 0)
        return seconds / 5 + 3;
    // Seconds 1 and any unlisted value both give index 0, the one-second entry.
    return 0;
}

int AllData::nearestComboIndex(const QAbstractItemModel *items, double value)
{
    if (!items)
        return -1;
    // Rows whose first-column text is not a number are skipped. A tie keeps the earlier row; -1
    // means a null model or no numeric row.
    int best = -1;
    double bestDistance = 0.0;
    for (int row = 0; row < items->rowCount(); ++row) {
        bool ok = false;
        const double number = items->index(row, 0).data().toString().toDouble(&ok);
        if (!ok)
            continue;
        const double distance = std::fabs(number - value);
        if (best < 0 || distance < bestDistance) {
            best = row;
            bestDistance = distance;
        }
    }
    return best;
}

int AllData::sensitivityToIndex(int code)
{
    static const int codes[] = {124, 118, 112, 108, 105, 102, 99};
    for (int i = 0; i < int(std::size(codes)); ++i) {
        if (codes[i] == code)
            return i;
    }
    // An unknown code gives 0, the same index as 124.
    return 0;
}

bool AllData::isStereoPair(int typeA, int typeB)
{
    // Left and right counterparts in ChannelType, e.g. 1 (FL_H) with 7 (FR_H), and 22 (SWL) with
    // 23 (SWR). Order does not matter.
    static const int pairs[][2] = {{1, 7},   {2, 8},   {3, 9},   {4, 10},  {5, 11},
                                   {6, 12},  {13, 16}, {14, 17}, {15, 18}, {25, 26},
                                   {22, 23}, {27, 31}, {28, 32}, {29, 33}, {30, 34}};
    for (const auto &pair : pairs) {
        if ((pair[0] == typeA && pair[1] == typeB) || (pair[0] == typeB && pair[1] == typeA))
            return true;
    }
    return false;
}

int AllData::scaleValue(int a, int b, int c)
{
    if (b == 0)
        return 0;
    // The product is taken in 64 bits so a*c cannot overflow int, then truncated toward zero. For
    // example, (300, 600, 240) gives 120.
    return int(qint64(a) * c / b);
}

int AllData::clampLevel(int level)
{
    return qBound(0, level, 600);
}

QString AllData::roleName(int channelType)
{
    if (channelType == ChannelType::Off)
        return NameTables[Name::Off];
    if (channelType == ChannelType::Bypass)
        return NameTables[Name::Bypass];
    // Codes 1..34 map to entries 30..63, e.g. FL_H is entry 30. Codes 36 and above give an empty
    // text.
    if (channelType > 0 && channelType < ChannelType::Bypass)
        return NameTables[Name::RoleFirst + channelType - 1];
    return QString();
}
