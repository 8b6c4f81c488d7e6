/*
 * Enters itself in its dataset's list of sources, through which the dataset emits the signals, and
 * starts Edit for the controls. The destructor and setDataset() take it off that list, and the
 * dataset's destructor nulls m_dataset, so either may go first.
 */
#include "foundation/db/DataSource.h"

#include "foundation/db/Dataset.h"
#include "foundation/db/DatasetData.h"

#include <algorithm>

namespace db {

DataSource::DataSource(Dataset *dataset, QObject *parent)
    : QObject(parent)
{
    setDataset(dataset);
}

DataSource::~DataSource()
{
    if (m_dataset) {
        auto &list = m_dataset->d->sources;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void DataSource::setDataset(Dataset *dataset)
{
    if (dataset == m_dataset)
        return;
    if (m_dataset) {
        auto &list = m_dataset->d->sources;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    m_dataset = dataset;
    if (m_dataset)
        m_dataset->d->sources.push_back(this);
    emit stateChange();
    emit dataChange(QString());
}

bool DataSource::edit()
{
    if (!m_dataset || !m_dataset->isOpen())
        return false;
    if (m_dataset->isEditing())
        return true;
    if (!m_autoEdit || m_dataset->isReadOnly())
        return false;
    m_dataset->edit();
    // Asked again, not assumed: an afterEdit handler may already have posted or cancelled.
    return m_dataset->isEditing();
}

DatasetState DataSource::state() const
{
    return m_dataset ? m_dataset->state() : DatasetState::Inactive;
}

} // namespace db
