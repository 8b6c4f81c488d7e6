#include "foundation/gui/datepicker/DBPlioDateTimePicker.h"

TDBPlioDateTimePicker::TDBPlioDateTimePicker(QWidget *parent)
    : TCustomPlioDateTimePicker(std::make_unique<DBDatePickerModel>(), parent)
{
    connect(&DBModel(), &DBDatePickerModel::FieldUnreadable, this, &TDBPlioDateTimePicker::FieldUnreadable);
}
