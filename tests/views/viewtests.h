#ifndef VIEWTESTS_H
#define VIEWTESTS_H

#include <QByteArray>
#include <QList>
#include <QVariant>
#include <QVector>

class QSignalSpy;
class QWidget;

// Each file runs its own test class with QTest::qExec.
int runChannelTests(int argc, char **argv);
int runDelayTests(int argc, char **argv);
int runMixerTests(int argc, char **argv);

namespace viewtests {

// Once per run: the program's working files go to a temporary folder, English
// texts, tables built.
void prepareModel();
// Before every case: the data model's reset state, no lock, no bridge, no link,
// nothing saved in the mixer, English texts.
void resetModel();

// The eight CommandArgs of one sigSenderData emission.
QVector<int> args(const QList<QVariant> &emission);
QVector<int> lastArgs(const QSignalSpy &spy);
// The frame the main window has the data model build for those arguments.
QByteArray frameFor(const QVector<int> &commandArgs);
// FA A8, length, payload, checksum, for a payload written in hex.
QByteArray expectedFrame(const char *payloadHex);

// Shows a window and gives it the keyboard focus.
bool showActive(QWidget *window);

} // namespace viewtests

#endif // VIEWTESTS_H
