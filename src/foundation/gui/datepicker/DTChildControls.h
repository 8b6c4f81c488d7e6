#pragma once

#include <QCheckBox>
#include <QImage>
#include <QWidget>

class TCustomPlioDateTimePicker;

// The child controls of the date picker.  None of them takes the focus or makes the
// picker grow, and a click on a button does not confirm the text being typed.

// The optional check box at the text's leading side.
class TDTCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit TDTCheckBox(TCustomPlioDateTimePicker *picker);
};

// Up-down buttons at the trailing side: step the selected part.
class TDTUpDown : public QWidget
{
    Q_OBJECT

public:
    explicit TDTUpDown(TCustomPlioDateTimePicker *picker);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    TCustomPlioDateTimePicker *m_picker;
    int m_pressed = 0; // 1 upper, -1 lower
};

// The drop-down arrow at the trailing side: opens and closes the calendar.
class TDTSpeedButton : public QWidget
{
    Q_OBJECT

public:
    explicit TDTSpeedButton(TCustomPlioDateTimePicker *picker);
    void SetGlyph(const QImage &glyph);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    TCustomPlioDateTimePicker *m_picker;
    QImage m_glyph;
};
