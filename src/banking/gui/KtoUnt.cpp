#include "banking/gui/KtoUnt.h"

TKtoFrm *KtoFrm = nullptr;

TKtoFrm::TKtoFrm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("KtoFrm"));
    setWindowTitle(QStringLiteral("KTB Online"));
}
