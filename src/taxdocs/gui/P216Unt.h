#pragma once

#include <QDialog>

// The form 5110 transmittal letter parameters.  Created at start and kept for the whole run; its
// own subsystem gives it its controls.
class TP216Frm : public QDialog
{
    Q_OBJECT

public:
    explicit TP216Frm(QWidget *parent = nullptr);
};

// The window while the program runs; null before and after.
extern TP216Frm *P216Frm;
