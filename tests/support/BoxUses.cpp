/*
 * Searches C++ source text for the uses of an input box and returns those that may take its text
 * outside its declaration, one line per finding. It works by regular expressions and bracket
 * counting, not by parsing. follow() finds the places an expression stands, occurrence() judges
 * what is done to it there, and flow() looks at the surrounding bracket or statement. When the box
 * goes on under another name, track() starts follow() again for that name. These methods share the
 * current file's m_text and m_code, which have equal offsets, and m_element, the box's place in a
 * tuple. A use that matches no known form is reported, not passed over.
 */
#include "support/BoxUses.h"

#include <QRegularExpression>

namespace testsupport {

namespace {

using namespace Qt::StringLiterals;

// A way is followed through at most this many aliases: a chain longer than
// any the program writes is a finding of its own.
constexpr int MostAliases = 8;

// A null QChar, which ch() gives outside the text, is no word character, so loops that walk over a
// word stop at both ends of the file.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The text with its comments and the insides of its literals blanked, so that
// a box named in a comment or a message is no way to it; offsets and lines
// stay where they were.
QString blanked(const QString &text)
{
    QString out = text;
    const qsizetype n = text.size();
    const auto blank = [&out](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            if (out[i] != u'\n')
                out[i] = u' ';
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        if (c == u'/' && next == u'/') {
            // The newline itself stays outside the comment; a comment on the last line, with no
            // newline after it, runs to the end of the text.
            qsizetype end = text.indexOf(u'\n', i);
            end = end < 0 ? n : end;
            blank(i, end);
            i = end;
        } else if (c == u'/' && next == u'*') {
            qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? n : end + 2;
            blank(i, end);
            i = end;
        } else if (c == u'R' && next == u'"' && (i == 0 || !isWordChar(text[i - 1]) || text[i - 1] == u'u'
                                                  || text[i - 1] == u'8' || text[i - 1] == u'L')) {
            // In R"x(a")x" the delimiter is x, so the literal ends at )x" and the lone quote after
            // a is part of its contents. The opening R" and the last quote are kept; the delimiter
            // and brackets go too, so that they cannot upset the bracket counting.
            const qsizetype open = text.indexOf(u'(', i + 2);
            if (open < 0)
                break;
            const QString close = u')' + text.mid(i + 2, open - i - 2) + u'"';
            qsizetype end = text.indexOf(close, open);
            end = end < 0 ? n : end + close.size();
            blank(i + 2, end - 1);
            i = end;
        } else if (c == u'"' || (c == u'\'' && !(i > 0 && text[i - 1].isDigit()))) {
            // A backslash steps over two characters, so "a\"b" ends at its last quote; that step
            // can carry j past the end, hence the std::min below. A newline ends the literal as
            // well, which keeps a stray quote from blanking more than its line. The condition
            // above leaves an apostrophe after a digit alone: 1'000 opens no literal.
            qsizetype j = i + 1;
            while (j < n && text[j] != c && text[j] != u'\n')
                j += text[j] == u'\\' ? 2 : 1;
            blank(i + 1, std::min(j, n));
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// What a box is asked without its text being taken: its look, its place, its
// state, what is put into it.  Item lists of a combo are the program's own.
const QStringList SafeMethods = {
    u"setText"_s, u"clear"_s, u"setEnabled"_s, u"setDisabled"_s, u"isEnabled"_s, u"setVisible"_s,
    u"isVisible"_s, u"show"_s, u"hide"_s, u"setFocus"_s, u"hasFocus"_s, u"selectAll"_s, u"setReadOnly"_s,
    u"isReadOnly"_s, u"setMaxLength"_s, u"setAlignment"_s, u"setGeometry"_s, u"geometry"_s, u"move"_s,
    u"resize"_s, u"sizeHint"_s, u"width"_s, u"height"_s, u"setMinimumWidth"_s, u"setMaximumWidth"_s,
    u"setFixedWidth"_s, u"setFixedHeight"_s, u"setFixedSize"_s, u"setObjectName"_s, u"objectName"_s,
    u"setToolTip"_s, u"setPlaceholderText"_s, u"setStyleSheet"_s, u"setFont"_s, u"font"_s,
    u"fontMetrics"_s, u"setPalette"_s, u"setProperty"_s, u"setCurrentIndex"_s, u"currentIndex"_s,
    u"setCurrentText"_s, u"addItem"_s, u"addItems"_s, u"insertItem"_s, u"findText"_s, u"count"_s,
    u"setEditText"_s, u"isModified"_s, u"setModified"_s, u"installEventFilter"_s, u"setCursorPosition"_s,
    u"setTabOrder"_s, u"raise"_s, u"setParent"_s, u"parentWidget"_s, u"window"_s, u"Refresh"_s,
    u"setSizePolicy"_s, u"setFrame"_s, u"setValue"_s, u"setRange"_s, u"setMinimum"_s, u"setMaximum"_s,
    u"size"_s, u"empty"_s, u"isEmpty"_s, u"setValidator"_s, u"setContextMenuPolicy"_s,
    u"setFocusPolicy"_s, u"setDataSource"_s, u"setDataField"_s, u"DataField"_s, u"DataSource"_s,
    u"setDuplicatesEnabled"_s, u"setInsertPolicy"_s, u"setEditable"_s, u"isEditable"_s,
    u"setMaxVisibleItems"_s, u"update"_s, u"repaint"_s, u"setAttribute"_s, u"setAccessibleName"_s,
    u"mapToGlobal"_s, u"rect"_s, u"isWindow"_s, u"x"_s, u"y"_s, u"pos"_s, u"setCompleter"_s,
};

// What takes a box's text past its declaration.
const QStringList BareReads = {
    u"text"_s,        u"currentText"_s, u"displayText"_s, u"cleanText"_s, u"itemText"_s,
    u"lineEdit"_s,    u"selectedText"_s, u"value"_s,      u"currentData"_s, u"itemData"_s,
    u"findChild"_s,   u"findChildren"_s, u"children"_s,   u"inputMethodQuery"_s,
};

// Functions a box is handed to that read it by its declaration, or place it
// without reading it.
const QStringList SafeCalls = {
    u"DeclareBox"_s,       u"DeclareAmountBox"_s,  u"DeclareCountBox"_s,  u"DeclareCodeBox"_s,
    u"DeclareTextBox"_s,   u"DeclareYearBox"_s,    u"ReadTypedBox"_s,     u"ReadDeclaredAmount"_s,
    u"ReadAmountBox"_s,    u"ReadCountRange"_s,    u"BoxIsBlank"_s,       u"DeclaredCaption"_s,
    u"DeclarationOf"_s,    u"DeclaredOnBox"_s,     u"addWidget"_s,        u"insertWidget"_s,
    u"addRow"_s,           u"setTabOrder"_s,       u"setBuddy"_s,         u"setFocusProxy"_s,
    u"setWidget"_s,        u"setCellWidget"_s,     u"removeWidget"_s,     u"QPointer"_s,
    u"size"_s,
};

// A cast of the box is the box under another type: flow() goes on with the whole cast expression
// as the occurrence.
const QStringList Casts = {u"static_cast"_s, u"qobject_cast"_s, u"dynamic_cast"_s, u"const_cast"_s,
                           u"reinterpret_cast"_s};

// Names before a bracket that look at the pointer and nothing more; call() lets the box stand in
// them, and flow() accepts an expression around it there.
const QStringList Tests = {u"if"_s, u"while"_s, u"switch"_s, u"Q_ASSERT"_s, u"assert"_s, u"bool"_s};

} // namespace

// One file with no readers: a function defined in it is then followed into like the rest.
BoxUses::BoxUses(const QString &path, const QString &text) : BoxUses({{path, text}}, {}) {}

// The readers are paths, compared as they are spelled in the list of files. A box handed to a
// function defined in such a file counts as read by its declaration, and the function's body is
// not searched.
BoxUses::BoxUses(const std::vector<std::pair<QString, QString>> &files, const QStringList &readers)
{
    // The blanked copy is made once per file here; enter() merely switches between the copies.
    for (const auto &[path, text] : files)
        m_files.push_back({path, text, blanked(text), readers.contains(path)});
    // Gives m_path, m_text and m_code a value before the first search; without files they stay as
    // constructed.
    if (!m_files.empty())
        enter(0);
}

// Searches the first file given. With no files the path is empty, the loop in the other overload
// has nothing to visit, and the list comes back empty.
QStringList BoxUses::unsafeUses(const QString &expression)
{
    return unsafeUses(m_files.empty() ? QString() : m_files.front().path, expression);
}

// The expression is looked for in the file of this path, over its whole length; other files come
// in when the box is handed to a function they define. A path that is not among the files yields
// an empty list.
QStringList BoxUses::unsafeUses(const QString &path, const QString &expression)
{
    // Both sets belong to one question. A way left over in m_followed from an earlier call would
    // be skipped here and its findings would be missing.
    m_found.clear();
    m_followed.clear();
    for (std::size_t f = 0; f < m_files.size(); ++f) {
        if (m_files[f].path != path)
            continue;
        enter(f);
        follow({expression, 0, m_code.size()}, 0);
    }
    return QStringList(m_found.begin(), m_found.end());
}

// Offsets are valid for the entered file alone, so a method that enters another file has to enter
// the former one again before its caller goes on with its own positions.
void BoxUses::enter(std::size_t file)
{
    m_file = file;
    m_path = m_files[file].path;
    m_text = m_files[file].text;
    m_code = m_files[file].code;
}

// Looks at each place the way's expression stands between its from and to, and judges each by
// occurrence(). It is entered again, through track(), for every new name the box gets.
void BoxUses::follow(const Way &way, int depth)
{
    // A way is followed once per file, expression, tuple element and starting offset. This ends
    // the recursion for "a = b; b = a;" and for a function that hands its parameter to itself. The
    // end of the range is not part of the key.
    if (!m_followed.insert({m_path + u'|' + way.expression + u'|' + QString::number(way.element), way.from}).second)
        return;
    // Nested ways set m_element for themselves, so the outer value is kept and put back at the
    // end; the remaining hits of this way depend on it.
    const int outerElement = m_element;
    m_element = way.element;
    // "ui->Edit1" as written, "Edit1" not after "->" or ".", "edit(20)"
    // wherever edit() is called: whatever number it is given may be this box.
    QString pattern = QRegularExpression::escape(way.expression);
    // escape() has turned "->" into "\-\>"; that is replaced by an arrow with optional spaces, so
    // "ui -> Edit1" is found too.
    pattern.replace(QStringLiteral("\\-\\>"), QStringLiteral("\\s*->\\s*"));
    static const QRegularExpression numbered(QStringLiteral(R"(^(\w+)\\\((\d+)\\\)$)"));
    // For "edit(20)" this finds edit(20), edit(i) and edit(row + 1), but not edit(21): an argument
    // that is not the number itself must begin with something other than a digit and hold no
    // brackets.
    if (const auto m = numbered.match(pattern); m.hasMatch())
        pattern = m.captured(1) + QStringLiteral(R"(\s*\(\s*(?:%1|[^()\d\s][^()]*)\s*\))").arg(m.captured(2));
    // The look-behind and look-ahead keep "Edit1" from matching in "Edit12", "other.Edit1" or
    // "Frm::Edit1", and a name directly followed by "(" is taken for a call, not for the box.
    const QRegularExpression re(QStringLiteral(R"((?<![\w.>:]))") + pattern + QStringLiteral(R"((?![\w(]))"));
    for (auto it = re.globalMatch(m_code, way.from); it.hasNext();) {
        const auto hit = it.next();
        // Hits come in rising order, so the first one past the range ends the search.
        if (hit.capturedStart() >= way.to)
            break;
        occurrence(hit.capturedStart(), hit.capturedEnd(), depth);
    }
    m_element = outerElement;
}

// Decides what is done to the box that stands from start up to, not including, end. What follows
// it is examined first (a member access, a comparison, an assignment), then what precedes it (a
// declaration, an address, a binding); a use none of these settle goes to flow(). It calls itself
// with a wider range when a larger expression, such as a cast or boxes[i], is still the box.
void BoxUses::occurrence(qsizetype start, qsizetype end, int depth)
{
    qsizetype p = skipSpaces(end);
    // An element of an array of boxes is a box.
    while (p < m_code.size() && ch(p) == u'[') {
        // The index becomes part of the expression, so in "boxes[i]->text()" the arrow is read as
        // an access to the element. Several indexes in a row are taken one by one.
        end = matching(p) + 1;
        p = skipSpaces(end);
    }
    const bool arrow = m_code.mid(p, 2) == QStringLiteral("->");
    if (arrow || (ch(p) == u'.' && m_code.mid(p, 2) != QStringLiteral(".."))) {
        qsizetype methodEnd = 0;
        const QString method = identifierAt(skipSpaces(p + (arrow ? 2 : 1)), &methodEnd);
        // A combo's own line edit is the box again, and so is a box taken
        // out of a list of boxes ("boxes.first()").
        static const QStringList elementOf = {QStringLiteral("first"), QStringLiteral("last"),
                                              QStringLiteral("front"), QStringLiteral("back"),
                                              QStringLiteral("at"),    QStringLiteral("value")};
        const bool called = ch(skipSpaces(methodEnd)) == u'(';
        // lineEdit() has to be caught before the lists below, since BareReads names it as well. In
        // "combo->lineEdit()->text()" the occurrence is widened to the closing bracket of
        // lineEdit() and then judged by text(). The list accessors count when no tuple element is
        // being followed.
        if (called && (method == QStringLiteral("lineEdit") || (m_element < 0 && elementOf.contains(method)))) {
            occurrence(start, matching(skipSpaces(methodEnd)) + 1, depth);
            return;
        }
        // A tuple's member: the box, or another of its elements.
        if (!called && m_element >= 0 && (method == QStringLiteral("first") || method == QStringLiteral("second"))) {
            // With the box as element 0, "entry.first" is the box and "entry.second" is something
            // else, which needs no finding. Any element other than 0 is looked for under second.
            if ((method == QStringLiteral("first")) == (m_element == 0)) {
                const int tuple = m_element;
                // Once the member is picked out, the expression is a plain box and no longer a
                // tuple; the old value is put back for the hits still to come.
                m_element = -1;
                occurrence(start, methodEnd, depth);
                m_element = tuple;
            }
            return;
        }
        // A method in neither list is reported too, so a new harmless method has to be entered in
        // SafeMethods before its use passes.
        if (BareReads.contains(method))
            report(start, QStringLiteral("its text taken by %1()").arg(method));
        else if (!SafeMethods.contains(method))
            report(start, QStringLiteral("%1(): a use of the box nobody has checked").arg(method));
        return;
    }
    const QString after = m_code.mid(p, 2);
    // Compared, or a list of boxes given one more: "order << box".
    if (after == QStringLiteral("==") || after == QStringLiteral("!=") || after == QStringLiteral("<<"))
        return;
    // Made here: "Edit1 = new QLineEdit(...)".
    if (ch(p) == u'=')
        return;
    // From here on the text in front of the box decides.
    const qsizetype q = skipSpacesBack(start - 1);
    if (q >= 0) {
        const QString before = m_code.mid(q - 1, 2);
        if (before == QStringLiteral("==") || before == QStringLiteral("!=") || ch(q) == u'!')
            return;
        if (ch(q) == u'*' || ch(q) == u'&') {
            // "QLineEdit *box" has a word before the star and declares the name, while "return
            // *box" uses it, hence the exception. In "if (a && box)" the second "&" gets here with
            // another "&" before it; flow() then finds the bracket of the if, which is among
            // Tests, and nothing is reported.
            const qsizetype r = skipSpacesBack(q - 1);
            // Declared here: a variable, a member or a parameter of that name.
            if (r >= 0 && (isWordChar(ch(r)) || ch(r) == u'>') && identifierBefore(r) != QStringLiteral("return"))
                return;
            // "&box" into an array of addresses, "*boxes[i]" out of one.
            if (ch(q) == u'&')
                flow(q, end, depth);
            else
                occurrence(q, end, depth);
            return;
        }
        // Declared here after its type: "QList<QWidget *> order;".
        static const QStringList statementWords = {QStringLiteral("return"), QStringLiteral("throw"),
                                                   QStringLiteral("case"),   QStringLiteral("else"),
                                                   QStringLiteral("do"),     QStringLiteral("co_return")};
        // A word before the name reads as its type, unless it is one that can begin a statement.
        // The "{" among the following characters lets the definition "QList<QWidget *> rateBoxes()
        // {" pass when calls of rateBoxes() are being tracked.
        if ((isWordChar(ch(q)) && !statementWords.contains(identifierBefore(q))) || ch(q) == u'>') {
            const QChar next = ch(p);
            if (next == u';' || next == u',' || next == u'(' || next == u'{' || next == u')' || next == u'[')
                return;
        }
        // A structured binding's name: "auto &[box, digits]".
        if ((ch(q) == u'[' || ch(q) == u',')) {
            // Goes back from the name to the bracket that opens its list, so the second and later
            // names of a binding are recognised as well as the first.
            qsizetype open = q;
            while (open >= 0 && ch(open) != u'[' && ch(open) != u';' && ch(open) != u'{' && ch(open) != u'(')
                --open;
            if (open >= 0 && ch(open) == u'[') {
                const QString word = identifierBefore(skipSpacesBack(open - 1));
                if (word == QStringLiteral("auto") || ch(skipSpacesBack(open - 1)) == u'&')
                    return;
            }
        }
    }
    flow(start, end, depth);
}

// Finds out where the value of the box goes. It walks back to the innermost open bracket, or to
// the start of the statement, and passes the use on: to call() for an argument, initializerList()
// for a list in braces, statement() for a block, or track() for a lambda capture.
void BoxUses::flow(qsizetype start, qsizetype end, int depth)
{
    // A test of the pointer: "if (box && ...)", "box ? a : b".
    const qsizetype p = skipSpaces(end);
    const QString after = m_code.mid(p, 2);
    if (after == QStringLiteral("&&") || after == QStringLiteral("||") || ch(p) == u'?')
        return;
    // The bracket the box stands in, and its place among what it holds.
    int nested = 0;
    // Commas at the box's own level are counted, which gives its zero-based place: in "f(a, g(b,
    // c), box)" the comma inside g() is skipped as nested, and element ends at 2.
    int element = 0;
    qsizetype lastComma = -1;
    qsizetype i = start - 1;
    for (; i >= 0; --i) {
        const QChar c = ch(i);
        if (c == u')' || c == u']') {
            ++nested;
        } else if (c == u'}') {
            // A block before the statement ends the search; a lambda or a
            // list among the arguments does not.
            if (nested == 0) {
                // In "if (x) { ... } m_box = box;" the brace is followed by a new statement, so
                // the search stops there. In "f([] { ... }, box)" it is followed by a comma and
                // belongs to an argument, so it is skipped as a nested bracket.
                const qsizetype n = skipSpaces(i + 1);
                if (n < m_code.size() && ch(n) != u',' && ch(n) != u')' && n < start)
                    break;
            }
            ++nested;
        } else if (c == u'(' || c == u'[' || c == u'{') {
            if (nested == 0)
                break;
            --nested;
        } else if (nested == 0 && c == u',') {
            ++element;
            if (lastComma < 0)
                lastComma = i;
        } else if (nested == 0 && c == u';') {
            break;
        }
    }
    // No bracket is open around the box within its statement; i is the character just before that
    // statement, or -1 at the start of the file.
    if (i < 0 || ch(i) == u';' || ch(i) == u'}') {
        statement(i, start, end, depth);
        return;
    }
    const qsizetype open = i;
    // The argument starts after the nearest comma or, for the first one, after the bracket. The
    // prefix is what stands between there and the box: empty for a plain argument, "one ?" for a
    // choice.
    const qsizetype argStart = lastComma >= 0 ? lastComma + 1 : open + 1;
    const QString prefix = m_code.mid(argStart, start - argStart).trimmed();
    if (ch(open) == u'(') {
        qsizetype at = skipSpacesBack(open - 1);
        if (at >= 0 && ch(at) == u'>') {
            // Steps back over template arguments, nested ones included, so that
            // "static_cast<QLineEdit *>(box)" yields static_cast as the callee.
            int angles = 0;
            for (; at >= 0; --at) {
                if (ch(at) == u'>')
                    ++angles;
                else if (ch(at) == u'<' && --angles == 0)
                    break;
            }
            at = skipSpacesBack(at - 1);
        }
        qsizetype calleeBegin = at;
        const QString callee = identifierBefore(at, &calleeBegin);
        if (Casts.contains(callee) && prefix.isEmpty()) {
            occurrence(calleeBegin, matching(open) + 1, depth);
            return;
        }
        // Parenthesised: "(box)", "(one ? box : other)".
        static const QRegularExpression branch(QStringLiteral(R"(^[^?]*\?(?:[^?:]*:)?$)"));
        // Either branch of a choice is the box: before "box" the prefix is "one ?", before "other"
        // it is "one ? box :". The bracketed whole is then judged as the occurrence, so "(one ?
        // box : other)->text()" is found.
        if (callee.isEmpty() && element == 0 && (prefix.isEmpty() || branch.match(prefix).hasMatch())) {
            occurrence(open, matching(open) + 1, depth);
            return;
        }
        // The call is followed first; text in front of the box inside the argument then brings a
        // finding of its own, even if the function could be followed. "for" is exempt because its
        // prefix is the loop's declaration.
        call(callee, calleeBegin, open, start, element, depth);
        if (!prefix.isEmpty() && callee != QStringLiteral("for") && !SafeCalls.contains(callee)
            && !Tests.contains(callee) && callee != QStringLiteral("connect"))
            report(start, QStringLiteral("in an expression handed to %1()").arg(callee));
        return;
    }
    if (ch(open) == u'{') {
        // A brace opens either a block of statements or a list of values, and the two need
        // different handling; isBlock() tells them apart by what precedes the brace.
        if (isBlock(open))
            statement(open, start, end, depth);
        else if (!prefix.isEmpty())
            report(start, QStringLiteral("in an expression of a list"));
        else
            initializerList(open, start, end, element, depth);
        return;
    }
    // "[name = box]": a lambda's capture.
    static const QRegularExpression capture(QStringLiteral(R"(^&?\s*(\w+)\s*=$)"));
    if (const auto m = capture.match(prefix); m.hasMatch()) {
        // The new name is tracked from the lambda's opening brace to its closing one. A capture
        // without "=" does not match the pattern and ends in the finding below.
        const qsizetype close = matching(open);
        const qsizetype body = m_code.indexOf(u'{', close);
        if (body >= 0) {
            track(m.captured(1), body, matching(body), depth);
            return;
        }
    }
    report(start, QStringLiteral("in brackets nobody has followed"));
}

// Judges a box handed over as the argument with this zero-based number. Names with a meaning of
// their own come first, and what is left is taken for a function of the program and followed into
// its definition. The nested call of nestedElement() uses it as well, for a box inside a list
// argument.
void BoxUses::call(const QString &callee, qsizetype calleeBegin, qsizetype open, qsizetype start, int argument,
                   int depth)
{
    if (Tests.contains(callee) || SafeCalls.contains(callee))
        return;
    const qsizetype close = matching(open);
    // The typed text, taken for the box's own reader alone:
    // "ReadDeclaredText(box, TypedTextOf(box))".
    if (callee == QStringLiteral("TypedTextOf")) {
        // The readers by the box's declaration a window hands it to.
        static const QRegularExpression reader(QStringLiteral(
            R"((?:(?:ReadDeclaredText|DeclaredValue)\s*\(\s*[^,()]+(?:\([^()]*\))?\s*,|ReadSlj6Entry\s*\()\s*$)"));
        // The code up to the callee must end in the opening of a reader's call:
        // "ReadDeclaredText(box, " passes, while "QString s = " does not and is reported.
        if (!reader.match(m_code.left(calleeBegin)).hasMatch())
            report(start, QStringLiteral("its text taken by TypedTextOf()"));
        return;
    }
    // "const QSignalBlocker quiet(ui->Edit3);".
    qsizetype statementStart = calleeBegin;
    // Goes back to the start of the statement, because the blocker's type stands before the
    // variable name that has been taken for the callee.
    while (statementStart > 0 && ch(statementStart - 1) != u';' && ch(statementStart - 1) != u'{'
           && ch(statementStart - 1) != u'}')
        --statementStart;
    if (m_code.mid(statementStart, calleeBegin - statementStart).contains(QStringLiteral("QSignalBlocker")))
        return;
    if (callee == QStringLiteral("for")) {
        // "for (QLineEdit *box : boxes)": the loop's name holds each box.
        const qsizetype colon = m_code.lastIndexOf(u':', start);
        const qsizetype bindingEnd = skipSpacesBack(colon - 1);
        if (colon > open && ch(bindingEnd) == u']' && m_element >= 0) {
            // "for (const auto &[box, entry] : entries)".
            const qsizetype bindingOpen = matchingBack(bindingEnd);
            // With m_element 0, "[box, entry]" gives box, which is tracked from the loop's head to
            // the end of its body. A list of tuples run over with a single name instead of a
            // binding is reported.
            const QStringList names = m_code.mid(bindingOpen + 1, bindingEnd - bindingOpen - 1).split(u',');
            if (m_element < names.size()) {
                track(names[m_element].trimmed(), open, statementEnd(close + 1), depth);
                return;
            }
        } else if (colon > open && m_element < 0) {
            track(identifierBefore(bindingEnd), open, statementEnd(close + 1), depth);
            return;
        }
        report(start, QStringLiteral("in a loop's head"));
        return;
    }
    if (callee == QStringLiteral("connect") || callee == QStringLiteral("disconnect")) {
        // Behind the first argument the box is a receiver or context and gets no text from this
        // call.
        if (argument > 0)
            return;
        // A signal that carries the text hands it to a slot that takes it.
        const QString args = m_code.mid(open, close - open);
        static const QRegularExpression textSignal(
            QStringLiteral(R"(::\s*(textChanged|textEdited|currentTextChanged|editTextChanged|textActivated|textHighlighted)\b)"));
        // A lambda without a parameter list cannot receive the text: "[this] { refresh(); }" on
        // textChanged passes, "[this](const QString &t) { ... }" is reported.
        static const QRegularExpression bareLambda(QStringLiteral(R"(\]\s*(?:mutable\s*)?\{)"));
        if (const auto m = textSignal.match(args); m.hasMatch() && !bareLambda.match(args).hasMatch())
            report(start, QStringLiteral("its text handed on by %1").arg(m.captured(1)));
        return;
    }
    if (callee.isEmpty() || callee == QStringLiteral("return")) {
        report(start, QStringLiteral("in an expression nobody has followed"));
        return;
    }
    // Not finding a definition with a fitting parameter is a finding in itself, since nothing is
    // known of what the function does with the box.
    if (!followIntoFunction(callee, argument, depth))
        report(start, QStringLiteral("handed to %1(), which is not followed").arg(callee));
}

// Finds the name a braced list is stored under, or the loop that runs over it, and tracks the box
// there. tuple is the box's place inside an inner list when nestedElement() has climbed out of
// one, and is negative otherwise; element is its place in this list.
void BoxUses::initializerList(qsizetype open, qsizetype start, qsizetype end, int element, int depth, int tuple)
{
    Q_UNUSED(end);
    qsizetype q = skipSpacesBack(open - 1);
    if (identifierBefore(q) == QStringLiteral("return")) {
        returned(start, depth, tuple);
        return;
    }
    // A list of a type: "std::initializer_list<QWidget *>{...}", "std::pair{...}":
    // what matters is where the list goes.
    bool typed = false;
    // Moves q from the ">" to the end of the type's name, so the qualifiers in front of it can be
    // skipped next.
    if (ch(q) == u'>' && templateStart(q) >= 0) {
        q = skipSpacesBack(templateStart(q) - 1);
        typed = true;
    }
    if (typed || (isWordChar(ch(q)) && !isBlock(open))) {
        qsizetype nameBegin = q;
        identifierBefore(q, &nameBegin);
        qsizetype r = skipSpacesBack(nameBegin - 1);
        while (ch(r) == u':' && ch(r - 1) == u':') {
            identifierBefore(skipSpacesBack(r - 2), &nameBegin);
            r = skipSpacesBack(nameBegin - 1);
        }
        // After one of these the typed list is itself a value inside something larger, so from
        // here it is treated like a bare "{...}" at that place.
        if (ch(r) == u':' || ch(r) == u',' || ch(r) == u'{' || ch(r) == u'(')
            q = r;
        else if (typed)
            q = nameBegin; // "std::array<QLineEdit *, 2>{...}" named by nothing: reported below
    }
    const QChar c = ch(q);
    if (c == u'=') {
        // "QLineEdit *const boxes[] = {...}": the array holds the box.
        qsizetype r = skipSpacesBack(q - 1);
        // Skips the array's "[]" or "[n]" to reach its name.
        if (ch(r) == u']')
            r = skipSpacesBack(matchingBack(r) - 1);
        const QString name = identifierBefore(r);
        if (!name.isEmpty()) {
            // The name holds the box from the list to the end of the block around it; for an array
            // outside any block that is the end of the file.
            track(name, open, enclosingBlockEnd(open), depth, tuple);
            return;
        }
    } else if (c == u':') {
        // "for (QLineEdit *box : {ui->Edit1, ...})".
        const qsizetype head = enclosingParen(q);
        // The loop's variable is tracked over head and body. A binding in square brackets, or a
        // box inside an inner list, does not fit a single name and falls through to the finding.
        if (head >= 0 && ch(skipSpacesBack(q - 1)) != u']' && tuple < 0) {
            track(identifierBefore(skipSpacesBack(q - 1)), head, statementEnd(matching(head) + 1), depth);
            return;
        }
    } else if (isWordChar(c)) {
        qsizetype nameBegin = q;
        const QString name = identifierBefore(q, &nameBegin);
        qsizetype r = skipSpacesBack(nameBegin - 1);
        // A qualified type: "std::pair{...}".
        while (ch(r) == u':' && ch(r - 1) == u':') {
            identifierBefore(skipSpacesBack(r - 2), &nameBegin);
            r = skipSpacesBack(nameBegin - 1);
        }
        if (name == QStringLiteral("return")) {
            returned(start, depth, tuple < 0 ? -1 : tuple);
            return;
        }
        // The word is a type inside a larger list, as in "{std::pair{box, 2}, ...}", so the box is
        // an element of an element.
        if ((ch(r) == u',' || ch(r) == u'{') && tuple < 0) {
            nestedElement(r, start, element, depth);
            return;
        }
        // "std::array<QLineEdit *, 5> boxes{...}".
        if (isWordChar(ch(r)) || ch(r) == u'>' || ch(r) == u'*' || ch(r) == u'&') {
            // A type directly before the name makes this a declaration with its initial value in
            // braces.
            track(name, open, enclosingBlockEnd(open), depth, tuple);
            return;
        }
    } else if (c == u',' || c == u'{' || c == u'(') {
        nestedElement(q, start, element, depth);
        return;
    }
    report(start, QStringLiteral("in a list nobody has followed"));
}

// Handles a box that stands in a list inside another list or call. before is the character in
// front of the inner list, and element is the box's place in that inner list. It climbs to the
// bracket around the inner list and decides by what that one belongs to.
void BoxUses::nestedElement(qsizetype before, qsizetype start, int element, int depth)
{
    // An element of an element: "{ui->Edit1, 13}" of a list a loop takes
    // apart, "for (const auto &[box, digits] : {...})".
    qsizetype outer = before;
    int nested = 0;
    int outerElement = 0;
    // In "MoveFocusOnEnter(this, {ui->Edit1, ...})" the walk starts on the comma before the inner
    // brace, counts it, and stops at the round bracket with outerElement 1: the second parameter
    // is the one to follow.
    for (; outer >= 0; --outer) {
        const QChar o = ch(outer);
        if (o == u')' || o == u']' || o == u'}')
            ++nested;
        else if ((o == u'(' || o == u'[' || o == u'{') && nested-- == 0)
            break;
        else if (nested == 0 && o == u',')
            ++outerElement;
    }
    // A list handed to a function: "MoveFocusOnEnter(this, {ui->Edit1, ...})",
    // followed into the function as its parameter.
    if (ch(outer) == u'(') {
        const qsizetype at = skipSpacesBack(outer - 1);
        qsizetype calleeBegin = at;
        const QString callee = identifierBefore(at, &calleeBegin);
        if (!callee.isEmpty() && callee != QStringLiteral("for")) {
            call(callee, calleeBegin, outer, start, outerElement, depth);
            return;
        }
    }
    // "std::array<std::pair<...>, 3> boxes{{{ui->Edit1, x}, ...}}": the aggregate's own braces.
    while (ch(outer) == u'{' && ch(skipSpacesBack(outer - 1)) == u'{' && !isBlock(skipSpacesBack(outer - 1)))
        outer = skipSpacesBack(outer - 1);
    const qsizetype colon = skipSpacesBack(outer - 1);
    const qsizetype bindingEnd = skipSpacesBack(colon - 1);
    if (ch(outer) == u'{' && ch(colon) != u':' && !isBlock(outer)) {
        // A list of tuples kept under a name: "const std::pair<QComboBox *, QString *> entries[] = {...}".
        initializerList(outer, start, start, 0, depth, element);
        return;
    }
    if (outer >= 0 && ch(outer) == u'{' && ch(colon) == u':' && ch(bindingEnd) == u']') {
        const qsizetype bindingOpen = matchingBack(bindingEnd);
        const QStringList names = m_code.mid(bindingOpen + 1, bindingEnd - bindingOpen - 1).split(u',');
        const qsizetype head = enclosingParen(bindingOpen);
        // The inner list's places match the binding's names one to one: for "[box, digits]" and
        // element 0 the name box is tracked through the loop.
        if (head >= 0 && element < names.size()) {
            track(names[element].trimmed(), head, statementEnd(matching(head) + 1), depth);
            return;
        }
    }
    report(start, QStringLiteral("in a list of lists nobody has followed"));
}

void BoxUses::returned(qsizetype start, int depth, int tuple)
{
    // The function the box is returned from: the outermost block around it
    // that is a body after its parameters; its calls in the file hold the
    // box (or a list of boxes), "rateBoxes()".
    qsizetype body = -1;
    // Each round steps out to the next enclosing block, until enclosingBlockEnd() finds none and
    // gives the file's size. An "if (...) {" also has a ")" before its brace, but the function's
    // body lies further out and overwrites it.
    for (qsizetype end = enclosingBlockEnd(start); end < m_code.size(); end = enclosingBlockEnd(matchingBack(end))) {
        const qsizetype open = matchingBack(end);
        qsizetype q = skipSpacesBack(open - 1);
        while (isWordChar(ch(q))) {
            qsizetype begin = q;
            identifierBefore(q, &begin);
            q = skipSpacesBack(begin - 1);
        }
        if (ch(q) == u')')
            body = open;
    }
    if (body < 0) {
        report(start, QStringLiteral("returned, out of sight"));
        return;
    }
    // Steps back again over words such as const or override between the parameters and the body; q
    // then stands on the bracket that closes the parameters.
    qsizetype q = skipSpacesBack(body - 1);
    while (isWordChar(ch(q))) {
        qsizetype begin = q;
        identifierBefore(q, &begin);
        q = skipSpacesBack(begin - 1);
    }
    const QString name = identifierBefore(skipSpacesBack(matchingBack(q) - 1));
    if (name.isEmpty()) {
        report(start, QStringLiteral("returned, out of sight"));
        return;
    }
    // The name is tracked through the whole file with empty brackets after it, so calls written
    // without arguments are the ones found.
    track(name + QStringLiteral("()"), 0, m_code.size(), depth, tuple);
}

// Tells a block of statements from a list of values by the last character or word before the
// brace. flow() and nestedElement() rely on the answer to choose between statement() and
// initializerList().
bool BoxUses::isBlock(qsizetype open) const
{
    const qsizetype q = skipSpacesBack(open - 1);
    if (q < 0)
        return true;
    const QChar c = ch(q);
    // "std::initializer_list<QWidget *>{...}" is a list, "-> bool {" a body.
    if (c == u'>')
        return ch(q - 1) == u'-' || templateStart(q) < 0;
    // The end of a parameter list or condition, of a statement or block, or of a lambda's capture:
    // "[this] {".
    if (c == u')' || c == u';' || c == u'}' || c == u']')
        return true;
    // "{{" is a list in a list unless the outer brace is a block.
    if (c == u'{')
        return isBlock(q);
    // "case 1: {", not "for (QLineEdit *box : {...})".
    if (c == u':') {
        const qsizetype head = enclosingParen(q);
        return head < 0 || identifierBefore(skipSpacesBack(head - 1)) != QStringLiteral("for");
    }
    // After a word it is a block for a keyword like else, or for a type's body as in "struct Row
    // {"; another word, as in "boxes{", begins a list.
    if (isWordChar(c)) {
        qsizetype begin = q;
        const QString word = identifierBefore(q, &begin);
        static const QStringList blockWords = {QStringLiteral("else"),     QStringLiteral("do"),
                                               QStringLiteral("try"),      QStringLiteral("const"),
                                               QStringLiteral("override"), QStringLiteral("noexcept"),
                                               QStringLiteral("mutable"),  QStringLiteral("final"),
                                               QStringLiteral("namespace")};
        static const QStringList typeWords = {QStringLiteral("struct"), QStringLiteral("class"),
                                              QStringLiteral("namespace"), QStringLiteral("enum"),
                                              QStringLiteral("union")};
        return blockWords.contains(word) || typeWords.contains(identifierBefore(skipSpacesBack(begin - 1)));
    }
    return false;
}

// The nearest round bracket still open around the position, or -1 when a statement or block
// boundary comes first. Bracket pairs closed on the way back are skipped.
qsizetype BoxUses::enclosingParen(qsizetype at) const
{
    int nested = 0;
    for (qsizetype i = at; i >= 0; --i) {
        const QChar c = ch(i);
        if (c == u')')
            ++nested;
        else if (c == u'(' && nested-- == 0)
            return i;
        else if (nested == 0 && (c == u';' || c == u'{' || c == u'}'))
            return -1;
    }
    return -1;
}

// Takes the position after a loop head's closing bracket. A body in braces ends at its closing
// brace, one without at the next semicolon, and an unfinished one at the end of the file.
qsizetype BoxUses::statementEnd(qsizetype after) const
{
    const qsizetype body = skipSpaces(after);
    if (ch(body) == u'{')
        return matching(body);
    const qsizetype end = m_code.indexOf(u';', body);
    return end < 0 ? m_code.size() : end;
}

qsizetype BoxUses::templateStart(qsizetype close) const
{
    // The "<" of the template arguments a ">" closes, after a name; -1 for
    // a ">" that closes none.
    int angles = 0;
    // Nested arguments are counted, so for "std::pair<QList<int>, int>" the outer "<" is given,
    // not the one of QList. A character that cannot stand in a plain type ends the walk.
    for (qsizetype i = close; i >= 0; --i) {
        const QChar c = ch(i);
        if (c == u'>')
            ++angles;
        else if (c == u'<' && --angles == 0)
            return isWordChar(ch(skipSpacesBack(i - 1))) ? i : -1;
        else if (c == u';' || c == u'{' || c == u'}' || c == u')')
            return -1;
    }
    return -1;
}

// Gives a null character outside the text. The callers look at neighbours such as q - 1 or the
// result of skipSpacesBack(), which may be -1, without checking the range themselves.
QChar BoxUses::ch(qsizetype i) const
{
    return i >= 0 && i < m_code.size() ? m_code[i] : QChar();
}

// Handles a box that stands directly in a statement. begin is the character before the statement:
// a semicolon, a brace, or -1 at the start of the file.
void BoxUses::statement(qsizetype begin, qsizetype start, qsizetype end, int depth)
{
    // The statement after the heads that lead it: "for (...) order << box;".
    qsizetype from = skipSpaces(begin + 1);
    // Strips leading else, do and whole heads one after another. A head is skipped when its
    // bracket closes before the box; otherwise the box would stand inside it.
    for (;;) {
        qsizetype wordEnd = from;
        const QString word = identifierAt(from, &wordEnd);
        if (word == QStringLiteral("else") || word == QStringLiteral("do")) {
            from = skipSpaces(wordEnd);
        } else if ((word == QStringLiteral("for") || word == QStringLiteral("if") || word == QStringLiteral("while"))
                   && ch(skipSpaces(wordEnd)) == u'(' && matching(skipSpaces(wordEnd)) < start) {
            from = skipSpaces(matching(skipSpaces(wordEnd)) + 1);
        } else {
            break;
        }
    }
    const QString prefix = m_code.mid(from, start - from).trimmed();
    const qsizetype p = skipSpaces(end);
    // A statement that consists of the box alone does nothing with it.
    if (prefix.isEmpty() && p < m_code.size() && ch(p) == u';')
        return;
    // "auto *b = box;", "m_box = box;", "m_boxes[i] = box;", "b = one ? box : other;":
    // the name holds the box.
    static const QRegularExpression alias(
        QStringLiteral(R"(^(.*?)(\w+)\s*(\[.*\])?\s*=(?!=)\s*([^;?]*\?(?:[^?;]*:)?)?$)"));
    // The groups are the type, the name, an index and the condition of a choice. "QLineEdit *b ="
    // gives the type "QLineEdit *" and the name b; "m_box =" gives an empty type; "b = one ? box
    // :" keeps "one ? box :" in the fourth group.
    const auto m = alias.match(prefix);
    const bool branch = m.hasMatch() && !m.captured(4).isEmpty();
    if (m.hasMatch() && !prefix.endsWith(QStringLiteral("==")) && !m.captured(1).trimmed().endsWith(u'=')
        && (ch(p) == u';' || ch(p) == u',' || (branch && ch(p) == u':'))) {
        // An empty type means the name was declared elsewhere, so the whole file is searched for
        // it.
        const QString type = m.captured(1).trimmed();
        const bool declared = !type.isEmpty() && !type.endsWith(u'=');
        // A name declared here holds the box from here to its block's end;
        // one declared elsewhere (a member) wherever the file uses it.
        if (declared)
            track(m.captured(2), start, enclosingBlockEnd(start), depth);
        else
            track(m.captured(2), 0, m_code.size(), depth);
        return;
    }
    // "order << box;": the list holds the box within its block.
    static const QRegularExpression stream(QStringLiteral(R"(^(\w+)\s*<<)"));
    if (const auto s = stream.match(prefix); s.hasMatch()) {
        // The range reaches back to the start of the block, not just to this statement, so uses of
        // the list written earlier, for instance in a loop, are covered too. Outside a block it is
        // the whole file.
        const qsizetype blockEnd = enclosingBlockEnd(start);
        track(s.captured(1), blockEnd < m_code.size() ? matchingBack(blockEnd) : 0, blockEnd, depth);
        return;
    }
    if (prefix == QStringLiteral("return") && p < m_code.size() && ch(p) == u';')
        returned(start, depth, -1);
    else
        report(start, QStringLiteral("in a statement nobody has followed"));
}

// The one way to a new name for the box, one level deeper each time. tuple is the box's place if
// the name holds tuples; a negative to stands for the end of the file.
void BoxUses::track(const QString &name, qsizetype from, qsizetype to, int depth, int tuple)
{
    // The first search runs at depth 0, so eight names in a row are followed and a ninth is
    // reported. An empty name, left when no identifier stood where one was looked for, gets the
    // same finding.
    if (name.isEmpty() || depth >= MostAliases) {
        report(from, QStringLiteral("a way too long to follow"));
        return;
    }
    follow({name, from, to < 0 ? m_code.size() : to, tuple}, depth + 1);
}

// Gives true if the box was followed into at least one definition, or if a reader takes it. False
// makes call() report the use.
bool BoxUses::followIntoFunction(const QString &callee, int argument, int depth)
{
    // The file's own functions first, then the program's: a function
    // defined in a reader reads the box by its declaration.
    const std::size_t here = m_file;
    bool reader = false;
    bool found = followIntoFunctionOf(here, callee, argument, depth, &reader);
    // The functions the file can call: those of the headers it includes,
    // defined there or in the source file of the same name.
    static const QRegularExpression include(QStringLiteral(R"(#include\s*"([^"]+)\.h")"));
    QStringList reachable;
    // The includes are read from m_text, because in the blanked code the path between the quotes
    // is gone. "a/b.h" makes a/b.h and a/b.cpp reachable; the includes of those headers are not
    // looked at in turn.
    for (auto it = include.globalMatch(m_files[here].text); it.hasNext();) {
        const QString stem = it.next().captured(1);
        reachable << stem + QStringLiteral(".h") << stem + QStringLiteral(".cpp");
    }
    for (std::size_t f = 0; f < m_files.size() && !reader; ++f)
        if (f != here && reachable.contains(m_files[f].path))
            found = followIntoFunctionOf(f, callee, argument, depth, &reader) || found;
    // The callers continue with offsets into this file's code.
    enter(here);
    return found || reader;
}

// Tracks the box through the definitions of callee in one file, under the name of the parameter at
// the argument's place. Overloads that have a parameter there are each followed.
bool BoxUses::followIntoFunctionOf(std::size_t file, const QString &callee, int argument, int depth, bool *reader)
{
    const std::size_t here = m_file;
    enter(file);
    bool found = false;
    // "void Frm::check(QLineEdit *box) {...}" or "const auto check = [&](QLineEdit *box) {...}".
    const QRegularExpression definition(QStringLiteral(R"((?<![\w.>])(?:\w+::)?%1\s*(?:=\s*\[[^\]]*\]\s*)?\()")
                                            .arg(QRegularExpression::escape(callee)));
    for (auto it = definition.globalMatch(m_code); it.hasNext();) {
        const auto hit = it.next();
        const qsizetype open = hit.capturedEnd() - 1;
        const qsizetype close = matching(open);
        qsizetype body = skipSpaces(close + 1);
        for (const QString &word : {QStringLiteral("const"), QStringLiteral("override"), QStringLiteral("noexcept"),
                                   QStringLiteral("mutable")})
            if (identifierAt(body) == word)
                body = skipSpaces(body + word.size());
        // A constructor's member list: the parameter is followed from it.
        const qsizetype scope = body;
        // Walks over "name(...)" and "name{...}" items divided by commas to reach the body's
        // brace. scope still points at the colon, so uses of the parameter in the member list fall
        // within the range.
        if (ch(body) == u':' && ch(body + 1) != u':') {
            qsizetype i = body + 1;
            for (;;) {
                i = skipSpaces(i);
                while (isWordChar(ch(i)) || ch(i) == u':')
                    ++i;
                i = skipSpaces(i);
                if (ch(i) != u'(' && ch(i) != u'{')
                    break;
                i = skipSpaces(matching(i) + 1);
                if (ch(i) != u',')
                    break;
                ++i;
            }
            body = i;
        }
        // The pattern also matches calls and declarations; with no body after the brackets they
        // are dropped here.
        if (body >= m_code.size() || ch(body) != u'{')
            continue;
        QStringList params;
        int nested = 0;
        qsizetype from = open + 1;
        // Commas inside brackets or template arguments do not divide: "std::pair<int, int> p,
        // QLineEdit *box" gives two parameters. The closing bracket itself ends the last one.
        for (qsizetype i = open + 1; i <= close; ++i) {
            const QChar c = ch(i);
            if (c == u'(' || c == u'<' || c == u'{' || c == u'[')
                ++nested;
            else if ((c == u')' || c == u'>' || c == u'}' || c == u']') && i < close)
                --nested;
            if ((nested == 0 && c == u',') || i == close) {
                params << m_code.mid(from, i - from);
                from = i + 1;
            }
        }
        if (argument >= params.size())
            continue;
        // The default value is cut off, and the last word left is the name: "QLineEdit *box =
        // nullptr" gives box. "QLineEdit *" without a name has no last word and is passed over.
        QString param = params[argument];
        param = param.left(param.indexOf(u'=') < 0 ? param.size() : param.indexOf(u'=')).trimmed();
        static const QRegularExpression last(QStringLiteral(R"((\w+)\s*$)"));
        const auto m = last.match(param);
        if (!m.hasMatch())
            continue;
        // One definition in a reader settles the matter, and its body is not searched.
        if (m_files[file].reader) {
            *reader = true;
            break;
        }
        // Functions called from this body may enter other files, but followIntoFunction() comes
        // back to this one each time, so the loop can go on.
        track(m.captured(1), scope, matching(body), depth);
        found = true;
    }
    enter(here);
    return found;
}

// Gives the file's size if nothing but spaces follows, which ch() answers with a null character.
qsizetype BoxUses::skipSpaces(qsizetype at) const
{
    while (at < m_code.size() && ch(at).isSpace())
        ++at;
    return at;
}

// The counterpart backwards, with the position itself included; -1 if nothing but spaces comes
// before.
qsizetype BoxUses::skipSpacesBack(qsizetype at) const
{
    while (at >= 0 && ch(at).isSpace())
        --at;
    return at;
}

// The position of the bracket that closes the one at open. The three kinds share one count, which
// relies on literals and comments having been blanked and on open standing on a bracket. Unclosed,
// it gives the file's size.
qsizetype BoxUses::matching(qsizetype open) const
{
    int nested = 0;
    for (qsizetype i = open; i < m_code.size(); ++i) {
        const QChar c = ch(i);
        if (c == u'(' || c == u'[' || c == u'{')
            ++nested;
        else if ((c == u')' || c == u']' || c == u'}') && --nested == 0)
            return i;
    }
    return m_code.size();
}

// The same search backwards from a closing bracket; 0 if its partner is not found.
qsizetype BoxUses::matchingBack(qsizetype close) const
{
    int nested = 0;
    for (qsizetype i = close; i >= 0; --i) {
        const QChar c = ch(i);
        if (c == u')' || c == u']' || c == u'}')
            ++nested;
        else if ((c == u'(' || c == u'[' || c == u'{') && --nested == 0)
            return i;
    }
    return 0;
}

// The closing brace of the innermost braces around the position. The search begins one character
// before it, so given an opening brace it finds the next braces further out; returned() climbs the
// blocks this way. Outside all braces it gives the file's size.
qsizetype BoxUses::enclosingBlockEnd(qsizetype at) const
{
    int nested = 0;
    for (qsizetype i = at - 1; i >= 0; --i) {
        if (ch(i) == u'}')
            ++nested;
        else if (ch(i) == u'{' && nested-- == 0)
            return matching(i);
    }
    return m_code.size();
}

// The word whose last character is at; begin, if asked for, receives its first offset. If no word
// ends there the result is empty and begin is at + 1.
QString BoxUses::identifierBefore(qsizetype at, qsizetype *begin) const
{
    qsizetype i = at;
    while (i >= 0 && isWordChar(ch(i)))
        --i;
    if (begin)
        *begin = i + 1;
    return at < 0 ? QString() : m_code.mid(i + 1, at - i);
}

// The word that starts at this offset; end, if asked for, receives the offset after it. Without a
// word there the result is empty and end is the offset itself.
QString BoxUses::identifierAt(qsizetype at, qsizetype *end) const
{
    qsizetype i = at;
    while (i < m_code.size() && isWordChar(ch(i)))
        ++i;
    if (end)
        *end = i;
    return m_code.mid(at, i - at);
}

// Works on m_text, where the same offset shows the line with its literals and comments intact.
// Lines are counted from 1.
void BoxUses::report(qsizetype at, const QString &why)
{
    const int line = int(m_text.left(at).count(u'\n')) + 1;
    const qsizetype lineStart = m_text.lastIndexOf(u'\n', at - 1) + 1;
    qsizetype lineEnd = m_text.indexOf(u'\n', at);
    lineEnd = lineEnd < 0 ? m_text.size() : lineEnd;
    // The source line and the reason are filled in by a single arg() call, because a source line
    // may itself contain "%1" or "%4", which a further arg() would replace. A finding reads like
    // "a.cpp:12: s = ui->Edit1->text();   <- its text taken by text()".
    m_found.insert(QStringLiteral("%1:%2: %3   <- %4")
                       .arg(m_path)
                       .arg(line)
                       .arg(m_text.mid(lineStart, lineEnd - lineStart).trimmed(), why));
}

} // namespace testsupport
