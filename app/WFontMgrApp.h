#pragma once
// The one application object: the program's shared state. Every part of the program reaches it
// through TheApp(); a test makes a fresh one.
#include "fontdata/FontItem.h"
#include "groups/FontGroup.h"
#include "platform/ui.h"
#include "sharedui/SharedConfig.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

class WFontMgrDlg;

class WFontMgrApp {
public:
    explicit WFontMgrApp(platform::UiPort& ui);
    ~WFontMgrApp();
    WFontMgrApp(const WFontMgrApp&) = delete;
    WFontMgrApp& operator=(const WFontMgrApp&) = delete;

    platform::UiPort& Ui() { return m_ui; }
    SharedConfig& Config() { return m_config; }

    // Start-up with the command line ("" for none) and the show-state the program was started with;
    // returns 0 (no message loop follows). Shut-down runs after it in every case.
    int AppStartup(const std::string& commandLine, int showState = 1);
    // The process's exit status once start-up has returned: how the command-line group job ended
    // (GroupJobExitStatus), 1 when the program could not start, else 0.
    int ExitStatus() const { return m_nExitStatus; }
    void AppShutdown();

    // Settings store.
    void ReadSettings();
    void WriteSettings();
    // The program folder with a trailing backslash, computed on first use and then kept.
    const std::string& ProgramFolder();

    // Installed-font catalog: the permanent and temporary lists, the TempFont copies and the records
    // of temporary installs.
    int RefreshInstalledFonts();
    int ClassifyInstalledFont(FontItem& item); // 1 permanent, 0 temporary
    int ReconcileTempFontFolder();
    int RecordTempInstall(const FontItem& item);
    int LookupTempInstallRecord(FontItem& item);
    int PruneTempInstallRecords();
    // The full names of the fonts installed temporarily as the session stands now (not as the lists
    // held them): active fonts that neither the registry nor "ATM.INI" registers.
    std::unordered_set<std::string> ActiveTemporaryFontNames();

    std::unique_ptr<FontList> m_permList;
    std::unique_ptr<FontList> m_tempList;
    std::unique_ptr<GroupList> m_groupList;
    std::unique_ptr<FontList> m_sourceList;
    std::unique_ptr<FontList> m_clipboard;
    WFontMgrDlg* m_pMainDlg = nullptr;
    platform::WindowHandle m_hFocusPane = nullptr;
    std::string m_strProgramFolder;
    int m_bSplashShown = 0;
    char m_remoteDrives[27] = {};
    int m_nRemoteDrives = -1;
    int m_bFontsChanged = 0;
    std::string m_strSettingsPath;
    std::string m_strLastFolder;
    std::string m_strGroupIconFolder;
    int m_nViewType = 1;
    int m_bViewFileNames = 0;
    int m_bShowWarnings = 1;
    int m_bScanSubfolders = 0; // the Source scan walks the folders below the Source folder too
    // The TempFont folder was found to lead outside the image, and the user told so.
    int m_bTempFontOutsideTold = 0;
    // Face full name -> the Fonts key value that registers its collection ("A & B (TrueType)"), as
    // the key stood when the active fonts were last listed.
    std::unordered_map<std::string, std::string> m_collectionValues;
    // The main window's place when it last closed (client area, screen pixels); none until then.
    int m_bHasWindowPlace = 0;
    int m_nWindowLeft = 0, m_nWindowTop = 0, m_nWindowWidth = 0, m_nWindowHeight = 0;
    // The list panes draw each name in its own face.
    int m_bShowPreviews = 0;
    // The status line tells a selected font's kind, file, folder and the other files of its name.
    int m_bStatusDetails = 0;
    // The text of the Waterfall page of the Font Properties sheet.
    std::string m_strWaterfallText;
    // What Find looks for in the four panes; empty while the panes show every row. Not stored.
    std::string m_strFindText;

private:
    platform::UiPort& m_ui;
    SharedConfig m_config;
    int m_nExitStatus = 0;
};

// The application object of the process.
WFontMgrApp& TheApp();
bool HasApp();

extern const char* const kProductName; // "Typestow"

// The full path of the file a Fonts registry value names (a bare file name lies in the Fonts folder).
std::string RegisteredFontFile(const std::string& data);
