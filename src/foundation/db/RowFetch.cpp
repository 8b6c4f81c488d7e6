// Copies a query's rows from the engine's buffers straight into a row store: one
// plan per column made before the first row, then per cell only the copy.

#include "foundation/db/RowStore.h"
#include "foundation/db/Statement.h"
#include "foundation/db/StatementCore.h"

#include <limits>

namespace db::detail {

namespace {

enum class Op : std::uint8_t { Short, Long, Int64, Boolean, Double, Float, Varying, Fixed, Null, Other };

struct Source
{
    const XSQLVAR *var = nullptr;
    const short *nullFlag = nullptr;   // none for a column that cannot be null
    Op op = Op::Other;
    int scale = 0;               // the engine's scale, 0 or negative
    std::int64_t limit = 0;      // the largest stored amount that fits in ten-thousandths
    bool rescale = false;        // more than four decimals: stored as ten-thousandths
};

Op opOf(const XSQLVAR &v)
{
    switch (v.sqltype & ~1) {
    case SQL_SHORT: return Op::Short;
    case SQL_LONG: return Op::Long;
    case SQL_INT64: return Op::Int64;
    case SQL_BOOLEAN: return Op::Boolean;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return Op::Double;
    case SQL_FLOAT: return Op::Float;
    case SQL_VARYING: return Op::Varying;
    case SQL_TEXT: return Op::Fixed;
    case SQL_NULL: return Op::Null;
    default: return Op::Other;
    }
}

template <typename T>
T load(const char *data)
{
    T x;
    std::memcpy(&x, data, sizeof x);
    return x;
}

} // namespace

void fetchRows(Statement &statement, RowStore &store, std::vector<std::int64_t> *versions)
{
    StatementCore &core = *statement.m_core;
    const int n = core.out.count() - (versions ? 1 : 0);
    const XSQLVAR *version = versions ? &core.out.var(n) : nullptr;
    std::vector<Source> plan(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Source &s = plan[static_cast<std::size_t>(i)];
        s.var = &core.out.var(i);
        if (s.var->sqltype & 1)
            s.nullFlag = s.var->sqlind;
        s.op = opOf(*s.var);
        s.scale = s.var->sqlscale;
        s.rescale = s.scale < -4;
        s.limit = std::numeric_limits<std::int64_t>::max() / store.unit(i);
    }
    while (core.fetch()) {
        store.beginRow();
        for (int i = 0; i < n; ++i) {
            const Source &s = plan[static_cast<std::size_t>(i)];
            const XSQLVAR &v = *s.var;
            if (s.nullFlag && *s.nullFlag < 0)
                continue;
            std::int64_t x = 0;
            switch (s.op) {
            case Op::Short: x = load<std::int16_t>(v.sqldata); break;
            case Op::Long: x = load<std::int32_t>(v.sqldata); break;
            case Op::Int64: x = load<std::int64_t>(v.sqldata); break;
            case Op::Boolean:
                store.putInteger(i, *reinterpret_cast<const unsigned char *>(v.sqldata) ? 1 : 0);
                continue;
            case Op::Double:
                store.putReal(i, load<double>(v.sqldata));
                continue;
            case Op::Float:
                store.putReal(i, load<float>(v.sqldata));
                continue;
            case Op::Varying:
                store.putText(i, {v.sqldata + 2, load<std::uint16_t>(v.sqldata)});
                continue;
            case Op::Fixed: {
                std::size_t len = static_cast<unsigned short>(v.sqllen);
                while (len > 0 && v.sqldata[len - 1] == ' ')
                    --len;
                store.putText(i, {v.sqldata, len});
                continue;
            }
            case Op::Null:
                continue;
            case Op::Other:
                store.putText(i, statement.textValue(i));
                continue;
            }
            // An amount is kept at the engine's own scale; one that would not fit in
            // ten-thousandths is refused as it is read, as the statement refuses it.
            if (s.rescale)
                x = currencyRaw(x, s.scale);
            else if (s.scale < 0 && (x > s.limit || x < -s.limit))
                currencyRaw(x, s.scale);
            store.putInteger(i, x);
        }
        store.endRow();
        if (version) {
            const bool isNull = (version->sqltype & 1) && *version->sqlind < 0;
            const bool wide = (version->sqltype & ~1) == SQL_INT64;
            versions->push_back(isNull ? -1
                                : wide ? load<std::int64_t>(version->sqldata)
                                       : load<std::int32_t>(version->sqldata));
        }
    }
}

} // namespace db::detail
