/*
 * The preferences dialog, built once with fixed geometry. ApplyCaptions, registered through
 * l10n::FollowLanguage, sets its captions in the language in force, and Init refreshes the
 * controls on each activation. A user's choice in the language list is applied at once through
 * TamselBasic::SetLangage, which retranslates this dialog as well. The "..." button reruns the
 * Sparkle folder search and shows the result in EFFramework. OK checks the typed root URL before
 * accepting, and every other way out clears Ok.
 */
#include "ui/preferences/preferences_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>

#include <iterator>

#include "logic/bundle/sparkle_installation.h"
#include "logic/l10n/auto_lang_module.h"
#include "logic/l10n/language_events.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/selfupdate/sparkle_module.h"
#include "logic/settings/root_urls.h"
#include "platform/user_interaction.h"
#include "ui/caption_fit.h"
#include "ui/main_window/main_window.h"
#include "ui/program_control.h"
#include "ui/zelk_static_text.h"
#include "util/catalogue.h"
#include "util/single_instance.h"

namespace {

// Changes only the point size, keeping the family and the other font settings.
void SetTextSize(QWidget* widget, int points) {
    QFont font = widget->font();
    font.setPointSize(points);
    widget->setFont(font);
}

}  // namespace

PrefsDlg& PrefsDlg::Instance() {
    return SingleInstance<PrefsDlg>::Get([] { return new PrefsDlg(); });
}

namespace {

// Each caption has one text per interface language, in the order English, French, German. This
// matches TamselBasic::Langage 0, 1 and 2 as PPLangage_Change sets it.
const catalogue::Texts kSignaturesCaption = {"Signatures", "Signatures", "Signaturen"};
// The choices in the order of settings::Signatures.
const catalogue::Texts kSignatureChoices[] = {
    {"DSA (Sparkle 1.x)", "DSA (Sparkle 1.x)", "DSA (Sparkle 1.x)"},
    {"DSA and EdDSA (moving to Sparkle 2)", "DSA et EdDSA (passage à Sparkle 2)",
     "DSA und EdDSA (Wechsel zu Sparkle 2)"},
    {"EdDSA (Sparkle 2)", "EdDSA (Sparkle 2)", "EdDSA (Sparkle 2)"},
};

}  // namespace

PrefsDlg::PrefsDlg()
    : ActivationFilledDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("PrefsDlg");
    setWindowTitle(QString::fromUtf8("Préférences"));
    setModal(true);
    setFixedSize(539, 274);

    // Names and positions a widget. A positive point size resizes its text, and 0 keeps the
    // default font.
    auto place = [this](QWidget* widget, const char* name, QRect rect, int points) {
        widget->setObjectName(name);
        widget->setGeometry(rect);
        if (points > 0) SetTextSize(widget, points);
    };
    auto makeLabel = [this, &place](const char* name, const QString& caption, QRect rect, int points) {
        auto* label = new QLabel(caption, this);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        place(label, name, rect, points);
        return label;
    };
    auto makeCheckBox = [this, &place](const char* name, const QString& caption, QRect rect, int points) {
        auto* box = new QCheckBox(caption, this);
        place(box, name, rect, points);
        return box;
    };
    auto makeButton = [this, &place](const char* name, const QString& caption, QRect rect, int points) {
        auto* button = new QPushButton(caption, this);
        // With autoDefault off, a focused button never becomes the default, so Return in a field
        // always goes to PBOk.
        button->setAutoDefault(false);
        place(button, name, rect, points);
        return button;
    };
    auto makeField = [this, &place](const char* name, QRect rect) {
        auto* field = new QLineEdit(this);
        place(field, name, rect, 10);
        return field;
    };

    CBUpdAtStart = makeCheckBox("CBUpdAtStart", "Sans_titre", {41, 14, 306, 20}, 0);
    STOrientation = makeLabel("STOrientation", "Orientation du papier", {35, 44, 132, 20}, 11);
    STLangage = makeLabel("STLangage", "Choix du langage", {235, 44, 100, 20}, 11);
    CBPortrait = makeCheckBox("CBPortrait", "Portrait", {51, 68, 100, 20}, 11);
    CBLandscape = makeCheckBox("CBLandscape", "Paysage", {51, 93, 100, 20}, 11);
    PPLangage = new QComboBox(this);
    place(PPLangage, "PPLangage", {245, 68, 80, 20}, 11);
    STRootName = makeLabel("STRootName", "Root URL", {223, 100, 67, 20}, 10);
    EFRoot = makeField("EFRoot", {20, 121, 344, 22});

    STFramework = new TZelkStaticText("Sparkle.framework", this);
    STFramework->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    place(STFramework, "STFramework", {206, 145, 100, 20}, 10);
    STFramework->Event_Open();

    EFFramework = makeField("EFFramework", {20, 168, 473, 22});
    BBFramwork = makeButton("BBFramwork", "...", {497, 168, 22, 22}, 0);
    // NoFocus keeps the "..." button out of the tab chain built below.
    BBFramwork->setFocusPolicy(Qt::NoFocus);

    STSignatures = makeLabel("STSignatures", "Signatures", {20, 200, 100, 20}, 10);
    STSignatures->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PPSignatures = new QComboBox(this);
    place(PPSignatures, "PPSignatures", {125, 200, 300, 20}, 10);

    ImageWell1 = new QLabel(this);
    ImageWell1->setAlignment(Qt::AlignCenter);
    place(ImageWell1, "ImageWell1", {391, 14, 128, 128}, 0);

    PBOk = makeButton("PBOk", "Ok", {132, 238, 80, 20}, 11);
    PBOk->setDefault(true);
    PBCancel = makeButton("PBCancel", "Cancel", {308, 238, 80, 20}, 11);

    // Tab follows the controls down the window.
    QWidget* tabOrder[] = {CBUpdAtStart, PPLangage, EFRoot, EFFramework, PPSignatures, PBOk, PBCancel};
    // Links each widget to the next: the 7 widgets give 6 setTabOrder calls, from
    // CBUpdAtStart→PPLangage to PBOk→PBCancel.
    for (size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // activated, not currentIndexChanged: only a choice of the user applies a language.
    connect(PPLangage, &QComboBox::activated, this, [this] { PPLangage_Change(); });
    // clicked fires only for the user, so the setChecked calls in the handlers do not trigger each
    // other.
    connect(CBPortrait, &QCheckBox::clicked, this, [this] { CBPortrait_Action(); });
    connect(CBLandscape, &QCheckBox::clicked, this, [this] { CBLandscape_Action(); });
    connect(BBFramwork, &QPushButton::clicked, this, [this] { BBFramwork_Action(); });
    connect(PBOk, &QPushButton::clicked, this, [this] { PBOk_Action(); });
    connect(PBCancel, &QPushButton::clicked, this, [this] { PBCancel_Action(); });

    l10n::FollowLanguage(this, [this] { ApplyCaptions(); });
}

void PrefsDlg::SetPicture(const QPixmap& picture) { ImageWell1->setPixmap(picture); }

void PrefsDlg::ApplyCaptions() {
    PBOk->setText(TamselBasic::StrOk);
    PBCancel->setText(TamselBasic::StrCancel);
    const QString rootName = TamselBasic::Caption(STRootName->objectName());
    if (!rootName.isNull()) STRootName->setText(rootName);
    const QString checkAtStart = SparkleModule::Caption(CBUpdAtStart->objectName());
    if (!checkAtStart.isNull()) CBUpdAtStart->setText(checkAtStart);

    setWindowTitle(TamselBasic::PrefsDlgTitle);
    STLangage->setText(TamselBasic::STLangageText);
    STOrientation->setText(TamselBasic::STOrientationText);
    STSignatures->setText(catalogue::Text(kSignaturesCaption, TamselBasic::Langage));
    {
        const QSignalBlocker blocker(PPSignatures);
        const int chosen = PPSignatures->currentIndex();
        PPSignatures->clear();
        for (const catalogue::Texts& choice : kSignatureChoices)
            PPSignatures->addItem(catalogue::Text(choice, TamselBasic::Langage));
        PPSignatures->setCurrentIndex(chosen);
    }
    CBPortrait->setText(TamselBasic::CBOrientationPortrait);
    CBLandscape->setText(TamselBasic::CBOrientationLandscape);
    // FillLanguages translates the language list itself. FitCaptions comes last so that widths are
    // measured on the new texts.
    FillLanguages();
    FitCaptions();
}

void PrefsDlg::FitCaptions() {
    using caption_fit::Keep;
    caption_fit::Widen(*STRootName, Keep::Centre);
    caption_fit::Widen(*STLangage, Keep::Centre);
    caption_fit::Widen(*STSignatures, Keep::Left);
    caption_fit::Widen(*PBOk, Keep::Centre);
    caption_fit::Widen(*PBCancel, Keep::Centre);
}

void PrefsDlg::FillLanguages() {
    // filling_ is a second guard beside the blocker: PPLangage_Change returns at once while it is
    // set.
    filling_ = true;
    {
        const QSignalBlocker blocker(PPLangage);
        PPLangage->clear();
        PPLangage->addItems({TamselBasic::AutomaticLangage, TamselBasic::EnglishLangage,
                             TamselBasic::FrenchLangage, TamselBasic::GermanLangage});
        // Index 0 is Automatic; otherwise Langage 0, 1 or 2 selects 1, 2 or 3. Any index out of
        // range, e.g. Langage 5 giving 6, falls back to 0.
        const int choice = AutoLangModule::Automatic ? 0 : TamselBasic::Langage + 1;
        PPLangage->setCurrentIndex(choice >= 0 && choice < PPLangage->count() ? choice : 0);
    }
    filling_ = false;
}

void PrefsDlg::PlaceControls() {
    // The list gets 140 pixels and its caption the same width, so both are centred on one axis
    // below.
    PPLangage->resize(140, PPLangage->height());
    STLangage->resize(PPLangage->width(), STLangage->height());
    // Centred in the strip left of the picture.
    for (QWidget* widget : {static_cast<QWidget*>(STLangage), static_cast<QWidget*>(PPLangage),
                            static_cast<QWidget*>(CBUpdAtStart)}) {
        // x = (picture x − width) / 2, e.g. (391 − 140) / 2 = 125 for the language list.
        widget->move((ImageWell1->x() - widget->width()) / 2, widget->y());
    }
    // Sets y back to 14 and keeps the centred x.
    CBUpdAtStart->move(CBUpdAtStart->x(), 14);
    CBUpdAtStart->show();
    // Fitting comes after the moves, so the captions are fitted at their final positions.
    FitCaptions();
}

void PrefsDlg::Init() {
    CBPortrait->setText(TamselBasic::CBOrientationPortrait);
    CBLandscape->setText(TamselBasic::CBOrientationLandscape);
    // Orientation 1 checks Portrait; any other value, not only 2, checks Landscape.
    CBPortrait->setChecked(Orientation == 1);
    CBLandscape->setChecked(Orientation != 1);
    FillLanguages();
    setWindowTitle(TamselBasic::PrefsDlgTitle);
    STLangage->setText(TamselBasic::STLangageText);
    // The paper orientation is not offered to the user.
    STOrientation->hide();
    CBPortrait->hide();
    CBLandscape->hide();
    PlaceControls();
}

void PrefsDlg::PPLangage_Change() {
    // Ignores the calls made while the list is being filled.
    if (filling_) return;
    const int index = PPLangage->currentIndex();
    if (index < 0) return;
    // Index 0 takes the language from AutoLangModule::GetAutomaticLangage. Any other index turns
    // the automatic choice off and sets Langage to the index minus 1, e.g. 3 gives 2.
    if (index == 0) {
        TamselBasic::Langage = AutoLangModule::GetAutomaticLangage();
    } else {
        AutoLangModule::Automatic = false;
        TamselBasic::Langage = index - 1;
    }
    // Every window, this one included, takes its captions in the new language.
    TamselBasic::SetLangage();
}

void PrefsDlg::CBPortrait_Action() {
    // Exactly one box ends up checked, and Orientation follows Portrait: 1 when it is checked, 2
    // when not.
    Orientation = CBPortrait->isChecked() ? 1 : 2;
    CBLandscape->setChecked(!CBPortrait->isChecked());
}

void PrefsDlg::CBLandscape_Action() {
    Orientation = CBLandscape->isChecked() ? 2 : 1;
    CBPortrait->setChecked(!CBLandscape->isChecked());
}

void PrefsDlg::BBFramwork_Action() {
    using namespace TamselBasic;
    MW& mainWindow = MW::Instance();
    // Runs the full search, which may loop through dialogs and end by asking the program to quit.
    mainWindow.CheckSparkleFolderPath();
    // The check ends the program when the user gives up, unless the user then cancels the quit.
    if (Program().IsQuitting()) return;
    // This is reached when the search found no folder and the quit was cancelled. One more pick is
    // offered: it is kept when it exists and is accepted, and cleared otherwise. Cancelling the
    // chooser changes nothing.
    if (!SparkleFolderItemIsKnown) {
        QString folder;
        if (mainWindow.GetPathOfSparkFrame(folder)) {
            if (QFileInfo::exists(folder)) {
                SparkleFolderPath = folder;
                SparkleFolderItemIsKnown = install::IsAcceptedFrameworkPath(folder);
                if (!SparkleFolderItemIsKnown) SparkleFolderPath.clear();
            } else {
                SparkleFolderItemIsKnown = false;
                SparkleFolderPath.clear();
            }
        }
    }
    // Shows the outcome, which is empty when no folder is known.
    EFFramework->setText(SparkleFolderPath);
}

void PrefsDlg::PBOk_Action() {
    // A root typed here becomes the one in use: it must be one that the addresses can be built from.
    const QString typed = EFRoot->text();
    // Text equal to StrBBB skips the check; any other text must normalise to a usable root.
    if (typed != TamselBasic::StrBBB) {
        const settings::TypedRoot root = settings::NormalisedRoot(typed);
        if (!root.usable) {
            platform::ShowMessage(settings::RootRefusedText(TamselBasic::Langage, typed),
                                  TamselBasic::Warning + " !", platform::MessageIcon::kCaution);
            // Returning here keeps the dialog open, with the focus back on the field.
            EFRoot->setFocus();
            return;
        }
        // When normalising alters the root, the field takes the normalised form and the user is
        // told before the dialog closes.
        if (root.changed) {
            EFRoot->setText(root.root);
            platform::ShowMessage(settings::RootChangedText(TamselBasic::Langage, typed, root.root));
        }
    }
    // Ok is set before accept, so it is already true when the dialog is accepted.
    Ok = true;
    accept();
}

void PrefsDlg::PBCancel_Action() { reject(); }

void PrefsDlg::reject() {
    // Ok is cleared before QDialog::reject, so anything that reacts to the rejection sees it
    // false.
    Ok = false;
    QDialog::reject();
}
