#include "printengine/JpegEncoder.h"

#include <QSysInfo>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace {

// Everything libjpeg touches lives in this one block of plain data reached
// through a pointer that never changes.  libjpeg reports a fatal error by
// calling error_exit, which must not return; jumping back over libjpeg's C
// frames with longjmp is what the library is built for, whereas a C++
// exception thrown through them is not.  The jump lands in compress(), whose
// locals are only that pointer, and the exception is raised after compress()
// has returned.
struct JpegJob
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];

    const unsigned char *bits;
    int width;
    int height;
    long stride;
    int quality;
    J_COLOR_SPACE space;
    int components;
    bool grey;

    unsigned char *out;
    unsigned long size;
};

static_assert(offsetof(JpegJob, cinfo) == 0);

extern "C" void jumpOnJpegError(j_common_ptr cinfo)
{
    // cinfo is the first member of the job, so the job's address is the same.
    JpegJob *job = reinterpret_cast<JpegJob *>(cinfo);
    (*cinfo->err->format_message)(cinfo, job->message);
    std::longjmp(job->jump, 1);
}

extern "C" void ignoreJpegMessage(j_common_ptr, int)
{
}

bool compress(JpegJob *job)
{
    job->cinfo.err = jpeg_std_error(&job->errors);
    job->errors.error_exit = jumpOnJpegError;
    job->errors.emit_message = ignoreJpegMessage;
    if (setjmp(job->jump)) {
        jpeg_destroy_compress(&job->cinfo);
        return false;
    }
    jpeg_create_compress(&job->cinfo);
    jpeg_mem_dest(&job->cinfo, &job->out, &job->size);
    job->cinfo.image_width = static_cast<JDIMENSION>(job->width);
    job->cinfo.image_height = static_cast<JDIMENSION>(job->height);
    job->cinfo.input_components = job->components;
    job->cinfo.in_color_space = job->space;
    jpeg_set_defaults(&job->cinfo);
    if (job->grey)
        jpeg_set_colorspace(&job->cinfo, JCS_GRAYSCALE);
    jpeg_set_quality(&job->cinfo, job->quality, TRUE);
    // Huffman tables made for the picture: still baseline, and a page of text
    // comes out markedly smaller than with the standard tables.
    job->cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&job->cinfo, TRUE);
    while (job->cinfo.next_scanline < job->cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(job->bits + job->stride * job->cinfo.next_scanline);
        jpeg_write_scanlines(&job->cinfo, &row, 1);
    }
    jpeg_finish_compress(&job->cinfo);
    jpeg_destroy_compress(&job->cinfo);
    return true;
}

} // namespace

QByteArray EncodeJpeg(const QImage &image, int quality, bool grey)
{
    // The raster's 32-bit pixels go in as they are, without a copy to packed RGB.
    const QImage rgb = image.format() == QImage::Format_RGB32
                               || image.format() == QImage::Format_ARGB32
                               || image.format() == QImage::Format_ARGB32_Premultiplied
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        throw EJpegError(QStringLiteral("JPEG error: empty image"));

    auto *job = static_cast<JpegJob *>(std::calloc(1, sizeof(JpegJob)));
    if (!job)
        throw EJpegError(QStringLiteral("JPEG error: out of memory"));
    job->bits = rgb.constBits();
    job->width = rgb.width();
    job->height = rgb.height();
    job->stride = static_cast<long>(rgb.bytesPerLine());
    job->quality = quality;
    job->space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    job->components = 4;
    job->grey = grey;

    const bool done = compress(job);
    QByteArray result;
    QString message;
    if (done)
        result = QByteArray(reinterpret_cast<const char *>(job->out), static_cast<qsizetype>(job->size));
    else
        message = QStringLiteral("JPEG error: ") + QString::fromLatin1(job->message);
    std::free(job->out);
    std::free(job);
    if (!done)
        throw EJpegError(message);
    return result;
}
