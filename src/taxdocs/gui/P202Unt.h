#pragma once

#include <QDialog>

// The salary certificate parameters.  Created at start and kept for the whole run; its
// own subsystem gives it its controls.
class TP202Frm : public QDialog
{
    Q_OBJECT

public:
    explicit TP202Frm(QWidget *parent = nullptr);
};

// The window while the program runs; null before and after.
extern TP202Frm *P202Frm;
