#pragma once

#include <QString>

#include <map>
#include <vector>

class TConfig;

// The combined direct-pay channels as the settings sector SLJ6 stores them:
// channel k ("SubItemCount" + k, "SubItemName" + kkk + iii) sends the sum of
// its member expense columns under one code.  Read in one statement, so that
// an export over thousands of persons works the amounts out from memory.
class DirectPayChannels
{
public:
    static DirectPayChannels Read(TConfig &config);

    // The member columns (1..34) of channel k, in stored order; empty for a
    // channel without members or without settings.
    const std::vector<int> &Columns(int channel) const;

private:
    std::map<int, std::vector<int>> m_columns;
};

// The expense column a stored member entry names: the number before the first
// blank of an entry that holds "-" ("7 - เงินกู้สหกรณ์"), or the entry itself
// when it holds none ("7"); 0 when that is no column 1..34.
int ChannelMemberColumn(const QString &entry);
