#pragma once

#include "foundation/datepicker/DatePickerModel.h"
#include "foundation/gui/datepicker/CalendarControlWrapper.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QCheckBox;
class TDTCalendarForm;
class TDTCheckBox;
class TDTSpeedButton;
class TDTUpDown;

enum TArrowShape { asClassicSmaller, asClassicLarger, asModernSmaller, asModernLarger, asYetAnotherShape };
enum TDTDateMode { dmComboBox, dmUpDown, dmNone };

// The date (and, by setting, time) box every window of the program enters dates with:
// the parts of the date are typed, stepped with the arrow keys, the wheel or the up-down
// buttons, or picked from a drop-down calendar; the year is shown in the Buddhist era
// while the value stays an ordinary date-time.  The rules live in DatePickerModel; this
// control paints the parts and turns keys and the mouse into the model's actions.
class TCustomPlioDateTimePicker : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(QString TextForNullDate READ TextForNullDate WRITE SetTextForNullDate)
    Q_PROPERTY(bool ShowCheckBox READ ShowCheckBox WRITE SetShowCheckBox)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(bool LeadingZeros READ LeadingZeros WRITE SetLeadingZeros)
    Q_PROPERTY(bool NullInputAllowed READ NullInputAllowed WRITE SetNullInputAllowed)
    Q_PROPERTY(bool AutoAdvance READ AutoAdvance WRITE SetAutoAdvance)
    Q_PROPERTY(bool Cascade READ Cascade WRITE SetCascade)
    Q_PROPERTY(bool AutoButtonSize READ AutoButtonSize WRITE SetAutoButtonSize)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(int CenturyFrom READ CenturyFrom WRITE SetCenturyFrom)

public:
    explicit TCustomPlioDateTimePicker(QWidget *parent = nullptr);
    ~TCustomPlioDateTimePicker() override;

    DatePickerModel &Model() const { return *m_model; }

    // The value, as DatePickerModel has it.
    TDateTime Date() const { return m_model->Date(); }
    void SetDate(TDateTime value) { m_model->SetDate(value); }
    TDateTime DateTime() const { return m_model->DateTime(); }
    void SetDateTime(TDateTime value) { m_model->SetDateTime(value); }
    TDateTime Time() const { return m_model->Time(); }
    void SetTime(TDateTime value) { m_model->SetTime(value); }
    void SetDateTimeUnclamped(TDateTime value) { m_model->SetDateTimeUnclamped(value); }
    bool HasNullDate() const { return m_model->HasNullDate(); }

    // Settings of the model most windows touch; the rest through Model().
    bool ReadOnly() const { return m_model->ReadOnly(); }
    void SetReadOnly(bool on) { m_model->SetReadOnly(on); }
    QString TextForNullDate() const { return m_model->TextForNullDate(); }
    void SetTextForNullDate(const QString &text) { m_model->SetTextForNullDate(text); }
    bool LeadingZeros() const { return m_model->LeadingZeros(); }
    void SetLeadingZeros(bool on) { m_model->SetLeadingZeros(on); }
    bool NullInputAllowed() const { return m_model->NullInputAllowed(); }
    void SetNullInputAllowed(bool on) { m_model->SetNullInputAllowed(on); }
    bool AutoAdvance() const { return m_model->AutoAdvance(); }
    void SetAutoAdvance(bool on) { m_model->SetAutoAdvance(on); }
    bool Cascade() const { return m_model->Cascade(); }
    void SetCascade(bool on) { m_model->SetCascade(on); }
    int CenturyFrom() const { return m_model->CenturyFrom(); }
    void SetCenturyFrom(int year) { m_model->SetCenturyFrom(static_cast<std::uint16_t>(year)); }
    TDateTime MinDate() const { return m_model->MinDate(); }
    void SetMinDate(TDateTime value) { m_model->SetMinDate(value); }
    TDateTime MaxDate() const { return m_model->MaxDate(); }
    void SetMaxDate(TDateTime value) { m_model->SetMaxDate(value); }
    TDateTimeKind Kind() const { return m_model->Kind(); }
    void SetKind(TDateTimeKind kind);
    TDateDisplayOrder DateDisplayOrder() const { return m_model->DateDisplayOrder(); }
    void SetDateDisplayOrder(TDateDisplayOrder order) { m_model->SetDateDisplayOrder(order); }

    // Settings of the control itself.
    TArrowShape ArrowShape() const { return m_arrowShape; }
    void SetArrowShape(TArrowShape shape);
    TDTDateMode DateMode() const { return m_dateMode; }
    void SetDateMode(TDTDateMode mode);
    bool ShowCheckBox() const { return m_checkBox != nullptr; }
    void SetShowCheckBox(bool on);
    bool Checked() const;
    void SetChecked(bool on);
    bool AutoButtonSize() const { return m_autoButtonSize; }
    void SetAutoButtonSize(bool on);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on);
    // The calendar a drop-down uses; unset means DefaultCalendarWrapperType.
    const CalendarWrapperType &GetCalendarWrapperType() const { return m_calendarWrapperType; }
    void SetCalendarWrapperType(CalendarWrapperType type) { m_calendarWrapperType = std::move(type); }

    // The text as shown now (TextForNullDate or the parts).
    QString DisplayText() const;
    bool TextEnabled() const { return m_model->TextEnabled(); }

    void CommitEdit() { m_model->CommitEdit(); }
    void RevertEdit() { m_model->RevertEdit(); }
    void RefreshParts() { m_model->RefreshParts(); }

    // The drop-down calendar.
    void ToggleCalendar();
    void CloseCalendarNow();
    TDTCalendarForm *CalendarForm() const;
    bool CalendarMayDrop() const { return m_calendarMayDrop; }
    void NotifyDropDown();
    void NotifyCloseUp();

    // Focus the control when its window and the control can take the focus, without
    // confirming the text being typed; true when it has the focus afterwards.
    bool FocusIfPossible();
    // The up-down buttons: a step of the selected part as the user's change.
    void UpDownClick(bool up);

    // The 9 x 6 arrow picture of the drop-down button.
    static QImage DrawArrowGlyph(TArrowShape shape);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The widgets behind the buttons, for tests and for the calendar.
    QWidget *ArrowButton() const;
    QWidget *UpDown() const;
    QCheckBox *CheckBox() const;
    // Where the text starts, in the control's coordinates.
    QPoint TextOrigin() const;
    const PickerTextMetrics &TextMetrics() const;

signals:
    void OnChange();
    void OnCheckBoxChange(QCheckBox *sender);
    void OnDropDown();
    void OnCloseUp();
    void OnEditingDone();
    // The key before the picker handles it; a handler that sets it to 0 consumes it.
    void OnKeyDown(int &key, Qt::KeyboardModifiers modifiers);
    // A typed character before the picker takes it; a handler that sets it to 0 eats it.
    void OnKeyPress(QChar &key);

protected:
    // Data-aware pickers bring their own rules.
    TCustomPlioDateTimePicker(std::unique_ptr<DatePickerModel> model, QWidget *parent);

    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class TDTCalendarForm;

    void ArrangeChildControls();
    void chooseButton();
    void updateTextEnabled();
    void fitButton();
    void sizesStale();
    // True when the picker took the character.
    bool keyPress(QChar key);
    int buttonWidth() const;
    void setCalendarMayDrop(bool on) { m_calendarMayDrop = on; }
    void forgetCalendarForm();

    std::unique_ptr<DatePickerModel> m_model;
    TDTCheckBox *m_checkBox = nullptr;
    TDTUpDown *m_upDown = nullptr;
    TDTSpeedButton *m_arrowButton = nullptr;
    QPointer<TDTCalendarForm> m_calendarForm;
    CalendarWrapperType m_calendarWrapperType;
    TArrowShape m_arrowShape = asModernSmaller;
    TDTDateMode m_dateMode = dmNone;
    bool m_autoButtonSize = false;
    bool m_autoSize = true;
    bool m_calendarMayDrop = true;
    bool m_doNotArrange = true;
    mutable bool m_sizesStale = true;
    mutable PickerTextMetrics m_metrics;
};

// The picker as the windows place it; it only publishes the properties.
class TPlioDateTimePicker : public TCustomPlioDateTimePicker
{
    Q_OBJECT

public:
    explicit TPlioDateTimePicker(QWidget *parent = nullptr) : TCustomPlioDateTimePicker(parent) {}
};
