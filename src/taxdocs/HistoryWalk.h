#pragma once

#include "foundation/db/Dataset.h"

// The pay history walked by a batch with its controls off: however the walk
// ends, the dataset is back on row backTo (1-based; 0 leaves it where the
// walk stopped) and its controls follow it again.
class HistoryWalk
{
public:
    HistoryWalk(db::Dataset &history, int backTo)
        : m_history(history)
        , m_backTo(backTo)
    {
        m_history.disableControls();
    }
    ~HistoryWalk()
    {
        // A failure here must not hide the one that may have ended the walk.
        try {
            if (m_history.isOpen() && m_backTo > 0)
                m_history.setRecNo(m_backTo);
        } catch (...) {
        }
        m_history.enableControls();
    }
    HistoryWalk(const HistoryWalk &) = delete;
    HistoryWalk &operator=(const HistoryWalk &) = delete;

private:
    db::Dataset &m_history;
    int m_backTo;
};
