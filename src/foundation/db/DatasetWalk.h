#pragma once

namespace db {
class Dataset;
}

// A dataset a run walks: its data-aware controls hear nothing meanwhile, and
// it is back on the row it was on afterwards, however the walk ends.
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
