#include "taxdocs/gui/P216Unt.h"

TP216Frm *P216Frm = nullptr;

TP216Frm::TP216Frm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("P216Frm"));
    setWindowTitle(QStringLiteral("หนังสือนำส่งแบบ 5110"));
}
