#include "taxdocs/gui/P202Unt.h"

TP202Frm *P202Frm = nullptr;

TP202Frm::TP202Frm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("P202Frm"));
    setWindowTitle(QStringLiteral("หนังสือรับรองเงินเดือน"));
}
