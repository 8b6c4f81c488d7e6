#pragma once

// Workbooks that other readers open and ours once refused or crashed on, made in the
// test's own folder: by python3-xlwt, by LibreOffice, or by hand where no writer makes
// them.

#include "PythonTool.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>
#include <zip.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace wbfixture {

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A zip package of the given parts, in memory.
inline QByteArray zipParts(const std::vector<std::pair<std::string, QByteArray>> &parts)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *sink = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(sink);
    zip_t *z = zip_open_from_source(sink, ZIP_TRUNCATE, &error);
    for (const auto &[name, data] : parts)
        zip_file_add(z, name.c_str(), zip_source_buffer(z, data.constData(), static_cast<zip_uint64_t>(data.size()), 0),
                     ZIP_FL_OVERWRITE);
    zip_close(z);
    QByteArray out;
    zip_stat_t st;
    if (zip_source_stat(sink, &st) == 0 && zip_source_open(sink) == 0) {
        out.resize(static_cast<qsizetype>(st.size));
        zip_source_read(sink, out.data(), st.size);
        zip_source_close(sink);
    }
    zip_source_free(sink);
    zip_error_fini(&error);
    return out;
}

// An .xlsx whose one shared string nests runs `depth` deep: some 12 KB packed.
inline QByteArray nestedRunsXlsx(int depth = 1000000)
{
    const QByteArray workbook = R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    const QByteArray rels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)";
    const QByteArray sheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c></row></sheetData></worksheet>)";
    const QByteArray strings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"1\" "
                               "uniqueCount=\"1\"><si>"
        + QByteArray("<r>").repeated(depth) + "<t>x</t>" + QByteArray("</r>").repeated(depth) + "</si></sst>";
    return zipParts({{"xl/workbook.xml", workbook},
                     {"xl/_rels/workbook.xml.rels", rels},
                     {"xl/worksheets/sheet1.xml", sheet},
                     {"xl/sharedStrings.xml", strings}});
}

// A stream of `data` named `name` in a compound file or storage being written.
inline void putStream(GsfOutfile *parent, const char *name, const QByteArray &data)
{
    GsfOutput *child = gsf_outfile_new_child(parent, name, FALSE);
    gsf_output_write(child, static_cast<size_t>(data.size()), reinterpret_cast<const guint8 *>(data.constData()));
    gsf_output_close(child);
    g_object_unref(child);
}

// A compound file laid out by libgsf, in memory, with what `fill` puts in it.
inline QByteArray gsfCompoundFile(const std::function<void(GsfOutfile *root)> &fill)
{
    gsf_init();
    GsfOutput *memory = gsf_output_memory_new();
    GsfOutfile *ole = gsf_outfile_msole_new(memory);
    fill(ole);
    gsf_output_close(GSF_OUTPUT(ole));
    g_object_unref(ole);
    const QByteArray out(reinterpret_cast<const char *>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory))),
                         static_cast<qsizetype>(gsf_output_size(memory)));
    g_object_unref(memory);
    return out;
}

// What Excel makes of an .xlsx saved with a password to open: a compound file with
// the encryption's description and the encrypted package.  The package's bytes here
// are noise; a reader has to tell the container apart before any decryption.
inline QByteArray encryptedContainer()
{
    // Version 4.4, agile encryption: the description is XML after eight bytes.
    QByteArray info("\x04\x00\x04\x00\x40\x00\x00\x00", 8);
    info += R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<encryption xmlns="http://schemas.microsoft.com/office/2006/encryption"><keyData saltSize="16" blockSize="16" keyBits="256" hashSize="64" cipherAlgorithm="AES" cipherChaining="ChainingModeCBC" hashAlgorithm="SHA512" saltValue="AAAAAAAAAAAAAAAAAAAAAA=="/></encryption>)";
    QByteArray package("\x00\x10\x00\x00\x00\x00\x00\x00", 8);
    for (int i = 0; i < 4096; ++i)
        package += static_cast<char>((i * 7919) >> 3);
    return gsfCompoundFile([&](GsfOutfile *root) {
        putStream(root, "EncryptionInfo", info);
        putStream(root, "EncryptedPackage", package);
    });
}

inline QString office()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

// LibreOffice converts each of `sources` into `folder` with the filter given (for
// example "xls" or "csv:Text - txt - csv (StarCalc):44,34,76"), all in one run:
// starting it costs far more than a small file's conversion. It runs with a
// profile of its own: two runs sharing the user's profile lock each other out.
// The outputs' paths in the order of the sources, each empty where it failed.
inline QStringList officeConvertAll(const QStringList &sources, const QString &filter, const QString &folder,
                                    const QString &extension)
{
    // Each source under a name of its own, so that two of one name (a book and
    // its .xls twin) do not write the same output, and in a folder of their own,
    // so that a source already of the output's kind is not its own output.
    QStringList inputs;
    QStringList outputs;
    const QString sourceFolder = folder + QStringLiteral("/sources");
    QDir().mkpath(sourceFolder);
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const QString name = QStringLiteral("in%1-").arg(i) + sources[i].section(u'/', -1);
        const QString input = sourceFolder + u'/' + name;
        QFile::remove(input);
        QFile::copy(sources[i], input);
        inputs << input;
        outputs << folder + u'/' + name.section(u'.', 0, -2) + u'.' + extension;
    }
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setStandardInputFile(QProcess::nullDevice());
    const QString profile = QUrl::fromLocalFile(folder + QStringLiteral("/office-profile")).toString();
    p.start(office(), QStringList{QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                                  QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), folder}
                          + inputs);
    const bool ran = p.waitForFinished(300000) && p.exitCode() == 0;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        QFile::remove(inputs[i]);
        if (!ran || !QFile::exists(outputs[i]))
            outputs[i].clear();
    }
    QDir().rmdir(sourceFolder);
    return outputs;
}

// One file, as above; the output's path, or empty when it failed.
inline QString officeConvert(const QString &source, const QString &filter, const QString &folder,
                             const QString &extension)
{
    const QString made = officeConvertAll({source}, filter, folder, extension).value(0);
    if (made.isEmpty())
        return made;
    // The output under the source's own name, as callers expect it.
    const QString base = source.section(u'/', -1).section(u'.', 0, -2);
    const QString out = folder + u'/' + base + u'.' + extension;
    if (made != out) {
        QFile::remove(out);
        if (!QFile::rename(made, out))
            return QString();
    }
    return out;
}

} // namespace wbfixture
