#pragma once

#include <QDialog>

// The print window and report dispatcher.  Created at start and kept for the whole run; its
// own subsystem gives it its controls.
class TPrnFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TPrnFrm(QWidget *parent = nullptr);
};

// The window while the program runs; null before and after.
extern TPrnFrm *PrnFrm;
