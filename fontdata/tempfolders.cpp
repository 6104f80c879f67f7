/*
 * Both paths append a fixed name directly to the program folder, adding no separator.
 */
#include "fontdata/tempfolders.h"

#include "app/WFontMgrApp.h"

std::string TempFontFolder() {
    return TheApp().ProgramFolder() + "TempFont";
}

std::string TempRecordFilePath() {
    return TheApp().ProgramFolder() + "FGP_Temp.tmp";
}
