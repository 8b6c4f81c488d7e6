#pragma once

#include "registers/ReportProgress.h"

#include <QImage>
#include <QString>

class TConfig;
namespace db {
class Dataset;
}

// What a tax-document run sets up and must take down however it ends: a
// report that fails on its hundredth page leaves the windows, the person list
// and the signer's picture as they were before it started.  Its progress
// window is a ReportProgress.

// A dataset a report walks: its data-aware controls hear nothing meanwhile,
// and it is back on the row it was on afterwards.
class DatasetWalk
{
public:
    explicit DatasetWalk(db::Dataset &dataset);
    ~DatasetWalk();
    DatasetWalk(const DatasetWalk &) = delete;
    DatasetWalk &operator=(const DatasetWalk &) = delete;

private:
    db::Dataset &m_dataset;
    int m_row;
};

// The signer's picture (Signal/"Picture") for the pages of one run.
class SignerPicture
{
public:
    explicit SignerPicture(TConfig &config);
    ~SignerPicture();
    SignerPicture(const SignerPicture &) = delete;
    SignerPicture &operator=(const SignerPicture &) = delete;
};

// A picture beside the program ("rd1_1.jpg", "rd_logo.jpg"): null when the
// file is not there or is no picture, and the form is printed without it.
QImage FormPicture(const QString &appDir, const QString &name);

// The Revenue Department's e-filing address printed under the certificates:
// System/"RD Efiling".
QString EfilingAddress(TConfig &config);
