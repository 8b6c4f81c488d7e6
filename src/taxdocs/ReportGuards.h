#pragma once

#include "foundation/db/DatasetWalk.h"
#include "foundation/db/DbTypes.h"
#include "registers/ReportProgress.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>


class TConfig;
namespace db {
class Dataset;
}

// What a tax-document run sets up and must take down however it ends: a
// report that fails on its hundredth page leaves the windows, the person list
// and the signer's picture as they were before it started.

// The progress window of a run (when the program has one): shown with its
// title and maximum while the guard lives.

// A dataset a report walks: DatasetWalk (foundation/db), its controls quiet
// and its row kept.

// The person dataset opened on another statement, in that statement's order,
// for a run: its controls hear nothing meanwhile, and afterwards it has its
// own statement, parameters, order and current person (by ID) back, however
// the run ended.
class PersonListReopen
{
public:
    PersonListReopen(db::Dataset &persons, const QString &sql);
    ~PersonListReopen();
    PersonListReopen(const PersonListReopen &) = delete;
    PersonListReopen &operator=(const PersonListReopen &) = delete;

private:
    void restore();

    db::Dataset &m_persons;
    QString m_sql;
    db::Params m_params;
    QString m_sort;
    bool m_wasOpen;
    std::optional<std::int64_t> m_id;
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
