#include "registers/gui/PrnUnt.h"

TPrnFrm *PrnFrm = nullptr;

TPrnFrm::TPrnFrm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PrnFrm"));
    setWindowTitle(QStringLiteral("พิมพ์รายงาน"));
}
