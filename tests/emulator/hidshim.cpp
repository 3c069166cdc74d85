// Test build of the hidapi functions: every call goes to the emulated device.

#include "deviceemulator.h"

#include <hidapi/hidapi.h>

// The type hidapi declares but leaves opaque; the shim only needs an address of it, so the member
// is filler.
struct hid_device_
{
    int unused = 0;
};

namespace {

// The one handle hid_open hands out; every other call compares its argument with this address and
// returns -1 for any other pointer.
hid_device_ theDevice;

} // namespace

extern "C" {

int HID_API_EXPORT HID_API_CALL hid_init(void)
{
    return 0;
}

int HID_API_EXPORT HID_API_CALL hid_exit(void)
{
    return 0;
}

HID_API_EXPORT hid_device *HID_API_CALL hid_open(unsigned short vendor_id, unsigned short product_id,
                                                 const wchar_t *)
{
    // The vendor and product ids go to the emulator, which decides whether the open succeeds; the
    // serial number is ignored.
    return emulator::DeviceEmulator::instance().open(vendor_id, product_id) ? &theDevice : nullptr;
}

int HID_API_EXPORT HID_API_CALL hid_set_nonblocking(hid_device *dev, int nonblock)
{
    if (dev != &theDevice)
        return -1;
    emulator::DeviceEmulator::instance().setNonBlocking(nonblock != 0);
    return 0;
}

int HID_API_EXPORT HID_API_CALL hid_write(hid_device *dev, const unsigned char *data, size_t length)
{
    if (dev != &theDevice || !data)
        return -1;
    return emulator::DeviceEmulator::instance().write(data, length);
}

int HID_API_EXPORT HID_API_CALL hid_read(hid_device *dev, unsigned char *data, size_t length)
{
    if (dev != &theDevice || !data)
        return -1;
    return emulator::DeviceEmulator::instance().read(data, length);
}

// The timeout is dropped, so the call behaves exactly like hid_read under whatever non-blocking
// mode the emulator holds.
int HID_API_EXPORT HID_API_CALL hid_read_timeout(hid_device *dev, unsigned char *data, size_t length, int)
{
    return hid_read(dev, data, length);
}

void HID_API_EXPORT HID_API_CALL hid_close(hid_device *dev)
{
    if (dev == &theDevice)
        emulator::DeviceEmulator::instance().close();
}

HID_API_EXPORT const wchar_t *HID_API_CALL hid_error(hid_device *)
{
    // The same text comes back for every handle, null included.
    return L"emulated device";
}

} // extern "C"
