/*
 * Holds a pointer to each control of the main window, grouped by the panel the control sits on, so
 * that handlers reach a control by the name the window gives it. Every member starts as nullptr
 * ({} value-initialises each array slot), and a slot stays so until the window fills it. An
 * array's size is one past the highest index it can hold, since an element's own index is its
 * slot: BTN_S(4) is the last of its five.
 */
#pragma once

#include <array>

class QLabel;
class QPushButton;
class QWidget;
class QFrame;
class QTimer;
class TextBox;
class ClickLabel;
class Panel3D;
class WorkerGrid;

// Every control of the main window. Arrays are indexed as the window names their elements
// (BTN_S(1) is BTN_S[1]); an index the window does not have holds nullptr.
struct Controls {
    // Window level
    QWidget *Picture1 = nullptr;
    QWidget *Picture4 = nullptr;

    // Touch keypad
    std::array<QPushButton *, 27> BTN_STR{};
    // Thirteen keypad number keys, BTN_NUM(0) to BTN_NUM(12).
    std::array<QPushButton *, 13> BTN_NUM{};

    // Top bar
    QLabel *LBLDATE1 = nullptr;
    QLabel *LBLDN = nullptr;
    ClickLabel *LBL = nullptr;
    QLabel *LBLDATE = nullptr;
    // Their colours show SignedIn's chosen station, numbered 1 to 4.
    std::array<QPushButton *, 5> BTN_S{};
    QTimer *Timer1 = nullptr;

    // Screen panels
    Panel3D *SP1 = nullptr;
    Panel3D *SP2 = nullptr;
    Panel3D *SPWORKER = nullptr;
    Panel3D *SPBarcode = nullptr;
    Panel3D *SPPoor = nullptr;
    Panel3D *SPFAB_MERGE = nullptr;
    Panel3D *SPMSG = nullptr;

    // SP1 (home)
    Panel3D *SSPanel3 = nullptr;
    QLabel *Picture2 = nullptr;

    // SP2 (exit code)
    Panel3D *SSPanel6 = nullptr;
    std::array<QLabel *, 2> Label13{};
    TextBox *TXTPW = nullptr;
    QPushButton *cmdEXIT = nullptr;

    // SPWORKER (inspector choice)
    Panel3D *SSPanel26 = nullptr;
    std::array<QLabel *, 2> Label12{};
    QLabel *lblEMP_PAGE = nullptr;
    std::array<QPushButton *, 2> cmdMOVE{};
    QPushButton *BTNCLOSE = nullptr;
    // The grid where an inspector is chosen; that choice sets SignedIn's code and label.
    WorkerGrid *SS2 = nullptr;
    std::array<QPushButton *, 5> cmdWORKER_TEAM{};
    QFrame *Line1 = nullptr;

    // SPBarcode (roll-number entry)
    Panel3D *SSPanel2 = nullptr;
    QLabel *Label16 = nullptr;
    QLabel *lTitle3 = nullptr;
    // A button, not a label, though it shows SignedIn::InspectorLabel, "NAME\r\n(CODE)" on two
    // lines.
    QPushButton *LBLWORKER = nullptr;
    QLabel *lTitle4 = nullptr;
    TextBox *TxtBarcode = nullptr;
    QPushButton *CmdBarCode_Ok = nullptr;
    QPushButton *CmdBarCode_Cancel = nullptr;
    QLabel *LBLWORK_CODE = nullptr;

    // SPPoor (roll card) and its registration panels
    Panel3D *SSPanel5 = nullptr;
    // LBLPoor(37) shows the signed-in inspector; 45 is the highest index the 46 slots hold.
    std::array<QLabel *, 46> LBLPoor{};
    std::array<QLabel *, 15> LBDPoor{};
    QPushButton *CMDPoor_SUB1 = nullptr;
    QPushButton *CMDPoor_SUB2 = nullptr;
    QPushButton *BtnFAB_MERGE = nullptr;
    QPushButton *CMDPoor_EXIT = nullptr;
    Panel3D *SSPanel7 = nullptr;
    QLabel *Picture10 = nullptr;
    QLabel *Picture11 = nullptr;
    QLabel *Picture12 = nullptr;
    QLabel *Picture13 = nullptr;
    Panel3D *SPPoor_SUB1 = nullptr;
    Panel3D *SPPoor_SUB2 = nullptr;
    std::array<QPushButton *, 13> CMD_SUB1{};
    std::array<QPushButton *, 13> CMD_SUB2{};
    std::array<Panel3D *, 13> SSPPoor_SUB1{};
    std::array<Panel3D *, 13> SSPPoor_SUB2{};
    // Boxes the keypad types into by element: KeypadTarget::indexAmong(13) gives -1 for an index
    // outside 0 to 12.
    std::array<TextBox *, 13> txtPoor_SUB1{};
    std::array<TextBox *, 13> txtPoor_SUB2{};
    QPushButton *SPPoor_SUB1_SAVE = nullptr;
    QPushButton *SPPoor_SUB2_SAVE = nullptr;
    QPushButton *SPPoor_SUB1_EXIT = nullptr;
    QPushButton *SPPoor_SUB2_EXIT = nullptr;

    // SPFAB_MERGE (merge)
    Panel3D *SSPanel4 = nullptr;
    Panel3D *SPSTD = nullptr;
    Panel3D *SP_MRG = nullptr;
    std::array<TextBox *, 2> TXTMEG_BARCODE{};
    std::array<QPushButton *, 2> CmdMer_OK{};
    std::array<QPushButton *, 2> CmdMer_Cancel{};
    QLabel *LBLSTD_FAB = nullptr;
    QLabel *LBLMRG_FAB = nullptr;
    // Thirty-five standard and 23 merged value labels; indexes past 34 and 22 have no slot.
    std::array<QLabel *, 35> LBLSTD{};
    std::array<QLabel *, 23> LBLMRG{};
    QLabel *LBLMake = nullptr;
    QLabel *LBLBad = nullptr;
    QLabel *LBLTot = nullptr;
    QPushButton *CmdMer_OK1 = nullptr;
    QPushButton *CMD_DEL = nullptr;
    QPushButton *CmdMer_Cancel1 = nullptr;

    // SPMSG (picture message)
    std::array<QLabel *, 2> PMSG{};
    QPushButton *CMDMSG = nullptr;
};
