#include "foundation/gui/ThaiLocaleCheck.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs CheckThaiLocale under the given LC_ALL and returns the text of the box it
// showed, closing it; empty when no box came up.
QString boxShownFor(const char *locale)
{
    const QByteArray old = qgetenv("LC_ALL");
    const bool hadOld = qEnvironmentVariableIsSet("LC_ALL");
    qputenv("LC_ALL", locale);
    QString shown;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            EXPECT_EQ(box->icon(), QMessageBox::Information);
            EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
            box->accept();
        }
    });
    timer.start();
    CheckThaiLocale();
    timer.stop();
    if (hadOld)
        qputenv("LC_ALL", old);
    else
        qunsetenv("LC_ALL");
    return shown;
}

} // namespace

TEST(ThaiLocaleCheck, WarnsOnlyOutsideThai)
{
    EXPECT_EQ(boxShownFor("th_TH.UTF-8"), QString());
    const QString text = boxShownFor("en_GB.UTF-8");
    EXPECT_TRUE(text.startsWith(QStringLiteral("ข้อความเตือน รหัสภาษาของระบบปฏิบัติการ (2057)"))) << text.toStdString();
}
