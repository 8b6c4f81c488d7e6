#pragma once

#include <QDialog>

// The form 5110 rate-transfer letter parameters.  Created at start and kept for the whole run; its
// own subsystem gives it its controls.
class TP203Frm : public QDialog
{
    Q_OBJECT

public:
    explicit TP203Frm(QWidget *parent = nullptr);
};

// The window while the program runs; null before and after.
extern TP203Frm *P203Frm;
