/*
 * Implements AES encryption and decryption over QByteArray. The constructor fixes the key size,
 * round count and padding for one level, and expandKey turns a raw key into the round-key
 * schedule. cipher and invCipher run one 16-byte block through the rounds by pointing the state
 * member at a working copy and applying the round helpers to it in place. encode pads the data,
 * then chains blocks according to the mode. decode reverses the chaining but leaves the padding in
 * place, and removePadding strips it as a separate step. The static overloads build a temporary
 * instance for each call.
 */
#include "qaesencryption.h"

#include <cstring>
#include <utility>

namespace {

// Substitution table used by subBytes and by key expansion; the constructor copies it into sbox
// and builds rsbox from it as its inverse.
const quint8 sboxTable[256] = {
    0x63, 0x7c, 0x77, 0x7b, 0xf2, 0x6b, 0x6f, 0xc5, 0x30, 0x01, 0x67, 0x2b, 0xfe, 0xd7, 0xab, 0x76,
    0xca, 0x82, 0xc9, 0x7d, 0xfa, 0x59, 0x47, 0xf0, 0xad, 0xd4, 0xa2, 0xaf, 0x9c, 0xa4, 0x72, 0xc0,
    0xb7, 0xfd, 0x93, 0x26, 0x36, 0x3f, 0xf7, 0xcc, 0x34, 0xa5, 0xe5, 0xf1, 0x71, 0xd8, 0x31, 0x15,
    0x04, 0xc7, 0x23, 0xc3, 0x18, 0x96, 0x05, 0x9a, 0x07, 0x12, 0x80, 0xe2, 0xeb, 0x27, 0xb2, 0x75,
    0x09, 0x83, 0x2c, 0x1a, 0x1b, 0x6e, 0x5a, 0xa0, 0x52, 0x3b, 0xd6, 0xb3, 0x29, 0xe3, 0x2f, 0x84,
    0x53, 0xd1, 0x00, 0xed, 0x20, 0xfc, 0xb1, 0x5b, 0x6a, 0xcb, 0xbe, 0x39, 0x4a, 0x4c, 0x58, 0xcf,
    0xd0, 0xef, 0xaa, 0xfb, 0x43, 0x4d, 0x33, 0x85, 0x45, 0xf9, 0x02, 0x7f, 0x50, 0x3c, 0x9f, 0xa8,
    0x51, 0xa3, 0x40, 0x8f, 0x92, 0x9d, 0x38, 0xf5, 0xbc, 0xb6, 0xda, 0x21, 0x10, 0xff, 0xf3, 0xd2,
    0xcd, 0x0c, 0x13, 0xec, 0x5f, 0x97, 0x44, 0x17, 0xc4, 0xa7, 0x7e, 0x3d, 0x64, 0x5d, 0x19, 0x73,
    0x60, 0x81, 0x4f, 0xdc, 0x22, 0x2a, 0x90, 0x88, 0x46, 0xee, 0xb8, 0x14, 0xde, 0x5e, 0x0b, 0xdb,
    0xe0, 0x32, 0x3a, 0x0a, 0x49, 0x06, 0x24, 0x5c, 0xc2, 0xd3, 0xac, 0x62, 0x91, 0x95, 0xe4, 0x79,
    0xe7, 0xc8, 0x37, 0x6d, 0x8d, 0xd5, 0x4e, 0xa9, 0x6c, 0x56, 0xf4, 0xea, 0x65, 0x7a, 0xae, 0x08,
    0xba, 0x78, 0x25, 0x2e, 0x1c, 0xa6, 0xb4, 0xc6, 0xe8, 0xdd, 0x74, 0x1f, 0x4b, 0xbd, 0x8b, 0x8a,
    0x70, 0x3e, 0xb5, 0x66, 0x48, 0x03, 0xf6, 0x0e, 0x61, 0x35, 0x57, 0xb9, 0x86, 0xc1, 0x1d, 0x9e,
    0xe1, 0xf8, 0x98, 0x11, 0x69, 0xd9, 0x8e, 0x94, 0x9b, 0x1e, 0x87, 0xe9, 0xce, 0x55, 0x28, 0xdf,
    0x8c, 0xa1, 0x89, 0x0d, 0xbf, 0xe6, 0x42, 0x68, 0x41, 0x99, 0x2d, 0x0f, 0xb0, 0x54, 0xbb, 0x16};

// Round constants read as rcon[i / nk] in expandKey. Since i starts at nk, index 0 is never read,
// and the largest index used is 10 (AES-128: 43 / 4).
const quint8 rconTable[14] = {0x8d, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20,
                              0x40, 0x80, 0x1b, 0x36, 0x6c, 0xd8, 0xab};

// Multiplication by 2 in GF(2^8): shift left, and when the top bit falls out, reduce with 0x1b so
// the result stays in one byte.
inline quint8 xtime(quint8 x)
{
    return quint8((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00));
}

// Multiplication in GF(2^8) for multipliers below 16.
quint8 gfMultiply(quint8 x, quint8 y)
{
    quint8 result = 0;
    // Shift-and-add over the four low bits of y, doubling x at each step. For example, y = 9
    // (binary 1001) gives x ^ 8x. Higher bits of y are ignored.
    for (int bit = 0; bit < 4; ++bit) {
        if (y & (1 << bit))
            result ^= x;
        x = xtime(x);
    }
    return result;
}

} // namespace

QAESEncryption::QAESEncryption(int level, int mode, int padding)
    : level(level), mode(mode), padding(padding)
{
    // Unknown levels fall back to AES-128. nk is the key length in 32-bit words and nr the round
    // count, giving 16, 24 or 32 key bytes and 10, 12 or 14 rounds.
    switch (level) {
    case AES_192:
        nk = 6;
        keyLen = 24;
        nr = 12;
        break;
    case AES_256:
        nk = 8;
        keyLen = 32;
        nr = 14;
        break;
    default:
        nk = 4;
        keyLen = 16;
        nr = 10;
        break;
    }
    // One 16-byte round key per round plus the initial one: 176, 208 or 240 bytes.
    expandedKeyLen = (nr + 1) * 16;
    std::memcpy(sbox, sboxTable, sizeof sbox);
    // rsbox[sbox[i]] = i, so invSubBytes undoes subBytes byte for byte.
    for (int i = 0; i < 256; ++i)
        rsbox[sboxTable[i]] = quint8(i);
    std::memcpy(rcon, rconTable, sizeof rcon);
}

QAESEncryption::~QAESEncryption() = default;

QByteArray QAESEncryption::encode(int level, int mode, const QByteArray &data,
                                  const QByteArray &key, const QByteArray &iv, int padding)
{
    // Each static overload builds a throwaway instance with the given settings and forwards to the
    // member of the same name.
    return QAESEncryption(level, mode, padding).encode(data, key, iv);
}

QByteArray QAESEncryption::decode(int level, int mode, const QByteArray &data,
                                  const QByteArray &key, const QByteArray &iv, int padding)
{
    return QAESEncryption(level, mode, padding).decode(data, key, iv);
}

QByteArray QAESEncryption::expandKey(int level, int mode, const QByteArray &key)
{
    return QAESEncryption(level, mode, ISO).expandKey(key);
}

QByteArray QAESEncryption::removePadding(const QByteArray &data, int padding)
{
    // Only the padding setting matters to removePadding, so the level and mode passed here have no
    // effect.
    return QAESEncryption(AES_128, ECB, padding).removePadding(data);
}

QByteArray QAESEncryption::expandKey(const QByteArray &key)
{
    // A key of another length than the level's has no schedule.
    if (key.size() != keyLen)
        return QByteArray();
    // The schedule grows from the key itself: each new 4-byte word i is word i-1, transformed at
    // some positions, XORed with word i-nk.
    QByteArray schedule = key;
    // (nr + 1) round keys of nb words each, for example 44 words for AES-128.
    const int words = (nr + 1) * nb;
    for (int i = nk; i < words; ++i) {
        quint8 t[4];
        for (int b = 0; b < 4; ++b)
            t[b] = quint8(schedule[4 * (i - 1) + b]);
        // For every nk-th word, the first byte is rotated to the end, each byte is substituted,
        // and the round constant is XORed into the first byte. Rotation and substitution are done
        // in one step through t0.
        if (i % nk == 0) {
            const quint8 t0 = t[0];
            t[0] = quint8(sbox[t[1]] ^ rcon[i / nk]);
            t[1] = sbox[t[2]];
            t[2] = sbox[t[3]];
            t[3] = sbox[t0];
        } else if (level == AES_256 && i % nk == 4) {
            for (quint8 &b : t)
                b = sbox[b];
        }
        for (int b = 0; b < 4; ++b)
            schedule.append(char(t[b] ^ quint8(schedule[4 * (i - nk) + b])));
    }
    return schedule;
}

// XORs round key number round, read from offset round * 16 of the schedule, into the state. expKey
// must hold at least (round + 1) * 16 bytes.
void QAESEncryption::addRoundKey(quint8 round, const QByteArray &expKey)
{
    QByteArray &s = *state;
    for (int i = 0; i < 16; ++i)
        s[i] = char(quint8(s[i]) ^ quint8(expKey[round * 16 + i]));
}

void QAESEncryption::subBytes()
{
    QByteArray &s = *state;
    for (int i = 0; i < 16; ++i)
        s[i] = char(sbox[quint8(s[i])]);
}

void QAESEncryption::invSubBytes()
{
    QByteArray &s = *state;
    for (int i = 0; i < 16; ++i)
        s[i] = char(rsbox[quint8(s[i])]);
}

// The state is stored column by column: byte 4*c + r is row r of column c. Row 1 (bytes 1, 5, 9,
// 13) rotates left by one, row 2 by two through two swaps, and row 3 left by three, that is right
// by one.
void QAESEncryption::shiftRows()
{
    char *s = state->data();
    char t = s[1];
    s[1] = s[5];
    s[5] = s[9];
    s[9] = s[13];
    s[13] = t;
    std::swap(s[2], s[10]);
    std::swap(s[6], s[14]);
    t = s[15];
    s[15] = s[11];
    s[11] = s[7];
    s[7] = s[3];
    s[3] = t;
}

// Moves the same rows the opposite way, so invShiftRows after shiftRows leaves the state
// unchanged.
void QAESEncryption::invShiftRows()
{
    char *s = state->data();
    char t = s[13];
    s[13] = s[9];
    s[9] = s[5];
    s[5] = s[1];
    s[1] = t;
    std::swap(s[2], s[10]);
    std::swap(s[6], s[14]);
    t = s[3];
    s[3] = s[7];
    s[7] = s[11];
    s[11] = s[15];
    s[15] = t;
}

void QAESEncryption::mixColumns()
{
    QByteArray &s = *state;
    for (int c = 0; c < 4; ++c) {
        const quint8 a0 = quint8(s[4 * c]);
        const quint8 a1 = quint8(s[4 * c + 1]);
        const quint8 a2 = quint8(s[4 * c + 2]);
        const quint8 a3 = quint8(s[4 * c + 3]);
        // With t, each output becomes a ^ t ^ 2(a ^ next). For row 0 that is 2a0 ^ 3a1 ^ a2 ^ a3
        // in GF(2^8), with no separate multiply by 3.
        const quint8 t = a0 ^ a1 ^ a2 ^ a3;
        s[4 * c] = char(a0 ^ t ^ xtime(a0 ^ a1));
        s[4 * c + 1] = char(a1 ^ t ^ xtime(a1 ^ a2));
        s[4 * c + 2] = char(a2 ^ t ^ xtime(a2 ^ a3));
        s[4 * c + 3] = char(a3 ^ t ^ xtime(a3 ^ a0));
    }
}

void QAESEncryption::invMixColumns()
{
    QByteArray &s = *state;
    for (int c = 0; c < 4; ++c) {
        const quint8 a0 = quint8(s[4 * c]);
        const quint8 a1 = quint8(s[4 * c + 1]);
        const quint8 a2 = quint8(s[4 * c + 2]);
        const quint8 a3 = quint8(s[4 * c + 3]);
        // Inverse matrix rows with coefficients 14, 11, 13 and 9, all below 16 as gfMultiply
        // requires.
        s[4 * c] = char(gfMultiply(a0, 14) ^ gfMultiply(a1, 11) ^ gfMultiply(a2, 13)
                        ^ gfMultiply(a3, 9));
        s[4 * c + 1] = char(gfMultiply(a0, 9) ^ gfMultiply(a1, 14) ^ gfMultiply(a2, 11)
                            ^ gfMultiply(a3, 13));
        s[4 * c + 2] = char(gfMultiply(a0, 13) ^ gfMultiply(a1, 9) ^ gfMultiply(a2, 14)
                            ^ gfMultiply(a3, 11));
        s[4 * c + 3] = char(gfMultiply(a0, 11) ^ gfMultiply(a1, 13) ^ gfMultiply(a2, 9)
                            ^ gfMultiply(a3, 14));
    }
}

QByteArray QAESEncryption::cipher(const QByteArray &expKey, const QByteArray &in)
{
    // Works on a copy of the 16-byte block. state points at it only during this call and is
    // cleared before returning, so the round helpers have a state only inside cipher or invCipher.
    QByteArray output = in;
    state = &output;
    // Initial key, then nr - 1 full rounds, then a last round without mixColumns, using round keys
    // 0 to nr.
    addRoundKey(0, expKey);
    for (int round = 1; round < nr; ++round) {
        subBytes();
        shiftRows();
        mixColumns();
        addRoundKey(quint8(round), expKey);
    }
    subBytes();
    shiftRows();
    addRoundKey(quint8(nr), expKey);
    state = nullptr;
    return output;
}

QByteArray QAESEncryption::invCipher(const QByteArray &expKey, const QByteArray &in)
{
    QByteArray output = in;
    state = &output;
    // Runs the rounds backwards from key nr to key 0. Inside each round, invMixColumns comes after
    // addRoundKey, the mirror of the forward order.
    addRoundKey(quint8(nr), expKey);
    for (int round = nr - 1; round > 0; --round) {
        invShiftRows();
        invSubBytes();
        addRoundKey(quint8(round), expKey);
        invMixColumns();
    }
    invShiftRows();
    invSubBytes();
    addRoundKey(0, expKey);
    state = nullptr;
    return output;
}

QByteArray QAESEncryption::xorBytes(const QByteArray &a, const QByteArray &b)
{
    // The output has the shorter input's length, which lets OFB and CFB cut their keystream to fit
    // a short final piece.
    const int size = qMin(a.size(), b.size());
    QByteArray result(size, '\0');
    for (int i = 0; i < size; ++i)
        result[i] = char(a[i] ^ b[i]);
    return result;
}

QByteArray QAESEncryption::getPadding(int currentSize, int alignment) const
{
    // n is the number of bytes missing to the next multiple of alignment. With alignment 16, size
    // 20 gives n = 12 and size 32 gives n = 0.
    const int n = (alignment - currentSize % alignment) % alignment;
    switch (padding) {
    // PKCS7 always adds something: 12 bytes of value 12 in the first case above, and a whole block
    // of 16 bytes of value 16 in the second.
    case PKCS7: {
        const int m = n == 0 ? alignment : n;
        return QByteArray(m, char(m));
    }
    // ISO adds 0x80 and n - 1 zeros, and nothing when the data already fills whole blocks. ZERO
    // and any other value add n zero bytes.
    case ISO:
        if (n == 0)
            return QByteArray();
        return char(0x80) + QByteArray(n - 1, '\0');
    default:
        return QByteArray(n, '\0');
    }
}

QByteArray QAESEncryption::encode(const QByteArray &data, const QByteArray &key,
                                  const QByteArray &iv)
{
    // Every mode but ECB needs a 16-byte IV. A wrong IV, a key of the wrong length or an unknown
    // mode each give an empty array.
    if (mode > ECB && iv.size() != blockLen)
        return QByteArray();
    const QByteArray schedule = expandKey(key);
    if (schedule.isEmpty())
        return QByteArray();
    // Padding is added in every mode, CFB and OFB included.
    QByteArray text = data + getPadding(data.size(), blockLen);
    QByteArray result;
    switch (mode) {
    case ECB:
        for (int p = 0; p < text.size(); p += blockLen)
            result.append(cipher(schedule, text.mid(p, blockLen)));
        break;
    case CBC: {
        // Each plain block is XORed with the previous cipher block before enciphering; the IV
        // stands in for the first one.
        QByteArray chain = iv;
        for (int p = 0; p < text.size(); p += blockLen) {
            chain = cipher(schedule, xorBytes(text.mid(p, blockLen), chain));
            result.append(chain);
        }
        break;
    }
    case CFB:
        // Full-block CFB: each plain block is XORed with the encipherment of the previous cipher
        // block, read back from result; the first block uses the IV.
        result.append(xorBytes(text.left(blockLen), cipher(schedule, iv)));
        for (int p = 0; p + blockLen < text.size(); p += blockLen)
            result.append(xorBytes(text.mid(p + blockLen, blockLen),
                                   cipher(schedule, result.mid(p, blockLen))));
        break;
    case OFB: {
        // The keystream comes from enciphering the IV, then the last 16 bytes of the stream in
        // turn, until it covers the text. The XOR trims it to the text's length.
        QByteArray keystream = cipher(schedule, iv);
        while (keystream.size() < text.size())
            keystream.append(cipher(schedule, keystream.right(blockLen)));
        result = xorBytes(text, keystream);
        break;
    }
    default:
        return QByteArray();
    }
    return result;
}

QByteArray QAESEncryption::decode(const QByteArray &data, const QByteArray &key,
                                  const QByteArray &iv)
{
    if (mode > ECB && iv.size() != blockLen)
        return QByteArray();
    const QByteArray schedule = expandKey(key);
    if (schedule.isEmpty())
        return QByteArray();
    // decode never strips padding; pass its result to removePadding with the same padding setting.
    QByteArray result;
    switch (mode) {
    case ECB:
        for (int p = 0; p < data.size(); p += blockLen) {
            const QByteArray block = data.mid(p, blockLen);
            // A trailing piece shorter than a block is passed through.
            result.append(block.size() == blockLen ? invCipher(schedule, block) : block);
        }
        break;
    case CBC: {
        // chain holds the previous cipher block taken from the input, so each block needs only its
        // predecessor in data.
        QByteArray chain = iv;
        for (int p = 0; p < data.size(); p += blockLen) {
            const QByteArray block = data.mid(p, blockLen);
            // A short trailing piece is copied as is and ends the loop.
            if (block.size() < blockLen) {
                result.append(block);
                break;
            }
            result.append(xorBytes(invCipher(schedule, block), chain));
            chain = block;
        }
        break;
    }
    case CFB:
        // CFB and OFB decode use the forward cipher, like encode. Here the previous cipher block
        // is read from the input instead of the output.
        result.append(xorBytes(data.left(blockLen), cipher(schedule, iv)));
        for (int p = 0; p + blockLen < data.size(); p += blockLen)
            result.append(xorBytes(data.mid(p + blockLen, blockLen),
                                   cipher(schedule, data.mid(p, blockLen))));
        break;
    case OFB: {
        QByteArray keystream = cipher(schedule, iv);
        while (keystream.size() < data.size())
            keystream.append(cipher(schedule, keystream.right(blockLen)));
        result = xorBytes(data, keystream);
        break;
    }
    default:
        return QByteArray();
    }
    return result;
}

QByteArray QAESEncryption::removePadding(const QByteArray &data)
{
    if (data.isEmpty())
        return data;
    switch (padding) {
    case PKCS7: {
        // The last byte gives the pad length. Read as signed, bytes 0x80 and above are negative
        // and leave the data whole. Only the count is used: 32 bytes ending in 0x04 become 28.
        const int k = qint8(data.at(data.size() - 1));
        if (k >= 1 && k <= data.size())
            return data.left(data.size() - k);
        return data;
    }
    case ZERO: {
        // Drops every trailing zero, including zeros that belonged to the data.
        int end = data.size();
        while (end > 0 && data.at(end - 1) == '\0')
            --end;
        return data.left(end);
    }
    case ISO: {
        // Skips trailing zeros, then cuts at the 0x80 before them, so ... 41 80 00 00 becomes ...
        // 41. Without a 0x80 there, the data comes back unchanged, zeros included.
        int last = data.size() - 1;
        while (last >= 0 && data.at(last) == '\0')
            --last;
        if (last >= 0 && quint8(data.at(last)) == 0x80)
            return data.left(last);
        return data;
    }
    default:
        return data;
    }
}

QByteArray QAESEncryption::hexText(const quint8 *bytes, int count)
{
    // Gives two lowercase hex digits per byte, high nibble first. A count of zero or less gives an
    // empty array; otherwise bytes must hold count bytes.
    static const char digits[] = "0123456789abcdef";
    QByteArray text;
    text.reserve(2 * qMax(0, count));
    for (int i = 0; i < count; ++i) {
        text.append(digits[bytes[i] >> 4]);
        text.append(digits[bytes[i] & 0x0F]);
    }
    return text;
}
