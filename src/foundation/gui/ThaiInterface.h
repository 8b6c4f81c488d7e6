#pragma once

#include <QTranslator>

class QApplication;

// The program speaks Thai in Qt's own buttons and dialogs too: the message-box
// buttons, the file, print and page set-up dialogs and an edit box's menu.  Qt
// ships no Thai translation, so the texts the program shows are kept here.
class ThaiStandardTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
};

// The interface of a Thai office desktop for app: Qt's texts in Thai, Qt's own
// dialogs (whose texts those are) in place of the desktop's, and a compact Thai
// interface font that keeps vowel and tone marks whole within a line.  Report
// fonts are chosen by the reports and stay as they are.
void SetUpThaiInterface(QApplication &app);

// The interface font's families, Thai first: its line height is the one that
// keeps the marks whole; Latin letters and digits come from the second.
QStringList InterfaceFontFamilies();
