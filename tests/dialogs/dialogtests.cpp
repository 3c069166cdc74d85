/*
 * Builds the helpers the dialog tests share: it resets the global data model, creates any dialog
 * by its class name behind a DialogFrame pointer, and records the requests a dialog sends. make<D>
 * wraps a new D in an AnyDialog together with a call to its own setTextUI. Requests tries each
 * sending dialog class through listen<D> and connects to the first one that matches. Each request
 * is kept both as its raw arguments and as the frame AllData::buildCommandFrame builds from them.
 * hex and hexList turn hex text into the byte arrays tests compare against.
 */
#include "dialogtests.h"

#include "aboutwindows.h"
#include "gatewindows.h"
#include "inputvolumewindows.h"
#include "linkwindows.h"
#include "onoffwindows.h"
#include "powerwindows.h"
#include "sensitivitywindows.h"
#include "sourceratiowindows.h"
#include "steercontrolwindows.h"

namespace dialogtest {

namespace {

// The unique_ptr owns the new dialog; the setTextUI lambda holds a plain pointer to it, so it may
// only be called while the AnyDialog still holds that dialog.
template <class D>
AnyDialog make(bool sends)
{
    AnyDialog any;
    auto *dialog = new D;
    any.dialog.reset(dialog);
    any.setTextUI = [dialog] { dialog->setTextUI(); };
    any.sends = sends;
    return any;
}

template <class D>
bool listen(DialogFrame *dialog, Requests *requests)
{
    // qobject_cast gives null when the dialog is not a D, and the false result lets Requests try
    // the next class.
    auto *d = qobject_cast<D *>(dialog);
    if (!d)
        return false;
    // With requests as the context object, the connection is dropped when the recorder is
    // destroyed.
    QObject::connect(d, &D::sigSenderData, requests,
                     [requests](int DataType, int RID, int SID, int CTL, int CH, int num1, int num2, int num3) {
                         requests->take(DataType, RID, SID, CTL, CH, num1, num2, num3);
                     });
    return true;
}

} // namespace

// Called by test init functions so that globals left behind by one test cannot leak into the next.
void freshModel()
{
    AllData::resetDeviceData();
    LanguageIndex = Language::English;
    AllData::loadNameTables();
    WindowMaximized = false;
    MaximizeScale = 1.5f;
    FontBaseHeight = 40;
    SoftwareVersion = QStringLiteral("KEMR406T V1.7.43");
    DeviceVersion.clear();
    McuVersion.clear();
    DeviceModelName.clear();
}

// An unknown name returns an empty AnyDialog with a null dialog and an empty setTextUI; calling
// that empty std::function throws std::bad_function_call.
AnyDialog makeDialog(const QString &className)
{
    // sends is false for AboutWindows and LinkWindows, which are also the two classes Requests
    // does not listen to.
    if (className == QLatin1String("AboutWindows"))
        return make<AboutWindows>(false);
    if (className == QLatin1String("GateWindows"))
        return make<GateWindows>(true);
    if (className == QLatin1String("InputVolumeWindows"))
        return make<InputVolumeWindows>(true);
    if (className == QLatin1String("LinkWindows"))
        return make<LinkWindows>(false);
    if (className == QLatin1String("OnOffWindows"))
        return make<OnOffWindows>(true);
    if (className == QLatin1String("PowerWindows"))
        return make<PowerWindows>(true);
    if (className == QLatin1String("SensitivityWindows"))
        return make<SensitivityWindows>(true);
    if (className == QLatin1String("SourceRatioWindows"))
        return make<SourceRatioWindows>(true);
    if (className == QLatin1String("SteerControlWindows"))
        return make<SteerControlWindows>(true);
    return AnyDialog();
}

// The same nine names that makeDialog accepts; the table-driven tests take their rows from this
// list.
QStringList dialogNames()
{
    return {QStringLiteral("AboutWindows"),       QStringLiteral("GateWindows"),
            QStringLiteral("InputVolumeWindows"), QStringLiteral("LinkWindows"),
            QStringLiteral("OnOffWindows"),       QStringLiteral("PowerWindows"),
            QStringLiteral("SensitivityWindows"), QStringLiteral("SourceRatioWindows"),
            QStringLiteral("SteerControlWindows")};
}

Requests::Requests(DialogFrame *dialog)
{
    // || stops at the first class that matches, so at most one connection is made; a dialog of any
    // other class is never connected and records nothing.
    listen<GateWindows>(dialog, this) || listen<InputVolumeWindows>(dialog, this)
        || listen<OnOffWindows>(dialog, this) || listen<PowerWindows>(dialog, this)
        || listen<SensitivityWindows>(dialog, this) || listen<SourceRatioWindows>(dialog, this)
        || listen<SteerControlWindows>(dialog, this);
}

void Requests::clear()
{
    // Both lists are cleared together so that entry i of frames still matches entry i of args.
    frames.clear();
    args.clear();
}

void Requests::take(int DataType, int RID, int SID, int CTL, int CH, int num1, int num2, int num3)
{
    // DataType and RID are kept only in args; the frame is built from SID, CTL, CH and the three
    // numbers.
    args << QList<int>{DataType, RID, SID, CTL, CH, num1, num2, num3};
    frames << AllData::buildCommandFrame(SID, CTL, CH, num1, num2, num3);
}

QByteArray hex(const char *text)
{
    // For example, hex("0a10") gives the two bytes 0x0A and 0x10.
    return QByteArray::fromHex(text);
}

QList<QByteArray> hexList(const QStringList &texts)
{
    QList<QByteArray> list;
    for (const QString &text : texts)
        list << QByteArray::fromHex(text.toLatin1());
    return list;
}

} // namespace dialogtest
