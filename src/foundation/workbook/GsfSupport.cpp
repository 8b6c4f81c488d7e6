#include "foundation/workbook/GsfSupport.h"

#include "foundation/FileError.h"
#include "foundation/workbook/WorkbookError.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace workbook {

namespace {

void quiet(const gchar *, GLogLevelFlags, const gchar *, gpointer) {}

struct GObjectUnref
{
    void operator()(void *object) const
    {
        if (object)
            g_object_unref(object);
    }
};

[[noreturn]] void failed()
{
    throw WorkbookError(QStringLiteral("สร้างแฟ้ม Excel 97-2003 ไม่ได้"));
}

} // namespace

void EnsureGsf()
{
    static std::once_flag ready;
    std::call_once(ready, [] {
        gsf_init();
        const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO
                                                        | G_LOG_LEVEL_DEBUG | G_LOG_LEVEL_CRITICAL);
        for (const char *domain : {"libgsf", "libgsf:msole", "libgsf:zip", "GLib-GObject"})
            g_log_set_handler(domain, levels, quiet, nullptr);
    });
}

namespace {

// Writes the stream as the compound file's only child into `sink`, which it
// closes.  False when anything failed.
bool writeCompound(GsfOutput *sink, const StreamPieces &pieces, std::exception_ptr &thrown)
{
    static const QByteArray padding(4096, '\0');
    std::unique_ptr<GsfOutfile, GObjectUnref> ole(gsf_outfile_msole_new(sink));
    if (!ole)
        return false;
    bool ok = true;
    {
        std::unique_ptr<GsfOutput, GObjectUnref> child(gsf_outfile_new_child(ole.get(), "Workbook", FALSE));
        ok = child != nullptr;
        qint64 written = 0;
        // What the pieces throw waits until libgsf has closed its outputs.
        try {
            pieces([&](const char *data, qsizetype size) {
                if (ok && size > 0)
                    ok = gsf_output_write(child.get(), static_cast<size_t>(size), reinterpret_cast<const guint8 *>(data));
                written += size;
            });
        } catch (...) {
            thrown = std::current_exception();
            ok = false;
        }
        if (ok && written < 4096)
            ok = gsf_output_write(child.get(), static_cast<size_t>(4096 - written),
                                  reinterpret_cast<const guint8 *>(padding.constData()));
        if (child)
            ok = gsf_output_close(child.get()) && ok;
    }
    if (!ok)
        gsf_output_set_error(sink, 0, "writing the workbook failed");
    // Closing the compound file closes the sink too.
    return gsf_output_close(GSF_OUTPUT(ole.get())) && ok;
}

} // namespace

QByteArray WrapInCompoundFile(const QByteArray &workbookStream)
{
    EnsureGsf();
    std::unique_ptr<GsfOutput, GObjectUnref> memory(gsf_output_memory_new());
    std::exception_ptr thrown;
    const auto whole = [&workbookStream](const PieceWriter &write) {
        write(workbookStream.constData(), workbookStream.size());
    };
    if (!writeCompound(memory.get(), whole, thrown))
        failed();
    const auto size = gsf_output_size(memory.get());
    const guint8 *data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.get()));
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

namespace {

// The file under libgsf's stdio output: the bytes go to the descriptor as
// they are, and the first refusal's reason is kept, which the stream's own
// closing calls would otherwise overwrite (a full disk came out as "Success").
struct Descriptor
{
    int fd;
    int error = 0;

    static ssize_t write(void *self, const char *data, size_t size)
    {
        auto &d = *static_cast<Descriptor *>(self);
        size_t done = 0;
        while (done < size && d.error == 0) {
            const ssize_t n = ::write(d.fd, data + done, size - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                d.error = n == 0 ? ENOSPC : errno;
            else
                done += static_cast<size_t>(n);
        }
        return d.error == 0 ? static_cast<ssize_t>(done) : 0;
    }
    // The compound file's header is written last, at its start.
    static int seek(void *self, off64_t *offset, int whence)
    {
        auto &d = *static_cast<Descriptor *>(self);
        const off64_t at = ::lseek64(d.fd, *offset, whence);
        if (at < 0)
            return -1;
        *offset = at;
        return 0;
    }
};

} // namespace

void WriteCompoundFile(int fd, const StreamPieces &pieces)
{
    EnsureGsf();
    Descriptor out{fd};
    FILE *file = ::fopencookie(&out, "wb", {nullptr, &Descriptor::write, &Descriptor::seek, nullptr});
    if (!file)
        throw WorkbookError(FileErrorReason(errno));
    // A large buffer: each piece is copied once into it while still in the
    // processor's cache, and goes to the system in few calls.
    std::setvbuf(file, nullptr, _IOFBF, 1 << 20);
    std::exception_ptr thrown;
    bool ok = false;
    // The disk starts on each few megabytes while the rest is made, so that
    // the sync at the end waits only for the last of them.
    constexpr qsizetype Slice = 1 << 20;
    qint64 written = 0;
    qint64 started = 0;
    const auto sliced = [&](const PieceWriter &write) {
        pieces([&](const char *data, qsizetype size) {
            for (qsizetype at = 0; at < size; at += Slice) {
                const qsizetype n = std::min(Slice, size - at);
                write(data + at, n);
                written += n;
                if (written - started >= 2 * Slice && std::fflush(file) == 0) {
                    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
                    started = written;
                }
            }
        });
    };
    {
        // The output leaves the stream open: it is closed below, where its
        // last bytes are written.
        std::unique_ptr<GsfOutput, GObjectUnref> sink(gsf_output_stdio_new_FILE("Workbook", file, TRUE));
        if (sink)
            ok = writeCompound(sink.get(), sliced, thrown);
    }
    if (std::fclose(file) != 0)
        ok = false;
    if (thrown)
        std::rethrow_exception(thrown);
    if (out.error != 0)
        throw WorkbookError(FileErrorReason(out.error));
    if (!ok)
        failed();
}

QuietGsf::QuietGsf()
    : m_handler(g_log_set_handler(nullptr, static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE),
                                  quiet, nullptr))
{
}

QuietGsf::~QuietGsf()
{
    g_log_remove_handler(nullptr, m_handler);
}

} // namespace workbook
