#include "foundation/workbook/GsfSupport.h"

#include "foundation/workbook/WorkbookError.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <exception>
#include <memory>
#include <mutex>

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

CompoundFile::CompoundFile(const StreamPieces &pieces)
{
    EnsureGsf();
    std::unique_ptr<GsfOutput, GObjectUnref> memory(gsf_output_memory_new());
    std::exception_ptr thrown;
    const bool ok = writeCompound(memory.get(), pieces, thrown);
    if (thrown)
        std::rethrow_exception(thrown);
    if (!ok)
        failed();
    m_memory = memory.release();
}

CompoundFile::~CompoundFile()
{
    g_object_unref(m_memory);
}

QByteArray CompoundFile::bytes() const
{
    const guint8 *data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(m_memory));
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(gsf_output_size(m_memory)));
}

QByteArray WrapInCompoundFile(const QByteArray &workbookStream)
{
    const CompoundFile file([&workbookStream](const PieceWriter &write) {
        write(workbookStream.constData(), workbookStream.size());
    });
    const QByteArray bytes = file.bytes();
    return QByteArray(bytes.constData(), bytes.size());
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
