#pragma once

#include <QDialog>

// The KTB Online transfer list.  Created at start and kept for the whole run; its
// own subsystem gives it its controls.
class TKtoFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TKtoFrm(QWidget *parent = nullptr);
};

// The window while the program runs; null before and after.
extern TKtoFrm *KtoFrm;
