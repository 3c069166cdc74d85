/*
 * Declares an AES block cipher over QByteArray whose level, mode and padding are fixed at
 * construction; static overloads do the same for a single call. The private round helpers work in
 * place on the block that state points to, which cipher and invCipher set one block at a time.
 */
#ifndef QAESENCRYPTION_H
#define QAESENCRYPTION_H

#include <QByteArray>
#include <QObject>

// AES block cipher (FIPS-197): AES-128/192/256 in ECB, CBC, CFB or OFB mode.
class QAESEncryption : public QObject
{
    Q_OBJECT

public:
    // Values for the level argument; the constructor treats anything but AES_192 and AES_256 as
    // AES_128.
    enum Aes { AES_128 = 0, AES_192 = 1, AES_256 = 2 };
    enum Mode { ECB = 0, CBC = 1, CFB = 2, OFB = 3 };
    // encode adds this padding; decode leaves it, and removePadding strips it.
    enum Padding { ZERO = 0, PKCS7 = 1, ISO = 2 };

    QAESEncryption(int level, int mode, int padding = ISO);
    ~QAESEncryption() override;

    static QByteArray encode(int level, int mode, const QByteArray &data, const QByteArray &key,
                             const QByteArray &iv = QByteArray(), int padding = ISO);
    static QByteArray decode(int level, int mode, const QByteArray &data, const QByteArray &key,
                             const QByteArray &iv = QByteArray(), int padding = ISO);
    static QByteArray expandKey(int level, int mode, const QByteArray &key);
    static QByteArray removePadding(const QByteArray &data, int padding);

    QByteArray encode(const QByteArray &data, const QByteArray &key,
                      const QByteArray &iv = QByteArray());
    QByteArray decode(const QByteArray &data, const QByteArray &key,
                      const QByteArray &iv = QByteArray());
    QByteArray removePadding(const QByteArray &data);
    QByteArray expandKey(const QByteArray &key);

    static QByteArray hexText(const quint8 *bytes, int count);

private:
    QByteArray getPadding(int currentSize, int alignment) const;
    QByteArray cipher(const QByteArray &expKey, const QByteArray &in);
    QByteArray invCipher(const QByteArray &expKey, const QByteArray &in);
    void addRoundKey(quint8 round, const QByteArray &expKey);
    void subBytes();
    void shiftRows();
    void mixColumns();
    void invSubBytes();
    void invShiftRows();
    void invMixColumns();
    static QByteArray xorBytes(const QByteArray &a, const QByteArray &b);

    // Words and bytes per block, the same at every level.
    int nb = 4;
    int blockLen = 16;
    int level;
    int mode;
    // Key words, key bytes and round count, set from level by the constructor.
    int nk;
    int keyLen;
    int nr;
    int expandedKeyLen;
    int padding;
    // Non-null only while cipher or invCipher runs.
    QByteArray *state = nullptr;
    quint8 sbox[256];
    quint8 rsbox[256];
    quint8 rcon[14];
};

#endif // QAESENCRYPTION_H
