#pragma once

#include "foundation/db/DatasetState.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace db {

class Dataset;

// What a control answers when the dataset is about to store its row: the
// words refusing the text it holds (the first control that refuses, its
// refusal naming it), or nothing.
struct EditRefusal
{
    QString text;
    QPointer<QObject> control;
};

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
    // The row is about to be stored or left: each control writes what it
    // holds into its field, or, when that is a text its reader refuses, says
    // so in refusal (the first to refuse wins) and writes nothing.
    void updateData(db::EditRefusal &refusal);

private:
    friend class Dataset;
    Dataset *m_dataset = nullptr;
    bool m_autoEdit = true;
};

} // namespace db
