#include "dataexchange/WorkbookMerge.h"

#include "dataexchange/MergePairing.h"
#include "dataexchange/MergeValues.h"
#include "foundation/DatUnt.h"
#include "foundation/MergeFields.h"
#include "foundation/StrUtil.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/WorkbookError.h"
#include "foundation/workbook/WorkbookFile.h"
#include "foundation/workbook/XlsEditor.h"
#include "foundation/workbook/XlsxEditor.h"
#include "payrecords/CitizenIds.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <map>
#include <memory>
#include <vector>

namespace {

const QString MoneyFormat = QStringLiteral("###,###,###,##0.00");

workbook::FileKind kindOf(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw WorkbookError(QStringLiteral("ไม่สามารถอ่านแฟ้ม Excel ได้: ") + fileName + u'\n' + f.errorString());
    return workbook::DetectFileKind(f.read(8));
}

// Where the values go; rows and columns from 0.
class MergeSheet
{
public:
    virtual ~MergeSheet() = default;
    virtual void number(int row, int column, double value, const QString &format) = 0;
    virtual void text(int row, int column, const QString &value, const QString &format) = 0;
    virtual void width(int column, double characters) = 0;
    virtual void save(const QString &path) = 0;
    // A cell of a table's header row, which names the table's column.
    virtual bool tableHeader(int row, int column) const = 0;
};

// An editor of either kind: only the cells written, their formats and the
// widths change, everything else of the workbook is kept.
template<typename Editor>
class EditedSheet : public MergeSheet
{
public:
    EditedSheet(const QString &path, const QString &sheet) : m_editor(path, sheet) {}
    void number(int row, int column, double value, const QString &format) override
    {
        m_editor.setNumber(row, column, value, format);
    }
    void text(int row, int column, const QString &value, const QString &format) override
    {
        m_editor.setText(row, column, value, format);
    }
    void width(int column, double characters) override { m_editor.setColumnWidth(column, characters); }
    void save(const QString &path) override { m_editor.save(path); }
    bool tableHeader(int row, int column) const override
    {
        if constexpr (requires { m_editor.isTableHeader(row, column); })
            return m_editor.isTableHeader(row, column);
        else
            return false;
    }

private:
    Editor m_editor;
};

// Every person of TB_SALARY with the pay calculation's fields, and the row of
// each citizen ID in it.
class PersonRows
{
public:
    explicit PersonRows(TDatFrm &data)
        : m_persons(&data.ZConnect)
    {
        data.PreparePersonQuery(m_persons);
        m_persons.setSql(QStringLiteral("select * from TB_SALARY order by ID"));
        m_persons.open();
        // Each citizen ID's row of the lowest ID, as PersonsByPid finds it, read off
        // the rows' stored values without moving the dataset, which would run the pay
        // calculation of every row once more.
        const int idField = m_persons.field(QStringLiteral("ID")).index();
        const int pidField = m_persons.field(QStringLiteral("PID")).index();
        const int count = m_persons.recordCount();
        QHash<QString, std::int64_t> lowestId;
        lowestId.reserve(count);
        m_rows.reserve(count);
        for (int row = 0; row < count; ++row) {
            const db::Value pidValue = m_persons.valueAt(row, pidField);
            if (std::holds_alternative<std::monostate>(pidValue))
                continue;
            const QString pid = CleanCitizenId(db::valueToString(pidValue));
            const std::int64_t id = db::valueToInteger(m_persons.valueAt(row, idField));
            const auto known = lowestId.constFind(pid);
            if (known != lowestId.constEnd() && *known <= id)
                continue;
            lowestId.insert(pid, id);
            m_rows.insert(pid, row);
        }
    }

    // Moves to the person of the ID; false when nobody holds it.
    bool find(const QString &pid)
    {
        const auto row = m_rows.constFind(pid);
        if (row == m_rows.constEnd())
            return false;
        m_persons.setRecNo(*row + 1);
        return true;
    }
    db::Dataset &dataset() { return m_persons; }

private:
    db::Dataset m_persons;
    QHash<QString, int> m_rows;
};

QString baseName(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot < 0 ? name : name.left(dot);
    return info.dir().filePath(base);
}

} // namespace

QString MergedFileName(const QString &fileName)
{
    const bool xlsx = kindOf(fileName) == workbook::FileKind::Xlsx;
    return baseName(fileName) + QStringLiteral("_2") + (xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".xls"));
}

QString MergeNumberFormat(int code)
{
    QString format;
    if ((code >= 12 && code <= 16) || (code > 20 && code != 31))
        format = MoneyFormat;
    if (code == 7 || code == 9 || code == 31)
        format = QStringLiteral("########0");
    if (code == 10 || code == 11 || code == 26 || code == 27 || code == 31)
        format = QStringLiteral("@");
    return format;
}

MergeOutcome MergeIntoWorkbook(TDatFrm &data, TExcel &excel, const MergeLayout &layout, const QStringList &pairingLines,
                               const std::function<bool(const QString &path)> &replaceExisting,
                               const BatchProgress &progress)
{
    MergeOutcome outcome;
    outcome.missLines = {QStringLiteral("3|10|30|60"), QStringLiteral("บรรทัดที่|เลขประชาชน|ข้อความจากโปรแกรม")};
    const QString target = MergedFileName(layout.fileName);
    if (QFileInfo::exists(target) && !(replaceExisting && replaceExisting(target)))
        return outcome;

    std::vector<PairedColumn> columns;
    std::vector<QString> formats; // by column, worked out once for every row
    for (const QString &line : pairingLines) {
        PairedColumn c = ParsePairingLine(line);
        if (c.column >= 1) {
            formats.push_back(MergeNumberFormat(c.code));
            columns.push_back(std::move(c));
        }
    }

    const QString sheetName = excel.ActiveSheetName();
    std::unique_ptr<MergeSheet> sheet;
    if (kindOf(layout.fileName) == workbook::FileKind::Xlsx)
        sheet = std::make_unique<EditedSheet<workbook::XlsxEditor>>(layout.fileName, sheetName);
    else
        sheet = std::make_unique<EditedSheet<workbook::XlsEditor>>(layout.fileName, sheetName);

    progress.title(QStringLiteral("ส่งข้อมูลไป MS Excel"));
    progress.max(std::max(0, layout.lastRow - layout.firstRow + 1));
    for (const PairedColumn &c : columns) {
        // A table's header already names the column, and a title there would
        // leave the table's column named otherwise than its cell, which Excel
        // takes for a damaged table.
        if (layout.firstRow > 1 && !sheet->tableHeader(layout.firstRow - 2, c.column - 1))
            sheet->text(layout.firstRow - 2, c.column - 1, c.title, QString());
        sheet->width(c.column - 1, MergeColumnWidth(c.code));
    }

    PersonRows persons(data);
    const MergeValues values(data.ZConnect, data.ZQuery);
    // The field of each amount column, found once: its number is written without
    // being made into the text MergeFieldValue gives and read back from it.
    std::vector<db::Field *> amountFields;
    for (const PairedColumn &c : columns) {
        const QString column = MergeMoneyColumn(c.code);
        amountFields.push_back(column.isEmpty() ? nullptr : persons.dataset().findField(column));
    }
    for (int row = layout.firstRow; row <= layout.lastRow; ++row) {
        progress.stepIt();
        const QString pid = CleanCitizenId(excel.CellText(layout.idColumn, row));
        if (!persons.find(pid)) {
            outcome.missLines << QString::number(row) + u'|' + pid + QStringLiteral("|ไม่มีเลขประชาชนในโปรแกรม");
            continue;
        }
        for (size_t i = 0; i < columns.size(); ++i) {
            const PairedColumn &c = columns[i];
            const QString &format = formats[i];
            if (amountFields[i] && format != u"@") {
                const Currency amount = amountFields[i]->asCurrency();
                if (amount.isZero())
                    continue;
                if (const std::optional<Currency> number = TypedMoney(amount)) {
                    sheet->number(row - 1, c.column - 1, number->toDouble(), format);
                    continue;
                }
            }
            const QString value = values.value(persons.dataset(), c.code);
            if (value.isEmpty())
                continue;
            const std::optional<Currency> number = format == u"@" ? std::nullopt : TypedNumber(value);
            if (number)
                sheet->number(row - 1, c.column - 1, number->toDouble(), format);
            else
                sheet->text(row - 1, c.column - 1, value, format);
        }
    }
    sheet->save(target);
    outcome.written = target;
    return outcome;
}

QString MergeDoneText(const MergeOutcome &outcome)
{
    return QStringLiteral("ส่งข้อมูลไปบันทึกในไฟล์ \"") + outcome.written + QStringLiteral("\" เสร็จแล้ว");
}

QString MergeReplaceQuestion(const QString &path)
{
    return QStringLiteral("แฟ้ม \"") + path + QStringLiteral("\" มีอยู่แล้ว ต้องการเขียนทับใช่หรือไม่ ?");
}
