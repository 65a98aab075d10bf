#pragma once

class MessageBoxes;

// More active inspectors in the team than the grid can hold.
void showTooManyWorkers(MessageBoxes &messages);
