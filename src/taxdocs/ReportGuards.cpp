#include "taxdocs/ReportGuards.h"

#include "foundation/Config.h"
#include "foundation/db/Dataset.h"
#include "registers/SignatureBlock.h"

#include <QDir>
#include <QFileInfo>

DatasetWalk::DatasetWalk(db::Dataset &dataset)
    : m_dataset(dataset)
    , m_row(dataset.isOpen() ? dataset.recNo() : 0)
{
    m_dataset.disableControls();
}

DatasetWalk::~DatasetWalk()
{
    // Going back is a courtesy to the window; a failure here must not hide
    // the failure that may have ended the run.
    try {
        if (m_row > 0 && m_dataset.isOpen() && m_row <= m_dataset.recordCount())
            m_dataset.setRecNo(m_row);
    } catch (...) {
    }
    m_dataset.enableControls();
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
