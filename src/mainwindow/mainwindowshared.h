#ifndef MAINWINDOWSHARED_H
#define MAINWINDOWSHARED_H

// Constants and helpers shared by the main window's implementation files.

#include "alldata.h"
#include "dlog.h"
#include "mainwindow.h"
#include "widgetlook.h"

#include <QByteArray>
#include <QString>
#include <QTime>

// The 31 members of one row of the band columns.
#define BAND_MEMBERS(p) \
    ui->p##1, ui->p##2, ui->p##3, ui->p##4, ui->p##5, ui->p##6, ui->p##7, ui->p##8, ui->p##9, \
    ui->p##10, ui->p##11, ui->p##12, ui->p##13, ui->p##14, ui->p##15, ui->p##16, ui->p##17, \
    ui->p##18, ui->p##19, ui->p##20, ui->p##21, ui->p##22, ui->p##23, ui->p##24, ui->p##25, \
    ui->p##26, ui->p##27, ui->p##28, ui->p##29, ui->p##30, ui->p##31

class TipDialog;

namespace mainwindow {

inline constexpr char ActiveButtonStyle[] =
    "QToolButton{    border: 0px;    color: rgb(250, 250, 250);    background-color: "
    "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgba(243, 73, 73, 255),stop: 0.25 "
    "rgba(226, 63, 63, 255), stop: 0.5 rgba(213, 56, 56, 255), stop: 0.75 rgba(196, 46, 46, 255), "
    "stop: 1 rgba(179, 36, 36, 255));}";
inline constexpr char MuteOnStyle[] =
    "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgba(243, 73, 73, 255),"
    "stop: 0.25 rgba(226, 63, 63, 255), stop: 0.5 rgba(213, 56, 56, 255), stop: 0.75 rgba(196, 46, "
    "46, 255), stop: 1 rgba(179, 36, 36, 255));";
inline constexpr char GreyEditStyle[] = "QLineEdit{color: rgb(120, 120, 120);}";
inline constexpr char GreyComboStyle[] = "QComboBox {color: rgb(120, 120, 120);}";
inline constexpr char CollisionComboStyle[] = "QComboBox {color: rgb(220, 0, 0);}";

inline constexpr int StripCount = OutputMax;
inline constexpr int WatchdogMs = 100000;
inline constexpr int HeartbeatMs = 2000;
inline constexpr int NoPreset = 40;

// Per-user settings, cleared at every start: the last scene file path lives for one run.
inline constexpr char SettingsOrganisation[] = "KEMR406T";
inline constexpr char SettingsApplication[] = "KEMR406T";
inline constexpr char LastFilePathKey[] = "lastFilePath";

// Load phases, the index into pendingReplies.
inline constexpr int ChannelPhase = 0;
inline constexpr int MixerPhase = 1;
inline constexpr int EqualiserPhase = 2;

// Ids of the crossover markers in the curve view's change signal.
inline constexpr int CurveHpfId = 100;
inline constexpr int CurveLpfId = 200;

// Roles of outputs 0..19 after an output reset to the defaults.
inline constexpr quint8 DefaultRoles[OutputMax] = {6,  12, 14, 17, 13, 16, 19, 20, 27, 31,
                                                   28, 32, 29, 33, 22, 23, 35, 35, 35, 35};

// Debounce of a button by the time of the last accepted click. A click more than windowMs
// after it (or not after it at all, as across midnight) is accepted and remembered; one in
// the last two milliseconds of the window is accepted without moving the remembered time;
// any other is refused.
inline bool acceptClick(const QTime &now, QTime &lastAccepted, int windowMs)
{
    const int ms = lastAccepted.isValid() ? lastAccepted.msecsTo(now) : 0;
    if (ms > windowMs || ms <= 0) {
        lastAccepted = now;
        return true;
    }
    return ms >= windowMs - 1;
}

// Message line of the progress box while the device data load.
inline QString loadText()
{
    return AllData::byLanguage("加载设备数据中，请稍等。", "加載設備數據中，請稍等。",
                               "Please wait while loading the device data.");
}

inline quint8 at(const QByteArray &buf, int pos)
{
    return quint8(buf.at(pos));
}

// Drops a reply that does not fit its layout; the caller returns at once.
inline bool fits(const QByteArray &buf, int size, const char *what)
{
    if (buf.size() >= size)
        return true;
    DLOG << "reply dropped, too short:" << what << buf.toHex(' ');
    return false;
}

// Whether the passwords command can be built from these passwords; if not, the action that
// needed it sends and changes nothing and the box tells the user.
bool passwordsSendable(TipDialog *tip, const std::array<QString, ScenePasswordCount> &passwords);

// Clears MainWindow's send flag for a programmatic refresh and puts back the value it found.
class SendSuppressor
{
public:
    explicit SendSuppressor(MainWindow *w) : window(w), saved(w->isSendEnabled())
    {
        window->setSendEnabled(false);
    }
    ~SendSuppressor() { window->setSendEnabled(saved); }
    SendSuppressor(const SendSuppressor &) = delete;
    SendSuppressor &operator=(const SendSuppressor &) = delete;

private:
    MainWindow *window;
    bool saved;
};

} // namespace mainwindow

#endif // MAINWINDOWSHARED_H
