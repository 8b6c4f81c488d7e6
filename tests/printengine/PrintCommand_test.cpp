/*
 * Runs a print dialog's page choice against a document of five pages and checks the returned
 * answer, the sheets the device received and the messages shown. Selection and current page print
 * nothing yet count as success, while a device that refuses to begin gives false and one message.
 */
#include "printengine/gui/PrintCommand.h"

#include "PrintTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintChosenPages, PrintsWhatTheDialogChoseAndSaysWhatFailed)
{
    printtest::ServicesReset reset;
    QStringList errors;
    printServices().showError = [&errors](const QString &text) { errors.append(text); };
    struct Case
    {
        QAbstractPrintDialog::PrintRange range;
        int from;
        int to;
        bool refusing;
        bool answer;
        size_t sheets;
        int errors;
    };
    const Case cases[] = {
        {QAbstractPrintDialog::AllPages, 0, 0, false, true, 5, 0},
        {QAbstractPrintDialog::PageRange, 2, 3, false, true, 2, 0},
        {QAbstractPrintDialog::Selection, 1, 5, false, true, 0, 0},
        {QAbstractPrintDialog::CurrentPage, 1, 5, false, true, 0, 0},
        {QAbstractPrintDialog::PageRange, 4, 9, true, false, 0, 1},
    };
    for (const Case &c : cases) {
        auto device = printtest::letter600();
        if (c.refusing)
            device->setRefusal(FakePrinterDevice::Refusal::Begin);
        TPrintControl control(device);
        control.BeginDoc();
        for (int i = 2; i <= 5; ++i)
            control.NewPage();
        errors.clear();
        EXPECT_EQ(PrintChosenPages(control, c.range, c.from, c.to), c.answer) << c.range;
        EXPECT_EQ(device->sheets().size(), c.sheets) << c.range;
        EXPECT_EQ(errors.size(), c.errors) << c.range;
    }
    // The list is cleared in each pass, so here it holds just the last row's messages: the
    // refusing case must stay last in the table.
    EXPECT_EQ(errors, QStringList{PrintRefusedText(QString())});
}

} // namespace
