#include "printengine/PrinterDevice.h"

PrinterDevice::~PrinterDevice() = default;
