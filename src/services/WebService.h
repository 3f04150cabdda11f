#pragma once

class QWidget;

// Offers the menu registration with the framework after a generation run.
// Placeholder until the menu registration dialog is built: it does nothing.
void ShowMenuRegistrationPlaceholder(QWidget *parent = nullptr);
