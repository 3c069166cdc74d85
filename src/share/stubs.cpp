#include "alldata.h"
#include "qaesencryption.h"
// Temporary bodies until the real ones land.
const std::array<QString, QTableSize> QTable{};
const std::array<QString, DelayFractionCount> DelayFractionTable{};
std::array<QString, PhaseStepCount> PhaseTable;
void AllData::resetDeviceData() {}
void AllData::resetChannel(ChannelRecord &) {}
void AllData::resetEqBands(EqData &) {}
QByteArray AllData::buildCommandFrame(int, int, int, int, int, int) { return {}; }
QByteArray AllData::replyKey(int) { return {}; }
QByteArray AllData::takeBulkRecord(QByteArray &) { return {}; }
QByteArray AllData::maskedHex(const QByteArray &b) { return b.toHex(); }
void AllData::initPhaseTable() {}
float AllData::gainToDB(int) { return 0; }
int AllData::dBToGain(float) { return 0; }
QString AllData::levelToText(int) { return {}; }
QString AllData::volumeToText(int) { return {}; }
QString AllData::gateToText(int) { return {}; }
QString AllData::stepToText(int) { return {}; }
int AllData::dBToStep(double) { return 0; }
QString AllData::phaseToText(int) { return {}; }
int AllData::textToPhase(double) { return 0; }
QString AllData::qIndexToText(int) { return {}; }
int AllData::textToQIndex(double) { return 0; }
int AllData::qIndexToWire(int) { return 0; }
QString AllData::delayStepText(int) { return {}; }
int AllData::stepsToDelay(int) { return 0; }
int AllData::delayToSteps(int) { return 0; }
QString AllData::delayToText(int, int) { return {}; }
int AllData::textToDelay(float, int) { return 0; }
int AllData::delayIndexToSeconds(int) { return 0; }
int AllData::secondsToDelayIndex(int) { return 0; }
int AllData::nearestComboIndex(const QAbstractItemModel *, double) { return -1; }
int AllData::sensitivityToIndex(int) { return 0; }
bool AllData::isStereoPair(int, int) { return false; }
int AllData::scaleValue(int, int, int) { return 0; }
int AllData::clampLevel(int l) { return l; }
QString AllData::offWord() { return {}; }
QString AllData::roleName(int) { return {}; }
void AllData::loadNameTables() {}
bool AllData::readIni(const QString &, const QString &, QString &) { return false; }
bool AllData::writeIni(const QString &, const QString &, const QString &) { return false; }
int AllData::readLanguage() { return 0; }
QString AllData::sceneFileKey() { return QStringLiteral("731946"); }
void AllData::setLogPath(const QString &p) { LogFilePath = p; }
QString AllData::logPathFor(const QDateTime &) { return {}; }
QString AllData::logLine(QtMsgType, const QDateTime &, const QString &) { return {}; }
void AllData::messageHandler(QtMsgType, const QMessageLogContext &, const QString &) {}
void AllData::waitMs(int) {}
QString AllData::gbkToString(const QByteArray &, int) { return {}; }
QByteArray AllData::presetNameBytes(const QString &) { return {}; }
void AllData::writeFile(const QString &, const QByteArray &) {}
void AllData::writeTextFile(const QString &, const QString &) {}
bool AllData::makeDir(const QString &) { return false; }
int AllData::dpiScale(int px) { return px; }
QByteArray AllData::encryptBlock(const QByteArray &b, const QString &) { return b; }
QByteArray AllData::decryptBlock(const QByteArray &b, const QString &) { return b; }
QAESEncryption::QAESEncryption(int l, int m, int p) : level(l), mode(m), nk(4), keyLen(16), nr(10), expandedKeyLen(176), padding(p) {}
QAESEncryption::~QAESEncryption() = default;
