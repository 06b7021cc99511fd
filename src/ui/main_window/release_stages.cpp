#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

#include "logic/l10n/brisvane_ii_module.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/release_steps.h"
#include "logic/release/release_texts.h"
#include "logic/selfupdate/sparkle_module.h"
#include "platform/user_interaction.h"
#include "ui/info_window.h"
#include "ui/main_window/main_window.h"
#include "ui/text_area.h"
#include "util/text_functions.h"

namespace {

using Brisvane_II_Module::Hint;
using Brisvane_II_Module::HintText;

release::FeedValues FeedValuesOf(const MW& mw) {
    return {mw.XXXXXXChange, mw.VVVVVVChange, mw.DDDDDDChange, mw.YYYYYYChange,
            mw.AAAAAAChange, mw.ZZZZZZChange, mw.LLLLLLChange};
}

void RedrawReport() { WInfos::Instance().EFText->viewport()->update(); }

// The first feed stage: the archive and its signature are made first; the feed needs both. Without an
// archive there is nothing to sign or describe: the release goes back to the Info.plist stage, the
// earlier release archive untouched, so that no Save can write the Info.plist text as a feed.
void MakeFirstFeed(MW& mw) {
    using Brisvane_II_Module::StrDone;
    mw.AddText(HintText(Hint::SparkleVersion), true);
    mw.AddText(HintText(Hint::CreateFile) + release::ArchiveFileName(mw.PrgNameSS, mw.Version) + ":", false);
    mw.LLLLLLChange = mw.ZipAppFile("_" + mw.Version);
    if (mw.LLLLLLChange.isEmpty()) {
        platform::ShowMessage(release::ArchiveFailedText(mw.ArchiveFailure), {},
                              platform::MessageIcon::kCaution);
        mw.gEdit = Stage::InfoPlist;
        RedrawReport();
        return;
    }
    mw.AddText(StrDone, false);
    mw.AddText(HintText(Hint::CreateSignature), false);
    const QString signature = mw.SignReleaseArchive();
    mw.AddText(StrDone, false);
    mw.AddText(HintText(Hint::CreateFile) + "  X" + mw.PrgName + ".xml" + text::kLineEnd, false);
    mw.EditField1->SetText(
        release::FillFirstFeed(mw.EFXMLMod2->Text(), FeedValuesOf(mw), mw.Version, signature));
    mw.AddText(HintText(Hint::CheckFirstFeed), true);
    RedrawReport();
}

void MakeSecondFeed(MW& mw) {
    mw.AddText(HintText(Hint::CreateFile) + " " + mw.PrgName + ".xml" + text::kLineEnd, false);
    mw.EditField1->SetText(release::FillSecondFeed(mw.EFXMLMod1->Text(), FeedValuesOf(mw)));
    mw.AddText(HintText(Hint::CheckSecondFeed), true);
    RedrawReport();
}

void MakeReleaseNotes(MW& mw) {
    mw.AddText(HintText(Hint::CheckReleaseNotes), true);
    const QString heading =
        release::ReleaseNotesHeading(TamselBasic::StrUpDateSource, TamselBasic::ServerNickName);
    mw.EditField1->SetText(
        release::FillReleaseNotes(mw.EFDescription->Text(), heading, mw.AllVersions, mw.PrgName));
    RedrawReport();
}

}  // namespace

void MW::SetUpInfoPLIST() {
    const QString base =
        release::ReleaseBaseAddress(TamselBasic::StrPlistPath, EFFolderName->text(), TamselBasic::StrBBB);
    ComputePlaceholderValues(base);
    STURLPath->setText(ZZZZZZChange);

    switch (gEdit) {
        case Stage::InfoPlist:
            EditField1->SetText(release::ReleaseInfoPlist(EditField2->Text(), YYYYYYChange));
            break;
        case Stage::FirstFeed:
        case Stage::SecondFeed:
        case Stage::ReleaseNotes: GenerateReleaseText(); break;
        default: break;
    }
}

void MW::ComputePlaceholderValues(const QString& base) {
    const release::FeedValues values = release::FeedValuesFor(base, PrgNameSS, Version);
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
