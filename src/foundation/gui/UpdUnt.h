#pragma once

#include "foundation/ProgramUpdate.h"

#include <QDialog>

class HeadingPanel;
class QFrame;
class QPlainTextEdit;
class QToolButton;

// The update window: a log of what the update does and a button that starts
// it.  The caller creates it, calls Execute and deletes it afterwards.
class TUpdFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TUpdFrm(QWidget *parent = nullptr);

    // Keeps fileName (the package) and folder (the program's), writes the
    // opening lines into the log and shows the window modally.
    void Execute(const QString &fileName, const QString &folder, const QString &version);
    // The same without showing the window.
    void Prepare(const QString &fileName, const QString &folder, const QString &version);

    // What stands for the running program; by default its own file, started
    // anew when it ends, and ending means closing every window.
    void setHooks(const UpdateHooks &hooks) { m_hooks = hooks; }
    void setLimits(const UpdateLimits &limits) { m_limits = limits; }

    QStringList logLines() const;

    // While an update runs, closing the window (its cancel button, Escape)
    // stops the transfer instead; the window stays until the update has ended.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Panel1Resize();
    void Panel2Resize();
    // The strip along the bottom, the heading above it, then their contents.
    void PlaceParts();

    HeadingPanel *Panel2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QFrame *Panel1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QString m_fileName;
    QString m_folder;
    UpdateHooks m_hooks;
    UpdateLimits m_limits;
    bool m_running = false;
    bool m_cancelRequested = false;
};

// When the open database names update sites other than those in effect
// (PendingUpdateSites), asks the officer whether to take them, and puts the
// answer into effect (CfgDownloadSite, CfgUpdateService).  Nothing is asked
// otherwise.
void ConfirmUpdateSites(QWidget *parent);
