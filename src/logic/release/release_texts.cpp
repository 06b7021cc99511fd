#include "logic/release/release_texts.h"

#include <QTextEdit>
#include <initializer_list>
#include <utility>

#include "util/text_functions.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/l10n/brisvane_ii_module.h"
#include "ui/info_window.h"
#include "ui/main_window/main_window.h"
#include "ui/text_area.h"
#include "platform/user_interaction.h"
#include "logic/selfupdate/sparkle_module.h"

namespace release {

namespace {

using Replacements = std::initializer_list<std::pair<const char*, QString>>;

QString ReplaceEachFirst(QString text, Replacements replacements) {
    for (const auto& [token, value] : replacements) {
        text = text::ReplaceFirst(text, QLatin1String(token), value.toHtmlEscaped());
    }
    return text;
}

}  // namespace

FeedValues FeedValuesFor(const QString& base, const QString& prgNameSS, const QString& version) {
    FeedValues values;
    values.name = prgNameSS;
    values.title = prgNameSS + " Version " + version;
    values.notesAddress = base + "Description" + prgNameSS + ".html";
    values.feedAddress = base + "X" + prgNameSS + ".xml";
    values.secondFeedAddress = base + prgNameSS + ".xml";
    values.archiveAddress = base + prgNameSS + "_" + version + ".zip";
    return values;
}

QString FillFirstFeed(const QString& feedTemplate, const FeedValues& values, const QString& version,
                      const QString& signature) {
    return ReplaceEachFirst(feedTemplate, {{"XXXXXX", values.name},
                                           {"VVVVVV", values.title},
                                           {"DDDDDD", values.notesAddress},
                                           {"YYYYYY", values.feedAddress},
                                           {"ZZZZZZ", values.archiveAddress},
                                           {"LLLLLL", values.length},
                                           {"SSSSSS", signature},
                                           {"VSVSVS", version}});
}

QString FillSecondFeed(const QString& feedTemplate, const FeedValues& values) {
    return ReplaceEachFirst(feedTemplate, {{"XXXXXX", values.name},
                                           {"VVVVVV", values.title},
                                           {"DDDDDD", values.notesAddress},
                                           {"AAAAAA", values.secondFeedAddress},
                                           {"ZZZZZZ", values.archiveAddress},
                                           {"LLLLLL", values.length}});
}

QString ReleaseNotesHeading(const QString& updateSource, const QString& nickName) {
    return "<h3>" + updateSource.toHtmlEscaped() + ": " + nickName.toHtmlEscaped() + "</h3>";
}

QString FillReleaseNotes(const QString& pageTemplate, const QString& heading, const QString& allVersions,
                         const QString& prgName) {
    QString page = text::ReplaceAll(pageTemplate, QStringLiteral("SSSSSS"), heading);
    page = text::ReplaceAll(page, QStringLiteral("TTTTTT"), allVersions.toHtmlEscaped());
    return text::ReplaceAll(page, QStringLiteral("PPPPPP"),
                            (prgName + " (" + allVersions + ")").toHtmlEscaped());
}

}  // namespace release

namespace {

release::FeedValues FeedValuesOf(const MW& mw) {
    return {mw.XXXXXXChange, mw.VVVVVVChange, mw.DDDDDDChange, mw.YYYYYYChange,
            mw.AAAAAAChange, mw.ZZZZZZChange, mw.LLLLLLChange};
}

void RedrawReport() { WInfos::Instance().EFText->viewport()->update(); }

// Stage 2: the archive and its signature are made first; the feed needs both.
void MakeFirstFeed(MW& mw) {
    using Brisvane_II_Module::StrDone;
    using Brisvane_II_Module::StrHint;
    mw.AddText(StrHint.value(8), true);
    mw.AddText(StrHint.value(9) + mw.PrgNameSS + "_" + mw.Version + ".zip:", false);
    mw.LLLLLLChange = mw.ZipAppFile("_" + mw.Version);
    mw.AddText(StrDone, false);
    mw.AddText(StrHint.value(10), false);
    const QString signature = mw.SignReleaseArchive();
    mw.AddText(StrDone, false);
    mw.AddText(StrHint.value(9) + "  X" + mw.PrgName + ".xml" + text::kLineEnd, false);
    if (!mw.LLLLLLChange.isEmpty()) {
        mw.EditField1->SetText(
            release::FillFirstFeed(mw.EFXMLMod2->Text(), FeedValuesOf(mw), mw.Version, signature));
        mw.AddText(StrHint.value(11), true);
    } else {
        platform::ShowMessage(SparkleModule::StrErrorInCompression);
    }
    RedrawReport();
}

void MakeSecondFeed(MW& mw) {
    using Brisvane_II_Module::StrHint;
    mw.AddText(StrHint.value(9) + " " + mw.PrgName + ".xml" + text::kLineEnd, false);
    mw.EditField1->SetText(release::FillSecondFeed(mw.EFXMLMod1->Text(), FeedValuesOf(mw)));
    mw.AddText(StrHint.value(13), true);
    RedrawReport();
}

void MakeReleaseNotes(MW& mw) {
    mw.AddText(Brisvane_II_Module::StrHint.value(12), true);
    const QString heading =
        release::ReleaseNotesHeading(TamselBasic::StrUpDateSource, TamselBasic::ServerNickName);
    mw.EditField1->SetText(
        release::FillReleaseNotes(mw.EFDescription->Text(), heading, mw.AllVersions, mw.PrgName));
    RedrawReport();
}

}  // namespace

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
        case 2: MakeFirstFeed(*this); break;
        case 3: MakeSecondFeed(*this); break;
        case 4: MakeReleaseNotes(*this); break;
        default: break;
    }
}
