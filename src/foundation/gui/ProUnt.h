#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class HeadingPanel;
class QFrame;
class QPushButton;

// The progress bar of the progress window: a green frame and bar with the
// count of steps ("12/250") or a percentage ("4.80%") in white across it.
class TExGauge : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int MaxValue READ maxValue WRITE SetMaxValue)
    Q_PROPERTY(int Progress READ progress WRITE SetProgress)
    Q_PROPERTY(bool Percent READ percent WRITE setPercent)

public:
    explicit TExGauge(QWidget *parent = nullptr);

    int maxValue() const { return m_maxValue; }
    // A new maximum starts the count again; the same one keeps it.
    void SetMaxValue(int value);
    int progress() const { return m_progress; }
    void SetProgress(int value);
    bool percent() const { return m_percent; }
    void setPercent(bool on);
    QColor barColour() const { return m_barColour; }

    // The text painted across the bar.
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_barColour{0, 128, 0};
    int m_maxValue = 100;
    int m_progress = 0;
    bool m_percent = false;
};

// The small window every long run shows: its title, a gauge counting the steps
// and a cancel button that does something only where the run gives it OnCancel.
// While it is shown the rest of the program takes no input (it is modal to the
// application) but keeps painting, because StepIt lets the event loop run.
// The caller creates it, sets title and maximum, shows it, calls StepIt per
// item and deletes it at the end.
class TProFrm : public QWidget
{
    Q_OBJECT

public:
    explicit TProFrm(QWidget *owner = nullptr);
    ~TProFrm() override;

    // Heading := text + " .-".
    void SetTitle(const QString &text);
    // Gauge maximum := count, progress back to 0.
    void SetMax(int count);
    // One step further (never past the maximum), then pending events once.
    void StepIt();

    TExGauge *gauge() const { return m_gauge; }
    QString title() const;

    // Called by the cancel button; empty unless the run can be cancelled.
    std::function<void(TProFrm *sender)> OnCancel;

private:
    void BitBtn1Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    HeadingPanel *Panel1 = nullptr;
    QFrame *Panel2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    TExGauge *m_gauge = nullptr;
};
