#pragma once

// Every way one source file reaches a declared box's widget, followed from
// where the file names the box: a box whose text is read past its declaration
// is one read whatever the reading is called.  A way is known safe (the box's
// declaration and readers, what changes the box without taking what it holds:
// setText, setEnabled, connect on a signal that carries no text …); any other
// is a finding: its text taken ("->text()"), a method nobody looked at, the
// box handed to a function that is not followed, or put where the file loses
// sight of it.  The way is followed where the file keeps it: a local alias
// ("auto *b = ui->Edit1;"), an array or list of boxes and the loop over it, a
// lambda's capture, a cast, a function of the same file the box is passed to.

#include <QString>
#include <QStringList>

#include <set>
#include <utility>
#include <vector>

namespace testsupport {

class BoxUses
{
public:
    // path names the file in the findings ("path:line: ...").
    BoxUses(const QString &path, const QString &text);

    // The program's files (path, text): a box handed to a function of any of
    // them is followed into it; one defined in a reader (readers: the paths
    // of the files that read a box by its declaration) reads it so.
    BoxUses(const std::vector<std::pair<QString, QString>> &files, const QStringList &readers);

    // The findings of every way from expression, a box as the file names it
    // ("ui->Edit1", "Edit1", "edit(20)", "box"), in the first file or the
    // file of path.
    QStringList unsafeUses(const QString &expression);
    QStringList unsafeUses(const QString &path, const QString &expression);

private:
    struct Way
    {
        QString expression;
        qsizetype from = 0;
        qsizetype to = 0;
        // The element of each tuple that is the box, for a list of tuples
        // ("{ui->Edit1, 13}"); -1 when the name holds boxes themselves.
        int element = -1;
    };

    void follow(const Way &way, int depth);
    void occurrence(qsizetype start, qsizetype end, int depth);
    void flow(qsizetype start, qsizetype end, int depth);
    void call(const QString &callee, qsizetype calleeBegin, qsizetype open, qsizetype start, int argument, int depth);
    void initializerList(qsizetype open, qsizetype start, qsizetype end, int element, int depth, int tuple = -1);
    void returned(qsizetype start, int depth, int tuple);
    void nestedElement(qsizetype before, qsizetype start, int element, int depth);
    bool isBlock(qsizetype open) const;
    qsizetype enclosingParen(qsizetype at) const;
    qsizetype statementEnd(qsizetype after) const;
    QChar ch(qsizetype i) const;
    qsizetype templateStart(qsizetype close) const;
    void statement(qsizetype begin, qsizetype start, qsizetype end, int depth);
    void track(const QString &name, qsizetype from, qsizetype to, int depth, int tuple = -1);
    bool followIntoFunction(const QString &callee, int argument, int depth);
    bool followIntoFunctionOf(std::size_t file, const QString &callee, int argument, int depth, bool *reader);
    void enter(std::size_t file);

    qsizetype skipSpaces(qsizetype at) const;
    qsizetype skipSpacesBack(qsizetype at) const;
    qsizetype matching(qsizetype open) const;
    qsizetype matchingBack(qsizetype close) const;
    qsizetype enclosingBlockEnd(qsizetype at) const;
    QString identifierBefore(qsizetype at, qsizetype *begin = nullptr) const;
    QString identifierAt(qsizetype at, qsizetype *end = nullptr) const;
    void report(qsizetype at, const QString &why);

    struct File
    {
        QString path;
        QString text;
        QString code; // text with comments and literals blanked, at the same offsets
        bool reader = false;
    };
    std::vector<File> m_files;
    // The file being followed.
    std::size_t m_file = 0;
    QString m_path;
    QString m_text;
    QString m_code;
    std::set<std::pair<QString, qsizetype>> m_followed;
    // The element of the way followed that is the box (Way::element).
    int m_element = -1;
    std::set<QString> m_found;
};

} // namespace testsupport
