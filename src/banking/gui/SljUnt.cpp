#include "banking/gui/SljUnt.h"

TSljFrm *SljFrm = nullptr;

TSljFrm::TSljFrm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SljFrm"));
    setWindowTitle(QStringLiteral("ข้อมูลจ่ายตรง"));
}
