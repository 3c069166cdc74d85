// The scene file format without a window: layout, password slots, damaged
// files, the saved name, and the cipher checked against openssl.

#include "alldata.h"
#include "scenefile.h"
#include "scenetests.h"
#include "testwidgets.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace scenetests;
using scenefile::Kind;

Q_DECLARE_METATYPE(scenefile::ReadResult)

namespace {

// Copies at most ScenePasswordCount entries; extra list items are ignored and missing ones stay
// empty.
scenefile::Passwords passwordsOf(const QStringList &list)
{
    scenefile::Passwords passwords;
    for (int i = 0; i < list.size() && i < ScenePasswordCount; ++i)
        passwords[i] = list.at(i);
    return passwords;
}

// Hex of a six-byte slot that holds no password: all 0xFF.
const QString Empty = QStringLiteral("ffffffffffff");

QStringList times(int count, const QString &text)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << text;
    return list;
}

} // namespace

class SceneFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void writeAndRead_data();
    void writeAndRead();
    void passwordSlots_data();
    void passwordSlots();
    void composeRefuses_data();
    void composeRefuses();
    void damagedFiles_data();
    void damagedFiles();
    void savedName_data();
    void savedName();
    void independentCipher();
};

void SceneFormatTest::writeAndRead_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<QStringList>("passwords");
    QTest::addColumn<QStringList>("slotsHex");
    QTest::addColumn<int>("size");
    // fill is the number of 0xFF bytes compose must log adding: 15 for one scene and 11 for all
    // scenes, the same fill that plaintext computes.
    QTest::addColumn<int>("fill");

    const QStringList none = times(ScenePasswordCount, QString());
    QStringList locked = none;
    // In the one-scene rows only entry 6 is set, and the file's single slot carries it.
    locked[6] = QStringLiteral("123456");
    QTest::newRow("one scene, no lock") << false << none << QStringList{Empty} << SingleFileBytes << 15;
    QTest::newRow("one scene, locked") << false << locked << QStringList{"313233343536"}
                                       << SingleFileBytes << 15;
    // The GBK text fills its whole six-byte slot: three characters of two bytes each.
    const QStringList mixed = {"111111", "", QStringLiteral("超低音"), "", "555555", "", "777777"};
    QTest::newRow("all scenes, mixed")
        << true << mixed
        << QStringList{"313131313131", Empty, "b3acb5cdd2f4", Empty, "353535353535", Empty, "373737373737"}
        << AllFileBytes << 11;
    QTest::newRow("all scenes, no lock") << true << none << times(7, Empty) << AllFileBytes << 11;
    // Shorter passwords are filled with zero bytes and read back as they were.
    QStringList five = none;
    five[6] = QStringLiteral("12345");
    QTest::newRow("one scene, password of five") << false << five << QStringList{"313233343500"}
                                                 << SingleFileBytes << 15;
    QStringList shortOnes = none;
    shortOnes[1] = QStringLiteral("ab");
    // One GBK character takes two bytes, and the other four bytes of the slot are zero.
    shortOnes[3] = QStringLiteral("超");
    QTest::newRow("all scenes, short passwords")
        << true << shortOnes
        << QStringList{Empty, "616200000000", Empty, "b3ac00000000", Empty, Empty, Empty} << AllFileBytes << 11;
}

void SceneFormatTest::writeAndRead()
{
    QFETCH(bool, all);
    QFETCH(QStringList, passwords);
    QFETCH(QStringList, slotsHex);
    QFETCH(int, size);
    QFETCH(int, fill);
    const Kind kind = all ? Kind::All : Kind::Single;
    const QByteArray image = images(all ? 7 : 1, 11);

    // Created before compose, so the debug line that compose writes is captured.
    kemrtest::MessageCatcher log;
    const QByteArray file = scenefile::compose(kind, image, passwordsOf(passwords), DefaultKey);
    QCOMPARE(file.size(), size);
    // Deciphering with the test's own block loop and comparing against the hand-built plaintext
    // checks the layout byte for byte, independently of scenefile::read.
    QCOMPARE(decipherBlocks(file, DefaultKey), plaintext(all, image, slotsHex));
    // The log line must report the row's fill count exactly once.
    QVERIFY(log.debugLines().filter(QStringLiteral("补充 %1 个0xff数据").arg(fill)).size() == 1);

    // Read back field for field; a single-scene file carries the current scene's password only.
    scenefile::Contents contents;
    QCOMPARE(scenefile::read(kind, file, DefaultKey, &contents), scenefile::ReadResult::Ok);
    QCOMPARE(contents.images, image);
    for (int i = 0; i < ScenePasswordCount; ++i) {
        // For a single-scene file, every other entry comes back empty, whatever was passed in.
        const QString expected = all || i == DataLockEntry ? passwords.at(i) : QString();
        QCOMPARE(contents.passwords[i], expected);
    }
}

void SceneFormatTest::passwordSlots_data()
{
    QTest::addColumn<QString>("slotHex");
    QTest::addColumn<QString>("password");

    // Rows cover these rules: any 0xFF byte in the slot, first or later, makes the password empty;
    // a zero byte ends the text and drops the bytes after it; other bytes decode as GBK.
    QTest::newRow("empty") << Empty << QString();
    QTest::newRow("six digits") << "313233343536" << "123456";
    QTest::newRow("0xFF after three digits") << "313233ffffff" << QString();
    QTest::newRow("0xFF first") << "ff3132333435" << QString();
    QTest::newRow("zero third byte") << "313200343536" << "12";
    QTest::newRow("three GBK characters") << "b3acb5cdd2f4" << QStringLiteral("超低音");
}

void SceneFormatTest::passwordSlots()
{
    QFETCH(QString, slotHex);
    QFETCH(QString, password);
    QCOMPARE(scenefile::slotPassword(QByteArray::fromHex(slotHex.toLatin1())), password);
}

void SceneFormatTest::composeRefuses_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<int>("imageBytes");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("password");

    // compose returns an empty array when the image size does not fit the kind (6999 or 7040 bytes
    // for one scene, 7000 for all scenes). It does the same when a password needs more than a
    // slot's six bytes, such as seven digits or four GBK characters.
    QTest::newRow("one scene, a byte short") << false << 6999 << 6 << "";
    QTest::newRow("one scene, a batch too many") << false << 7040 << 6 << "";
    QTest::newRow("all scenes, one scene only") << true << 7000 << 6 << "";
    QTest::newRow("current password of seven") << false << 7000 << 6 << "1234567";
    QTest::newRow("preset password of eight GBK bytes") << true << 49000 << 3 << QStringLiteral("超低音乐");
}

void SceneFormatTest::composeRefuses()
{
    QFETCH(bool, all);
    QFETCH(int, imageBytes);
    QFETCH(int, entry);
    QFETCH(QString, password);
    scenefile::Passwords passwords;
    // Only the named entry is set; every other entry stays empty.
    passwords[entry] = password;
    QVERIFY(scenefile::compose(all ? Kind::All : Kind::Single, QByteArray(imageBytes, 'x'), passwords,
                               DefaultKey)
                .isEmpty());
}

void SceneFormatTest::damagedFiles_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<scenefile::ReadResult>("result");

    const QByteArray one = images(1, 5);
    const QByteArray seven = images(7, 5);
    // Correct files of each kind, built independently and then damaged row by row.
    const QByteArray single = encipherBlocks(plaintext(false, one, {Empty}), DefaultKey);
    const QByteArray allFile = encipherBlocks(plaintext(true, seven, times(7, Empty)), DefaultKey);
    const auto wrongSize = scenefile::ReadResult::WrongSize;
    const auto wrongHead = scenefile::ReadResult::WrongHead;

    // Any length other than 7024 for one scene or 49056 for all scenes gives WrongSize, including
    // an all-scenes file read as one scene.
    QTest::newRow("all-scenes file as one scene") << false << allFile << wrongSize;
    QTest::newRow("one-scene file as all scenes") << true << single << wrongSize;
    QTest::newRow("six bytes too many") << false << single + QByteArray(6, '\0') << wrongSize;
    QTest::newRow("truncated") << false << single.left(7008) << wrongSize;
    QTest::newRow("truncated all") << true << allFile.left(AllFileBytes - 1) << wrongSize;
    QTest::newRow("empty") << false << QByteArray() << wrongSize;
    // These rows have the right size but fail the head check: an all-scenes head in a one-scene
    // layout, bytes ciphered under another key, or bytes not ciphered at all.
    QTest::newRow("all-scenes head in a one-scene file")
        << false << encipherBlocks(plaintext(true, one, {Empty}), DefaultKey) << wrongHead;
    QTest::newRow("other key") << false << encipherBlocks(plaintext(false, one, {Empty}), "246810")
                               << wrongHead;
    QTest::newRow("not enciphered") << false << plaintext(false, one, {Empty}) << wrongHead;
}

void SceneFormatTest::damagedFiles()
{
    QFETCH(bool, all);
    QFETCH(QByteArray, file);
    QFETCH(scenefile::ReadResult, result);
    scenefile::Contents contents;
    // Sentinel values that a failed read must leave as they were.
    contents.images = "untouched";
    contents.passwords[6] = QStringLiteral("999999");
    QCOMPARE(scenefile::read(all ? Kind::All : Kind::Single, file, DefaultKey, &contents), result);
    QCOMPARE(contents.images, QByteArray("untouched"));
    QCOMPARE(contents.passwords[6], QStringLiteral("999999"));
}

void SceneFormatTest::savedName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("saved");

    // The device tag goes before the last dot, or at the end when there is no dot. It is not added
    // again when the name already carries it in the same case; a lower-case tag does not count.
    QTest::newRow("plain") << "scene.znss" << "scene_KEMR406T.znss";
    QTest::newRow("two dots") << "a.b.znss" << "a.b_KEMR406T.znss";
    QTest::newRow("tag present") << "my_KEMR406T.znss" << "my_KEMR406T.znss";
    QTest::newRow("tag in lower case") << "kemr406t.znss" << "kemr406t_KEMR406T.znss";
    QTest::newRow("no dot") << "scene" << "scene_KEMR406T";
    QTest::newRow("all scenes") << "car.znas" << "car_KEMR406T.znas";
}

void SceneFormatTest::savedName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, saved);
    QCOMPARE(scenefile::withDeviceTag(chosen), saved);
}

void SceneFormatTest::independentCipher()
{
    // One scene of bytes i mod 251 with the password "123456" under the default key.
    QByteArray image(ImageBytes, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = char(i % 251);
    scenefile::Passwords passwords;
    passwords[6] = QStringLiteral("123456");
    // The image holds bytes i mod 251 and the current scene's password is set, so the expected
    // blocks below depend on both.
    const QByteArray file = scenefile::compose(Kind::Single, image, passwords, DefaultKey);
    QCOMPARE(file.size(), SingleFileBytes);

    // First and last block as openssl enciphered them once.
    QCOMPARE(file.left(16).toHex(), QByteArray("90ec185bd1a89d79561758643350bcdc"));
    QCOMPARE(file.right(16).toHex(), QByteArray("4aaa0c2878631f4b8b4241911de944f9"));

    // The whole file through openssl, where it is installed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vector.znss"));
    QVERIFY(writeBytes(path, file));
    // An openssl failure returns error text, not an empty array, so it fails the comparison below
    // instead of skipping.
    const QByteArray deciphered = opensslDecipher(path, DefaultKeyHex);
    if (deciphered.isEmpty())
        QSKIP("openssl is not installed; the fixed blocks above were checked");
    // openssl with -nopad must give back exactly the hand-built plaintext, the current scene's
    // slot included.
    QCOMPARE(deciphered, plaintext(false, image, {"313233343536"}));
}

// Registered in the scenes runner's suite table as SceneFormatTest, and runs this class through
// qExec.
int runSceneFormatTests(int argc, char **argv)
{
    SceneFormatTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sceneformat.moc"
