#pragma once

#include "foundation/db/DataSource.h"
#include "foundation/db/Dataset.h"

#include <QDialog>

#include <cstdint>

namespace Ui {
class TBidFrm;
}

// The back-pay search: the entries whose name holds the text typed, in name
// order, over a query of its own on the data module's connection.
class TBidFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TBidFrm(QWidget *owner);
    ~TBidFrm() override;

    // Empties the search text, lists every entry and shows the window modally.
    // Id is the entry under the cursor, 0 when there is none, also when
    // cancelled; true only when closed with "เลือก".
    bool Execute(std::int64_t &Id);

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

private:
    void FormCreate();

    Ui::TBidFrm *ui;
    db::Dataset m_query;
    db::DataSource m_source{&m_query};
};
