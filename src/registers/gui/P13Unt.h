#pragma once

#include <QDialog>

// The choice of items for the summary by sub-unit.  Created at start and kept for the whole run; its
// own subsystem gives it its controls.
class TP13Frm : public QDialog
{
    Q_OBJECT

public:
    explicit TP13Frm(QWidget *parent = nullptr);
};

// The window while the program runs; null before and after.
extern TP13Frm *P13Frm;
