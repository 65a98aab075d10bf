#pragma once

class MessageBoxes;

// The refusals of the roll lookup; each has the application title, no icon and an OK button.
void showEmptyRollNumberMessage(MessageBoxes &messages);
void showRollNotFoundMessage(MessageBoxes &messages);
void showRollShippedMessage(MessageBoxes &messages);
void showRollMergedMessage(MessageBoxes &messages);
