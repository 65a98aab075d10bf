#pragma once

class MessageBoxes;

// The messages of the merge panel. The lookup's refusals that read the same (empty box, shipped,
// merged) are the roll lookup's own (lookup_messages.h).

// Application title, no icon, OK.
void showSameRollNumberMessage(MessageBoxes &messages);
void showMergeRollNotFoundMessage(MessageBoxes &messages);
// Application title, information icon, OK.
void showEnterBaseRollFirstMessage(MessageBoxes &messages);
// "Error", exclamation icon, OK.
void showNoBaseRollMessage(MessageBoxes &messages);
void showNoMergedRollMessage(MessageBoxes &messages);
void showMergedWeightNotNumberMessage(MessageBoxes &messages);
// "저장완료", no icon, OK.
void showMergeDoneMessage(MessageBoxes &messages);
void showMergeCancelledMessage(MessageBoxes &messages);
// "Warning", exclamation icon, OK.
void showMergeFailedMessage(MessageBoxes &messages);
void showMergeCancelFailedMessage(MessageBoxes &messages);
