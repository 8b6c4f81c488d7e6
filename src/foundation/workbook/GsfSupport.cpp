#include "foundation/workbook/GsfSupport.h"

#include "foundation/workbook/WorkbookError.h"


#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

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

// Writes the stream as the compound file's only child into `sink`, which it closes.
// False when anything failed.
bool writeCompound(GsfOutput *sink, const QByteArray &workbookStream)
{
    static const QByteArray padding(4096, '\0');
    std::unique_ptr<GsfOutfile, GObjectUnref> ole(gsf_outfile_msole_new(sink));
    if (!ole)
        return false;
    bool ok = true;
    {
        std::unique_ptr<GsfOutput, GObjectUnref> child(gsf_outfile_new_child(ole.get(), "Workbook", FALSE));
        ok = child
            && gsf_output_write(child.get(), static_cast<size_t>(workbookStream.size()),
                                reinterpret_cast<const guint8 *>(workbookStream.constData()))
            && (workbookStream.size() >= 4096
                || gsf_output_write(child.get(), static_cast<size_t>(4096 - workbookStream.size()),
                                    reinterpret_cast<const guint8 *>(padding.constData())));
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
    if (!writeCompound(memory.get(), workbookStream))
        failed();
    const auto size = gsf_output_size(memory.get());
    const guint8 *data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.get()));
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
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
