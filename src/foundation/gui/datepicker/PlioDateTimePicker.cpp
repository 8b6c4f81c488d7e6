/*
 * Shows a DatePickerModel as a control: keys, clicks and the wheel become calls on the model,
 * whose signals come back as repaints, new measurements or the control's own signals. Changes to
 * the child controls end in ArrangeChildControls, which also brings the enabled state up to date.
 * Text sizes are cached until sizesStale, and painting and hit testing both take them from
 * TextMetrics. The drop-down calendar is a separate window held by a QPointer, opened by
 * ToggleCalendar and dropped by CloseCalendarNow.
 */
#include "foundation/gui/datepicker/PlioDateTimePicker.h"

#include "foundation/gui/datepicker/DTCalendarForm.h"
#include "foundation/gui/datepicker/DTChildControls.h"
#include "foundation/reading/AmountText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <vector>

namespace {

// The single border around the control, and the space between it and the text.
constexpr int FrameWidth = 2;
constexpr int BorderWidth = 2;
constexpr int UpDownWidth = 15;
constexpr int ArrowWidth = 17;
constexpr int CheckBoxSpacing = 2;

} // namespace

TCustomPlioDateTimePicker::TCustomPlioDateTimePicker(QWidget *parent)
    : TCustomPlioDateTimePicker(std::make_unique<DatePickerModel>(), parent)
{
}

TCustomPlioDateTimePicker::TCustomPlioDateTimePicker(std::unique_ptr<DatePickerModel> model, QWidget *parent)
    : QWidget(parent), m_model(std::move(model))
{
    resize(102, 23);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_InputMethodEnabled, false);

    connect(m_model.get(), &DatePickerModel::Repaint, this, qOverload<>(&QWidget::update));
    connect(m_model.get(), &DatePickerModel::SizesStale, this, &TCustomPlioDateTimePicker::sizesStale);
    connect(m_model.get(), &DatePickerModel::OnChange, this, &TCustomPlioDateTimePicker::OnChange);
    connect(m_model.get(), &DatePickerModel::OnEditingDone, this, &TCustomPlioDateTimePicker::OnEditingDone);
    connect(m_model.get(), &DatePickerModel::FocusWanted, this, &TCustomPlioDateTimePicker::FocusIfPossible);

    // m_doNotArrange starts true, so SetDateMode can create the button without laying out a
    // half-built control; the flag is cleared last and one arrangement follows.
    updateTextEnabled();
    SetDateMode(dmComboBox);
    m_doNotArrange = false;
    ArrangeChildControls();
}

TCustomPlioDateTimePicker::~TCustomPlioDateTimePicker()
{
    m_doNotArrange = true;
    CloseCalendarNow();
    // m_model is destroyed after this body, and nothing it emits then may reach a picker that is
    // being taken apart.
    disconnect(m_model.get(), nullptr, this, nullptr);
}

// ---------------------------------------------------------------------- settings

void TCustomPlioDateTimePicker::SetKind(TDateTimeKind kind)
{
    m_model->SetKind(kind);
    // The kind takes part in the choice of button: in dmComboBox mode, dtkTime has up-down buttons
    // instead of the arrow.
    chooseButton();
}

void TCustomPlioDateTimePicker::SetArrowShape(TArrowShape shape)
{
    if (shape == m_arrowShape)
        return;
    m_arrowShape = shape;
    if (m_arrowButton)
        m_arrowButton->SetGlyph(DrawArrowGlyph(shape));
}

void TCustomPlioDateTimePicker::SetDateMode(TDTDateMode mode)
{
    m_dateMode = mode;
    chooseButton();
}

// Both directions end in ArrangeChildControls, which recomputes the text's enabled state. Removing
// an unticked box therefore enables the text again in an enabled picker, since Checked() is true
// without a box.
void TCustomPlioDateTimePicker::SetShowCheckBox(bool on)
{
    if (on == ShowCheckBox())
        return;
    if (on) {
        m_checkBox = new TDTCheckBox(this);
        connect(m_checkBox, &QCheckBox::toggled, this, [this] {
            updateTextEnabled();
            FocusIfPossible();
            emit OnCheckBoxChange(m_checkBox);
            update();
        });
        m_checkBox->show();
    } else {
        delete m_checkBox;
        m_checkBox = nullptr;
    }
    updateGeometry();
    ArrangeChildControls();
}

bool TCustomPlioDateTimePicker::Checked() const
{
    return !m_checkBox || m_checkBox->isChecked();
}

void TCustomPlioDateTimePicker::SetChecked(bool on)
{
    // A real change emits toggled, so the handler set up in SetShowCheckBox runs here too: it
    // tries to take the focus and emits OnCheckBoxChange. Without a box the value is not kept.
    if (m_checkBox)
        m_checkBox->setChecked(on);
    updateTextEnabled();
    update();
}

void TCustomPlioDateTimePicker::SetAutoButtonSize(bool on)
{
    if (on == m_autoButtonSize)
        return;
    m_autoButtonSize = on;
    ArrangeChildControls();
}

void TCustomPlioDateTimePicker::SetAutoSize(bool on)
{
    if (on == m_autoSize)
        return;
    m_autoSize = on;
    ArrangeChildControls();
}

QString TCustomPlioDateTimePicker::DisplayText() const
{
    return m_model->DisplayText(hasFocus());
}

QWidget *TCustomPlioDateTimePicker::ArrowButton() const
{
    return m_arrowButton;
}

QWidget *TCustomPlioDateTimePicker::UpDown() const
{
    return m_upDown;
}

QCheckBox *TCustomPlioDateTimePicker::CheckBox() const
{
    return m_checkBox;
}

// ---------------------------------------------------------------------- child controls

void TCustomPlioDateTimePicker::chooseButton()
{
    enum class Button { None, Arrow, UpDown };
    // Old buttons are removed before a new one is made, so at most one of m_arrowButton and
    // m_upDown is set. dmNone leaves neither.
    Button wanted = Button::None;
    if (m_dateMode == dmComboBox && Kind() != dtkTime)
        wanted = Button::Arrow;
    else if (m_dateMode != dmNone)
        wanted = Button::UpDown;

    if (wanted != Button::Arrow && m_arrowButton) {
        CloseCalendarNow();
        delete m_arrowButton;
        m_arrowButton = nullptr;
    }
    if (wanted != Button::UpDown && m_upDown) {
        delete m_upDown;
        m_upDown = nullptr;
    }
    if (wanted == Button::Arrow && !m_arrowButton) {
        CloseCalendarNow();
        m_arrowButton = new TDTSpeedButton(this);
        m_arrowButton->SetGlyph(DrawArrowGlyph(m_arrowShape));
        m_calendarMayDrop = true;
        m_arrowButton->show();
    }
    if (wanted == Button::UpDown && !m_upDown) {
        m_upDown = new TDTUpDown(this);
        m_upDown->show();
    }
    updateGeometry();
    ArrangeChildControls();
}

int TCustomPlioDateTimePicker::buttonWidth() const
{
    // At the initial height of 23 the client height is 19, so automatic sizing gives 19 * 9 / 10 =
    // 17 for the arrow and 19 * 79 / 100 = 15 for the up-down, the same as the fixed widths.
    const int clientHeight = height() - 2 * FrameWidth;
    if (m_arrowButton)
        return m_autoButtonSize ? clientHeight * 9 / 10 : ArrowWidth;
    if (m_upDown)
        return m_autoButtonSize ? clientHeight * 79 / 100 : UpDownWidth;
    return 0;
}

void TCustomPlioDateTimePicker::ArrangeChildControls()
{
    if (m_doNotArrange)
        return;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // In a control of 102 by 23 the client area is 98 by 19 from (2, 2). Left to right, a button
    // of 17 starts at 2 + 98 - 17 = 83 and the check box at 4.
    const QRect client = rect().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
    if (m_checkBox) {
        const QSize box = m_checkBox->sizeHint();
        const int x = rtl ? client.x() + client.width() - CheckBoxSpacing - box.width() : client.x() + CheckBoxSpacing;
        m_checkBox->setGeometry(x, client.y() + (client.height() - box.height()) / 2, box.width(), box.height());
        m_checkBox->raise();
    }
    if (QWidget *button = m_arrowButton ? static_cast<QWidget *>(m_arrowButton) : m_upDown) {
        const int width = buttonWidth();
        const int x = rtl ? client.x() : client.x() + client.width() - width;
        button->setGeometry(x, client.y(), width, client.height());
        button->raise();
    }
    updateTextEnabled();
    updateGeometry();
    // A layout that holds the picker decides its size. Outside one, the resize can bring a
    // resizeEvent and a second pass through here; sizeHint does not depend on the current size, so
    // that pass asks for the same size and the recursion ends.
    if (m_autoSize) {
        const QWidget *parent = parentWidget();
        const bool inLayout = parent && parent->layout() && parent->layout()->indexOf(const_cast<TCustomPlioDateTimePicker *>(this)) >= 0;
        const QSize preferred = sizeHint();
        if (!inLayout && preferred != size())
            resize(preferred);
    }
    update();
}

void TCustomPlioDateTimePicker::updateTextEnabled()
{
    // The check box is left out, so an unticked picker can be ticked again. The buttons are
    // disabled explicitly, and Qt keeps such a child disabled when its parent is enabled, so
    // EnabledChange has to come back here.
    const bool on = isEnabled() && Checked();
    m_model->SetTextEnabled(on);
    if (m_arrowButton)
        m_arrowButton->setEnabled(on);
    if (m_upDown)
        m_upDown->setEnabled(on);
}

void TCustomPlioDateTimePicker::sizesStale()
{
    m_sizesStale = true;
    if (!m_doNotArrange)
        ArrangeChildControls();
}

QImage TCustomPlioDateTimePicker::DrawArrowGlyph(TArrowShape shape)
{
    std::vector<QPoint> points;
    switch (shape) {
    case asClassicSmaller:
        points = {{1, 2}, {7, 2}, {4, 5}};
        break;
    case asClassicLarger:
        points = {{0, 1}, {8, 1}, {4, 5}};
        break;
    case asModernSmaller:
        points = {{1, 2}, {2, 1}, {4, 3}, {6, 1}, {7, 2}, {4, 5}};
        break;
    case asModernLarger:
        points = {{0, 1}, {1, 0}, {4, 3}, {7, 0}, {8, 1}, {4, 5}};
        break;
    case asYetAnotherShape:
        points = {{0, 1}, {1, 0}, {2, 1}, {6, 1}, {7, 0}, {8, 1}, {4, 5}};
        break;
    }
    QImage glyph(9, 6, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    const QColor colour(0x5A, 0x66, 0x8D);
    painter.setPen(colour);
    painter.setBrush(colour);
    painter.drawPolygon(points.data(), static_cast<int>(points.size()));
    return glyph;
}

// ---------------------------------------------------------------------- sizes

const PickerTextMetrics &TCustomPlioDateTimePicker::TextMetrics() const
{
    // Measures on first use after sizesStale. Const methods such as sizeHint can be the first to
    // ask, so the cache and its flag are mutable.
    if (m_sizesStale) {
        m_metrics = m_model->MeasureText(fontMetrics());
        m_sizesStale = false;
    }
    return m_metrics;
}

QPoint TCustomPlioDateTimePicker::TextOrigin() const
{
    // Without a check box the text starts at (4, 4); a box 13 pixels wide moves x to 4 + 2 + 13 =
    // 19. Right to left, width 102 and text 60 give 102 - 4 - 60 = 38.
    const int y = FrameWidth + BorderWidth;
    int x = y;
    if (m_checkBox)
        x += CheckBoxSpacing + m_checkBox->width();
    if (layoutDirection() == Qt::RightToLeft)
        x = width() - x - TextMetrics().textWidth;
    return {x, y};
}

QSize TCustomPlioDateTimePicker::sizeHint() const
{
    const PickerTextMetrics &m = TextMetrics();
    // Works out the button from the preferred height, where buttonWidth takes the current one.
    // Text of 70 by 15 with the fixed arrow and no check box gives a height of 4 + 15 + 4 = 23 and
    // a width of 2 + 2 + 17 + 70 + 4 = 95.
    int originX = BorderWidth;
    if (m_checkBox)
        originX += CheckBoxSpacing + m_checkBox->sizeHint().width();
    const int originY = BorderWidth;
    const int height = 2 * originY + m.textHeight + 2 * FrameWidth;
    const int clientHeight = height - 2 * FrameWidth;
    int button = 0;
    if (m_arrowButton)
        button = m_autoButtonSize ? clientHeight * 9 / 10 : ArrowWidth;
    else if (m_upDown)
        button = m_autoButtonSize ? clientHeight * 79 / 100 : UpDownWidth;
    return {originX + originY + button + m.textWidth + 2 * FrameWidth, height};
}

// ---------------------------------------------------------------------- painting

void TCustomPlioDateTimePicker::paintEvent(QPaintEvent *)
{
    const PickerTextMetrics &m = TextMetrics();
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.lineWidth = FrameWidth;
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    painter.fillRect(rect(), palette().color(QPalette::Base));
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);

    const bool textEnabled = m_model->TextEnabled();
    const QColor textColour = palette().color(textEnabled ? QPalette::Active : QPalette::Disabled, QPalette::Text);
    const QPoint origin = TextOrigin();
    const int clientHeight = height() - 2 * FrameWidth;
    // Centres the text in a taller control: with text 15 high, height 23 puts top at 4, and height
    // 33, with 10 pixels to spare, at 9.
    const int top = origin.y() + (clientHeight - (2 * BorderWidth + m.textHeight)) / 2;
    painter.setPen(textColour);

    // Once the enabled control has the focus the parts are drawn even for a null date, so the
    // selected part can be shown.
    if (m_model->HasNullDate() && !m_model->TextForNullDate().isEmpty() && (!textEnabled || !hasFocus())) {
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRect area = rtl ? QRect(FrameWidth, top, origin.x() + m.textWidth - FrameWidth, m.textHeight)
                               : QRect(origin.x(), top, width() - FrameWidth - origin.x(), m.textHeight);
        painter.drawText(area, (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                         m_model->TextForNullDate());
        return;
    }

    const int highlighted = textEnabled && hasFocus() ? m_model->SelectedPart() : 0;
    int lastDate = 0;
    int lastTime = 0;
    // Finds the last visible date part (1 to 3) and time part (4 to 7), since a separator goes
    // only between visible parts: with 4 and 5 shown, lastTime is 5 and one time separator follows
    // part 4. Part 8 gets a space before it instead.
    for (int p = 1; p <= 7; ++p) {
        if (!m_model->IsPartHidden(p))
            (p <= 3 ? lastDate : lastTime) = p;
    }
    const bool hasTime = m.timeWidth > 0;
    int x = origin.x();
    // Draws one piece and moves x past it. A part's width comes from the metrics, not its text, so
    // a single digit does not shift the parts after it.
    auto cell = [&](int width, const QString &text, bool selected) {
        const QRect r(x, top, width, m.textHeight);
        if (selected) {
            painter.fillRect(r, palette().color(QPalette::Highlight));
            painter.setPen(palette().color(QPalette::HighlightedText));
        }
        painter.drawText(r, Qt::AlignRight | Qt::AlignVCenter, text);
        if (selected)
            painter.setPen(textColour);
        x += width;
    };
    for (int p = 1; p <= 8; ++p) {
        if (m_model->IsPartHidden(p))
            continue;
        const TDateTimePart kind = m_model->PartKind(p);
        int width = 2 * m.digitWidth;
        if (kind == dtpYear)
            width = 4 * m.digitWidth;
        else if (kind == dtpMiliSec)
            width = 3 * m.digitWidth;
        else if (kind == dtpAMPM)
            width = m.amPmWidth;
        if (p == 8 && lastTime > 0)
            x += m.digitWidth;
        cell(width, m_model->PartText(p), p == highlighted);
        if (p <= 3) {
            if (p < lastDate) {
                cell(m.dateSeparatorWidth, m_model->DateSeparator(), false);
            } else {
                if (m_model->TrailingSeparator())
                    cell(m.trailingSeparatorWidth, m_model->DateSeparator().trimmed(), false);
                if (hasTime)
                    x += 2 * m.digitWidth;
            }
        } else if (p < lastTime) {
            cell(m.timeSeparatorWidth, m_model->TimeSeparator(), false);
        }
    }
}

// ---------------------------------------------------------------------- keyboard and mouse

void TCustomPlioDateTimePicker::keyPressEvent(QKeyEvent *event)
{
    DatePickerModel::UserChangeScope user(*m_model);
    int key = event->key();
    if (TextEnabled())
        emit OnKeyDown(key, event->modifiers());
    bool consumed = key == 0;
    bool handled = consumed;
    // Works even while the text is disabled, which is how the keyboard ticks the box again.
    if (key == Qt::Key_Space && m_checkBox) {
        m_checkBox->toggle();
        handled = true;
    }
    if (!consumed) {
        consumed = m_model->KeyDown(key, event->modifiers().testFlag(Qt::KeypadModifier));
        // With the text enabled, N and Escape count as handled even when the model does not
        // consume them, so the parent does not get them. A read-only picker makes no such
        // exception for Escape.
        handled = handled || consumed
            || (TextEnabled() && (key == Qt::Key_N || (key == Qt::Key_Escape && !m_model->EffectiveReadOnly())));
    }
    // The typed characters follow unless the key was consumed.
    if (!consumed && TextEnabled()) {
        for (QChar c : event->text())
            handled = keyPress(c) || handled;
    }
    // Keys the picker leaves alone (Enter for a dialog's default button, the window's
    // own keys) go on to the parent.
    event->setAccepted(handled);
}

bool TCustomPlioDateTimePicker::keyPress(QChar key)
{
    // A Thai keyboard's digits are the day, month and year's digits too.
    if (const int digit = DigitValue(key); digit >= 0)
        key = QChar(u'0' + digit);
    DatePickerModel::UserChangeScope user(*m_model);
    // Judged before OnKeyPress runs, so the result is about the typed character and not a
    // handler's replacement.
    const bool wanted = (key >= QLatin1Char('0') && key <= QLatin1Char('9'))
        || (m_model->SelectedPart() == 8 && QStringLiteral("aApP").contains(key));
    emit OnKeyPress(key);
    if (key.isNull())
        return true;
    m_model->KeyPress(key);
    return wanted;
}

void TCustomPlioDateTimePicker::mousePressEvent(QMouseEvent *event)
{
    if (!TextEnabled()) {
        FocusIfPossible();
        return;
    }
    // Must precede the change of selection: the digits typed so far belong to the part selected
    // until now.
    m_model->ApplyTypedText();
    if (!FocusIfPossible())
        return;
    // The model gets x counted from the start of the text: a click at 50 with the origin at 19
    // becomes 31.
    m_model->SelectPartAt(static_cast<int>(event->position().x()) - TextOrigin().x(), TextMetrics());
}

void TCustomPlioDateTimePicker::wheelEvent(QWheelEvent *event)
{
    if (!TextEnabled()) {
        event->ignore();
        return;
    }
    m_model->ApplyTypedText();
    if (FocusIfPossible())
        m_model->SelectPartAt(static_cast<int>(event->position().x()) - TextOrigin().x(), TextMetrics());
    if (!m_model->EffectiveReadOnly()) {
        const QPoint delta = event->angleDelta();
        // Only the sign counts: a delta of 240 is still one step, and -120 is one step down. A
        // purely horizontal turn uses x.
        const int steps = delta.y() != 0 ? delta.y() : delta.x();
        m_model->StepSelectedPart(steps >= 0);
    }
    event->accept();
}

void TCustomPlioDateTimePicker::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

// Confirming the edit is tied to the focus: EditingDone runs on a real loss, while a popup taking
// the keyboard returns early and leaves the typed text pending.
void TCustomPlioDateTimePicker::focusOutEvent(QFocusEvent *event)
{
    // The drop-down calendar taking the keyboard is no leaving of the control.
    if (event->reason() == Qt::PopupFocusReason
        || (m_calendarForm && QApplication::activePopupWidget() == m_calendarForm))
        return;
    QWidget::focusOutEvent(event);
    update();
    m_model->EditingDone();
}

void TCustomPlioDateTimePicker::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::EnabledChange:
        updateTextEnabled();
        update();
        break;
    case QEvent::FontChange:
        sizesStale();
        break;
    case QEvent::LayoutDirectionChange:
        ArrangeChildControls();
        break;
    default:
        break;
    }
}

void TCustomPlioDateTimePicker::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ArrangeChildControls();
}

void TCustomPlioDateTimePicker::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ArrangeChildControls();
}

// ---------------------------------------------------------------------- calendar and focus

void TCustomPlioDateTimePicker::ToggleCalendar()
{
    FocusIfPossible();
    // With m_calendarMayDrop off, the click closes what is open and switches the flag on, so
    // another click is needed to drop the calendar. With it on, a calendar already open is left
    // alone.
    if (m_calendarMayDrop) {
        if (!m_model->EffectiveReadOnly() && !m_calendarForm) {
            m_calendarForm = TDTCalendarForm::CreateForPicker(nullptr, this);
            m_calendarForm->show();
        }
    } else {
        CloseCalendarNow();
        m_calendarMayDrop = true;
    }
}

void TCustomPlioDateTimePicker::CloseCalendarNow()
{
    // Takes no date. The local pointer stays usable if m_calendarForm is cleared during these
    // calls, and deleteLater lets a form's handler still on the stack finish.
    if (TDTCalendarForm *form = m_calendarForm) {
        form->DetachFromPicker();
        form->hide();
        form->deleteLater();
    }
    m_calendarForm = nullptr;
}

TDTCalendarForm *TCustomPlioDateTimePicker::CalendarForm() const
{
    return m_calendarForm;
}

void TCustomPlioDateTimePicker::forgetCalendarForm()
{
    m_calendarForm = nullptr;
}

void TCustomPlioDateTimePicker::NotifyDropDown()
{
    emit OnDropDown();
}

void TCustomPlioDateTimePicker::NotifyCloseUp()
{
    emit OnCloseUp();
}

bool TCustomPlioDateTimePicker::FocusIfPossible()
{
    // Held while setFocus sends its focus events, so that they do not confirm an edit in progress.
    DatePickerModel::EditingDoneSuppression keep(*m_model);
    const QWidget *form = window();
    if (form->isVisible() && form->isEnabled() && isVisible() && isEnabled() && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::OtherFocusReason);
    return hasFocus();
}

void TCustomPlioDateTimePicker::UpDownClick(bool up)
{
    FocusIfPossible();
    if (m_model->EffectiveReadOnly())
        return;
    // Begun after the read-only check, so a refused click does not count as a user's change. Typed
    // digits are applied before the step.
    DatePickerModel::UserChangeScope user(*m_model);
    m_model->ApplyTypedText();
    m_model->StepSelectedPart(up);
}
