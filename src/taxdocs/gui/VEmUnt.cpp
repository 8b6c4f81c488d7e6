#include "taxdocs/gui/VEmUnt.h"

TVEmFrm *VEmFrm = nullptr;

TVEmFrm::TVEmFrm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("VEmFrm"));
    setWindowTitle(QStringLiteral("หนังสือรับรองภาษีจ้างเหมา"));
}
