/*
 * Builds the contractor file for the web certificate service from the salary table. BuildVpdFile
 * runs the query of ContractorSelectionSql, turns each row into bytes with VpdLine and counts the
 * lines. The address, date and line helpers read the dataset's current row, so it must be open and
 * positioned on a person. The result stays in memory; writing it to disk is left to the caller.
 */
#include "taxdocs/ContractorFile.h"

#include "foundation/DatUnt.h"
#include "foundation/StrUtil.h"
#include "foundation/ThaiText.h"
#include "foundation/db/Dataset.h"
#include "payrecords/PersonAddress.h"
#include "registers/WebFiles.h"
#include "taxdocs/ReportGuards.h"
#include "taxdocs/RowFields.h"

namespace {

// A field of the line: the service splits lines at CR LF and fields at "|".
QByteArray vpdField(const QString &value)
{
    return AgencyFileBytes(FieldWithoutBreaks(value));
}

} // namespace

QString ContractorCondition(const ContractorDetails &details)
{
    QStringList types;
    if (details.governmentEmployees)
        types << QStringLiteral("PTYPE STARTING WITH '2'");
    if (details.temporaryEmployees)
        types << QStringLiteral("PTYPE STARTING WITH '4'");
    // With both boxes ticked the two tests are joined by OR without brackets, so an AND appended
    // later would bind to the second test alone.
    return types.isEmpty() ? QString() : QStringLiteral(" WHERE ") + types.join(QStringLiteral(" OR "));
}

QString ContractorSelectionSql(const ContractorDetails &details)
{
    // VpdLine and its helpers read their fields from this list, so a column they use must stay in
    // it.
    return QStringLiteral("SELECT PID, EMPNO, EMPDATE, PTYPE, MOOHOME, ROOMNUM, CLASSNUM, HOMENUM, MOO, SOI, ROAD, "
                          "TUMBOL, AMPHER, PROVINCE, POSTCODE FROM TB_SALARY")
           + ContractorCondition(details) + QStringLiteral(" ORDER BY PID ASC");
}

QString ContractorAddress(const db::Dataset &person, bool forFile)
{
    return forFile ? PersonAddress(person, QStringLiteral(" ")) : PersonAddress(person);
}

QString ContractDateText(const db::Dataset &person)
{
    return ThaiDateText(false, ThaiStrToDate(RowText(person, "EMPDATE")));
}

QByteArray VpdLine(const db::Dataset &person, const ContractorDetails &details)
{
    // The order here is the order of the fields in the file. The last three come from details and
    // are therefore the same on every line.
    const QByteArrayList fields{
        vpdField(RowText(person, "PID").trimmed()),
        vpdField(ContractorAddress(person, true)),
        vpdField(RowText(person, "EMPNO").trimmed()),
        vpdField(ContractDateText(person)),
        vpdField(details.claimNumber.trimmed()),
        vpdField(ThaiDateText(false, details.claimDate)),
        vpdField(details.paymentType.trimmed()),
    };
    return fields.join('|') + QByteArray("\r\n");
}

QString VpdFileName(int month, int year)
{
    // Month 3 of 2568 gives "v032568.vpd".
    return QStringLiteral("v") + IntToStrZero(month, 2) + QString::number(year) + QStringLiteral(".vpd");
}

VpdFile BuildVpdFile(TDatFrm &data, const ContractorDetails &details)
{
    db::Dataset rows(&data.ZConnect);
    rows.setReadOnly(true);
    rows.setSql(ContractorSelectionSql(details));
    rows.open();
    VpdFile file;
    // Created after open, since the record count that sizes the progress comes from the opened
    // query.
    ReportProgress progress(QStringLiteral("สร้างไฟล์ข้อมูล"), rows.recordCount());
    for (rows.first(); !rows.eof(); rows.next()) {
        progress.step();
        file.bytes += VpdLine(rows, details);
        ++file.count;
    }
    return file;
}
