#pragma once

struct Controls;
class QWidget;

// Each builder creates one part of the window with its controls' names, faces and first states.
void buildKeypad(Controls &ui, QWidget *picture4);
void buildTopBar(Controls &ui, QWidget *picture1);
void buildHomePanels(Controls &ui, QWidget *picture1);
void buildWorkerPanel(Controls &ui, QWidget *picture1);
void buildBarcodePanel(Controls &ui, QWidget *picture1);
void buildRollCard(Controls &ui, QWidget *picture1);
void buildRegistrationPanels(Controls &ui, QWidget *card);
void buildMergePanel(Controls &ui, QWidget *picture1);
void buildMessagePanel(Controls &ui, QWidget *picture1);
