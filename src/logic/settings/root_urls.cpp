#include "logic/settings/root_urls.h"

#include "logic/l10n/tamsel_basic.h"

void RootUrls::UseRoot(int i) {
    SelectedRoot = i;
    TamselBasic::StrBBB = RootAdr.at(i);
    TamselBasic::ServerNickName = NickName.value(i);
}

void RootUrls::UseTypedRoot(const QString& root) { TamselBasic::StrBBB = root; }
