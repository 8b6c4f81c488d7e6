#pragma once

#include "foundation/db/DatasetState.h"

#include <QObject>
#include <QString>

namespace db {

class Dataset;

// Connects a dataset to the windows that show it: it passes on the dataset's notices
// and lets data-aware controls put the dataset into Edit when they are typed into.
class DataSource : public QObject
{
    Q_OBJECT

public:
    explicit DataSource(Dataset *dataset = nullptr, QObject *parent = nullptr);
    ~DataSource() override;

    void setDataset(Dataset *dataset);
    Dataset *dataset() const { return m_dataset; }

    // Whether typing into a control may start Edit on its own (the default).
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on) { m_autoEdit = on; }
    // Starts Edit when the dataset is browsing and autoEdit allows it; true when the
    // dataset is (now) in Edit or Insert.
    bool edit();
    DatasetState state() const;

signals:
    // A field's value changed (its name), or the current row, the rows or the
    // dataset as a whole changed (empty name).
    void dataChange(const QString &field);
    void stateChange();

private:
    friend class Dataset;
    Dataset *m_dataset = nullptr;
    bool m_autoEdit = true;
};

} // namespace db
