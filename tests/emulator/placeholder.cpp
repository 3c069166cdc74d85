// Replaced by the device emulator.
