#pragma once

#include <QString>

#include <functional>
#include <memory>

class PrinterDevice;
class TPrintControl;

// The progress window shown while pages go to the printer, with its cancel button.
class PrintProgress
{
public:
    virtual ~PrintProgress();
    virtual void setTitle(const QString &title) = 0;
    virtual void setMax(int count) = 0;
    virtual void setOnCancel(std::function<void()> handler) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    // One step further; lets the event loop paint the window and see the cancel button.
    virtual void stepIt() = 0;
};

// What the print control needs of the windows and of the printer services.
// The core has no windows: the program fills these in at start-up (and tests
// with fakes).  An empty service is simply not used.
struct PrintServices
{
    // The printer of a new print control; none means the control's default paper.
    std::function<std::shared_ptr<PrinterDevice>()> makeDevice;
    // Shows the recorded pages and returns when the preview closes.
    std::function<void(TPrintControl &)> showPreview;
    std::function<std::unique_ptr<PrintProgress>()> makeProgress;
    // An information box with an OK button.
    std::function<void(const QString &)> showMessage;
    // An error box with an OK button: a print job that could not go where it was sent.
    std::function<void(const QString &)> showError;
};

PrintServices &printServices();
