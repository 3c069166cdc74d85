/*
 * Checks the bytes AllData builds for device command frames, the reply key used to match answers,
 * the splitting of a bulk stream into records, and the hex dump that hides password bytes. Frames
 * read the global device records, so init resets them and then writes a distinct value into each
 * field a frame reads. Building a scene upload frame removes bytes from FileBuffer, so the order
 * in which frames are built matters there. Expected frames are lower-case hex compared with toHex
 * output, and an empty expected value means buildCommandFrame refused the inputs. A frame's size
 * is the two head bytes, a count byte, the counted bytes and a closing 8-bit sum.
 */
#include "alldata.h"
#include "protocol.h"
#include "tst_share.h"

#include <QTextCodec>
#include <QtTest>

// Command frames, reply keys, bulk records and the masked hexadecimal dump.
class FrameTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void commandFrame_data();
    void commandFrame();
    void passwordLength_data();
    void passwordLength();
    void sceneUploadConsumesBuffer();
    void replyKey();
    void bulkRecords_data();
    void bulkRecords();
    void maskedHex_data();
    void maskedHex();
};

// Distinct values in every global a frame reads, so each byte shows where it came from.
void FrameTest::init()
{
    // Starting from the reset defaults makes every field a frame reads known before the marked
    // values go in, so no test depends on the one before it.
    AllData::resetDeviceData();
    // Mix levels of 10 + i let a frame byte show its input. For example, input 18 is sent as 28,
    // which is the 1c in the mix input 18 row.
    for (int i = 0; i < MixInputCount; ++i)
        ChannelData[2].mix[i] = quint8(10 + i);
    ChannelData[3].eq.freq[5] = 500;
    ChannelData[3].eq.bandType[5] = EqBandType::HS1;
    ChannelData[3].eq.qIndex[6] = 163;
    ChannelData[3].eq.gain[6] = 150;
    MainSource = SourceCode::HighLevel;
    MixSource = SourceCode::Bluetooth;
    SensitivityCodes[15] = 99;
    InputVolumes = {11, 12, 13, 14, 15, 16};
    PhaseAngle[4] = 300;
    PhaseAngle[19] = 64;
    DBassOn = 1;
    SourceRatio = 70;
    BridgeMode = 1;
    ReverseVolume = 3;
    VocalEnhancement = 7;
    PowerSavingTime = 300;
    PowerOnDelay = 35;
    PowerOffDelay = 10;
    // Clearing the arrays first leaves every other preset name and password empty, so only these
    // entries appear in frames.
    PresetNames = {};
    PresetNames[1] = QStringLiteral("Club");
    // Entry 2 is too long for the name field. Entry 3 starts with a one-byte letter, so the cut
    // would land inside a two-byte character, and the rows expect it to stop before that
    // character.
    PresetNames[2] = QStringLiteral("声音设置一二三四");
    PresetNames[3] = QStringLiteral("A声音设置一二三");
    ScenePasswords = {};
    ScenePasswords[0] = QStringLiteral("123456");
    ScenePasswords[5] = QStringLiteral("超低音");
    ScenePasswords[6] = QStringLiteral("654321");
    SteerKeys[1][7].keyCode = 0x0ABC;
    SteerKeys[1][7].keyFunction = 4;
    // FileBuffer starts empty for each slot and row; sceneUploadConsumesBuffer fills it itself.
    FileBuffer.clear();
}

void FrameTest::commandFrame_data()
{
    // The columns are the group id, the field code, the channel and two numbers, all passed
    // straight to buildCommandFrame. Inputs that a row does not use are -1 or 255.
    QTest::addColumn<int>("sid");
    QTest::addColumn<int>("ctl");
    QTest::addColumn<int>("ch");
    QTest::addColumn<int>("num1");
    QTest::addColumn<int>("num2");
    QTest::addColumn<QByteArray>("frame");

    QTest::newRow("01 level master") << 0x01 << 0x00 << 20 << 600 << 255 << QByteArray("faa81001f03c00ffffffffffffffffffffffff31");
    QTest::newRow("01 level one digit") << 0x01 << 0x00 << 3 << 7 << 255 << QByteArray("faa81001030007ffffffffffffffffffffffff0f");
    QTest::newRow("01 level 595") << 0x01 << 0x00 << 3 << 595 << 255 << QByteArray("faa81001033b05ffffffffffffffffffffffff48");
    QTest::newRow("01 delay") << 0x01 << 0x05 << 3 << 78 << 32 << QByteArray("faa8100103ffff4e20ffffffffffffffffffff76");
    QTest::newRow("01 hpf freq") << 0x01 << 0x12 << 3 << 0 << 80 << QByteArray("faa8100103ffffffff0050ffffffffffffffff58");
    QTest::newRow("01 hpf slope") << 0x01 << 0x10 << 3 << 4 << 255 << QByteArray("faa8100103ffffffffffff04ffffffffffffff0b");
    QTest::newRow("01 hpf type") << 0x01 << 0x13 << 3 << 1 << 255 << QByteArray("faa8100103ffffffffffffff01ffffffffffff08");
    QTest::newRow("01 lpf freq") << 0x01 << 0x11 << 3 << 78 << 32 << QByteArray("faa8100103ffffffffffffffff4e20ffffffff76");
    QTest::newRow("01 lpf slope") << 0x01 << 0x0F << 3 << 7 << 255 << QByteArray("faa8100103ffffffffffffffffffff07ffffff0e");
    QTest::newRow("01 lpf type") << 0x01 << 0x14 << 3 << 0 << 255 << QByteArray("faa8100103ffffffffffffffffffffff00ffff07");
    QTest::newRow("01 phase") << 0x01 << 0x02 << 3 << 1 << 255 << QByteArray("faa8100103ffffffffffffffffffffffff01ff08");
    QTest::newRow("01 mute") << 0x01 << 0x01 << 3 << 127 << 255 << QByteArray("faa8100103ffffffffffffffffffffffffff7f86");
    QTest::newRow("01 master mute") << 0x01 << 0x01 << 20 << 64 << 255 << QByteArray("faa81001f0ffffffffffffffffffffffffff4034");
    QTest::newRow("01 role") << 0x01 << 0x06 << 3 << 198 << 255 << QByteArray("faa8100103ffffffffffffffffffffffffffc6cd");
    // A field code the group does not know still yields a short frame. Here it carries only the
    // count, the group and the channel, and its sum is 02 + 01 + 03 = 06.
    QTest::newRow("01 unknown field") << 0x01 << 0x03 << 3 << 1 << 255 << QByteArray("faa802010306");
    QTest::newRow("02 level") << 0x02 << 0x00 << 3 << 7 << 255 << QByteArray("faa81002030007ffffffffffffffffffffffff10");
    // Channels outside 0..20 and other out-of-range indexes give no frame at all.
    QTest::newRow("01 output 21") << 0x01 << 0x00 << 21 << 600 << 255 << QByteArray("");
    QTest::newRow("01 output -1") << 0x01 << 0x00 << -1 << 600 << 255 << QByteArray("");
    QTest::newRow("10 main source") << 0x10 << 0x15 << -1 << 0 << 255 << QByteArray("faa80410f105ff09");
    QTest::newRow("10 mix source") << 0x10 << 0x15 << -1 << 1 << 255 << QByteArray("faa80410f1ff0206");
    QTest::newRow("10 other source") << 0x10 << 0x15 << -1 << 2 << 255 << QByteArray("faa80210f103");
    QTest::newRow("10 mix high-level") << 0x10 << 0x18 << 2 << 3 << 255 << QByteArray("faa813100002ffffff0dffffffffffffffffffffffff23");
    QTest::newRow("10 mix high-level 16") << 0x10 << 0x18 << 2 << 15 << 255 << QByteArray("faa813100002ffffffffffffffffffffffffffffff192f");
    QTest::newRow("10 mix input 18") << 0x10 << 0x17 << 2 << 18 << 255 << QByteArray("faa8091001021cffffffffff33");
    QTest::newRow("10 mix input 16") << 0x10 << 0x17 << 2 << 16 << 255 << QByteArray("faa809100102ffffffff1aff31");
    QTest::newRow("10 mix input 21") << 0x10 << 0x17 << 2 << 21 << 255 << QByteArray("faa809100102ffffff1fffff36");
    QTest::newRow("10 mix input 17") << 0x10 << 0x17 << 2 << 17 << 255 << QByteArray("faa809100102ffffffffff1b32");
    QTest::newRow("10 mix high-level input 16") << 0x10 << 0x18 << 2 << 16 << 255 << QByteArray("");
    QTest::newRow("10 mix extra input 15") << 0x10 << 0x17 << 2 << 15 << 255 << QByteArray("");
    QTest::newRow("10 mix extra input 22") << 0x10 << 0x17 << 2 << 22 << 255 << QByteArray("");
    QTest::newRow("10 mix output 21") << 0x10 << 0x18 << 21 << 3 << 255 << QByteArray("");
    // An unknown field in this group leaves just the group byte, so the count is 01 and the sum is
    // 01 + 10 = 11.
    QTest::newRow("10 unknown field") << 0x10 << 0x99 << 2 << 3 << 255 << QByteArray("faa8011011");
    QTest::newRow("12 sensitivity") << 0x12 << 0x29 << -1 << 15 << 255 << QByteArray("faa8121200ffffffffffffffffffffffffffffff6378");
    QTest::newRow("12 sensitivity input 1") << 0x12 << 0x29 << -1 << 0 << 255 << QByteArray("faa812120076ffffffffffffffffffffffffffffff8b");
    QTest::newRow("12 input 16") << 0x12 << 0x29 << -1 << 16 << 255 << QByteArray("");
    QTest::newRow("12 input -1") << 0x12 << 0x29 << -1 << -1 << 255 << QByteArray("");
    QTest::newRow("12 unknown field") << 0x12 << 0x2A << -1 << 0 << 255 << QByteArray("faa8011213");
    QTest::newRow("13 all") << 0x13 << 0x2B << -1 << 255 << 255 << QByteArray("faa80a13ff0d0eff0c0b0fff106b");
    QTest::newRow("13 player") << 0x13 << 0x2E << -1 << 255 << 255 << QByteArray("faa80a13ff0dffffffffffffff22");
    QTest::newRow("13 bluetooth") << 0x13 << 0x2F << -1 << 255 << 255 << QByteArray("faa80a13ffff0effffffffffff23");
    QTest::newRow("13 low-level") << 0x13 << 0x2D << -1 << 255 << 255 << QByteArray("faa80a13ffffffff0cffffffff21");
    QTest::newRow("13 high-level") << 0x13 << 0x2C << -1 << 255 << 255 << QByteArray("faa80a13ffffffffff0bffffff20");
    QTest::newRow("13 optical") << 0x13 << 0x30 << -1 << 255 << 255 << QByteArray("faa80a13ffffffffffff0fffff24");
    QTest::newRow("13 coaxial") << 0x13 << 0x31 << -1 << 255 << 255 << QByteArray("faa80a13ffffffffffffffff1025");
    QTest::newRow("13 unknown field") << 0x13 << 0x2A << -1 << 255 << 255 << QByteArray("faa8011314");
    QTest::newRow("16 delay sync") << 0x16 << 0x04 << 3 << 2 << 255 << QByteArray("faa806160302ffffff1e");
    QTest::newRow("16 level sync") << 0x16 << 0x03 << 3 << 1 << 255 << QByteArray("faa8061603ff01ffff1d");
    QTest::newRow("16 phase angle") << 0x16 << 0x39 << 4 << 255 << 255 << QByteArray("faa8061604ffff012c4b");
    QTest::newRow("16 phase angle 19") << 0x16 << 0x39 << 19 << 255 << 255 << QByteArray("faa8061613ffff00406d");
    QTest::newRow("16 phase angle 20") << 0x16 << 0x39 << 20 << 255 << 255 << QByteArray("");
    QTest::newRow("16 delay sync 21") << 0x16 << 0x04 << 21 << 2 << 255 << QByteArray("");
    QTest::newRow("16 unknown field") << 0x16 << 0x05 << 3 << 2 << 255 << QByteArray("faa8011617");
    QTest::newRow("20 band") << 0x20 << 0x07 << 3 << 5 << 255 << QByteArray("faa80820030501f40899783e");
    QTest::newRow("20 gain") << 0x20 << 0x08 << 3 << 5 << 255 << QByteArray("faa808200305ffffffff78a4");
    QTest::newRow("20 q 163") << 0x20 << 0x09 << 3 << 6 << 255 << QByteArray("faa808200306ffff032dff5e");
    QTest::newRow("20 freq") << 0x20 << 0x0A << 3 << 6 << 255 << QByteArray("faa8082003060050ffffff7e");
    QTest::newRow("20 band 31") << 0x20 << 0x07 << 3 << 31 << 255 << QByteArray("");
    QTest::newRow("20 band -1") << 0x20 << 0x08 << 3 << -1 << 255 << QByteArray("");
    QTest::newRow("20 output 21") << 0x20 << 0x07 << 21 << 5 << 255 << QByteArray("");
    QTest::newRow("20 unknown field") << 0x20 << 0x0B << 3 << 5 << 255 << QByteArray("faa8012021");
    QTest::newRow("21 band type") << 0x21 << 0x0B << 3 << 5 << 255 << QByteArray("faa8042103050431");
    QTest::newRow("21 band 31") << 0x21 << 0x0B << 3 << 31 << 255 << QByteArray("");
    QTest::newRow("21 unknown field") << 0x21 << 0x0C << 3 << 5 << 255 << QByteArray("faa8012122");
    // The heartbeat takes no field or channel. Its sum covers everything after the two head bytes:
    // 02 + 40 + 02 = 44.
    QTest::newRow("40 heartbeat") << 0x40 << -1 << -1 << 255 << 255 << QByteArray("faa802400244");
    QTest::newRow("42 preset delete") << 0x42 << 0x27 << -1 << 85 << 255 << QByteArray("faa80c4255ffffffffffffffffffff99");
    QTest::newRow("42 link") << 0x42 << 0x24 << -1 << 1 << 255 << QByteArray("faa80c42ffffff01ffffffffffffff45");
    QTest::newRow("42 noise gate") << 0x42 << 0x1A << -1 << 60 << 255 << QByteArray("faa80c42ffffffff3cffffffffffff80");
    QTest::newRow("42 dbass") << 0x42 << 0x1B << -1 << 255 << 255 << QByteArray("faa80c42ffffffffff01ffffffffff45");
    QTest::newRow("42 amp mode") << 0x42 << 0x23 << -1 << 255 << 255 << QByteArray("faa80c42ffffffffffff01ffffffff45");
    QTest::newRow("42 source ratio") << 0x42 << 0x19 << -1 << 255 << 255 << QByteArray("faa80c42ffffffffffffff46ffffff8a");
    QTest::newRow("42 output reset") << 0x42 << 0x06 << -1 << 2 << 255 << QByteArray("faa80c42ffffffffffffffff02ffff46");
    QTest::newRow("42 bridge") << 0x42 << 0x1C << -1 << 255 << 255 << QByteArray("faa80c42ffffffffffffffffffff0145");
    QTest::newRow("42 unknown field") << 0x42 << 0x99 << -1 << 1 << 255 << QByteArray("faa8014243");
    QTest::newRow("43 reverse volume") << 0x43 << 0x1D << -1 << 255 << 255 << QByteArray("faa8084303ffffffffffff48");
    QTest::newRow("43 vocal") << 0x43 << 0x1E << -1 << 255 << 255 << QByteArray("faa80843ff07ffffffffff4c");
    QTest::newRow("43 boot source") << 0x43 << 0x1F << -1 << 255 << 255 << QByteArray("faa80843ffff05ffffffff4a");
    QTest::newRow("43 power saving") << 0x43 << 0x22 << -1 << 255 << 255 << QByteArray("faa80843ffffff012cffff73");
    QTest::newRow("43 power-on delay") << 0x43 << 0x20 << -1 << 255 << 255 << QByteArray("faa80843ffffffffff23ff68");
    QTest::newRow("43 power-off delay") << 0x43 << 0x21 << -1 << 255 << 255 << QByteArray("faa80843ffffffffffff0a4f");
    QTest::newRow("43 unknown field") << 0x43 << 0x99 << -1 << 255 << 255 << QByteArray("faa8014344");
    QTest::newRow("44 restore state") << 0x44 << 0x0C << 3 << 1 << 255 << QByteArray("faa804440301ff4b");
    QTest::newRow("44 eq mode") << 0x44 << 0x0E << 3 << 1 << 255 << QByteArray("faa8044403ff014b");
    QTest::newRow("44 output 21") << 0x44 << 0x0C << 21 << 1 << 255 << QByteArray("");
    QTest::newRow("44 unknown field") << 0x44 << 0x0D << 3 << 1 << 255 << QByteArray("faa8014445");
    QTest::newRow("45 preset name") << 0x45 << -1 << -1 << 1 << 255 << QByteArray("faa8104501436c756200000000000000000000dc");
    QTest::newRow("45 long name cut") << 0x45 << -1 << -1 << 2 << 255 << QByteArray("faa8104502c9f9d2f4c9e8d6c3d2bbb6fec8fd2f");
    QTest::newRow("45 cut keeps characters whole") << 0x45 << -1 << -1 << 3 << 255 << QByteArray("faa810450341c9f9d2f4c9e8d6c3d2bbb6fe00ac");
    QTest::newRow("45 preset 6") << 0x45 << -1 << -1 << 6 << 255 << QByteArray("");
    QTest::newRow("45 preset -1") << 0x45 << -1 << -1 << -1 << 255 << QByteArray("");
    QTest::newRow("46 clear data") << 0x46 << -1 << -1 << 0 << 0 << QByteArray("faa80346000049");
    QTest::newRow("51 first batch") << 0x51 << -1 << -1 << 0 << 255 << QByteArray("faa80651000000000057");
    QTest::newRow("51 last batch") << 0x51 << -1 << -1 << 1224 << 255 << QByteArray("faa80651060022000483");
    QTest::newRow("51 batch 176") << 0x51 << -1 << -1 << 176 << 255 << QByteArray("faa80651010000000159");
    QTest::newRow("5a store") << 0x5A << 0x25 << -1 << 2 << 255 << QByteArray("faa8025a136f");
    QTest::newRow("5a recall") << 0x5A << 0x26 << -1 << 2 << 255 << QByteArray("faa8025a025e");
    QTest::newRow("5a store preset 6") << 0x5A << 0x25 << -1 << 6 << 255 << QByteArray("");
    QTest::newRow("5a recall preset -1") << 0x5A << 0x26 << -1 << -1 << 255 << QByteArray("");
    QTest::newRow("5a unknown field") << 0x5A << 0x27 << -1 << 2 << 255 << QByteArray("faa8015a5b");
    QTest::newRow("90 bracket") << 0x90 << -1 << -1 << 3 << 255 << QByteArray("faa802900395");
    // Every password slot goes into one frame. Unset entries are six 0xFF bytes, and entry 5's
    // three two-byte characters fill its six bytes exactly.
    QTest::newRow("c0 passwords") << 0xC0 << 0x28 << -1 << 255 << 255 << QByteArray("faa833c0313233343536ffffffffffffffffffffffffffffffffffffffffffffffffb3acb5cdd2f4363534333231ffffffffffffffffe4");
    QTest::newRow("c0 unknown field") << 0xC0 << 0x29 << -1 << 255 << 255 << QByteArray("faa801c0c1");
    QTest::newRow("e1 command 34") << 0xE1 << 0x34 << -1 << 255 << 255 << QByteArray("faa807e100ffffffffffe3");
    QTest::newRow("e1 command 35") << 0xE1 << 0x35 << -1 << 255 << 255 << QByteArray("faa807e101ffffffffffe4");
    QTest::newRow("e1 command 36") << 0xE1 << 0x36 << -1 << 255 << 255 << QByteArray("faa807e103ffffffffffe6");
    QTest::newRow("e1 command 37") << 0xE1 << 0x37 << -1 << 255 << 255 << QByteArray("faa807e104ffffffffffe7");
    QTest::newRow("e1 command 38") << 0xE1 << 0x38 << -1 << 255 << 255 << QByteArray("faa807e105ffffffffffe8");
    QTest::newRow("e1 learn key") << 0xE1 << 0x32 << -1 << 2 << 9 << QByteArray("faa807e1ff02ffff09ffef");
    QTest::newRow("e1 learned key") << 0xE1 << 0x33 << -1 << 1 << 7 << QByteArray("faa807e1ff040abc0701b9");
    QTest::newRow("e1 key row 4") << 0xE1 << 0x33 << -1 << 4 << 7 << QByteArray("");
    QTest::newRow("e1 key slot 64") << 0xE1 << 0x33 << -1 << 1 << 64 << QByteArray("");
    QTest::newRow("e1 unknown field") << 0xE1 << 0x39 << -1 << 1 << 7 << QByteArray("faa801e1e2");
    QTest::newRow("f0 identify") << 0xF0 << -1 << -1 << 0 << 255 << QByteArray("faa804f000fffff2");
    QTest::newRow("f0 channels") << 0xF0 << -1 << -1 << 1 << 255 << QByteArray("faa804f001f1ffe5");
    QTest::newRow("f0 mixer") << 0xF0 << -1 << -1 << 2 << 255 << QByteArray("faa804f002fffff4");
    QTest::newRow("f0 equaliser") << 0xF0 << -1 << -1 << 3 << 255 << QByteArray("faa804f003f1a088");
    // A group id with no handling gives a one-byte frame whatever the other inputs, so the sum is
    // 01 + 77 = 78.
    QTest::newRow("unknown group") << 0x77 << 0x00 << 3 << 1 << 2 << QByteArray("faa8017778");
}

void FrameTest::commandFrame()
{
    QFETCH(int, sid);
    QFETCH(int, ctl);
    QFETCH(int, ch);
    QFETCH(int, num1);
    QFETCH(int, num2);
    QFETCH(QByteArray, frame);
    // toHex produces lower-case digits, so the expected frames are written in lower case.
    QCOMPARE(AllData::buildCommandFrame(sid, ctl, ch, num1, num2).toHex(), frame);
}

void FrameTest::passwordLength_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("field");   // its six bytes; empty: no frame
    // Each password becomes exactly six bytes; multi-byte characters count by their encoded bytes,
    // not by characters.
    QTest::newRow("six digits") << QStringLiteral("000000") << QByteArray::fromHex("303030303030");
    QTest::newRow("three two-byte characters") << QStringLiteral("密码锁") << QByteArray::fromHex("c3dcc2ebcbf8");
    QTest::newRow("five digits") << QStringLiteral("12345") << QByteArray::fromHex("313233343500");
    QTest::newRow("two letters") << QStringLiteral("ab") << QByteArray::fromHex("616200000000");
    QTest::newRow("one two-byte character") << QStringLiteral("超") << QByteArray::fromHex("b3ac00000000");
    // Seven one-byte digits and six two-byte characters both exceed six bytes.
    QTest::newRow("seven digits") << QStringLiteral("1234567") << QByteArray();
    QTest::newRow("six characters, twelve bytes") << QStringLiteral("一二三四五六") << QByteArray();
}

// A shorter password is filled with zero bytes, where every reader stops; a longer one
// would shift every later field, so no frame is built.
void FrameTest::passwordLength()
{
    QFETCH(QString, password);
    QFETCH(QByteArray, field);
    // The same password is tried in entry 0 and in entry 6, so that both the first field and a
    // later field are checked.
    for (int entry : {0, 6}) {
        ScenePasswords = {};
        ScenePasswords[entry] = password;
        const QByteArray frame = AllData::buildCommandFrame(0xC0, 0x28, -1, 255, 255);
        if (field.isEmpty()) {
            QVERIFY(frame.isEmpty());
            continue;
        }
        // The frame is 3 head bytes, 51 counted bytes and the sum.
        QCOMPARE(frame.size(), 3 + 51 + 1);
        // Entry k's six bytes start at 4 + 6k, after the head, the count and the group byte.
        QCOMPARE(frame.mid(4 + entry * 6, 6), field);
        // 6 - entry picks whichever of entries 0 and 6 was left cleared, and that entry must read
        // as six 0xFF.
        QCOMPARE(frame.mid(4 + (6 - entry) * 6, 6), QByteArray(6, char(0xFF)));
    }
}

void FrameTest::sceneUploadConsumesBuffer()
{
    // Bytes 0..69 in order, so any slice of a frame shows which offsets of the buffer were sent.
    QByteArray data;
    for (int i = 0; i < 70; ++i)
        data.append(char(i));
    FileBuffer = data;

    // Batch 176: scene 1, block 0, sub-packet 1; the first 40 bytes leave the buffer.
    const QByteArray first = AllData::buildCommandFrame(0x50, -1, -1, 176, 255);
    // 46 counted bytes: 6 more header bytes after the count, then 40 data bytes from offset 9 to
    // 48, then the sum at 49.
    QCOMPARE(first.size(), 3 + 46 + 1);
    QCOMPARE(first.mid(2, 7).toHex(), QByteArray("2e500100000001"));
    QCOMPARE(first.mid(9, 40), data.left(40));
    QCOMPARE(FileBuffer, data.mid(40));

    // Thirty bytes left: they go with ten 0xFF and the buffer is empty.
    const QByteArray second = AllData::buildCommandFrame(0x50, -1, -1, 177, 255);
    // Batch 177 takes the 30 bytes that batch 176 left behind.
    QCOMPARE(second.mid(9, 30), data.mid(40));
    QCOMPARE(second.mid(39, 10), QByteArray(10, char(0xFF)));
    QVERIFY(FileBuffer.isEmpty());
    // The sum is recomputed over bytes 2 up to the one before the last, wrapping at 8 bits, to
    // check that the padded frame is closed correctly.
    quint8 sum = 0;
    for (int i = 2; i < second.size() - 1; ++i)
        sum = quint8(sum + quint8(second[i]));
    QCOMPARE(quint8(second.back()), sum);
}

void FrameTest::replyKey()
{
    // The key is two fixed bytes followed by the id, and only the id's low 8 bits are kept. For
    // example, 0x1C0 gives c0 and -1 gives ff.
    QCOMPARE(AllData::replyKey(0x41).toHex(), QByteArray("f5a841"));
    QCOMPARE(AllData::replyKey(255).toHex(), QByteArray("f5a8ff"));
    QCOMPARE(AllData::replyKey(-1).toHex(), QByteArray("f5a8ff"));
    QCOMPARE(AllData::replyKey(0x1C0).toHex(), QByteArray("f5a8c0"));
}

void FrameTest::bulkRecords_data()
{
    // Each record in a stream is introduced by the marker f0 f1 f2. takeBulkRecord returns the
    // bytes up to the next marker and removes them from the stream it is given.
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QByteArrayList>("records");
    QTest::newRow("two records") << QByteArray::fromHex("f0f1f20a0bf0f1f20c")
                                 << QByteArrayList{"0a0b", "0c"};
    QTest::newRow("no marker") << QByteArray::fromHex("0a0b0c") << QByteArrayList{};
    QTest::newRow("empty") << QByteArray() << QByteArrayList{};
    // Bytes before the first marker are dropped.
    QTest::newRow("bytes before the first marker")
        << QByteArray::fromHex("9999f0f1f201") << QByteArrayList{"01"};
    // Two markers in a row give an empty record, which the loop treats as the end, so the 0a after
    // them is never read.
    QTest::newRow("adjacent markers end the walk")
        << QByteArray::fromHex("f0f1f2f0f1f20a") << QByteArrayList{};
    // f0 f1 without f2 is not a marker, so it stays inside the record.
    QTest::newRow("partial marker inside a record")
        << QByteArray::fromHex("f0f1f2f0f105f0f1f2f0") << QByteArrayList{"f0f105", "f0"};
    // A trailing marker with nothing after it yields no record.
    QTest::newRow("marker at the end") << QByteArray::fromHex("f0f1f201f0f1f2")
                                       << QByteArrayList{"01"};
}

void FrameTest::bulkRecords()
{
    QFETCH(QByteArray, stream);
    QFETCH(QByteArrayList, records);
    const QByteArray original = stream;
    QByteArrayList taken;
    // Ten calls is the cap, so a stream that never shrinks ends the loop instead of hanging the
    // test.
    for (int guard = 0; guard < 10; ++guard) {
        const QByteArray record = AllData::takeBulkRecord(stream);
        if (record.isEmpty())
            break;
        taken.append(record.toHex());
    }
    QCOMPARE(taken, records);
    // A stream with no marker must come back unchanged.
    if (!original.contains(QByteArray::fromHex("f0f1f2")))
        QCOMPARE(stream, original);
}

void FrameTest::maskedHex_data()
{
    // For frames whose group byte is 0xC0, under either head, every byte after the group is
    // printed as ** instead of hex, up to the end of that frame. For example, faa803c0 3132f5
    // becomes faa803c0 followed by six stars, and the next frame prints normally.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("hex");
    QTest::newRow("heartbeat") << QByteArray::fromHex("faa802400244") << QByteArray("faa802400244");
    QTest::newRow("password command")
        << QByteArray::fromHex("faa803c03132f5") << QByteArray("faa803c0******");
    QTest::newRow("password reply")
        << QByteArray::fromHex("f5a803c03132f5") << QByteArray("f5a803c0******");
    QTest::newRow("between other frames")
        << QByteArray::fromHex("faa802400244faa803c03132f5faa802400244")
        << QByteArray("faa802400244faa803c0******faa802400244");
    // The count 0x33 asks for more bytes than exist, so only the two bytes present are masked.
    QTest::newRow("cut short") << QByteArray::fromHex("faa833c03132")
                               << QByteArray("faa833c0****");
    // 0xC0 counts only in the group position; a later byte equal to 0xC0 stays visible.
    QTest::newRow("0xC0 in a record byte")
        << QByteArray::fromHex("faa80340c0c0c3") << QByteArray("faa80340c0c0c3");
    // f5fe is not a frame head, so the c0 in the fourth byte is printed as is.
    QTest::newRow("bulk head") << QByteArray::fromHex("f5fe0003c03132")
                               << QByteArray("f5fe0003c03132");
}

void FrameTest::maskedHex()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, hex);
    QCOMPARE(AllData::maskedHex(bytes), hex);
}

int runFrameTests(int argc, char **argv)
{
    // Runs every FrameTest slot through QTest::qExec and returns its status.
    FrameTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_frames.moc"
