#pragma once

// The dispatcher without windows: a scripted officer, an A4 printer of numbers
// and a preview that keeps what it was shown.

#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "printengine/FakePrinterDevice.h"
#include "printengine/PrintControl.h"
#include "printengine/PrintServices.h"
#include "registers/ReportCodes.h"
#include "registers/ReportDispatcher.h"
#include "registers/ReportPrompts.h"

#include "foundation/DatFrmTestSupport.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>

namespace reporttest {

inline QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// A4 at 300 dpi with a small unprintable edge.
inline std::shared_ptr<FakePrinterDevice> a4Printer()
{
    return std::make_shared<FakePrinterDevice>(FakePrinterDevice::fromInches(300, 8.27, 11.69, 0.1, 0.1, 0.1, 0.1));
}

// A file with the given bytes; false when it cannot be written.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// An officer who answers from a script and notes every question, in order:
// "confirm: <text>", "select: <caption>", "text: <caption>", "day: <caption> <mode>",
// "dialog: <name>", "signer", "download: <file>", "error: <text>".
class ScriptedPrompts : public ReportPrompts
{
public:
    std::vector<QString> asked;
    bool confirmAnswer = true;
    // Answers of the confirmations in order; past the end confirmAnswer.
    std::deque<bool> confirms;
    // Answers of the choosers in order; a chooser past the end takes option 0,
    // and nullopt cancels it.
    std::deque<std::optional<int>> selects;
    // The index each chooser was preselected with.
    std::vector<int> preselected;
    QString typed = QStringLiteral("123/2568");
    bool textCancelled = false;
    bool dayAnswer = true;
    // Month and year the day prompt hands back (0: as preset).
    std::uint16_t month = 0, year = 0;
    bool dialogAnswer = true;
    QStringList dialogItems;
    // Bytes each download writes; nullopt fails it.
    std::function<std::optional<QByteArray>(const QString &)> downloads = [](const QString &) {
        return std::optional<QByteArray>();
    };

    void showError(const QString &text) override { asked.push_back(u("error: ") + text); }
    bool confirm(const QString &text) override
    {
        asked.push_back(u("confirm: ") + text);
        if (confirms.empty())
            return confirmAnswer;
        const bool answer = confirms.front();
        confirms.pop_front();
        return answer;
    }
    bool selectOption(const QString &caption, const QString &, const QString &, int &index) override
    {
        asked.push_back(u("select: ") + caption);
        preselected.push_back(index);
        std::optional<int> answer = 0;
        if (!selects.empty()) {
            answer = selects.front();
            selects.pop_front();
        }
        if (!answer)
            return false;
        index = *answer;
        return true;
    }
    // Each text prompt's caption and the kind its box was declared to hold.
    std::vector<std::pair<QString, BoxKind>> textKinds;
    // Types into a prompt in place of the script below when given: what is
    // typed starting from start, or nothing to cancel.
    std::function<std::optional<QString>(const QString &caption, const QString &prompt, const QString &start,
                                         BoxKind kind, const BoxRule &rule)>
        typing;
    // One asking: the script's text, or the proposal when textCancelled is
    // set (a cancel).  Asked again with its own refused text, the script has
    // nothing else to type and cancels, as an officer gives up.
    std::optional<QString> typeText(const QString &caption, const QString &prompt, const QString &start, BoxKind kind,
                                    const BoxRule &rule) override
    {
        asked.push_back(u("text: ") + caption);
        textKinds.emplace_back(caption, kind);
        if (typing)
            return typing(caption, prompt, start, kind, rule);
        // What a prompt proposes its own reader takes, or the officer could
        // never accept it as it stands (an answer of this script's, asked
        // again after a refusal, is none of the prompt's doing).
        EXPECT_TRUE(start.isEmpty() || start == typed || ReadTypedText(kind, rule, start).taken())
            << caption.toStdString() << ": \"" << start.toStdString() << "\" "
            << ReadTypedText(kind, rule, start).problem.toStdString();
        if (textCancelled || (start == typed && !ReadTypedText(kind, rule, typed).taken()))
            return std::nullopt;
        return typed;
    }
    bool dayPrompt(const QString &caption, int mode, std::uint16_t &, std::uint16_t &m, std::uint16_t &y) override
    {
        asked.push_back(u("day: ") + caption + u(" ") + QString::number(mode));
        if (month)
            m = month;
        if (year)
            y = year;
        return dayAnswer;
    }
    bool runDialog(const QString &name, const ReportDialog &, QStringList &items) override
    {
        asked.push_back(u("dialog: ") + name);
        if (dialogAnswer)
            items = dialogItems;
        return dialogAnswer;
    }
    void editSigner() override { asked.push_back(u("signer")); }
    bool download(const QString &fileName, const QString &localPath) override
    {
        asked.push_back(u("download: ") + fileName);
        const std::optional<QByteArray> body = downloads(fileName);
        return body && writeFile(localPath, *body);
    }
};

// A small picture as JPEG bytes.
inline QByteArray jpegBytes()
{
    QImage picture(60, 20, QImage::Format_RGB32);
    picture.fill(QColor(220, 220, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    return bytes;
}

// How many texts of a recorded page read text.
inline int textsOn(const TMetaFile &page, const QString &text)
{
    int n = 0;
    for (const TDrawOp &op : page.Ops())
        if (op.kind == TDrawOp::Text && op.text == text)
            ++n;
    return n;
}

// Every text of a recorded page, in the order drawn.
inline QStringList textsOf(const TMetaFile &page)
{
    QStringList texts;
    for (const TDrawOp &op : page.Ops())
        if (op.kind == TDrawOp::Text || op.kind == TDrawOp::TextRect)
            texts << op.text;
    return texts;
}

// What a preview was shown: the page set-up of the control and its pages.
struct Shown
{
    TPrinterOrientation orientation = poPortrait;
    bool pageNumbers = false;
    QString caption;
    int pages = 0;
    std::vector<TMetaFile> recorded;
    int foot = 0; // the pages' bottom limit, in page pixels
};

// The print services of a test: an A4 printer of numbers, a preview that notes
// what it shows, and the printer's error messages.
struct RecordingPrintServices
{
    RecordingPrintServices()
    {
        printServices() = PrintServices{};
        printServices().makeDevice = [this] { return printer; };
        printServices().showPreview = [this](TPrintControl &control) {
            Shown s;
            s.orientation = control.Orientation();
            s.pageNumbers = control.PageNumber();
            s.caption = control.PageNumberLine().Caption;
            s.pages = control.PageCount();
            s.foot = control.InchToPixelY(control.BottomLimit()) - control.MinTop();
            for (int p = 1; p <= control.PageCount(); ++p)
                s.recorded.push_back(*control.PageMetaFile(p));
            shown.push_back(s);
            if (onPreview)
                onPreview(control);
        };
        printServices().showError = [this](const QString &text) { errors << text; };
    }
    ~RecordingPrintServices() { printServices() = PrintServices{}; }
    RecordingPrintServices(const RecordingPrintServices &) = delete;
    RecordingPrintServices &operator=(const RecordingPrintServices &) = delete;

    std::shared_ptr<FakePrinterDevice> printer = a4Printer();
    std::vector<Shown> shown;
    QStringList errors;
    std::function<void(TPrintControl &)> onPreview;
};

// The data module on a copy of the prepared database, the print services of a
// test and a dispatcher with a scripted officer.
class DispatcherTest : public datfrmtest::DatFrmTest
{
protected:
    void SetUp() override
    {
        DatFrmTest::SetUp();
        ReportOption = 0;
        ReportOption2 = 0;
        dispatcher = std::make_unique<ReportDispatcher>(codes, prompts);
        dispatcher->Data = module.get();
        // 31 January 2568: a day that many months lack.
        dispatcher->Today = [] { return EncodeDateBE(2568, 1, 31); };
    }

    void TearDown() override
    {
        dispatcher.reset();
        DatFrmTest::TearDown();
    }

    // Provides code with a routine that notes the run (and with a dialog when it names one).
    void provideRecording(int code)
    {
        const ReportRoutine routine = [this](ReportRun &run) {
            runs.push_back(RunSeen{run.code, run.answers, run.reportOption, run.reportOption2, run.reportDate,
                                   run.voucherNumber, run.items, run.printer.Font().Name, run.printer.Font().Size});
            run.printer.WriteLeft(u("รายงาน"));
        };
        if (codes.find(code)->dialogName.isEmpty())
            codes.provide(code, routine);
        else
            codes.provide(code, routine, [](QStringList &) { return true; });
    }

    void print(int code) { dispatcher->PrintReport(code, choice); }

    struct RunSeen
    {
        int code;
        ReportAnswers answers;
        int reportOption;
        int reportOption2;
        TDateTime reportDate;
        QString voucherNumber;
        QStringList items;
        QString fontName;
        int fontSize;
    };

    RecordingPrintServices services;
    std::shared_ptr<FakePrinterDevice> &printer = services.printer;
    std::vector<Shown> &shown = services.shown;
    QStringList &printErrors = services.errors;
    std::function<void(TPrintControl &)> &onPreview = services.onPreview;
    ReportCodes codes;
    ScriptedPrompts prompts;
    std::unique_ptr<ReportDispatcher> dispatcher;
    PrintWindowChoice choice;
    std::vector<RunSeen> runs;
};

} // namespace reporttest
