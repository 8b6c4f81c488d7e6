#pragma once

class QWidget;

// Warns, in an information box with OK, when the user's language is not Thai:
// Thai text in files for outside agencies may then come out wrong.
void CheckThaiLocale(QWidget *parent = nullptr);
