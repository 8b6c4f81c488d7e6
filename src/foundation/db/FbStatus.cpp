/*
 * Turns the engine's status vector, a list of tagged arguments closed by isc_arg_end, into a
 * DbError. errorOf puts it together: the category from categorize unless one is forced, the
 * messages from engineText, and the full list of codes with the system's error number. raise
 * throws the result, and usage throws an error that has no vector behind it.
 */
#include "foundation/db/FbStatus.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace db::detail {

namespace {

// Gathers the error codes in vector order, leaving out warnings. The vector gds A, string, gds B
// yields A and B. Each tag must be stepped over by its exact width, or an argument would be taken
// for the next tag.
std::vector<ISC_STATUS> errorCodes(const ISC_STATUS *s)
{
    std::vector<ISC_STATUS> codes;
    while (*s != isc_arg_end) {
        const ISC_STATUS kind = *s++;
        switch (kind) {
        case isc_arg_gds:
            codes.push_back(*s++);
            break;
        case isc_arg_cstring:
            // A counted string takes two slots, its length and its pointer.
            s += 2;
            break;
        default:   // string, number, interpreted, warning, sql state: one argument
            ++s;
            break;
        }
    }
    return codes;
}

// The system's error number the engine passed along (isc_arg_unix), or 0.
int systemErrorOf(const ISC_STATUS *s)
{
    while (*s != isc_arg_end) {
        const ISC_STATUS kind = *s++;
        if (kind == isc_arg_unix)
            return static_cast<int>(*s);
        s += kind == isc_arg_cstring ? 2 : 1;
    }
    return 0;
}

bool hasAny(const std::vector<ISC_STATUS> &codes, std::initializer_list<ISC_STATUS> wanted)
{
    return std::any_of(codes.begin(), codes.end(), [&](ISC_STATUS c) {
        return std::find(wanted.begin(), wanted.end(), c) != wanted.end();
    });
}

} // namespace

// The first group that matches wins, whatever the order of the codes in the vector, so the order
// of these tests matters. A vector with both isc_dsql_error and isc_arith_except is Conversion,
// not Syntax.
ErrorCategory categorize(const ISC_STATUS *status)
{
    const std::vector<ISC_STATUS> codes = errorCodes(status);
    if (hasAny(codes, {isc_unique_key_violation, isc_no_dup, isc_foreign_key, isc_not_valid,
                       isc_not_valid_for_var, isc_check_constraint, isc_primary_key_notnull}))
        return ErrorCategory::Constraint;
    if (hasAny(codes, {isc_lock_conflict, isc_deadlock, isc_update_conflict, isc_obj_in_use,
                       isc_lock_timeout}))
        return ErrorCategory::Conflict;
    if (hasAny(codes, {isc_arith_except, isc_convert_error, isc_string_truncation,
                       isc_numeric_out_of_range, isc_transliteration_failed, isc_malformed_string}))
        return ErrorCategory::Conversion;
    if (hasAny(codes, {isc_dsql_error, isc_dsql_field_err, isc_dsql_relation_err,
                       isc_dsql_token_unk_err, isc_dsql_command_err, isc_no_meta_update,
                       isc_dsql_procedure_err, isc_dsql_function_err, isc_gennotdef}))
        return ErrorCategory::Syntax;
    if (hasAny(codes, {isc_io_error, isc_bad_db_format, isc_db_corrupt}))
        return ErrorCategory::Io;
    if (hasAny(codes, {isc_network_error, isc_unavailable, isc_login, isc_shutdown,
                       isc_att_shutdown, isc_bad_db_handle}))
        return ErrorCategory::Connection;
    return ErrorCategory::Other;
}

QString engineText(const ISC_STATUS *status)
{
    QString text;
    char buf[1024];
    const ISC_STATUS *p = status;
    // fb_interpret moves p past the message it has written and returns 0 when none is left, so the
    // loop works on a copy of the pointer.
    while (fb_interpret(buf, sizeof buf, &p) > 0) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QString::fromUtf8(buf);
    }
    return text;
}

DbError errorOf(const ISC_STATUS *status, std::optional<ErrorCategory> forced)
{
    // status[1] is the first code only when the vector reports an error, which is what failed()
    // tests.
    DbError error(forced ? *forced : categorize(status), engineText(status), static_cast<long>(isc_sqlcode(status)),
                  static_cast<long>(status[1]));
    // The complete list is kept besides the first code, because the telling code may stand further
    // along.
    std::vector<long> codes;
    for (const ISC_STATUS code : errorCodes(status))
        codes.push_back(static_cast<long>(code));
    error.setEngineCodes(std::move(codes), systemErrorOf(status));
    return error;
}

void raise(const ISC_STATUS *status, std::optional<ErrorCategory> forced)
{
    throw errorOf(status, forced);
}

void usage(const QString &message)
{
    throw DbError(ErrorCategory::Usage, message);
}

} // namespace db::detail
