#pragma once

#include <QDialog>

// The direct-pay data for the Comptroller General's Department.  Created at start and kept for the whole run; its
// own subsystem gives it its controls.
class TSljFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TSljFrm(QWidget *parent = nullptr);
};

// The window while the program runs; null before and after.
extern TSljFrm *SljFrm;
