#pragma once

#include "ui/dialogs/activation_filled_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPixmap;
class QPushButton;
class TZelkStaticText;

// The preferences: the interface language, the check for updates at start, the root URL in use, the
// place of the Sparkle.framework folder and the signatures of the releases. The caller fills the fields,
// shows the dialog modally and takes the results back when Ok is true. A language chosen here is applied at
// once, everywhere.
class PrefsDlg : public ActivationFilledDialog {
    Q_OBJECT

public:
    static PrefsDlg& Instance();

    bool Ok = false;
    double Longueur = 0;  // handed back unchanged: the dialog has no control for it
    int Unit = 0;         // handed back unchanged
    int Orientation = 1;  // 1 portrait, 2 landscape

    QCheckBox* CBUpdAtStart = nullptr;
    QLabel* STOrientation = nullptr;
    QLabel* STLangage = nullptr;
    QCheckBox* CBPortrait = nullptr;
    QCheckBox* CBLandscape = nullptr;
    QComboBox* PPLangage = nullptr;
    QLabel* STRootName = nullptr;
    QLineEdit* EFRoot = nullptr;
    TZelkStaticText* STFramework = nullptr;
    QLineEdit* EFFramework = nullptr;
    QPushButton* BBFramwork = nullptr;
    QLabel* STSignatures = nullptr;
    QComboBox* PPSignatures = nullptr;  // in the order of settings::Signatures: DSA, both, EdDSA
    QLabel* ImageWell1 = nullptr;
    QPushButton* PBOk = nullptr;
    QPushButton* PBCancel = nullptr;

    void SetPicture(const QPixmap& picture);

    // Refreshes the controls from the settings; runs on every activation.
    void Init();
    void Event_Activate() override { Init(); }

    // --- Handlers ---
    void PPLangage_Change();
    void CBPortrait_Action();
    void CBLandscape_Action();
    void BBFramwork_Action();
    void PBOk_Action();
    void PBCancel_Action();

    // Escape and every other way of closing the dialog count as Cancel.
    void reject() override;

private:
    PrefsDlg();
    void ApplyCaptions();
    // Fills PPLangage in the language in force and selects the current choice, without counting as a
    // choice of the user.
    void FillLanguages();
    void PlaceControls();
    // Captions longer than their design room (German, large screen fonts) widen their controls.
    void FitCaptions();

    bool filling_ = false;
};
