/*
 * Builds and reads scene files. A file holds a three-byte head naming the kind, the scene images
 * as given, fixed-length password slots, and 0xFF fill up to a whole number of blocks, all
 * enciphered block by block through AllData with keyText. Every size follows from Kind: a
 * single-scene file holds one image and only the slots from DataLockEntry on, an all-scene file
 * holds MaxScenes images and every slot. compose and read mirror each other; read checks the size
 * before deciphering and the head after.
 */
#include "scenefile.h"

#include "dlog.h"

#include <QTextCodec>

namespace scenefile {

namespace {

QTextCodec *gbk()
{
    return QTextCodec::codecForName("GBK");
}

// Only the third byte differs between the kinds; read compares the deciphered start against this.
QByteArray head(Kind kind)
{
    QByteArray bytes;
    bytes.append(char(HeadByte0));
    bytes.append(char(HeadByte1));
    bytes.append(char(kind == Kind::Single ? SingleKindByte : AllKindByte));
    return bytes;
}

// Slots and fill after the images.
int passwordBytes(Kind kind)
{
    return (ScenePasswordCount - firstPasswordEntry(kind)) * PasswordLength;
}

int fillBytes(Kind kind)
{
    // Pads the used bytes to a block multiple. With 16-byte blocks, 1000 used bytes give (16 - 8)
    // % 16 = 8 fill bytes, and a total that is already a multiple gives 0.
    const int used = HeadBytes + imageBytes(kind) + passwordBytes(kind);
    return (BlockBytes - used % BlockBytes) % BlockBytes;
}

} // namespace

int sceneCount(Kind kind)
{
    return kind == Kind::Single ? 1 : MaxScenes;
}

int batchCount(Kind kind)
{
    return sceneCount(kind) * BatchesPerScene;
}

int imageBytes(Kind kind)
{
    return sceneCount(kind) * ImageBytes;
}

int fileBytes(Kind kind)
{
    return HeadBytes + imageBytes(kind) + passwordBytes(kind) + fillBytes(kind);
}

int firstPasswordEntry(Kind kind)
{
    return kind == Kind::Single ? DataLockEntry : 0;
}

QString suffix(Kind kind)
{
    return QString::fromLatin1(kind == Kind::Single ? SingleSuffix : AllSuffix);
}

BatchIndex splitBatch(int n)
{
    // Splits a running batch number into scene, group and item. batchNumber builds the number back
    // from the parts when BatchesPerScene equals GroupsPerScene times ItemsPerGroup.
    return {n / BatchesPerScene, (n / ItemsPerGroup) % GroupsPerScene, n % ItemsPerGroup};
}

int batchNumber(int scene, int group, int item)
{
    return BatchesPerScene * scene + ItemsPerGroup * group + item;
}

QString slotPassword(const QByteArray &slot)
{
    // A slot holding any 0xFF byte counts as empty; otherwise the text ends at the first zero byte
    // and is decoded as GBK.
    if (slot.contains(char(0xFF)))
        return QString();
    QByteArray bytes = slot.left(PasswordLength);
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return gbk()->toUnicode(bytes);
}

bool passwordsFit(Kind kind, const Passwords &passwords)
{
    // Makes the same check compose makes, so a caller can test the passwords before building a
    // file.
    for (int i = firstPasswordEntry(kind); i < ScenePasswordCount; ++i) {
        if (AllData::passwordBytes(passwords[i]).isEmpty())
            return false;
    }
    return true;
}

QByteArray encipher(const QByteArray &plain, const QString &keyText)
{
    QByteArray out;
    out.reserve(plain.size());
    int pos = 0;
    // Only whole blocks are enciphered; a shorter tail is copied unchanged. compose fills to whole
    // blocks, so its output never has such a tail.
    for (; pos + BlockBytes <= plain.size(); pos += BlockBytes)
        out.append(AllData::encryptBlock(plain.mid(pos, BlockBytes), keyText));
    out.append(plain.mid(pos));
    return out;
}

QByteArray decipher(const QByteArray &data, const QString &keyText)
{
    QByteArray out;
    out.reserve(data.size());
    int pos = 0;
    for (; pos + BlockBytes <= data.size(); pos += BlockBytes)
        out.append(AllData::decryptBlock(data.mid(pos, BlockBytes), keyText));
    out.append(data.mid(pos));
    return out;
}

QByteArray compose(Kind kind, const QByteArray &images, const Passwords &passwords,
                   const QString &keyText)
{
    // Returns an empty array on a wrong image size or on a password that yields no slot bytes.
    if (images.size() != imageBytes(kind)) {
        DLOG << "场景数据大小不对" << images.size();
        return QByteArray();
    }
    QByteArray plain = head(kind) + images;
    for (int i = firstPasswordEntry(kind); i < ScenePasswordCount; ++i) {
        const QByteArray slot = AllData::passwordBytes(passwords[i]);
        // A longer password would shift everything after it.
        if (slot.isEmpty()) {
            DLOG << "密码长度错误" << i;
            return QByteArray();
        }
        plain.append(slot);
    }
    const int fill = fillBytes(kind);
    if (fill > 0) {
        // read never checks these fill bytes.
        plain.append(QByteArray(fill, char(0xFF)));
        DLOG << "补充" << fill << "个0xff数据";
    }
    return encipher(plain, keyText);
}

ReadResult read(Kind kind, const QByteArray &bytes, const QString &keyText, Contents *contents)
{
    // 1. Size first: a file of another size is not deciphered at all.
    if (bytes.size() != fileBytes(kind))
        return ReadResult::WrongSize;
    const QByteArray plain = decipher(bytes, keyText);
    if (!plain.startsWith(head(kind)))
        return ReadResult::WrongHead;

    // 2. Images, then the password slots; the fill is not looked at.
    Contents result;
    result.images = plain.mid(HeadBytes, imageBytes(kind));
    const QByteArray slotBytes = plain.mid(HeadBytes + imageBytes(kind), passwordBytes(kind));
    const int first = firstPasswordEntry(kind);
    for (int i = first; i < ScenePasswordCount; ++i)
        result.passwords[i] = slotPassword(slotBytes.mid((i - first) * PasswordLength, PasswordLength));
    // contents is written only on Ok and may be null, which just validates the file.
    if (contents)
        *contents = result;
    return ReadResult::Ok;
}

QString withDeviceTag(const QString &fileName)
{
    const QString tag = QString::fromLatin1(DeviceTag);
    if (fileName.contains(tag))
        return fileName;
    // The tag goes before the last dot, so scene.bin becomes scene_<tag>.bin. A name without a dot
    // gets _<tag> at the end, and a name that already holds the tag is kept as is.
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return fileName + QLatin1Char('_') + tag;
    return fileName.left(dot) + QLatin1Char('_') + tag + fileName.mid(dot);
}

} // namespace scenefile
