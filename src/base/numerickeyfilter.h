#pragma once

class QLineEdit;

// Puts the decimal key rule (numerickey.h) on a line edit: every key that
// types a character is judged before the edit sees it. Keys that belong to
// the dialog (Enter, Escape, Tab) and keys that type nothing (arrows,
// Delete) pass. An input method stays on: what it commits is judged the same
// way, full-width digits taken as digits. The filter lives as long as the edit.
void InstallNumericKeyFilter(QLineEdit *edit);
