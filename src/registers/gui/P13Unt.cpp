#include "registers/gui/P13Unt.h"

TP13Frm *P13Frm = nullptr;

TP13Frm::TP13Frm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("P13Frm"));
    setWindowTitle(QStringLiteral("สรุปตามหน่วยย่อย"));
}
