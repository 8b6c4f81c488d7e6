#pragma once

#include <QDialog>

// The signature settings.  Created at start and kept for the whole run; its
// own subsystem gives it its controls.
class TSigFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TSigFrm(QWidget *parent = nullptr);
};

// The window while the program runs; null before and after.
extern TSigFrm *SigFrm;
