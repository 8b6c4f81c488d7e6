// The check that no source file takes a declared box's text past its
// declaration follows every way the file has to the box, not its literal
// reads alone: an alias, an array of boxes and its loop, a lambda's capture,
// a cast, a function the box is handed to.

#include "support/BoxUses.h"

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The findings of a fragment of a window's source, for the box ui->Edit1.
QStringList found(const char *source)
{
    testsupport::BoxUses uses(u("Frm.cpp"), u(source));
    return uses.unsafeUses(u("ui->Edit1"));
}

TEST(BoxUses, EveryWayToTheBoxThatTakesItsTextIsFound)
{
    const struct
    {
        const char *source;
        int line; // of the finding
    } reads[] = {
        {"void F::a()\n{\n    const QString t = ui->Edit1->text();\n}\n", 3},
        {"void F::a()\n{\n    auto *b = ui->Edit1;\n    b->setEnabled(true);\n    save(b->text());\n}\n", 5},
        {"void F::a()\n{\n    QLineEdit *const boxes[] = {ui->Edit2, ui->Edit1};\n"
         "    for (QLineEdit *box : boxes)\n        use(box->text());\n}\n",
         5},
        {"void F::a()\n{\n    for (QLineEdit *box : {ui->Edit1})\n        use(box->displayText());\n}\n", 4},
        {"void F::a()\n{\n    QTimer::singleShot(0, this, [box = ui->Edit1] {\n        use(box->text());\n    });\n}\n",
         4},
        {"void F::a()\n{\n    keep(ui->Edit1);\n}\n", 3},
        {"void F::check(QLineEdit *e)\n{\n    m_value = e->text();\n}\n\nvoid F::a()\n{\n    check(ui->Edit1);\n}\n", 3},
        {"void F::a()\n{\n    use(static_cast<QLineEdit *>(ui->Edit1)->text());\n}\n", 3},
        {"void F::a()\n{\n    connect(ui->Edit1, &QLineEdit::textChanged, this, [this](const QString &t) { m = t; });\n}\n", 3},
        {"void F::a()\n{\n    for (const auto &[box, digits] : {std::pair{ui->Edit1, 13}})\n        use(box->text());\n}\n",
         4},
        {"void F::a()\n{\n    m_box = ui->Edit1;\n}\n\nvoid F::b()\n{\n    use(m_box->text());\n}\n", 8},
    };
    for (const auto &r : reads) {
        const QStringList f = found(r.source);
        EXPECT_EQ(f.size(), 1) << r.source << "\n" << f.join(u("\n")).toStdString();
        EXPECT_TRUE(f.value(0).startsWith(QStringLiteral("Frm.cpp:%1: ").arg(r.line))) << f.value(0).toStdString();
    }
}

TEST(BoxUses, TheWaysThatLeaveTheTextToTheReaderPass)
{
    const char *safe[] = {
        "void F::a()\n{\n    DeclareAmountBox(ui->Edit1, SalaryRule());\n    ui->Edit1->setText(x);\n"
        "    ui->Edit1->setEnabled(false);\n    if (const auto v = ReadTypedBox(ui->Edit1, person)) use(*v);\n}\n",
        "void F::a()\n{\n    connect(ui->Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });\n"
        "    grid->addWidget(ui->Edit1, 0, 1);\n    if (watched == ui->Edit1 && ready) go();\n}\n",
        "void F::a()\n{\n    // ui->Edit1->text() in a comment, and in a message:\n"
        "    tell(QStringLiteral(\"ui->Edit1->text()\"));\n}\n",
        "void F::blank(QLineEdit *e)\n{\n    e->clear();\n}\n\nvoid F::a()\n{\n    blank(ui->Edit1);\n"
        "    auto *b = ui->Edit1;\n    b->setFocus();\n}\n",
    };
    for (const char *s : safe)
        EXPECT_TRUE(found(s).isEmpty()) << s << "\n" << found(s).join(u("\n")).toStdString();
}

} // namespace
