#pragma once

#include "printengine/PrintControl.h"

#include <QByteArray>
#include <QImage>

// A failure inside libjpeg (out of memory, an image size it refuses), with
// libjpeg's own message.
class EJpegError : public EPrintError
{
public:
    using EPrintError::EPrintError;
};

// The image as a baseline JPEG with three colour components at the given
// quality (1..100), libjpeg's defaults otherwise; with grey, one grey
// component instead.  Alpha is not kept: callers draw on a white raster.
QByteArray EncodeJpeg(const QImage &image, int quality, bool grey = false);
