#pragma once

#include <QHeaderView>
#include <QString>

#include <vector>

// A grid heading of two lines where some columns share a title above their
// own ("ขั้นต่ำ" over "ตั้งแต่", "ถึง", "ค่ากลาง"); a column outside every group
// has its title across both lines.
class GroupedHeader : public QHeaderView
{
    Q_OBJECT

public:
    struct Group
    {
        int first = 0;
        int count = 0;
        QString title;
    };

    explicit GroupedHeader(QWidget *parent = nullptr);

    void setGroups(std::vector<Group> groups);
    // The shared title above section, empty for a section in no group.
    QString groupTitle(int section) const;

protected:
    QSize sizeHint() const override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    const Group *groupOf(int section) const;

    std::vector<Group> m_groups;
};
