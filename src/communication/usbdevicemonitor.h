#ifndef USBDEVICEMONITOR_H
#define USBDEVICEMONITOR_H

#include <QObject>
#include <QString>

class QSocketNotifier;
struct udev;
struct udev_monitor;

namespace communication {

// Vendor and product id texts cut out of a device path.
struct DevicePathIds
{
    bool valid = false;
    QString vendorText;
    QString productText;
};

// Cuts "...#VID_xxxx&PID_yyyy#..." into its two id texts, upper-cased; a path
// without those fields yields an invalid result.
DevicePathIds cutDevicePath(const QString &path);

// Reports USB devices plugged in or removed, with their vendor and product ids
// as four upper-case hex digits. On Linux it listens to udev; elsewhere it stays silent.
class UsbDeviceMonitor : public QObject
{
    Q_OBJECT

public:
    explicit UsbDeviceMonitor(QObject *parent = nullptr);
    ~UsbDeviceMonitor() override;

    bool isListening() const { return notifier != nullptr; }

signals:
    void deviceChanged(bool arrived, const QString &vendorText, const QString &productText);

private:
    void readDevice();

    udev *context = nullptr;
    udev_monitor *monitor = nullptr;
    QSocketNotifier *notifier = nullptr;
};

} // namespace communication

#endif // USBDEVICEMONITOR_H
