/*
 * Builds the bytes a scene file should hold without using the scene file code: seeded image bytes,
 * the plaintext layout, and block-by-block ciphering through AllData. It also cross-checks a file
 * with the openssl program and reads and writes whole files for the tests.
 */
#include "scenetests.h"

#include "alldata.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace scenetests {

QByteArray images(int scenes, quint32 seed)
{
    QByteArray bytes(scenes * ImageBytes, '\0');
    quint32 x = seed;
    for (int i = 0; i < bytes.size(); ++i) {
        // A linear congruential step modulo 2^32. The top byte is kept because the low bits of
        // such a generator repeat with short periods.
        x = x * 69069u + 1u;
        bytes[i] = char(x >> 24);
    }
    return bytes;
}

QByteArray plaintext(bool all, const QByteArray &images, const QStringList &slotsHex)
{
    QByteArray plain = QByteArray::fromHex(all ? "fd1202" : "fd1201");
    plain += images;
    for (const QString &slot : slotsHex)
        plain += QByteArray::fromHex(slot.toLatin1());
    // Example: one scene is 3 + 7000 + 6 = 7009 bytes, so 15 bytes of 0xFF bring it to 7024. Seven
    // scenes give 3 + 49000 + 42 = 49045 bytes, and 11 bytes bring that to 49056.
    while (plain.size() % 16 != 0)
        plain += char(0xFF);
    return plain;
}

QByteArray encipherBlocks(const QByteArray &plain, const QString &keyText)
{
    QByteArray out;
    // A trailing part shorter than 16 bytes is dropped, not ciphered.
    for (int pos = 0; pos + 16 <= plain.size(); pos += 16)
        out += AllData::encryptBlock(plain.mid(pos, 16), keyText);
    return out;
}

QByteArray decipherBlocks(const QByteArray &data, const QString &keyText)
{
    QByteArray out;
    for (int pos = 0; pos + 16 <= data.size(); pos += 16)
        out += AllData::decryptBlock(data.mid(pos, 16), keyText);
    return out;
}

QByteArray opensslDecipher(const QString &path, const char *keyHex)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (program.isEmpty())
        return QByteArray();
    QProcess openssl;
    openssl.start(program, {QStringLiteral("enc"), QStringLiteral("-d"), QStringLiteral("-aes-128-ecb"),
                            QStringLiteral("-nopad"), QStringLiteral("-K"), QString::fromLatin1(keyHex),
                            QStringLiteral("-in"), path});
    // Waits up to 30 seconds. After a timeout or a failing exit the returned text is not empty, so
    // a caller comparing it fails instead of skipping.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        return QByteArray("openssl failed: ") + openssl.readAllStandardError();
    return openssl.readAllStandardOutput();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace scenetests
