#ifndef SCENETESTS_H
#define SCENETESTS_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// Each file runs its own test class with QTest::qExec.
int runSceneFormatTests(int argc, char **argv);
int runSceneTransferTests(int argc, char **argv);

namespace scenetests {

constexpr int SingleFileBytes = 7024;
constexpr int AllFileBytes = 49056;
constexpr int ImageBytes = 7000;
constexpr char DefaultKey[] = "731946";
// MD5 of the default key text, the AES key of every scene file.
constexpr char DefaultKeyHex[] = "0cf054e09014fbff53ffc7c5913cf974";

// Recognisable image bytes, different for every seed.
QByteArray images(int scenes, quint32 seed);

// A file's plaintext as laid out byte by byte: head FD 12 01/02, the images,
// the six-byte password slots (written in hex), fill 0xFF to a multiple of 16.
QByteArray plaintext(bool all, const QByteArray &images, const QStringList &slotsHex);

// Every 16-byte block through the data model's cipher, under the MD5 of keyText.
QByteArray encipherBlocks(const QByteArray &plain, const QString &keyText);
QByteArray decipherBlocks(const QByteArray &data, const QString &keyText);

// The file deciphered by the openssl program; empty when openssl is not there.
QByteArray opensslDecipher(const QString &path, const char *keyHex);

// Writes bytes to a file; false on failure.
bool writeBytes(const QString &path, const QByteArray &bytes);
QByteArray readBytes(const QString &path);

} // namespace scenetests

#endif // SCENETESTS_H
