/*
 * Checks the AES implementation and the scene-file block helpers against fixed expected outputs,
 * using Qt's data-driven pattern where each *_data slot fills a table of rows and the matching
 * slot fetches one row per run. The AES checks cover the raw cipher at three key levels, the CBC,
 * CFB and OFB modes with an IV, IV validation, the padding codes and their removal. The AllData
 * checks encrypt and decrypt one 16-byte block at a time under a digest of a key text and pin the
 * resulting image by its MD5. runCipherTests runs every slot of one CipherTest object through
 * QTest.
 */
#include "alldata.h"
#include "qaesencryption.h"
#include "tst_share.h"

#include <QCryptographicHash>
#include <QtTest>

// The AES block cipher and the scene-file block helpers.
class CipherTest : public QObject
{
    Q_OBJECT

private slots:
    void knownAnswers_data();
    void knownAnswers();
    void chainedModes_data();
    void chainedModes();
    void badIv_data();
    void badIv();
    void padding_data();
    void padding();
    void removePadding_data();
    void removePadding();
    void sceneBlocks();
    void keyTextIsUtf8();
    void partialBlockKeepsLength();
};

void CipherTest::knownAnswers_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");
    const QByteArray plain = "00112233445566778899aabbccddeeff";
    QTest::newRow("AES-128 C.1") << int(QAESEncryption::AES_128)
                                 << QByteArray("000102030405060708090a0b0c0d0e0f") << plain
                                 << QByteArray("69c4e0d86a7b0430d8cdb78070b4c55a");
    QTest::newRow("AES-192 C.2") << int(QAESEncryption::AES_192)
                                 << QByteArray("000102030405060708090a0b0c0d0e0f1011121314151617")
                                 << plain << QByteArray("dda97ca4864cdfe06eaf70a0ec0d7191");
    QTest::newRow("AES-256 C.3")
        << int(QAESEncryption::AES_256)
        << QByteArray("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f") << plain
        << QByteArray("8ea2b7ca516745bfeafc49904b496089");
    QTest::newRow("AES-128 B") << int(QAESEncryption::AES_128)
                               << QByteArray("2b7e151628aed2a6abf7158809cf4f3c")
                               << QByteArray("3243f6a8885a308d313198a2e0370734")
                               << QByteArray("3925841d02dc09fbdc118597196a0b32");
}

void CipherTest::knownAnswers()
{
    QFETCH(int, level);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);
    // ISO padding adds nothing to a full 16-byte block (see the ISO 16 padding row), so the
    // encoded result compares directly with the 16-byte expected block.
    QAESEncryption aes(level, QAESEncryption::ECB, QAESEncryption::ISO);
    const QByteArray k = QByteArray::fromHex(key);
    QCOMPARE(aes.encode(QByteArray::fromHex(plain), k).toHex(), cipher);
    QCOMPARE(aes.decode(QByteArray::fromHex(cipher), k).toHex(), plain);
    // Round-key schedule size: level 0 expects 11 keys of 16 bytes (176 bytes), level 1 expects 13
    // (208), and any other level 15 (240).
    QCOMPARE(aes.expandKey(k).size(), 16 * (level == 0 ? 11 : level == 1 ? 13 : 15));
}

void CipherTest::chainedModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("cipher");
    QTest::newRow("CBC") << int(QAESEncryption::CBC)
                         << QByteArray("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");
    QTest::newRow("CFB") << int(QAESEncryption::CFB)
                         << QByteArray("3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b");
    QTest::newRow("OFB") << int(QAESEncryption::OFB)
                         << QByteArray("3b3fd92eb72dad20333449f8e83cfb4a7789508d16918f03f53c52dac54ed825");
}

void CipherTest::chainedModes()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, cipher);
    // Every row shares this key, IV and two-block plaintext; only the mode and the expected
    // ciphertext vary.
    const QByteArray key = QByteArray::fromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const QByteArray iv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    const QByteArray plain = QByteArray::fromHex(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    QCOMPARE(QAESEncryption::encode(0, mode, plain, key, iv).toHex(), cipher);
    // Decode returns the plaintext exactly because the 32-byte input is block aligned and encode
    // added no extra bytes.
    QCOMPARE(QAESEncryption::decode(0, mode, QByteArray::fromHex(cipher), key, iv), plain);
    // An unaligned text: padded to 32 bytes, and the result as long as the padded text.
    const QByteArray text = plain.left(20);
    const QByteArray sealed = QAESEncryption::encode(0, mode, text, key, iv);
    QCOMPARE(sealed.size(), 32);
    // Decode leaves the padding in place: 20 text bytes, then 0x80, then 11 zero bytes, making 32.
    QCOMPARE(QAESEncryption::decode(0, mode, sealed, key, iv),
             text + char(0x80) + QByteArray(11, '\0'));
}

void CipherTest::badIv_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("iv");
    // Each of the modes 1 to 3 gets three IV lengths around 16: empty, 15 and 17 bytes.
    for (int mode : {1, 2, 3}) {
        QTest::addRow("mode %d, no iv", mode) << mode << QByteArray();
        QTest::addRow("mode %d, 15 bytes", mode) << mode << QByteArray(15, 'i');
        QTest::addRow("mode %d, 17 bytes", mode) << mode << QByteArray(17, 'i');
    }
}

void CipherTest::badIv()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, iv);
    const QByteArray key(16, 'k');
    // Any IV other than 16 bytes makes both encode and decode in these modes return an empty
    // array.
    QVERIFY(QAESEncryption::encode(0, mode, QByteArray(16, 'p'), key, iv).isEmpty());
    QVERIFY(QAESEncryption::decode(0, mode, QByteArray(16, 'p'), key, iv).isEmpty());
    // ECB does not use the IV, so the same bad IV still yields one 16-byte block.
    QCOMPARE(QAESEncryption::encode(0, QAESEncryption::ECB, QByteArray(16, 'p'), key, iv).size(), 16);
    // Mode value 4 is rejected even with a valid 16-byte IV.
    QVERIFY(QAESEncryption::encode(0, 4, QByteArray(16, 'p'), key, QByteArray(16, 'i')).isEmpty());
}

void CipherTest::padding_data()
{
    QTest::addColumn<int>("padding");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("tail");
    // Code 2 appends 0x80 then zeros up to the next 16-byte boundary, code 1 appends n bytes of
    // value n, code 0 appends zeros; a 17-byte input under code 2 gets 0x80 and 14 zeros, reaching
    // 32.
    QTest::newRow("ISO 16") << 2 << 16 << QByteArray();
    QTest::newRow("ISO 15") << 2 << 15 << QByteArray::fromHex("80");
    QTest::newRow("ISO 17") << 2 << 17 << QByteArray::fromHex("800000000000000000000000000000");
    QTest::newRow("ISO empty") << 2 << 0 << QByteArray();
    // Code 1 always adds at least one byte, so an aligned or empty input gains a whole block of
    // 0x10, while code 2 adds nothing when already aligned.
    QTest::newRow("PKCS7 16") << 1 << 16 << QByteArray(16, char(0x10));
    QTest::newRow("PKCS7 empty") << 1 << 0 << QByteArray(16, char(0x10));
    QTest::newRow("PKCS7 13") << 1 << 13 << QByteArray(3, char(0x03));
    QTest::newRow("zero 13") << 0 << 13 << QByteArray(3, '\0');
}

void CipherTest::padding()
{
    QFETCH(int, padding);
    QFETCH(int, size);
    QFETCH(QByteArray, tail);
    const QByteArray key(16, 'k');
    QByteArray data;
    // Bytes run 'A', 'B', 'C' and so on, so the data never ends in a zero, 0x80 or small count
    // byte that padding removal could mistake for padding.
    for (int i = 0; i < size; ++i)
        data.append(char(0x41 + i));
    const QByteArray sealed = QAESEncryption::encode(0, 0, data, key, QByteArray(), padding);
    QCOMPARE(sealed.size(), size + tail.size());
    // Decode keeps the padding, so the opened bytes are the data plus the expected tail;
    // removePadding must then strip exactly that tail.
    const QByteArray opened = QAESEncryption::decode(0, 0, sealed, key, QByteArray(), padding);
    QCOMPARE(opened, data + tail);
    QCOMPARE(QAESEncryption::removePadding(opened, padding), data);
}

void CipherTest::removePadding_data()
{
    QTest::addColumn<int>("padding");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("result");
    // ISO removal drops trailing zeros and the 0x80 before them; without an 0x80 ahead of the
    // zeros, as in 41 00 or all zeros, the data comes back unchanged.
    QTest::newRow("ISO 80 00 00") << 2 << QByteArray::fromHex("4142800000") << QByteArray("AB");
    QTest::newRow("ISO 41 00 kept") << 2 << QByteArray::fromHex("414100") << QByteArray::fromHex("414100");
    QTest::newRow("ISO all zero kept") << 2 << QByteArray(3, '\0') << QByteArray(3, '\0');
    // PKCS7 removal reads the last byte as a count; 00, 0x80, or a count larger than the data (4
    // with two bytes) leaves it unchanged, while 02 02 drops two bytes.
    QTest::newRow("PKCS7 00 kept") << 1 << QByteArray::fromHex("414100") << QByteArray::fromHex("414100");
    QTest::newRow("PKCS7 80 kept") << 1 << QByteArray::fromHex("414180") << QByteArray::fromHex("414180");
    QTest::newRow("PKCS7 beyond length kept") << 1 << QByteArray::fromHex("4104") << QByteArray::fromHex("4104");
    QTest::newRow("PKCS7 02") << 1 << QByteArray::fromHex("41420202") << QByteArray("AB");
    // Zero padding strips every trailing zero, so an all-zero input becomes empty.
    QTest::newRow("zero all zero") << 0 << QByteArray(4, '\0') << QByteArray();
    QTest::newRow("empty") << 1 << QByteArray() << QByteArray();
    // An unknown padding code leaves the data as it is.
    QTest::newRow("other code") << 5 << QByteArray::fromHex("410000") << QByteArray::fromHex("410000");
}

void CipherTest::removePadding()
{
    QFETCH(int, padding);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, result);
    QCOMPARE(QAESEncryption::removePadding(data, padding), result);
}

// A single-scene file image, block by block under MD5("731946"), as the scene files use it.
void CipherTest::sceneBlocks()
{
    // Checked against a fixed literal so a change to the scene key fails here before any block
    // comparison.
    const QString key = AllData::sceneFileKey();
    QCOMPARE(key, QStringLiteral("731946"));
    QByteArray plain;
    // 7024 bytes, exactly 439 blocks, filled with (i*31+7) mod 256, e.g. 7, 38, 69 for i = 0, 1,
    // 2, and i = 9 wraps to 30.
    for (int i = 0; i < 7024; ++i)
        plain.append(char((i * 31 + 7) & 0xFF));
    QByteArray sealed;
    for (int p = 0; p < plain.size(); p += 16) {
        // Since the size is a multiple of 16, mid(p, 16) always yields a full block here.
        const QByteArray block = AllData::encryptBlock(plain.mid(p, 16), key);
        QCOMPARE(block.size(), 16);
        sealed.append(block);
    }
    // Hashing the whole sealed image pins all 439 blocks with a single stored digest.
    QCOMPARE(QCryptographicHash::hash(sealed, QCryptographicHash::Md5).toHex(),
             QByteArray("4fdf5b4c7bcdf56632725d514b35bda4"));
    QByteArray opened;
    for (int p = 0; p < sealed.size(); p += 16)
        opened.append(AllData::decryptBlock(sealed.mid(p, 16), key));
    QCOMPARE(opened, plain);
    // One known block is checked on its own, independent of the generated pattern.
    QCOMPARE(AllData::encryptBlock(QByteArray::fromHex("00112233445566778899aabbccddeeff"), key).toHex(),
             QByteArray("8a466a226b5bf0f779f6f5832bb8de3f"));
    // Changing only the last digit of the key text must change the decrypted first block.
    QVERIFY(AllData::decryptBlock(sealed.left(16), QStringLiteral("731947")) != plain.left(16));
}

void CipherTest::keyTextIsUtf8()
{
    const QString keyText = QStringLiteral("密钥é");
    const QByteArray block("0123456789abcdef");
    // encryptBlock must equal the raw cipher at level 0, mode 0, keyed by the MD5 of the key
    // text's UTF-8 bytes; the non-ASCII characters make any other text encoding give a different
    // digest and fail.
    const QByteArray digest = QCryptographicHash::hash(keyText.toUtf8(), QCryptographicHash::Md5);
    QCOMPARE(AllData::encryptBlock(block, keyText), QAESEncryption::encode(0, 0, block, digest));
    QCOMPARE(AllData::decryptBlock(AllData::encryptBlock(block, keyText), keyText), block);
}

void CipherTest::partialBlockKeepsLength()
{
    const QByteArray key(16, 'k');
    const QByteArray data(40, 'd');
    // 40 bytes is two full blocks plus 8; decode returns 40 bytes in both ECB and CBC rather than
    // cutting to 32 or padding to 48.
    QCOMPARE(QAESEncryption::decode(0, QAESEncryption::ECB, data, key).size(), 40);
    QCOMPARE(QAESEncryption::decode(0, QAESEncryption::CBC, data, key, QByteArray(16, 'i')).size(), 40);
    // decryptBlock on a 7-byte input also keeps the length.
    QCOMPARE(AllData::decryptBlock(QByteArray(7, 'x'), QStringLiteral("731946")).size(), 7);
    // A key of the wrong length has no schedule.
    QVERIFY(QAESEncryption::encode(0, 0, QByteArray(16, 'p'), QByteArray(15, 'k')).isEmpty());
}

// Runs every private slot of the test object in declaration order, once per row for data-driven
// slots, and returns QTest's result, 0 when all pass.
int runCipherTests(int argc, char **argv)
{
    CipherTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cipher.moc"
