#include "taxdocs/gui/P203Unt.h"

TP203Frm *P203Frm = nullptr;

TP203Frm::TP203Frm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("P203Frm"));
    setWindowTitle(QStringLiteral("หนังสือตัดโอนอัตรา แบบ 5110"));
}
