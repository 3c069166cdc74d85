/*
 * Wraps one hidapi device, opened by vendor and product id, as a link that writes and reads
 * fixed-size reports without blocking. A failed read closes the device and emits Error, and the
 * destructor closes it as well.
 */
#include "usbcommunication.h"

#include "dlog.h"
#include "protocol.h"

#include <hidapi/hidapi.h>

namespace communication {

usbcommunication::usbcommunication(quint16 vendorId, quint16 productId)
    : vid(vendorId), pid(productId)
{
}

usbcommunication::~usbcommunication()
{
    Close();
}

bool usbcommunication::Open()
{
    if (device) {
        hid_close(device);
        device = nullptr;
        return false;
    }
    DLOG << "HID 识别码" << QString::number(vid, 16) << QString::number(pid, 16);
    device = hid_open(vid, pid, nullptr);
    if (!device)
        return false;
    // In non-blocking mode hid_read returns 0 at once when no report is waiting, so Read can give
    // an empty array without stalling.
    if (hid_set_nonblocking(device, 1) < 0)
        DLOG << "hid_set_nonblocking failed";
    return true;
}

bool usbcommunication::IsOpen()
{
    return device != nullptr;
}

void usbcommunication::Close()
{
    if (!device)
        return;
    hid_close(device);
    device = nullptr;
}

void usbcommunication::Write(const QByteArray &data)
{
    if (!device)
        return;
    // Report id 0, then the frame, zero padded; a longer frame is cut to fit.
    unsigned char report[ReportSize] = {protocol::ReportId};
    // Byte 0 holds the report id, so at most ReportSize - 1 frame bytes fit; the remaining bytes
    // stay zero from the initializer.
    const int n = qMin(data.size(), ReportSize - 1);
    for (int i = 0; i < n; ++i)
        report[i + 1] = static_cast<unsigned char>(data.at(i));
    // A failed write is covered by the resends of the send path.
    if (hid_write(device, report, ReportSize) < 0)
        DLOG << "hid_write failed";
}

QByteArray usbcommunication::Read()
{
    if (!device)
        return QByteArray();
    unsigned char buffer[ReportSize];
    const int n = hid_read(device, buffer, ReportSize);
    if (n < 0) {
        Close();
        emit Error();
        return QByteArray();
    }
    return QByteArray(reinterpret_cast<const char *>(buffer), qMin(n, ReportSize));
}

void usbcommunication::releaseLibrary()
{
    // hid_exit frees hidapi's global state, so call it only after every device is closed.
    hid_exit();
}

} // namespace communication
