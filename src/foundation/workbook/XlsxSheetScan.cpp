/*
 * Reads a worksheet's XML in pieces of whatever size and reports rows and cells through callbacks,
 * without building a document. feed appends the bytes to a buffer and step takes one text or one
 * piece of markup at a time; what is incomplete stays in the buffer for the next feed. A stack of
 * open elements tells what each tag and text means, and opened, text and closed fill the one
 * m_cell that onCell receives. Places in the part are m_dropped plus an offset into the buffer.
 * finish must follow the last feed, as only it can tell that the part was cut short.
 */
#include "foundation/workbook/XlsxSheetScan.h"

#include <cstdlib>
#include <cstring>

namespace workbook::xlsx {

namespace {

// Elements nested deeper than this are taken for damage: a worksheet's cells
// lie five deep.
constexpr size_t MaxDepth = 256;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Writes one to four bytes by the size of the code: 0xE01 gives E0 B8 81. The caller keeps code at
// or below 0x10FFFF, which four bytes can hold.
void appendUtf8(std::string &out, unsigned long code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A text as an XML reader reads it: a line end written as CR LF or CR alone
// is a line feed, and entities and character references are what they stand
// for ("&#13;" a carriage return); a reference not known is kept as written.
void appendRead(std::string &out, std::string_view s, bool references = true)
{
    // Most texts hold neither: taken in one piece.
    if (std::memchr(s.data(), '\r', s.size()) == nullptr && (!references || std::memchr(s.data(), '&', s.size()) == nullptr)) {
        out.append(s);
        return;
    }
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\r') {
            out += '\n';
            // "a\r\nb" becomes "a\nb": the line feed was already written for the carriage return,
            // so the one after it is skipped.
            if (i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
            continue;
        }
        if (c != '&' || !references) {
            out += c;
            continue;
        }
        // Without a semicolon the name is empty, matches nothing below, and the "&" is kept as a
        // plain character.
        const size_t semi = s.find(';', i);
        const std::string_view name = semi == std::string_view::npos ? std::string_view() : s.substr(i + 1, semi - i - 1);
        static const std::pair<std::string_view, char> named[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        bool done = false;
        for (const auto &[n, ch] : named)
            if (!done && name == n) {
                out += ch;
                done = true;
            }
        if (!done && name.size() > 1 && name[0] == '#') {
            // For "&#x41;" the name is "#x41", the digits are "41" and base 16 gives "A"; "&#65;"
            // gives the same in base 10.
            const bool hex = name[1] == 'x';
            const std::string digits(name.substr(hex ? 2 : 1));
            char *end = nullptr;
            const unsigned long code = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
            // All the digits must be used up. Zero and codes beyond Unicode are not taken; a
            // number too large for strtoul comes back as its largest value and fails the same
            // test.
            if (!digits.empty() && end && *end == '\0' && code > 0 && code <= 0x10FFFF) {
                appendUtf8(out, code);
                done = true;
            }
        }
        // On success the loop goes on after the semicolon. Otherwise only the "&" is written, and
        // the characters after it follow one by one.
        if (done)
            i = semi;
        else
            out += c;
    }
}

std::string read(std::string_view s)
{
    std::string out;
    appendRead(out, s);
    return out;
}

// Drops a namespace prefix, so "x:row" and "row" are the same element to kindOf.
std::string_view localName(std::string_view name)
{
    const size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

} // namespace

// A failure is lasting: once false is returned, each later call returns false without looking at
// its bytes.
bool SheetScanner::feed(const char *data, size_t size)
{
    if (m_failed)
        return false;
    m_buffer.append(data, size);
    while (step(m_failed)) {
    }
    // The used bytes are cut once after all the steps, since the steps work on views into the
    // buffer. m_dropped grows by the same number, which leaves places in the part unchanged.
    m_buffer.erase(0, m_at);
    m_dropped += static_cast<qint64>(m_at);
    m_at = 0;
    return !m_failed;
}

bool SheetScanner::finish()
{
    if (m_failed)
        return false;
    // What is left is text after the last markup, or markup cut short.
    if (m_buffer.find('<', m_at) != std::string::npos)
        return false;
    // What is left holds no "<", so it can be taken as a last text.
    text(std::string_view(m_buffer).substr(m_at));
    m_at = m_buffer.size();
    // Bytes without any element (none at all, or text alone) are no sheet:
    // read as one they would lose whatever the part was meant to hold.
    return m_open.empty() && m_sawRoot;
}

// How far the part has been dealt with for good. While a cell is open that is the cell's own
// start, because the places noted for it may still matter until it closes.
qint64 SheetScanner::settled() const
{
    for (const Open &open : m_open)
        if (open.kind == Cell)
            return open.start;
    return m_dropped + static_cast<qint64>(m_at);
}

// True when something was consumed, so the loop in feed ends when the bytes run out, when more are
// needed or on failure.
bool SheetScanner::step(bool &failed)
{
    if (failed || m_at >= m_buffer.size())
        return false;
    if (m_buffer[m_at] != '<') {
        // A text is taken whole, up to the markup after it.
        const size_t lt = m_buffer.find('<', m_at);
        // Waiting for the next markup keeps an entity, or a CR LF pair, from being split between
        // two feeds.
        if (lt == std::string::npos)
            return false;
        text(std::string_view(m_buffer).substr(m_at, lt - m_at));
        m_at = lt;
        return true;
    }
    return markup(failed);
}

bool SheetScanner::markup(bool &failed)
{
    const std::string_view rest = std::string_view(m_buffer).substr(m_at);
    // The second character tells a tag from a comment, CDATA or declaration. A lone "<" at the end
    // of the buffer falls through to the test below and waits.
    if (rest.size() >= 2 && rest[1] != '!' && rest[1] != '?') {
        const Tag read = rest[1] == '/' ? endTag(rest) : startTag(rest);
        if (read == Tag::Bad)
            failed = true;
        return read == Tag::Read;
    }
    // The position just after the closing mark, or 0 when it has not arrived; 0 is never a true
    // end, since the mark itself has a length.
    const auto past = [&](std::string_view from, size_t skip, std::string_view until) -> size_t {
        const size_t found = from.find(until, skip);
        return found == std::string_view::npos ? 0 : found + until.size();
    };
    // "<![CDATA[" is nine characters, so fewer than that may not yet show which kind of markup
    // this is.
    if (rest.size() < 9 && rest.find('>') == std::string_view::npos)
        return false;
    size_t end = 0;
    if (rest.substr(0, 4) == "<!--") {
        // The search starts after the four opening characters, so their dashes are not taken for
        // those of the close.
        end = past(rest, 4, "-->");
    } else if (rest.substr(0, 9) == "<![CDATA[") {
        end = past(rest, 9, "]]>");
        if (end > 0 && !m_open.empty()) {
            std::string content;
            // The 12 is nine characters of opening and three of closing: "<![CDATA[ab]]>" ends at
            // 14, which leaves a content of 2.
            appendRead(content, rest.substr(9, end - 12), false);
            m_at += end;
            // Taken as it is written, with its line ends read as any text's.
            const Kind kind = m_open.back().kind;
            if (kind == Formula)
                m_cell.formula += content;
            else if (kind == Value && m_cell.value && !m_valueDone)
                *m_cell.value += content;
            else if ((kind == InlineText || kind == RunText) && m_cell.inlineText)
                *m_cell.inlineText += content;
            return true;
        }
    } else if (rest.substr(0, 2) == "<?") {
        end = past(rest, 2, "?>");
    } else if (rest.substr(0, 2) == "<!") {
        // A declaration, with its internal part in brackets.
        const size_t close = rest.find('>');
        const size_t bracket = rest.find('[');
        // In a declaration such as <!DOCTYPE a [<!ENTITY b "c">]> the first ">" lies inside the
        // brackets, so the close is looked for after the "]". With no bracket the position is
        // npos, which is never the smaller.
        if (bracket < close) {
            const size_t closed = past(rest, bracket, "]");
            end = closed == 0 ? 0 : past(rest, closed, ">");
        } else {
            end = close == std::string_view::npos ? 0 : close + 1;
        }
    }
    // Not closed yet: nothing is consumed and the same markup is looked at again after the next
    // feed.
    if (end == 0)
        return false;
    m_at += end;
    return true;
}

// An element counts only under the parent it belongs to, and whatever lies under Other is Other
// too. So a <v> outside a cell is ignored, and the <t> of a phonetic run inside <is> is not taken
// as text.
SheetScanner::Kind SheetScanner::kindOf(std::string_view name) const
{
    const std::string_view local = localName(name);
    if (m_open.empty())
        return local == "worksheet" ? Worksheet : Other;
    switch (m_open.back().kind) {
    case Worksheet:
        return local == "sheetData" ? SheetData : Other;
    case SheetData:
        return local == "row" ? Row : Other;
    case Row:
        return local == "c" ? Cell : Other;
    case Cell:
        return local == "f" ? Formula : local == "v" ? Value : local == "is" ? Inline : Other;
    case Inline:
        return local == "t" ? InlineText : local == "r" ? Run : Other;
    case Run:
        return local == "t" ? RunText : Other;
    default:
        return Other;
    }
}

// A tag read where it stands at the front of `rest`, its attributes as they
// come, up to its ">": more is needed when the bytes end before it.
SheetScanner::Tag SheetScanner::startTag(std::string_view rest)
{
    // Until the ">" is found only m_attributes and locals change. Returning More therefore leaves
    // the place and the stack alone, and the tag is read anew from its "<" when more bytes have
    // come.
    const size_t size = rest.size();
    size_t i = 1;
    while (i < size && !isBlank(rest[i]) && rest[i] != '>' && rest[i] != '/')
        ++i;
    if (i >= size)
        return Tag::More;
    const std::string_view name = rest.substr(1, i - 1);
    if (name.empty() || m_open.size() >= MaxDepth)
        return Tag::Bad;
    // A document has one root: what follows it is not the sheet's.
    if (m_open.empty() && m_sawRoot)
        return Tag::Bad;
    m_attributes.clear();
    qint64 typeBegin = -1, typeEnd = -1;
    bool empty = false;
    for (;;) {
        const size_t blanksAt = i;
        while (i < size && isBlank(rest[i]))
            ++i;
        if (i >= size)
            return Tag::More;
        if (rest[i] == '>') {
            ++i;
            break;
        }
        if (rest[i] == '/') {
            if (i + 1 >= size)
                return Tag::More;
            if (rest[i + 1] != '>')
                return Tag::Bad;
            empty = true;
            i += 2;
            break;
        }
        const size_t nameAt = i;
        while (i < size && rest[i] != '=' && !isBlank(rest[i]) && rest[i] != '>')
            ++i;
        const std::string_view attribute = rest.substr(nameAt, i - nameAt);
        while (i < size && isBlank(rest[i]))
            ++i;
        if (i >= size)
            return Tag::More;
        if (rest[i] != '=')
            return Tag::Bad;
        ++i;
        while (i < size && isBlank(rest[i]))
            ++i;
        if (i >= size)
            return Tag::More;
        if (rest[i] != '"' && rest[i] != '\'')
            return Tag::Bad;
        // The value runs to the same quote that opened it, so a ">" or "/" inside it does not end
        // the tag.
        const char *close = static_cast<const char *>(std::memchr(rest.data() + i + 1, rest[i], size - i - 1));
        if (!close)
            return Tag::More;
        const size_t closeAt = static_cast<size_t>(close - rest.data());
        m_attributes.emplace_back(attribute, rest.substr(i + 1, closeAt - i - 1));
        i = closeAt + 1;
        // With <c r="A1" t="s"> starting at 100, the blank before t is at 109 and its closing
        // quote at 114, so the span is 109 to 115, the end not included.
        if (attribute == "t") {
            // Its place in the file: from the blanks before it to its closing quote.
            typeBegin = m_dropped + static_cast<qint64>(m_at + blanksAt);
            typeEnd = m_dropped + static_cast<qint64>(m_at + i);
        }
    }
    // Asked before the push, because kindOf looks at the innermost open element, which must still
    // be the parent.
    const Kind kind = kindOf(name);
    const qint64 start = m_dropped + static_cast<qint64>(m_at);
    // The names lie end to end in one string; the entry notes where this one begins, so it is
    // pushed before the name is appended.
    m_open.push_back({m_names.size(), name.size(), kind, start});
    m_names.append(name);
    // Moved past the tag before opened and closed run, as closed takes m_at for the end of the
    // element.
    m_at += i;
    m_sawRoot = true;
    opened(kind, typeBegin, typeEnd);
    // An element written as <c r="A1"/> opens and closes in one go, so its cell is reported like
    // any other.
    if (empty)
        closed();
    return Tag::Read;
}

SheetScanner::Tag SheetScanner::endTag(std::string_view rest)
{
    const size_t size = rest.size();
    size_t i = 2;
    while (i < size && !isBlank(rest[i]) && rest[i] != '>')
        ++i;
    const std::string_view name = rest.substr(2, i - 2);
    while (i < size && isBlank(rest[i]))
        ++i;
    if (i >= size)
        return Tag::More;
    // The end tag must repeat the name of the innermost open element, prefix included, or the
    // nesting is broken.
    if (rest[i] != '>' || m_open.empty()
        || std::string_view(m_names).substr(m_open.back().nameAt, m_open.back().nameSize) != name)
        return Tag::Bad;
    // As in startTag, the place is moved before closed, so that the span of a <v> takes in its end
    // tag.
    m_at += i + 1;
    closed();
    return Tag::Read;
}

void SheetScanner::opened(Kind kind, qint64 typeBegin, qint64 typeEnd)
{
    // The first attribute with exactly this name, its references resolved; nothing when absent,
    // which differs from one that is present but empty.
    const auto attribute = [this](std::string_view name) -> std::optional<std::string> {
        for (const auto &[n, v] : m_attributes)
            if (n == name)
                return read(v);
        return std::nullopt;
    };
    switch (kind) {
    case Row:
        // Reported as the tag opens, so the receiver knows the row before the row's first cell.
        if (onRow)
            onRow(ScannedRow{attribute("r")});
        break;
    case Cell:
        // One m_cell serves the whole sheet, so each field is set or cleared here; one left out
        // would carry over from the cell before.
        m_cell.ref = attribute("r");
        m_cell.type = attribute("t").value_or(std::string());
        m_cell.style = attribute("s").value_or(std::string());
        m_cell.value.reset();
        m_valueDone = false;
        m_cell.inlineText.reset();
        m_cell.hasFormula = false;
        m_cell.formulaType.clear();
        m_cell.formula.clear();
        m_cell.si.clear();
        m_cell.formulaRef.clear();
        m_cell.input1.clear();
        m_cell.input2.clear();
        m_cell.result.clear();
        // result gathers the spans in the part of the type attribute and of each <v>. The type of
        // an inline string is not noted.
        if (typeBegin >= 0 && m_cell.type != "inlineStr")
            m_cell.result.emplace_back(typeBegin, typeEnd);
        break;
    case Formula:
        m_cell.hasFormula = true;
        m_cell.formulaType = attribute("t").value_or(std::string());
        m_cell.si = attribute("si").value_or(std::string());
        m_cell.formulaRef = attribute("ref").value_or(std::string());
        m_cell.input1 = attribute("r1").value_or(std::string());
        m_cell.input2 = attribute("r2").value_or(std::string());
        break;
    case Value:
        // An empty <v/> gives an empty value rather than none, and a second <v> does not wipe the
        // first one's text.
        if (!m_cell.value)
            m_cell.value.emplace();
        break;
    case Inline:
        if (!m_cell.inlineText)
            m_cell.inlineText.emplace();
        break;
    default:
        break;
    }
}

void SheetScanner::closed()
{
    // Copied before the pop, as the entry is still needed below.
    const Open open = m_open.back();
    m_open.pop_back();
    // Cuts this element's name off the end, which leaves the parent's name last.
    m_names.resize(open.nameAt);
    if (open.kind == Value) {
        // The span runs from the "<" of the start tag to just after the end tag: <v>5</v> at 120
        // gives 120 to 128.
        m_cell.result.emplace_back(open.start, m_dropped + static_cast<qint64>(m_at));
        m_valueDone = true; // a second one is damage, and its text is not the cell's
    }
    else if (open.kind == Cell && onCell)
        onCell(m_cell);
}

void SheetScanner::text(std::string_view raw)
{
    // Text outside the root element belongs to nothing and is dropped.
    if (raw.empty() || m_open.empty())
        return;
    switch (m_open.back().kind) {
    case Formula:
        appendRead(m_cell.formula, raw);
        break;
    case Value:
        // Appended and not assigned, since a comment or CDATA can split one value into several
        // texts: 1<!--x-->2 reads as "12".
        if (m_cell.value && !m_valueDone)
            appendRead(*m_cell.value, raw);
        break;
    case InlineText:
    case RunText:
        // Several runs add to the same string, so the text of an inline item comes out joined in
        // file order.
        if (m_cell.inlineText)
            appendRead(*m_cell.inlineText, raw);
        break;
    default:
        break;
    }
}

} // namespace workbook::xlsx
