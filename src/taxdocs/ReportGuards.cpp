/*
 * Lends the shared person dataset to a report under another statement and gives it back
 * afterwards, and loads and frees the signature picture around a run. PersonListReopen saves the
 * list's state before closing it, and both its destructor and a failed constructor go through
 * restore(). FormPicture and EfilingAddress are plain lookups that keep no state.
 */
#include "taxdocs/ReportGuards.h"

#include "foundation/Config.h"
#include "foundation/db/Dataset.h"
#include "registers/SignatureBlock.h"

#include <QDir>
#include <QFileInfo>

PersonListReopen::PersonListReopen(db::Dataset &persons, const QString &sql)
    : m_persons(persons)
    , m_sql(persons.sql())
    , m_params(persons.params())
    , m_sort(persons.sortedFields())
    , m_wasOpen(persons.isOpen())
{
    // The ID must be read before close() drops the row; a closed or empty list leaves m_id unset,
    // and restore() then skips the locate.
    if (m_wasOpen && !persons.isEmpty())
        m_id = persons.field(QStringLiteral("ID")).asInteger();
    m_persons.disableControls();
    try {
        m_persons.close();
        m_persons.setSql(sql);
        m_persons.setParams({});
        // The statement's order, not the person list's own.
        m_persons.setSortedFields(QString());
        m_persons.open();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the old state is put back here
        // before the first error is passed on.
        try {
            restore();
        } catch (...) {
            m_persons.enableControls();
        }
        throw;
    }
}

PersonListReopen::~PersonListReopen()
{
    // A failure here must not hide the failure that may have ended the run.
    try {
        restore();
    } catch (...) {
        m_persons.enableControls();
    }
}

void PersonListReopen::restore()
{
    m_persons.close();
    m_persons.setSql(m_sql);
    m_persons.setParams(m_params);
    m_persons.setSortedFields(m_sort);
    if (m_wasOpen) {
        m_persons.open();
        if (m_id)
            m_persons.locate(QStringLiteral("ID"), *m_id);
    }
    m_persons.enableControls();
}

SignerPicture::SignerPicture(TConfig &config)
{
    LoadSignaturePicture(config);
}

SignerPicture::~SignerPicture()
{
    FreeSignaturePicture();
}

QImage FormPicture(const QString &appDir, const QString &name)
{
    const QString path = QDir(appDir).filePath(name);
    QImage picture;
    if (QFileInfo(path).isFile())
        picture.load(path);
    return picture;
}

QString EfilingAddress(TConfig &config)
{
    return config.ReadString(QStringLiteral("System"), QStringLiteral("RD Efiling"),
                             QStringLiteral("https://efiling.rd.go.th"));
}
