#include "registers/gui/SigUnt.h"

TSigFrm *SigFrm = nullptr;

TSigFrm::TSigFrm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SigFrm"));
    setWindowTitle(QStringLiteral("กำหนดลายเซ็นต์"));
}
