/*
 * Turns USB hot-plug events into deviceChanged signals. On Linux a udev netlink monitor, filtered
 * to whole USB devices, is watched by a QSocketNotifier. Each readable event is received, its ids
 * are looked up, and it is reported when its action is add or remove. cutDevicePath separately
 * parses the two ids out of a path string. On other platforms the constructor sets nothing up, so
 * no signal is ever emitted.
 */
#include "usbdevicemonitor.h"

#include "dlog.h"

#include <QSocketNotifier>
#include <QStringList>

#ifdef Q_OS_LINUX
#include <libudev.h>
#endif

namespace communication {

DevicePathIds cutDevicePath(const QString &path)
{
    DevicePathIds ids;
    // A path such as "usb#vid_1a2b&pid_3c4d#x" is upper-cased and split on '#'; field 1,
    // "VID_1A2B&PID_3C4D", then yields vendor 1A2B and product 3C4D.
    const QStringList fields = path.toUpper().split(QLatin1Char('#'));
    if (fields.size() < 2)
        return ids;
    const QStringList parts = fields.at(1).split(QLatin1Char('&'));
    if (parts.size() < 2)
        return ids;
    const QString vendor = parts.at(0);
    const QString product = parts.at(1);
    // Each part needs its prefix plus at least four characters, and only those four are kept.
    if (!vendor.startsWith(QLatin1String("VID_")) || !product.startsWith(QLatin1String("PID_"))
        || vendor.size() < 8 || product.size() < 8)
        return ids;
    ids.vendorText = vendor.mid(4, 4);
    ids.productText = product.mid(4, 4);
    ids.valid = true;
    return ids;
}

UsbDeviceMonitor::UsbDeviceMonitor(QObject *parent) : QObject(parent)
{
#ifdef Q_OS_LINUX
    context = udev_new();
    if (!context)
        return;
    monitor = udev_monitor_new_from_netlink(context, "udev");
    // On any setup failure notifier stays null, so isListening reports false and readDevice is
    // never connected.
    if (!monitor
        || udev_monitor_filter_add_match_subsystem_devtype(monitor, "usb", "usb_device") < 0
        || udev_monitor_enable_receiving(monitor) < 0) {
        DLOG << "UsbDeviceMonitor: no udev monitor";
        return;
    }
    notifier = new QSocketNotifier(udev_monitor_get_fd(monitor), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &UsbDeviceMonitor::readDevice);
#endif
}

UsbDeviceMonitor::~UsbDeviceMonitor()
{
#ifdef Q_OS_LINUX
    delete notifier;
    if (monitor)
        udev_monitor_unref(monitor);
    if (context)
        udev_unref(context);
#endif
}

void UsbDeviceMonitor::readDevice()
{
#ifdef Q_OS_LINUX
    udev_device *device = udev_monitor_receive_device(monitor);
    if (!device)
        return;
    const char *action = udev_device_get_action(device);
    const char *vendor = udev_device_get_property_value(device, "ID_VENDOR_ID");
    const char *product = udev_device_get_property_value(device, "ID_MODEL_ID");
    // When the ID_ properties are absent, the idVendor and idProduct sysfs attributes are tried
    // instead.
    if (!vendor)
        vendor = udev_device_get_sysattr_value(device, "idVendor");
    if (!product)
        product = udev_device_get_sysattr_value(device, "idProduct");
    const QString act = QString::fromLatin1(action ? action : "");
    if (vendor && product && (act == QLatin1String("add") || act == QLatin1String("remove"))) {
        emit deviceChanged(act == QLatin1String("add"), QString::fromLatin1(vendor).toUpper(),
                           QString::fromLatin1(product).toUpper());
    }
    udev_device_unref(device);
#endif
}

} // namespace communication
