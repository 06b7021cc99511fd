/*
 * These MW members do nothing; GetPathOfSparkFrame clears folder and returns false.
 */
#include "patcher/main_window.h"

void MW::PBOpenApp_Action() {}
void MW::CheckSparkleFolderPath() {}
bool MW::GetPathOfSparkFrame(QString& folder) {
    folder.clear();
    return false;
}
void MW::AddPubKey() {}
void MW::SetUpInfoPLIST() {}
