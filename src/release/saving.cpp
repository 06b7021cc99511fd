/*
 * The four MW handlers here have empty bodies and change nothing.
 */
#include "patcher/main_window.h"

void MW::PBSave_Action() {}
void MW::PBUpdate_Action() {}
void MW::PBChangeMainUrl_Action() {}
void MW::EFFolderName_TextChange() {}
