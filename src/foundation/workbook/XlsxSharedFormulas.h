#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace workbook::xlsx {

// Excel keeps a formula filled over a range once: in the range's first cell
// (`<f t="shared" ref="G2:G4" si="0">M2*3</f>`), the other cells naming it by
// `si` and reading it moved by their distance from that cell.  When the editor
// writes that first cell and others of the group are left, the formula goes to
// the next of them, moved to its place, with the range cut to the cells left:
// the others keep their formulas.  A written cell of the group other than the
// first simply holds its value.
class SharedFormulas
{
public:
    // The groups' first cells, looked for only when the sheet's bytes name a
    // shared formula (mayHoldShared).  A group whose cells carry two texts of
    // its formula that differ (the later one not the first moved to its
    // place) cannot be told for sure: what names the cells is given, in Thai,
    // and nothing is kept.
    QString find(pugi::xml_node sheetData, bool mayHoldShared);
    // Every group whose first cell was written handed on; when a formula cannot
    // be moved for sure, nothing is changed and the reason is given, in Thai,
    // naming the sheet and the range.
    QString handOn(const QString &sheetName);

private:
    struct Group
    {
        pugi::xml_node cell;
        int row, column;
        std::string formula;
        std::string si;
        std::string ref;
    };
    pugi::xml_node m_sheetData;
    std::vector<Group> m_groups;
};

} // namespace workbook::xlsx
