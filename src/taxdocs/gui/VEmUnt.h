#pragma once

#include <QDialog>

// The contract workers' tax certificates.  Created at start and kept for the whole run; its
// own subsystem gives it its controls.
class TVEmFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TVEmFrm(QWidget *parent = nullptr);
};

// The window while the program runs; null before and after.
extern TVEmFrm *VEmFrm;
