/*
 * Drives the stages of a release that follow the Info.plist: SetUpInfoPLIST refreshes the
 * placeholder values and fills the review field for the stage in gEdit, and GenerateReleaseText
 * hands the later stages to their makers. The first feed stage makes the archive and its
 * signatures and may set the stage back to InfoPlist; the second feed reuses the archive length it
 * left in LLLLLLChange. Each maker repaints the report window when done.
 */
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

#include "logic/l10n/brisvane_ii_module.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/release_plan.h"
#include "ui/info_window.h"
#include "ui/main_window/main_window.h"
#include "ui/text_area.h"
#include "util/text_functions.h"

namespace {

using Brisvane_II_Module::Hint;
using Brisvane_II_Module::HintText;

// Repaints the report's viewport so the lines just added show at once.
void RedrawReport() { WInfos::Instance().EFText->viewport()->update(); }

// The first feed stage: the archive and its signature are made first; the feed needs both. Without an
// archive, or without a signature that the installed copies would accept, the release goes back to the
// Info.plist stage, the earlier release untouched, so that no Save can write the Info.plist text as a feed.
void MakeFirstFeed(MW& mw) {
    using Brisvane_II_Module::StrDone;
    mw.AddText(HintText(Hint::SparkleVersion), true);
    // Both feeds give the date of this moment.
    mw.ReleaseDate = QDateTime();
    const release::ReleasePlan plan = mw.ReleasePlan();
    mw.ReleaseDate = plan.ReleaseDate();
    mw.AddText(HintText(Hint::CreateFile) + QFileInfo(plan.ArchivePath()).fileName() + ":", false);
    const auto backToTheInfoPlist = [&mw] {
        mw.PendingRelease.Discard();
        mw.NewArchive.clear();
        mw.gEdit = Stage::InfoPlist;
        RedrawReport();
    };
    // The archive's length comes back as text, empty when the archive failed.
    mw.LLLLLLChange = mw.ZipAppFile("_" + mw.Version);
    if (mw.LLLLLLChange.isEmpty()) return backToTheInfoPlist();
    mw.AddText(StrDone, false);
    mw.AddText(HintText(Hint::CreateSignature), false);
    QString signature;
    // Only the schemes the plan signs with are run; a scheme not used leaves its signature empty
    // in the feed.
    if (plan.SignsWithDsa()) {
        signature = mw.SignReleaseArchive();
        if (signature.isEmpty()) return backToTheInfoPlist();
    }
    QString edSignature;
    if (plan.SignsWithEdDsa()) {
        edSignature = mw.SignReleaseArchiveEdDsa();
        if (edSignature.isEmpty()) return backToTheInfoPlist();
    }
    mw.AddText(StrDone, false);
    mw.AddText(HintText(Hint::CreateFile) + "  X" + mw.PrgName + ".xml" + text::kLineEnd, false);
    // The feed is built from the archive length, the signatures and the text of EFXMLMod2.
    mw.EditField1->SetText(
        plan.FirstFeedSigned(mw.LLLLLLChange, signature, edSignature, mw.EFXMLMod2->Text()));
    mw.AddText(HintText(Hint::CheckFirstFeed), true);
    RedrawReport();
}

void MakeSecondFeed(MW& mw) {
    mw.AddText(HintText(Hint::CreateFile) + " " + mw.PrgName + ".xml" + text::kLineEnd, false);
    // The second feed takes the length from the first feed stage and the text of EFXMLMod1.
    mw.EditField1->SetText(mw.ReleasePlan().SecondFeed(mw.LLLLLLChange, mw.EFXMLMod1->Text()));
    mw.AddText(HintText(Hint::CheckSecondFeed), true);
    RedrawReport();
}

void MakeReleaseNotes(MW& mw) {
    mw.AddText(HintText(Hint::CheckReleaseNotes), true);
    // The notes page combines the version list gathered at open with the description typed by the
    // user.
    mw.EditField1->SetText(mw.ReleasePlan().ReleaseNotes(mw.AllVersions, mw.EFDescription->Text()));
    RedrawReport();
}

}  // namespace

void MW::SetUpInfoPLIST() {
    const release::ReleasePlan plan = ReleasePlan();
    // The placeholder fields are refreshed before any stage text is built, and the archive address
    // is shown in STURLPath.
    ComputePlaceholderValues(plan.Values());
    STURLPath->setText(ZZZZZZChange);

    switch (gEdit) {
        case Stage::InfoPlist:
            // The result is ignored here; Save calls it again and refuses to write when the key is
            // not ready.
            EdKeyReadyForRelease(false);  // makes the key when first needed
            EditField1->SetText(ReleasePlan().InfoPlistText());
            break;
        case Stage::FirstFeed:
        case Stage::SecondFeed:
        // The later stages regenerate their text from the current fields.
        case Stage::ReleaseNotes: GenerateReleaseText(); break;
        default: break;
    }
}

// Copies the plan's feed values into the window's placeholder fields, one field per value.
void MW::ComputePlaceholderValues(const release::FeedValues& values) {
    XXXXXXChange = values.name;
    VVVVVVChange = values.title;
    DDDDDDChange = values.notesAddress;
    YYYYYYChange = values.feedAddress;
    AAAAAAChange = values.secondFeedAddress;
    ZZZZZZChange = values.archiveAddress;
}

void MW::GenerateReleaseText() {
    switch (gEdit) {
        case Stage::FirstFeed: MakeFirstFeed(*this); break;
        case Stage::SecondFeed: MakeSecondFeed(*this); break;
        case Stage::ReleaseNotes: MakeReleaseNotes(*this); break;
        default: break;
    }
}
