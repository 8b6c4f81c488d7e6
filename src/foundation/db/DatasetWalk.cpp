#include "foundation/db/DatasetWalk.h"

#include "foundation/db/Dataset.h"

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
