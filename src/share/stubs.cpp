/*
 * Gives AllData members bodies that do nothing or return fixed results: the ini and directory
 * helpers report failure, the text helpers return empty strings, dpiScale returns its argument,
 * and encryptBlock and decryptBlock return their block unchanged.
 */
#include "alldata.h"
#include "qaesencryption.h"
// Temporary bodies until the real ones land.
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
void AllData::writeFile(const QString &, const QByteArray &) {}
void AllData::writeTextFile(const QString &, const QString &) {}
bool AllData::makeDir(const QString &) { return false; }
int AllData::dpiScale(int px) { return px; }
QByteArray AllData::encryptBlock(const QByteArray &b, const QString &) { return b; }
QByteArray AllData::decryptBlock(const QByteArray &b, const QString &) { return b; }
// Whatever level is passed, the sizes are those of AES-128: 4 key words, 16 key bytes, 10 rounds,
// and 176 = 16 × (10 + 1) bytes of round keys.
QAESEncryption::QAESEncryption(int l, int m, int p) : level(l), mode(m), nk(4), keyLen(16), nr(10), expandedKeyLen(176), padding(p) {}
QAESEncryption::~QAESEncryption() = default;
