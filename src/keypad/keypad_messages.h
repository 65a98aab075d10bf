#pragma once

class MessageBoxes;

// A defect-weight total above the roll weight: titled "Server Error", error icon, OK button.
void showOverWeightMessage(MessageBoxes &messages);
