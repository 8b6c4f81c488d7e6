/*
 * Reads and writes one quoting rule for separated text. The reader walks the line from separator
 * to separator and gives a double quote meaning only where a field begins. The writer quotes what
 * the reader would otherwise cut or unquote.
 */
#include "foundation/DelimitedFields.h"

QStringList SplitDelimitedFields(const QString &line, QChar separator, QList<bool> *quoted)
{
    QStringList fields;
    if (quoted)
        quoted->clear();
    const qsizetype size = line.size();
    qsizetype at = 0;
    while (true) {
        // Provisional: this separator may lie inside quotes, so a closed field searches again from
        // behind its closing quote.
        qsizetype next = line.indexOf(separator, at);
        QString field;
        bool closed = false;
        if (at < size && line.at(at) == u'"') {
            qsizetype i = at + 1;
            while (i < size) {
                if (line.at(i) != u'"') {
                    field += line.at(i++);
                } else if (i + 1 < size && line.at(i + 1) == u'"') {
                    field += u'"';
                    i += 2;
                } else {
                    closed = true;
                    ++i;
                    break;
                }
            }
            if (closed) {
                // Whatever follows the closing quote up to the separator belongs to the field.
                next = line.indexOf(separator, i);
                field += line.mid(i, next < 0 ? -1 : next - i);
            }
        }
        // An unclosed quote discards what the loop gathered and cuts at the first separator, so
        // "a,b with no closing quote gives "a and b.
        if (!closed)
            field = line.mid(at, next < 0 ? -1 : next - at);
        fields << field;
        if (quoted)
            quoted->push_back(closed);
        if (next < 0)
            return fields;
        // After a final separator at equals size, and the next pass adds the empty last field.
        at = next + 1;
    }
}

QString DelimitedField(const QString &field, QChar separator)
{
    // U+FEFF opening a file is read as a byte-order mark, not as text.
    if (!field.contains(separator) && !field.startsWith(u'"') && !field.startsWith(QChar(0xFEFF)))
        return field;
    QString quoted = field;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}
