/*
 * Checks the AllData conversions between stored device values and display text, the Q and delay
 * value tables, a few small lookup maps and what resetDeviceData leaves in the global records.
 * Every slot calls static AllData functions or reads the globals they use, and those globals are
 * the only state the slots share. Data-driven slots pair a _data function, which declares named
 * columns and adds one row per case, with a slot that fetches the current row and compares. init
 * puts the language back to English before each run, because levelTexts changes LanguageIndex.
 * runConversionTests hands the object to QTest::qExec.
 */
#include "alldata.h"
#include "tst_share.h"

#include <QStringListModel>
#include <QtTest>

#include <cmath>

// Value tables, value/text conversions and the reset state of the records.
class ConversionTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void levelTexts_data();
    void levelTexts();
    void stepTexts_data();
    void stepTexts();
    void dBToStep_data();
    void dBToStep();
    void gains_data();
    void gains();
    void phase_data();
    void phase();
    void textToPhase_data();
    void textToPhase();
    void qTable();
    void qIndexToText_data();
    void qIndexToText();
    void textToQIndex_data();
    void textToQIndex();
    void delayAllSteps();
    void delayToSteps_data();
    void delayToSteps();
    void delayToText_data();
    void delayToText();
    void textToDelay_data();
    void textToDelay();
    void delayIndexSeconds_data();
    void delayIndexSeconds();
    void smallMaps();
    void nearestComboIndex();
    void resetState();
};

// QtTest calls init before every test function and, for data-driven ones, before each row, so a
// language set by one levelTexts row never carries into the next row or slot.
void ConversionTest::init()
{
    LanguageIndex = Language::English;
}

void ConversionTest::levelTexts_data()
{
    // Rows give the function to call, the language index, the stored value and the expected text.
    // Row names mark 0 and 1 as zh-CN and zh-TW and 2 as English; index 7 is unknown, so its OFF
    // text is empty.
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("level off") << "level" << 2 << 0 << "OFF";
    QTest::newRow("level off zh-CN") << "level" << 0 << 0 << "关闭";
    QTest::newRow("level off zh-TW") << "level" << 1 << 0 << "關閉";
    QTest::newRow("level off other language") << "level" << 7 << 0 << "";
    // Level values are tenths of a dB around 600. For example, 595 is 5 tenths below 0, so -0.5dB,
    // and 615 is +1.5dB.
    QTest::newRow("level 1") << "level" << 2 << 1 << "-59.9dB";
    QTest::newRow("level 595") << "level" << 2 << 595 << "-0.5dB";
    QTest::newRow("level 600") << "level" << 2 << 600 << "0.0dB";
    QTest::newRow("level 615") << "level" << 2 << 615 << "+1.5dB";
    // Volume is whole dB around 60, with a leading space at 0 and a plus sign above it. Gate is
    // the value minus 120, so 70 gives -50dB.
    QTest::newRow("volume off") << "volume" << 2 << 0 << "OFF";
    QTest::newRow("volume 1") << "volume" << 2 << 1 << "-59dB";
    QTest::newRow("volume 60") << "volume" << 2 << 60 << " 0dB";
    QTest::newRow("volume 66") << "volume" << 2 << 66 << "+6dB";
    QTest::newRow("gate off") << "gate" << 0 << 0 << "关闭";
    QTest::newRow("gate 1") << "gate" << 2 << 1 << "-119dB";
    QTest::newRow("gate 60") << "gate" << 2 << 60 << "-60dB";
    QTest::newRow("gate 70") << "gate" << 2 << 70 << "-50dB";
}

void ConversionTest::levelTexts()
{
    QFETCH(QString, function);
    QFETCH(int, language);
    QFETCH(int, value);
    QFETCH(QString, text);
    LanguageIndex = language;
    // Any function name other than level or volume falls through to gateToText, so a misspelled
    // row would test the gate.
    if (function == QLatin1String("level"))
        QCOMPARE(AllData::levelToText(value), text);
    else if (function == QLatin1String("volume"))
        QCOMPARE(AllData::volumeToText(value), text);
    else
        QCOMPARE(AllData::gateToText(value), text);
}

void ConversionTest::stepTexts_data()
{
    // Steps 79 to 111 cover -6 to +6 dB in 0.375 dB steps, with 95 at 0. For example, 80 is -6 +
    // 0.375 = -5.625dB. The steps just outside the range give empty text.
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("text");
    QTest::newRow("78") << 78 << "";
    QTest::newRow("79") << 79 << "-6.000dB";
    QTest::newRow("80") << 80 << "-5.625dB";
    QTest::newRow("95") << 95 << "0.000dB";
    QTest::newRow("96") << 96 << "0.375dB";
    QTest::newRow("111") << 111 << "6.000dB";
    QTest::newRow("112") << 112 << "";
}

void ConversionTest::stepTexts()
{
    QFETCH(int, step);
    QFETCH(QString, text);
    QCOMPARE(AllData::stepToText(step), text);
}

void ConversionTest::dBToStep_data()
{
    QTest::addColumn<double>("dB");
    QTest::addColumn<int>("step");
    // The inverse lookup: -5.6 lands on step 80 (-5.625). The rows expect 0 for -6.5, for 7 and
    // for 0.2.
    QTest::newRow("-6") << -6.0 << 79;
    QTest::newRow("-5.6") << -5.6 << 80;
    QTest::newRow("0") << 0.0 << 95;
    QTest::newRow("0.375") << 0.375 << 96;
    QTest::newRow("6") << 6.0 << 111;
    QTest::newRow("0.2 between the ranges") << 0.2 << 0;
    QTest::newRow("-6.5") << -6.5 << 0;
    QTest::newRow("7") << 7.0 << 0;
}

void ConversionTest::dBToStep()
{
    QFETCH(double, dB);
    QFETCH(int, step);
    QCOMPARE(AllData::dBToStep(dB), step);
}

void ConversionTest::gains_data()
{
    // Raw gain counts tenths of a dB up from -12. For example, raw 115 is (115 - 120) / 10 = -0.5
    // dB, and raw 240 is +12 dB.
    QTest::addColumn<int>("raw");
    QTest::addColumn<float>("dB");
    QTest::newRow("0") << 0 << -12.0f;
    QTest::newRow("115") << 115 << -0.5f;
    QTest::newRow("120") << 120 << 0.0f;
    QTest::newRow("240") << 240 << 12.0f;
}

void ConversionTest::gains()
{
    QFETCH(int, raw);
    QFETCH(float, dB);
    QCOMPARE(AllData::gainToDB(raw), dB);
    QCOMPARE(AllData::dBToGain(dB), raw);
    // An offset of 0.04 either way must round back to the same raw value, while +0.051 crosses the
    // half step and moves up one. So dBToGain rounds to the nearest tenth rather than truncating.
    QCOMPARE(AllData::dBToGain(dB + 0.04f), raw);
    QCOMPARE(AllData::dBToGain(dB - 0.04f), raw);
    QCOMPARE(AllData::dBToGain(dB + 0.051f), raw + 1);
}

void ConversionTest::phase_data()
{
    // Phase indexes step 5.625 degrees from 0 to 63, so 63 x 5.625 = 354.375. The rows expect 64
    // to 255 to stay at 63, and 256 and 257 to wrap to 0 and 1.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "0.000°";
    QTest::newRow("1") << 1 << "5.625°";
    QTest::newRow("62") << 62 << "348.750°";
    QTest::newRow("63") << 63 << "354.375°";
    QTest::newRow("64") << 64 << "354.375°";
    QTest::newRow("200") << 200 << "354.375°";
    QTest::newRow("256 wraps to 0") << 256 << "0.000°";
    QTest::newRow("257 wraps to 1") << 257 << "5.625°";
}

void ConversionTest::phase()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QCOMPARE(AllData::phaseToText(index), text);
    // initPhaseTable stores the digits only, so entry 63 holds 354375 without the point or the
    // degree sign.
    AllData::initPhaseTable();
    QCOMPARE(PhaseTable[63], QStringLiteral("354375"));
}

void ConversionTest::textToPhase_data()
{
    // textToPhase rounds to the nearest 5.625-degree step. For example, 2.813 / 5.625 is just over
    // 0.5, so it gives 1, and 357.187 gives 63. 357.188 would round to 64, past the last step, and
    // the row expects 0 for it; negative input also gives 0.
    QTest::addColumn<double>("degrees");
    QTest::addColumn<int>("index");
    QTest::newRow("negative") << -5.0 << 0;
    QTest::newRow("0") << 0.0 << 0;
    QTest::newRow("2.812 rounds down") << 2.812 << 0;
    QTest::newRow("2.813 rounds up") << 2.813 << 1;
    QTest::newRow("5.625") << 5.625 << 1;
    QTest::newRow("180") << 180.0 << 32;
    QTest::newRow("357.187") << 357.187 << 63;
    QTest::newRow("357.188 finds no step") << 357.188 << 0;
}

void ConversionTest::textToPhase()
{
    QFETCH(double, degrees);
    QFETCH(int, index);
    QCOMPARE(AllData::textToPhase(degrees), index);
}

// The table follows Q = sqrt(2^N) / (2^N - 1) except at 1.68 octaves.
void ConversionTest::qTable()
{
    // The table has 296 entries, one for every 0.01 octave starting at N = 0.05, so index i stands
    // for 0.05 + 0.01 i octaves.
    QCOMPARE(int(QTable.size()), 296);
    for (int i = 0; i < QTableSize; ++i) {
        // p is 2^N. For i = 0, p is about 1.0353 and sqrt(p) / (p - 1) is about 28.852, which is
        // the first entry.
        const double p = std::pow(2.0, 0.05 + 0.01 * i);
        // Adding 0.5 before floor rounds half up to three decimals. Formatting with exactly three
        // digits lets the result compare as text with the table entry.
        const QString rule = QString::number(std::floor(std::sqrt(p) / (p - 1) * 1000 + 0.5) / 1000, 'f', 3);
        if (i == 163)
            QCOMPARE(rule, QStringLiteral("0.812"));
        else
            QCOMPARE(QTable[i], rule);
        // Q must fall strictly with each index; the failure message names the index that breaks
        // the order.
        if (i > 0)
            QVERIFY2(QTable[i].toDouble() < QTable[i - 1].toDouble(), qPrintable(QString::number(i)));
        // The wire value is the table text with the point removed, read as an integer. For
        // example, 28.852 gives 28852, and 0.813 gives 0813, which reads as 813.
        QCOMPARE(AllData::qIndexToWire(i), QString(QTable[i]).remove(QLatin1Char('.')).toInt());
    }
    QCOMPARE(QTable[163], QStringLiteral("0.813"));
    QCOMPARE(AllData::qIndexToWire(163), 813);
    QCOMPARE(AllData::qIndexToWire(0), 28852);
}

void ConversionTest::qIndexToText_data()
{
    // Indexes are clamped into 0..295: -5 prints the first entry and 296 prints the last.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "28.852";
    QTest::newRow("-5") << -5 << "28.852";
    QTest::newRow("60") << 60 << "2.201";
    QTest::newRow("186") << 186 << "0.703";
    QTest::newRow("295") << 295 << "0.404";
    QTest::newRow("296") << 296 << "0.404";
}

void ConversionTest::qIndexToText()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QCOMPARE(AllData::qIndexToText(index), text);
}

void ConversionTest::textToQIndex_data()
{
    // The rows expect the entry nearest the given Q. For example, 2.2 gives index 60 (2.201).
    // Anything below the smallest entry 0.404 gives 295, and anything above 28.852 gives 0.
    QTest::addColumn<double>("q");
    QTest::addColumn<int>("index");
    QTest::newRow("0.4045") << 0.4045 << 295;
    QTest::newRow("0.404") << 0.404 << 295;
    QTest::newRow("0.1") << 0.1 << 295;
    QTest::newRow("28.9") << 28.9 << 0;
    QTest::newRow("28.851") << 28.851 << 0;
    QTest::newRow("2.2") << 2.2 << 60;
    QTest::newRow("0.813") << 0.813 << 163;
    QTest::newRow("0.703") << 0.703 << 186;
}

void ConversionTest::textToQIndex()
{
    QFETCH(double, q);
    QFETCH(int, index);
    QCOMPARE(AllData::textToQIndex(q), index);
}

// Every step: its value is the integer part of 1000 x (double nearest to its text),
// 395 of them one below the text's digits, and value -> text -> step comes back.
void ConversionTest::delayAllSteps()
{
    // Counts the steps whose stored value sits one below the digits of their text.
    int below = 0;
    for (int s = 0; s < DelaySteps; ++s) {
        // Each step is 1/48 of a whole unit in the text, rounded to the nearest thousandth; the
        // +24 is half of 48. For step 5, (5000 + 24) / 48 = 104, so the text is 0.104, while
        // stepsToDelay(5) is 103, one below.
        const int thousandths = ((s % 48) * 1000 + 24) / 48;
        const QString text = QStringLiteral("%1.%2").arg(s / 48).arg(thousandths, 3, 10, QLatin1Char('0'));
        const int digits = (s / 48) * 1000 + thousandths;
        const int value = AllData::stepsToDelay(s);
        QVERIFY2(value == digits || value == digits - 1, qPrintable(text));
        if (value == digits - 1)
            ++below;
        // Three round trips per step: value back to the same step, value to the step's text
        // (checked for every step but 0), and the parsed text back to the value.
        QCOMPARE(AllData::delayToSteps(value), s);
        if (s > 0)
            QCOMPARE(AllData::delayToText(value, 0), text);
        QCOMPARE(AllData::textToDelay(text.toFloat(), 0), value);
    }
    QCOMPARE(below, 395);
    QCOMPARE(AllData::stepsToDelay(1), 21);
    QCOMPARE(AllData::stepsToDelay(2), 42);
    QCOMPARE(AllData::stepsToDelay(3), 63);
    QCOMPARE(AllData::stepsToDelay(5), 103);
    QCOMPARE(AllData::stepsToDelay(959), 19978);
    QCOMPARE(AllData::stepsToDelay(960), 20000);
    // Step 0 and negative steps both give a value of 0.
    QCOMPARE(AllData::stepsToDelay(0), 0);
    QCOMPARE(AllData::stepsToDelay(-4), 0);
    QCOMPARE(AllData::delayToText(AllData::stepsToDelay(3), 0), QStringLiteral("0.063"));
}

void ConversionTest::delayToSteps_data()
{
    // The rows fit the first step whose value is not below the input, capped at step 960. For
    // example, 103 is exactly step 5, 104 moves up to step 6, and 19979 and 65535 both give 960.
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("step");
    QTest::newRow("-1") << -1 << 0;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("103") << 103 << 5;
    QTest::newRow("104") << 104 << 6;
    QTest::newRow("19978") << 19978 << 959;
    QTest::newRow("19979 matches no step") << 19979 << 960;
    QTest::newRow("20000") << 20000 << 960;
    QTest::newRow("65535") << 65535 << 960;
}

void ConversionTest::delayToSteps()
{
    QFETCH(int, value);
    QFETCH(int, step);
    QCOMPARE(AllData::delayToSteps(value), step);
}

void ConversionTest::delayToText_data()
{
    // Unit 0 prints three decimals, units 1 and 2 print two, and unit 3 gives empty text. In the
    // first unit the text is that of the step at or below the value: 103 prints step 5's 0.104, 20
    // is below step 1's value 21 and prints 0.000, and 19990 still prints step 959.
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");
    QTest::newRow("ms 1000") << 1000 << 0 << "1.000";
    QTest::newRow("ms 63") << 63 << 0 << "0.063";
    QTest::newRow("ms 103") << 103 << 0 << "0.104";
    QTest::newRow("ms 20") << 20 << 0 << "0.000";
    QTest::newRow("ms 19978") << 19978 << 0 << "19.979";
    QTest::newRow("ms 19990") << 19990 << 0 << "19.979";
    QTest::newRow("ms 20000") << 20000 << 0 << "20.000";
    QTest::newRow("ms 40000") << 40000 << 0 << "20.000";
    // Unit 1 scales 1000 to 34.60 and 20000 to 692.00, both 0.0346 per stored unit; unit 2 scales
    // them to 13.65 and 273.00.
    QTest::newRow("cm 1000") << 1000 << 1 << "34.60";
    QTest::newRow("cm 21") << 21 << 1 << "0.00";
    QTest::newRow("cm 42") << 42 << 1 << "1.45";
    QTest::newRow("cm 20000") << 20000 << 1 << "692.00";
    QTest::newRow("inch 1000") << 1000 << 2 << "13.65";
    QTest::newRow("inch 72") << 72 << 2 << "0.00";
    QTest::newRow("inch 20000") << 20000 << 2 << "273.00";
    QTest::newRow("unit 3") << 1000 << 3 << "";
}

void ConversionTest::delayToText()
{
    QFETCH(int, value);
    QFETCH(int, unit);
    QFETCH(QString, text);
    QCOMPARE(AllData::delayToText(value, unit), text);
}

void ConversionTest::textToDelay_data()
{
    // Parsing rounds up to a step. For example, 0.1 lies between step 4's text 0.083 and step 5's
    // 0.104, so it gives step 5's value 103. Negative input and unit 3 give 0.
    QTest::addColumn<float>("number");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("value");
    QTest::newRow("ms -1") << -1.0f << 0 << 0;
    QTest::newRow("ms 0") << 0.0f << 0 << 0;
    QTest::newRow("ms 0.1 goes up to the next step") << 0.1f << 0 << 103;
    QTest::newRow("ms 0.104") << 0.104f << 0 << 103;
    QTest::newRow("ms 19.979") << 19.979f << 0 << 19978;
    QTest::newRow("ms 20") << 20.0f << 0 << 20000;
    QTest::newRow("cm 0") << 0.0f << 1 << 0;
    QTest::newRow("cm 1") << 1.0f << 1 << 42;
    QTest::newRow("cm 34.6") << 34.6f << 1 << 1000;
    QTest::newRow("cm 692") << 692.0f << 1 << 20000;
    QTest::newRow("inch 13.65") << 13.65f << 2 << 1000;
    QTest::newRow("inch 273") << 273.0f << 2 << 20000;
    QTest::newRow("unit 3") << 5.0f << 3 << 0;
}

void ConversionTest::textToDelay()
{
    QFETCH(float, number);
    QFETCH(int, unit);
    QFETCH(int, value);
    QCOMPARE(AllData::textToDelay(number, unit), value);
}

void ConversionTest::delayIndexSeconds_data()
{
    // Indexes 0 to 4 are 1 to 5 seconds, and then the steps are 5 seconds apart. For example,
    // index 5 is 10 seconds and index 23 is 10 + 18 x 5 = 100.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("seconds");
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("4") << 4 << 5;
    QTest::newRow("5") << 5 << 10;
    QTest::newRow("6") << 6 << 15;
    QTest::newRow("23") << 23 << 100;
}

void ConversionTest::delayIndexSeconds()
{
    QFETCH(int, index);
    QFETCH(int, seconds);
    QCOMPARE(AllData::delayIndexToSeconds(index), seconds);
    // secondsToDelayIndex must map each row's seconds back to the row's index.
    QCOMPARE(AllData::secondsToDelayIndex(seconds), seconds == 1 ? 0 : index);
}

void ConversionTest::smallMaps()
{
    // Indexes past 23 or below 0, and seconds that are not on the list such as 7 or 105, all give
    // 0.
    QCOMPARE(AllData::delayIndexToSeconds(24), 0);
    QCOMPARE(AllData::delayIndexToSeconds(-1), 0);
    QCOMPARE(AllData::secondsToDelayIndex(7), 0);
    QCOMPARE(AllData::secondsToDelayIndex(105), 0);

    const int codes[] = {124, 118, 112, 108, 105, 102, 99};
    // The seven sensitivity codes map to their positions. An unlisted code such as 100 gives 0,
    // the same index as code 124.
    for (int i = 0; i < 7; ++i)
        QCOMPARE(AllData::sensitivityToIndex(codes[i]), i);
    QCOMPARE(AllData::sensitivityToIndex(100), 0);

    // There are fifteen listed pairs. isStereoPair must be true for either order of a pair and
    // false for every other combination, including a channel paired with itself.
    const int pairs[][2] = {{1, 7},   {2, 8},   {3, 9},   {4, 10},  {5, 11},
                            {6, 12},  {13, 16}, {14, 17}, {15, 18}, {25, 26},
                            {22, 23}, {27, 31}, {28, 32}, {29, 33}, {30, 34}};
    int count = 0;
    for (int a = 0; a < ChannelType::Count; ++a) {
        for (int b = 0; b < ChannelType::Count; ++b) {
            bool listed = false;
            for (const auto &pair : pairs)
                listed = listed || (pair[0] == a && pair[1] == b) || (pair[0] == b && pair[1] == a);
            QCOMPARE(AllData::isStereoPair(a, b), listed);
            count += listed;
        }
    }
    // The full square meets each listed pair twice, once in each order, so 15 pairs give 30.
    QCOMPARE(count, 30);

    // The rows fit value x target / max with truncation: 87 x 100 / 175 = 49.7 gives 49. A zero
    // max gives 0.
    QCOMPARE(AllData::scaleValue(87, 175, 100), 49);
    QCOMPARE(AllData::scaleValue(1225, 1225, 80), 80);
    QCOMPARE(AllData::scaleValue(5, 0, 100), 0);
    // clampLevel keeps values within 0..600.
    QCOMPARE(AllData::clampLevel(-3), 0);
    QCOMPARE(AllData::clampLevel(601), 600);
}

void ConversionTest::nearestComboIndex()
{
    // The items mix a non-numeric entry with the equal values 3 and 3.0.
    QStringListModel items({"off", "1.5", "3", "3.0", "10"});
    // 3.1 is equally near 3 and 3.0 and gets the earlier index, 2. 2.3 is 0.7 from 3 and 0.8 from
    // 1.5, so it also gives 2. -7 skips off and takes 1.5 at index 1, and 99 takes 10 at index 4.
    QCOMPARE(AllData::nearestComboIndex(&items, 3.1), 2);
    QCOMPARE(AllData::nearestComboIndex(&items, 2.3), 2);
    QCOMPARE(AllData::nearestComboIndex(&items, -7), 1);
    QCOMPARE(AllData::nearestComboIndex(&items, 99), 4);
    QStringListModel words({"off", "on"});
    // A model with no numeric item, or no model at all, gives -1.
    QCOMPARE(AllData::nearestComboIndex(&words, 1), -1);
    QCOMPARE(AllData::nearestComboIndex(nullptr, 1), -1);
}

void ConversionTest::resetState()
{
    // Marks fields before the reset. savedMix and this steering key must keep their values, while
    // OutputCount and the EQ gain must return to their defaults.
    ChannelData[4].savedMix[3] = 77;
    ChannelData[20].eq.gain[0] = 3;
    SteerKeys[2][5].keyCode = 9;
    SteerKeys[2][5].keyFunction = 2;
    OutputCount = 10;
    AllData::resetDeviceData();

    QCOMPARE(OutputCount, 20);
    // Each channel record must come back with the same defaults: flat gains of raw 120 (0 dB), Q
    // index text 2.201, and bands running from 20 Hz to 20 kHz, with band 17 at 1000.
    for (const ChannelRecord &r : ChannelData) {
        QCOMPARE(r.level, 0);
        QCOMPARE(r.syncMax, 600);
        QCOMPARE(int(r.delay), 20000);
        QCOMPARE(int(r.channelType), 0);
        QCOMPARE(r.eq.hpfFreq, 20);
        QCOMPARE(r.eq.lpfFreq, 20000);
        QCOMPARE(int(r.eq.hpfSlope), 2);
        QCOMPARE(int(r.eq.lpfType), 2);
        QCOMPARE(r.eq.bandCount, 31);
        QCOMPARE(r.recoverState, 2);
        for (int b = 0; b < BandCount; ++b) {
            QCOMPARE(int(r.eq.gain[b]), 120);
            QCOMPARE(int(r.eq.savedGain[b]), 120);
            QCOMPARE(AllData::qIndexToText(r.eq.qIndex[b]), QStringLiteral("2.201"));
        }
        QCOMPARE(r.eq.freq[0], 20);
        QCOMPARE(r.eq.freq[17], 1000);
        QCOMPARE(r.eq.freq[30], 20000);
    }
    QCOMPARE(int(ChannelData[4].savedMix[3]), 77);
    QCOMPARE(GateLevel, 60);
    QCOMPARE(NoiseGate, 60);
    QCOMPARE(AmpMode, 1);
    QCOMPARE(BootSource, int(SourceCode::HighLevel));
    QCOMPARE(PowerSavingTime, 10);
    QCOMPARE(SensitivityCodes[15], 118);
    QCOMPARE(InputVolumes.coaxial, 50);
    // Steering key slots reset to ADC 0xFFFF and function index -1, while the learned code and
    // function of slot [2][5] survive the reset.
    QCOMPARE(SteerKeys[0][0].adcValue, quint16(0xFFFF));
    QCOMPARE(SteerKeys[1][63].functionIndex, -1);
    QCOMPARE(int(SteerKeys[2][5].keyCode), 9);
    QCOMPARE(SteerKeys[2][5].keyFunction, 2);
    QCOMPARE(ModelIndex, 2);
}

int runConversionTests(int argc, char **argv)
{
    // QTest::qExec runs the object's private slots in declaration order, using argc and argv as
    // QtTest options, and returns nonzero when any test fails.
    ConversionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_conversions.moc"
