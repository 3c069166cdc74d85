#ifndef SCENEFILE_H
#define SCENEFILE_H

#include "alldata.h"

#include <QByteArray>
#include <QString>

#include <array>

// Scene files: the plaintext layout of the single-scene (".znss") and the
// all-scenes (".znas") file, their block cipher, the lock-password slots and
// the numbering of the 40-byte batches the scene images travel in.
namespace scenefile {

enum class Kind { Single, All };

constexpr int BatchBytes = 40;
constexpr int BatchesPerScene = 175;
constexpr int GroupsPerScene = 35;
constexpr int ItemsPerGroup = 5;
constexpr int ImageBytes = BatchBytes * BatchesPerScene;   // one scene image, 7000 bytes
constexpr int MaxScenes = 7;
constexpr int HeadBytes = 3;
constexpr int BlockBytes = 16;
constexpr quint8 HeadByte0 = 0xFD;
constexpr quint8 HeadByte1 = 0x12;
constexpr quint8 SingleKindByte = 0x01;
constexpr quint8 AllKindByte = 0x02;

constexpr char SingleSuffix[] = "znss";
constexpr char AllSuffix[] = "znas";
// Part of every saved file name.
constexpr char DeviceTag[] = "KEMR406T";

using Passwords = std::array<QString, ScenePasswordCount>;

int sceneCount(Kind kind);          // 1 or 7
int batchCount(Kind kind);          // 175 or 1225
int imageBytes(Kind kind);          // 7000 or 49000
int fileBytes(Kind kind);           // 7024 or 49056
int firstPasswordEntry(Kind kind);  // the ScenePasswords entries a file carries start here
QString suffix(Kind kind);

// Batch n as scene number, group and item, and back.
struct BatchIndex {
    int scene;
    int group;
    int item;
};
BatchIndex splitBatch(int n);
int batchNumber(int scene, int group, int item);

// The password of a slot: empty when it holds a 0xFF, else its GBK text up to the first zero.
QString slotPassword(const QByteArray &slot);
// True when every password the kind carries fits its six-byte slot.
bool passwordsFit(Kind kind, const Passwords &passwords);

// Every 16-byte block on its own, AES-128 ECB under the MD5 of keyText; a
// shorter rest stays as it is.
QByteArray encipher(const QByteArray &plain, const QString &keyText);
QByteArray decipher(const QByteArray &data, const QString &keyText);

// The enciphered file of the images received and the passwords; empty when
// the images are not the kind's size or a password does not fit its slot.
QByteArray compose(Kind kind, const QByteArray &images, const Passwords &passwords,
                   const QString &keyText);

enum class ReadResult { Ok, WrongSize, WrongHead };

// What a file holds: the images and the passwords of the entries from
// firstPasswordEntry(kind) on (the others stay empty).
struct Contents {
    QByteArray images;
    Passwords passwords;
};

// Checks the size, deciphers and checks the head; fills contents only when Ok.
ReadResult read(Kind kind, const QByteArray &bytes, const QString &keyText, Contents *contents);

// The saved name: "_KEMR406T" before the suffix unless the name already holds the tag.
QString withDeviceTag(const QString &fileName);

} // namespace scenefile

#endif // SCENEFILE_H
